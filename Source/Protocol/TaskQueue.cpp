/*
 * Runs queued tasks in order on one worker thread, with optional idle work while the queue is
 * empty. Other threads change the shared state under the mutex and then notify the worker, which
 * sleeps in waitForTask. Work, onDone and idle calls run with the mutex released, so they may add
 * tasks themselves.
 */
#include "TaskQueue.h"

namespace Velorix
{
TaskQueue::TaskQueue() : worker([this] { workerLoop(); }) {}

TaskQueue::TaskQueue(ServiceClock& clock, IdleWork idleWork)
    : idleClock(&clock), idle(std::move(idleWork)), worker([this] { workerLoop(); })
{
}

TaskQueue::~TaskQueue()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
    }
    cancelAll();
    wakeUp.notify_all();
    if (worker.joinable())
        worker.join();
}

void TaskQueue::addTask(Task::Work work, Task::Done onDone)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        queue.emplace_back(std::move(work), std::move(onDone));
    }
    wakeUp.notify_all();
}

void TaskQueue::cancelAll()
{
    std::lock_guard<std::mutex> guard(lock);
    for (auto& task : queue)
        task.cancelled = true;
    if (runningTask != nullptr)
        runningTask->cancelled = true;
}

bool TaskQueue::isBusy() const
{
    std::lock_guard<std::mutex> guard(lock);
    return runningTask != nullptr || !queue.empty();
}

void TaskQueue::wake()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        idleDue = true;
    }
    wakeUp.notify_all();
}

void TaskQueue::waitForTask(std::unique_lock<std::mutex>& guard)
{
    if (!idle)
    {
        wakeUp.wait(guard, [this] { return !queue.empty() || !running; });
        return;
    }
    // The idle work keeps its own rhythm across tasks: one that fell due
    // during a task runs once right after it.
    while (queue.empty() && running)
    {
        if (idleDue || idleClock->now() >= nextIdle)
        {
            // Cleared before unlocking, so a wake() during the idle call is kept and causes
            // another run.
            idleDue = false;
            guard.unlock();
            const auto pause = idle();
            guard.lock();
            nextIdle = idleClock->now() + pause;
            continue;
        }
        idleClock->waitUntil(wakeUp, guard, nextIdle);
    }
}

void TaskQueue::workerLoop()
{
    for (;;)
    {
        std::unique_lock<std::mutex> guard(lock);
        waitForTask(guard);
        // Stopping alone does not end the loop: queued tasks are still taken, so each onDone runs.
        if (queue.empty())
            return;

        // The move and the runningTask update share one lock, so cancelAll always finds the task
        // in one place or the other.
        Task task(std::move(queue.front()));
        queue.pop_front();
        runningTask = &task;
        guard.unlock();

        if (!task.isCancelled())
            task.work(task);
        if (task.onDone)
            task.onDone();

        // cancelAll dereferences runningTask, so it is cleared under the mutex before the local
        // task is destroyed.
        guard.lock();
        runningTask = nullptr;
    }
}
} // namespace Velorix
