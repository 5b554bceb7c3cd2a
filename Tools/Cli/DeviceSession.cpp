#include "DeviceSession.h"

#include "Logging.h"
#include "VelorixProtocol.h"
#include "VelorixUSBPacketIO.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Velorix
{
namespace
{
constexpr uint16_t unitVendorId = 0x04D8;
constexpr uint16_t normalModeProduct = 0x003F;
// The firmware the editor needs, as the editor application asks for it.
const VersionInfo minimumFirmware{{3, 4, 1, 0}, {6, 0, 0, 0}, -1};

// Reports the refresh's progress from the service's notices: the amp list
// and globals, then every preset and cabinet name.
class RefreshProgress : public VelorixEditorService::Listener
{
public:
    explicit RefreshProgress(DeviceSession::Progress callback) : progress(std::move(callback)) {}

    void allDataChanged() override {}
    void stateChanged(VelorixEditorService::State) override {}
    void presetEntryChanged(int32_t) override { step(); }
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override { step(); }
    void parameterChanged(int32_t, const ParameterValue&) override {}
    void currentPresetChanged() override {}

private:
    // Each slot is reported twice: loading, then read.
    void step()
    {
        const int done = ++reports;
        if (progress && done % 2 == 0)
            progress(double(done) / double(2 * (presetCount + userCabinetCount)));
    }

    DeviceSession::Progress progress;
    std::atomic<int> reports{0};
};
} // namespace

DeviceSession::DeviceSession(const std::string& virtualUnitFolder) : editorService(minimumFirmware)
{
    if (virtualUnitFolder.empty())
    {
        manager = std::make_unique<USBDeviceManager>(
            this, std::vector<USBDeviceManager::Identity>{{unitVendorId, normalModeProduct}});
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(virtualUnitFolder, error);
    VirtualUnitConfig config;
    config.stateFolder = virtualUnitFolder;
    virtualUnit = std::make_shared<VirtualUnit>(config);
    virtualBackend = std::make_unique<VirtualHidBackend>();
    virtualBackend->attach(virtualUnit);
    manager = std::make_unique<USBDeviceManager>(
        this, std::vector<USBDeviceManager::Identity>{{unitVendorId, normalModeProduct}}, *virtualBackend);
}

DeviceSession::~DeviceSession()
{
    editorService.disconnect();
    protocol.reset();
    packetIO.reset();
    manager.reset();
}

void DeviceSession::deviceArrived(IUSBHIDDevice& arrived)
{
    if (device == nullptr && arrived.getProductID() == normalModeProduct)
        device = &arrived;
}

void DeviceSession::deviceRemoved(IUSBHIDDevice&) {}

Result DeviceSession::open()
{
    manager->scan();
    if (device == nullptr)
        return VELORIX_ERROR("No Velorix unit found");
    packetIO = std::make_unique<VelorixUSBPacketIO>(*device);
    protocol = std::make_unique<VelorixProtocol>(*packetIO);
    for (int waited = 0; protocol->getState() != LinkState::Open; ++waited)
    {
        if (waited > 2000)
            return VELORIX_ERROR("The unit's connection did not open");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    editorService.connectProtocol(protocol.get());
    auto result = run([this](VelorixEditorService::Done done) { return editorService.beginWaitForReady(done); });
    return result;
}

Result DeviceSession::refresh(const Progress& progress)
{
    if (editorService.getState() == VelorixEditorService::State::UpdateRequired)
        return VELORIX_ERROR("The unit's firmware needs an update");
    RefreshProgress listener(progress);
    editorService.addListener(&listener);
    auto result = run([this](VelorixEditorService::Done done) { return editorService.beginRefreshAll(done); });
    editorService.removeListener(&listener);
    return result;
}

Result DeviceSession::run(const std::function<Result(VelorixEditorService::Done)>& start)
{
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto finished = std::make_shared<bool>(false);
    auto result = start(
        [state, finished]
        {
            std::lock_guard<std::mutex> lock(state->first);
            *finished = true;
            state->second.notify_all();
        });
    if (!result.ok)
        return result;
    {
        std::unique_lock<std::mutex> lock(state->first);
        state->second.wait(lock, [&] { return *finished; });
    }
    if (editorService.getState() == VelorixEditorService::State::Error)
        return Result::failure(errorText("The operation failed"));
    return Result::success();
}

void DeviceSession::waitIdle()
{
    while (editorService.isBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

const char* DeviceSession::errorText(const char* fallback)
{
    lastError = editorService.getErrorMessage();
    return lastError.empty() ? fallback : lastError.c_str();
}
} // namespace Velorix
