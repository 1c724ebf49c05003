#pragma once

#include "sdk/AdvertEvent.h"
#include "sdk/AdvertTypes.h"

#include <memory>
#include <string>

class AdvertSdk;

// What a banner and an interstitial have in common: a unit identifier, loading in the
// background, destroying, and the failed-to-load and closed events.
//
// Loading never answers inside the call: success shows in the advert's state in a later frame,
// failure arrives as the failed-to-load event on the SDK's event thread. After destroy the
// advert leaves the screen and raises no further events.
class AdvertUnit : public std::enable_shared_from_this<AdvertUnit> {
public:
    virtual ~AdvertUnit() = default;
    AdvertUnit(const AdvertUnit&) = delete;
    AdvertUnit& operator=(const AdvertUnit&) = delete;

    AdvertKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }

    void load(const AdvertRequest& request = {});
    // Once it returns, no event of this advert is being delivered or will be. It may be
    // called from inside one of the advert's own event handlers.
    void destroy();
    bool isDestroyed() const;

    AdvertEvent<const AdvertError&>& failedToLoad() { return failedToLoad_; }
    AdvertEvent<>& closed() { return closed_; }

protected:
    AdvertUnit(AdvertKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}

private:
    friend class AdvertSdk;

    const AdvertKind kind_;
    const std::string unitId_;
    AdvertEvent<const AdvertError&> failedToLoad_;
    AdvertEvent<> closed_;

protected:
    // Guarded by the SDK's state lock.
    bool loading_ = false;
    bool willFill_ = true;     // the answer the pending load gets when it comes due
    double loadDue_ = -1.0;    // engine time of the answer; below 0: waits for a scripted answer
    bool loaded_ = false;
    bool destroyed_ = false;
    bool hidden_ = false;      // banner: hidden by the app
    bool showing_ = false;     // interstitial: on the screen
};
