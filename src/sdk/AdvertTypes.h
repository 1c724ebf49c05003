#pragma once

#include <string>

// Small value types shared by the advertising SDK's banner and interstitial.

enum class AdvertOrientation { Portrait, Landscape };

// Where a banner sits on the screen.
enum class AdvertPosition { Bottom };

// The two kinds of advert the SDK serves.
enum class AdvertKind { Banner, Interstitial };

// A banner's size in UI units.
struct AdvertSize {
    float width = 0.0f;
    float height = 0.0f;

    // An anchored adaptive banner: the given width, and a height that grows with the width
    // within the bounds of the orientation (a flatter strip when the screen lies on its side).
    static AdvertSize anchoredAdaptive(AdvertOrientation orientation, float width);
};

// What a load asks for. The app sends the default request: no targeting, keywords or extras.
struct AdvertRequest {};

// Why a load or a show failed.
struct AdvertError {
    int code = 0;
    std::string message;

    static constexpr int kInternal = 0;
    static constexpr int kNoFill = 3;
    static constexpr int kNotReady = 4;
};
