#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// An event of an advert that listeners attach handlers to.
//
// Every handler is attached together with the object it belongs to, held weakly: a handler
// runs only while its owner is still alive, and the owner is kept alive for the length of
// the call, so an event can never reach an object that has been destroyed meanwhile.
// Handlers run on the SDK's event thread; attaching may happen on any thread.
template <class... Args> class AdvertEvent {
public:
    using Handler = std::function<void(Args...)>;

    void attach(std::weak_ptr<const void> owner, Handler handler) {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::move(owner), std::move(handler)});
    }

    void detachAll() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    // Calls the handlers whose owners are alive, outside the event's own lock, so a handler
    // may attach or detach handlers.
    void raise(Args... args) const {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(mutex_);
            entries = entries_;
        }
        for (const auto& entry : entries)
            if (const auto owner = entry.owner.lock()) entry.handler(args...);
    }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
