#pragma once

#include "StatusPresenter.h"
#include "VelorixEditorService.h"

#include <juce_events/juce_events.h>

namespace Velorix
{
// Keeps the status displays in step with the editor service's state while
// no edit page listens to the service: state notices arrive on any thread
// and are shown on the message thread, many collapsed into one update.
class ServiceStatusFollower : private VelorixEditorService::Listener, private juce::AsyncUpdater
{
public:
    // The service and the displays must outlive the follower.
    ServiceStatusFollower(VelorixEditorService& service, iStatusDisplay& bar, iStatusDisplay& overlay);
    ~ServiceStatusFollower() override;

    ServiceStatusFollower(const ServiceStatusFollower&) = delete;
    ServiceStatusFollower& operator=(const ServiceStatusFollower&) = delete;

private:
    void handleAsyncUpdate() override;

    void allDataChanged() override { triggerAsyncUpdate(); }
    void stateChanged(VelorixEditorService::State) override { triggerAsyncUpdate(); }
    void presetEntryChanged(int32_t) override {}
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override {}
    void parameterChanged(int32_t, const VelorixParamMap::ParameterValue&) override {}
    void currentPresetChanged() override {}

    VelorixEditorService& service;
    StatusPresenter presenter;
};
} // namespace Velorix
