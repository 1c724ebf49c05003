#pragma once

#include "sdk/AdvertUnit.h"

// A full-screen advert. Once loaded it can be shown once: it covers the screen until the user
// closes it, then the closed event follows. When it cannot be shown, the failed-to-show event
// follows instead.
class AdvertInterstitial final : public AdvertUnit {
public:
    static std::shared_ptr<AdvertInterstitial> create(std::string unitId);

    // True only when show would put it on the screen now.
    bool isLoaded() const;
    void show();
    bool isShowing() const;

    AdvertEvent<const AdvertError&>& failedToShow() { return failedToShow_; }

private:
    explicit AdvertInterstitial(std::string unitId) : AdvertUnit(AdvertKind::Interstitial, std::move(unitId)) {}

    AdvertEvent<const AdvertError&> failedToShow_;
};
