#include "sdk/AdvertBanner.h"

#include "sdk/AdvertSdk.h"

std::shared_ptr<AdvertBanner> AdvertBanner::create(std::string unitId, AdvertSize size, AdvertPosition position) {
    std::shared_ptr<AdvertBanner> banner(new AdvertBanner(std::move(unitId), size, position));
    AdvertSdk::instance().registerUnit(banner);
    return banner;
}

void AdvertBanner::hide() { AdvertSdk::instance().setBannerHidden(*this, true); }

void AdvertBanner::show() { AdvertSdk::instance().setBannerHidden(*this, false); }

bool AdvertBanner::isLoaded() const {
    std::lock_guard lock(AdvertSdk::instance().mutex_);
    return loaded_ && !destroyed_;
}

bool AdvertBanner::isVisible() const {
    std::lock_guard lock(AdvertSdk::instance().mutex_);
    return loaded_ && !destroyed_ && !hidden_;
}
