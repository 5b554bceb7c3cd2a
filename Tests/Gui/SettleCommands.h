#pragma once

#include "ParameterModel.h"
#include "RecordingCommandHost.h"
#include "ServiceTestRig.h"

namespace Velorix::Testing
{
// Runs the service's tasks, the model's passes and the host's calls until
// nothing is left.
inline void settleCommands(ServiceTestRig& rig, ParameterModel& model, RecordingCommandHost& host)
{
    for (int round = 0; round < 20; ++round)
    {
        rig.waitIdle();
        model.flushUpdates();
        if (!host.runQueued() && !rig.service.isBusy())
            return;
    }
}
} // namespace Velorix::Testing
