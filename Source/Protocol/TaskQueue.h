#pragma once

#include "Result.h"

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

    TaskQueue();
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

private:
    void workerLoop();

    std::deque<Task> queue;
    Task* runningTask = nullptr;
    mutable std::mutex lock;
    std::condition_variable wakeUp;
    bool running = true;
    std::thread worker;
};
} // namespace Velorix
