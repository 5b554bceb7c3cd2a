#pragma once

#include "Result.h"
#include "ServiceClock.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Velorix
{
// One worker thread running tasks one at a time, in the order they were
// added. Tasks can be cancelled; a running task notices only where its own
// work checks isCancelled(). Every task's onDone runs on the worker, also for
// a cancelled task and for tasks still queued when the queue is destroyed.
class TaskQueue
{
public:
    struct Task
    {
        using Work = std::function<Result(Task&)>;
        using Done = std::function<void()>;

        Task(Work workToRun, Done done) : work(std::move(workToRun)), onDone(std::move(done)) {}
        Task(Task&& other) noexcept
            : work(std::move(other.work)), onDone(std::move(other.onDone)), cancelled(other.cancelled.load())
        {
        }
        Task& operator=(Task&&) = delete;

        // Any thread.
        bool isCancelled() const { return cancelled.load(); }

        Work work;
        Done onDone;
        std::atomic<bool> cancelled{false};
    };

    // Runs between tasks while the queue stays empty: how long to wait
    // before the next call. Called on the worker, never during a task.
    using IdleWork = std::function<ServiceClock::Milliseconds()>;

    TaskQueue();
    // With idle work: it runs whenever the queue is empty and the time its
    // last call asked for has passed (the first call, and the one after
    // wake(), at once). Waits on `clock`, which must outlive the queue.
    TaskQueue(ServiceClock& clock, IdleWork idleWork);
    // Cancels everything, lets the worker run every remaining onDone and
    // waits for the worker to end (so for the running task to return).
    ~TaskQueue();

    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Any thread.
    void addTask(Task::Work work, Task::Done onDone);
    // Marks every queued task and the running one cancelled. Any thread.
    void cancelAll();
    // Whether a task is running or waiting. Any thread.
    bool isBusy() const;
    // Runs the idle work at the next chance, instead of when its wait ends.
    // Any thread.
    void wake();

private:
    void workerLoop();
    // Waits for a task; runs the idle work whenever its wait ends first.
    // Returns with the lock held and a task queued, or with the queue
    // stopped and empty.
    void waitForTask(std::unique_lock<std::mutex>& guard);

    std::deque<Task> queue;
    Task* runningTask = nullptr;
    mutable std::mutex lock;
    std::condition_variable wakeUp;
    bool running = true;
    ServiceClock* idleClock = nullptr;
    IdleWork idle;
    bool idleDue = true;
    ServiceClock::TimePoint nextIdle{};
    std::thread worker;
};
} // namespace Velorix
