#include "sdk/AdvertInterstitial.h"

#include "sdk/AdvertSdk.h"

std::shared_ptr<AdvertInterstitial> AdvertInterstitial::create(std::string unitId) {
    std::shared_ptr<AdvertInterstitial> interstitial(new AdvertInterstitial(std::move(unitId)));
    AdvertSdk::instance().registerUnit(interstitial);
    return interstitial;
}

bool AdvertInterstitial::isLoaded() const {
    std::lock_guard lock(AdvertSdk::instance().mutex_);
    return loaded_ && !destroyed_ && !showing_;
}

void AdvertInterstitial::show() { AdvertSdk::instance().show(*this); }

bool AdvertInterstitial::isShowing() const {
    std::lock_guard lock(AdvertSdk::instance().mutex_);
    return showing_ && !destroyed_;
}
