#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The thread on which the advertising SDK raises its events, one task after another in the
// order they were posted. Posting never runs a task in the caller's thread.
class AdvertEventThread {
public:
    using Task = std::function<void()>;

    AdvertEventThread() = default;
    ~AdvertEventThread();
    AdvertEventThread(const AdvertEventThread&) = delete;
    AdvertEventThread& operator=(const AdvertEventThread&) = delete;

    // Starts the thread once; later calls do nothing.
    void start();
    void post(Task task);
    // Held: tasks queue up and wait until the hold is lifted (tests script the order of events).
    void setHeld(bool held);
    // Drops the tasks not yet begun.
    void clear();
    // Tasks queued or being run.
    std::size_t pending() const;

    // Whether the calling thread is the event thread.
    static bool onEventThread();

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::size_t running_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    bool started_ = false;
    std::thread thread_;
};
