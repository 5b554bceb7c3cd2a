#pragma once

#include "VelorixEditorService.h"

#include <functional>
#include <future>
#include <memory>

namespace Velorix::Testing
{
// Starts one service operation and waits for its completion callback; false
// when it could not start.
inline bool runAndWait(const std::function<Result(VelorixEditorService::Done)>& start)
{
    auto finished = std::make_shared<std::promise<void>>();
    auto future = finished->get_future();
    if (!start([finished] { finished->set_value(); }).ok)
        return false;
    future.wait();
    return true;
}
} // namespace Velorix::Testing
