#pragma once

#include "sdk/AdvertUnit.h"

// A banner advert. The SDK shows it at its position as soon as it has loaded, unless the app
// has hidden it.
class AdvertBanner final : public AdvertUnit {
public:
    static std::shared_ptr<AdvertBanner> create(std::string unitId, AdvertSize size, AdvertPosition position);

    AdvertSize size() const { return size_; }
    AdvertPosition position() const { return position_; }

    // Takes the banner off the screen at once; it stays loaded and stays hidden until show.
    void hide();
    // Puts a loaded banner back on the screen (or lets it appear when its load completes).
    void show();
    bool isLoaded() const;
    bool isVisible() const;

private:
    AdvertBanner(std::string unitId, AdvertSize size, AdvertPosition position)
        : AdvertUnit(AdvertKind::Banner, std::move(unitId)), size_(size), position_(position) {}

    const AdvertSize size_;
    const AdvertPosition position_;
};
