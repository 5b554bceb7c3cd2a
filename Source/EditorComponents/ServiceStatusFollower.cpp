/*
 * Shows the service's current state on both displays, once at the start and again after notices.
 */
#include "ServiceStatusFollower.h"

namespace Velorix
{
ServiceStatusFollower::ServiceStatusFollower(VelorixEditorService& editorService, iStatusDisplay& bar,
                                             iStatusDisplay& overlay)
    : service(editorService), presenter(bar, overlay)
{
    service.addListener(this);
    triggerAsyncUpdate();
}

ServiceStatusFollower::~ServiceStatusFollower()
{
    // Unregistered before cancelling, since a later notice could queue another update.
    service.removeListener(this);
    cancelPendingUpdate();
}

void ServiceStatusFollower::handleAsyncUpdate()
{
    // Read here, not at the notice, so collapsed notices show the latest state.
    presenter.show(service.getState(), juce::String(service.getErrorMessage()), -1.0);
}
} // namespace Velorix
