#include "sdk/AdvertEventThread.h"

namespace {
thread_local bool t_onEventThread = false;
}

AdvertEventThread::~AdvertEventThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AdvertEventThread::start() {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { run(); });
}

void AdvertEventThread::post(Task task) {
    start();
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void AdvertEventThread::setHeld(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

void AdvertEventThread::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

std::size_t AdvertEventThread::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size() + running_;
}

bool AdvertEventThread::onEventThread() { return t_onEventThread; }

void AdvertEventThread::run() {
    t_onEventThread = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !tasks_.empty()); });
        if (stopping_) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        task();
        task = nullptr;  // whatever the task held is let go before the count drops
        lock.lock();
        --running_;
    }
}
