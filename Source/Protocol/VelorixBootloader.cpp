/*
 * Carries out one firmware update of a unit in its bootloader as a fixed chain of steps. The HEX
 * text is parsed twice: once to reject bad text before any traffic, and again to fill a memory
 * image, whose layout comes from the device's answer to a query. That image is what gets
 * programmed and what the read-back is compared with. The steps hand back numeric codes, the first
 * one that is not UpdateOk ends the chain, and the public functions turn any failure into a single
 * error text.
 */
#include "VelorixBootloader.h"

#include "Comm.h"
#include "HexImporter.h"
#include "Logging.h"
#include "MemoryImage.h"
#include "PICLoaderHIDDevice.h"

#include <chrono>
#include <thread>

namespace Velorix
{
namespace
{
using namespace PICLoader;

// Outcome codes of one update; they only reach the log.
enum UpdateCode : int
{
    UpdateOk = 0,
    WriteFailed = 1, // erase, program or verify
    // Also stands for a memory layout that cannot be allocated or that changes after the erase,
    // and for a failed reset.
    CommFailed = 2,  // including a failed query
    QueryTimedOut = 3,
    HexInvalid = 4
};

// Parses the whole HEX text without storing it anywhere.
HexImporter::Outcome parseHex(const std::vector<uint8_t>& text)
{
    // The sink accepts every byte, so the outcome depends on the text alone and not on any
    // device's memory layout.
    return HexImporter::import(text, [](uint64_t, uint8_t) { return true; });
}

// Fixed for this program: only the program memory is rewritten.
constexpr bool programConfigWords = false;
constexpr bool programEeprom = false;

// Serves a single update. It keeps references to the HEX text and the progress callback, so both
// must outlive it; updateSystemFirmware() ensures this by keeping the object on its own stack.
class SystemFirmwareUpdate
{
public:
    SystemFirmwareUpdate(BootloaderDevice& bootloader, const std::vector<uint8_t>& hexText,
                         const std::function<void(double)>& progressCallback)
        : hid(bootloader.device()), comm(hid, bootloader.timing().replyTimeoutMs), text(hexText),
          progress(progressCallback), settleMs(bootloader.timing().settleMs),
          clock(bootloader.timing().clock ? *bootloader.timing().clock : ServiceClock::system())
    {
    }

    // Progress is reported as 0, 0 again once the image is filled, 2/3 after programming and 1 at
    // the end. A failure returns without a further report, so the last fraction stays where it
    // was.
    int run()
    {
        report(0.0);
        if (parseHex(text) != HexImporter::Imported)
            return HexInvalid;
        if (const int code = queryDevice(); code != UpdateOk)
            return code;
        // The image needs the regions the device has just described, so it cannot be allocated
        // before the query.
        if (!image.allocate(device))
        {
            log(Debug, "Device memory layout too large");
            return CommFailed;
        }
        // The second parse puts each byte at its address in the image. Nothing has been erased
        // yet, so a failure up to this point leaves the unit's program memory as it was.
        if (HexImporter::import(text, [this](uint64_t h, uint8_t v) { return image.store(h, v); }) !=
            HexImporter::Imported)
            return HexInvalid;
        report(0.0);
        if (const int code = programDevice(); code != UpdateOk)
            return code;
        report(2.0 / 3.0);
        pause();
        // A mismatch returns before the reset command, so the reset is only sent once the program
        // memory has been read back and compared.
        if (!verify())
            return WriteFailed;
        log(Debug, "Sending Reset Command...");
        if (comm.reset() != CommResult::Success)
            return CommFailed;
        pause();
        report(1.0);
        return UpdateOk;
    }

private:
    void report(double fraction) const
    {
        if (progress)
            progress(fraction);
    }

    void pause() const { clock.sleepFor(std::chrono::milliseconds(settleMs)); }

    // Runs before and after the erase. `device` is replaced only when the query succeeds, and a
    // timeout gets a code of its own so that the log tells it from other failures.
    int queryDevice()
    {
        Comm::QueryReply reply{};
        const auto result = comm.query(reply);
        if (result != CommResult::Success)
            return result == CommResult::Timeout ? QueryTimedOut : CommFailed;
        device = DeviceData::fromQueryReply(reply);
        return UpdateOk;
    }

    int programDevice()
    {
        log(Debug, "Erasing Device... (no status update until complete, may take several seconds)");
        if (comm.erase() != CommResult::Success)
        {
            log(Debug, "Erase failed");
            return WriteFailed;
        }
        // The device answers once the erase has finished. The image was laid
        // out from the first answer: a device that now describes its memory
        // differently is not programmed from it.
        const DeviceData laidOut = device;
        if (const int code = queryDevice(); code != UpdateOk)
            return code;
        if (!device.sameLayoutAs(laidOut))
        {
            log(Debug, "Device memory layout changed after the erase");
            return CommFailed;
        }
        // The first region that fails ends the loop; the regions after it are not written.
        for (size_t i = 0; i < image.regionCount(); ++i)
            if (!programRegion(image.region(i), image.bytes(i)))
            {
                log(Debug, "Programming failed");
                return WriteFailed;
            }
        return UpdateOk;
    }

