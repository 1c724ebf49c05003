#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Writes snapshots of one file on a thread of its own, so a slow disk never holds up a frame. Snapshots are
// written in the order they were handed over; one handed over while another still waits replaces it (the
// newer holds everything the older did), so a burst of changes costs one write.
class SaveWorker {
public:
    // write(text) does the actual writing on the worker's thread; true on success.
    using Write = std::function<bool(const std::string& text)>;
    explicit SaveWorker(Write write);
    // Writes the snapshot still waiting, then stops.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Hands a snapshot over and returns at once; the number identifies it for wait().
    std::uint64_t submit(std::string text);
    // Blocks until snapshot `ticket` and every one before it is written (or replaced by a later one that was
    // written); true when the snapshot that covers it was written successfully.
    bool wait(std::uint64_t ticket);

    struct Progress {
        std::uint64_t written = 0;       // snapshots written successfully
        std::uint64_t lastDone = 0;      // the latest ticket finished, written or not
        bool lastSucceeded = true;       // whether that one was written
    };
    Progress progress() const;

private:
    void run();

    Write write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> waiting_;
    std::uint64_t waitingTicket_ = 0;
    std::uint64_t nextTicket_ = 0;
    Progress progress_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

} // namespace engine
