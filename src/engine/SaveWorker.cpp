#include "engine/SaveWorker.h"

#include <utility>

namespace engine {

SaveWorker::SaveWorker(Write write) : write_(std::move(write)), thread_([this] { run(); }) {}

SaveWorker::~SaveWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t SaveWorker::submit(std::string text) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++nextTicket_;
        waiting_ = std::move(text);
        waitingTicket_ = ticket;
    }
    wake_.notify_all();
    return ticket;
}

bool SaveWorker::wait(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return progress_.lastDone >= ticket; });
    return progress_.lastSucceeded;
}

SaveWorker::Progress SaveWorker::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

void SaveWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return waiting_.has_value() || stopping_; });
        if (!waiting_) return;  // stopping with nothing left to write
        std::string text = std::move(*waiting_);
        const std::uint64_t ticket = waitingTicket_;
        waiting_.reset();
        lock.unlock();
        const bool ok = write_(text);
        lock.lock();
        if (ok) ++progress_.written;
        progress_.lastDone = ticket;
        progress_.lastSucceeded = ok;
        done_.notify_all();
    }
}

} // namespace engine