    bool programRegion(const MemoryRegion& region, const std::vector<uint8_t>& bytes)
    {
        // With both constants false, only program memory regions are sent. Any other region
        // returns true, which lets the caller's loop go on to the next one.
        const bool wanted = region.type == ProgramMemory || (region.type == EepromMemory && programEeprom) ||
                            (region.type == ConfigMemory && programConfigWords);
        if (!wanted)
            return true;
        log(Debug, "Writing Device Program Memory...");
        return comm.program(region.start, region.end, bytes.data(), bytes.size(), device.bytesPerPacket,
                            device.bytesPerAddressFlash, device.bytesPerWordFlash, device.family) == CommResult::Success;
    }

    bool verify()
    {
        for (const auto& region : device.regions)
        {
            if (region.type != ProgramMemory)
                continue;
            log(Debug, "Verifying Device's Program Memory...");
            // The image is looked up by start address, so the order of the device's regions does
            // not have to match the order of the image's.
            const auto* expected = image.bytesOfRegionAt(region.start);
            std::vector<uint8_t> readBack(expected != nullptr ? expected->size() : 0, uint8_t(0xFF));
            // The order of these tests matters: a missing region or a size that differs from the
            // device's ends the chain before getData() is called with the buffer.
            if (expected == nullptr || readBack.size() != region.byteSize ||
                comm.getData(region.start, region.end, device.bytesPerPacket, device.bytesPerAddressFlash,
                             readBack.data(), readBack.size()) != CommResult::Success)
            {
                log(Debug, "Error reading device.");
                return false;
            }
            if (!matches(region, readBack, *expected))
                return false;
        }
        return true;
    }

    bool matches(const MemoryRegion& region, const std::vector<uint8_t>& found,
                 const std::vector<uint8_t>& wanted) const
    {
        // Converts a byte offset to a device address. With 2 bytes per address and a region
        // starting at 0x1000, offset 3 gives 0x1000 + 3 / 2 = 0x1001; as 3 % 2 is 1, it is the
        // high byte of an odd address, which family 2 skips.
        const uint32_t perAddress = device.bytesPerAddressFlash;
        for (size_t i = 0; i < found.size(); ++i)
        {
            const uint32_t address = region.start + uint32_t(i / perAddress);
            // Family 2 keeps no high byte at odd addresses (the phantom byte).
            if (device.family == 2 && address % 2 == 1 && i % perAddress == 1)
                continue;
            if (found[i] == wanted[i])
                continue;
            if (device.family == 2)
            {
                // Steps back to the first byte of the address so that the log shows the whole
                // 16-bit word: with 2 bytes per address, a mismatch at offset 5 gives low = 4 and
                // prints bytes 4 and 5, low byte first.
                const size_t low = i - i % perAddress;
                log(Debug, "Device: 0x%x Hex: 0x%x", unsigned(found[low] | found[low + 1] << 8),
                    unsigned(wanted[low] | wanted[low + 1] << 8));
            }
            else
                log(Debug, "Device: 0x%x Hex: 0x%x", unsigned(found[i]), unsigned(wanted[i]));
            log(Debug, "Failed verify at address 0x%x", unsigned(address));
            return false;
        }
        return true;
    }

    // Members are constructed in the order they are declared, and comm is built on hid, so hid
    // must stay ahead of it.
    PICLoaderHIDDevice hid;
    Comm comm;
    const std::vector<uint8_t>& text;
    const std::function<void(double)>& progress;
    const int settleMs;
    ServiceClock& clock;
    DeviceData device;
    MemoryImage image;
};
} // namespace

Result updateSystemFirmware(BootloaderDevice& device, const std::vector<uint8_t>& hexText,
                            const std::function<void(double)>& progress)
{
    SystemFirmwareUpdate update(device, hexText, progress);
    const int code = update.run();
    if (code != UpdateOk)
    {
        log(Debug, "System firmware update ended with code %d", code);
        return VELORIX_ERROR("PIC update failed!");
    }
    return Result::success();
}

// Does the same parse that an update starts with, so a text accepted here also gets past that
// first step of run().
Result checkSystemFirmware(const std::vector<uint8_t>& hexText)
{
    const auto outcome = parseHex(hexText);
    if (outcome != HexImporter::Imported)
    {
        log(Debug, "System firmware HEX text rejected with code %d", int(outcome));
        return VELORIX_ERROR("PIC update failed!");
    }
    return Result::success();
}
} // namespace Velorix
