#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>

// Screen fit: on screens more than twice as tall as wide, fits the UI canvas ("Canvas") by width, or half
// by width and half by height in the writing practice, when its scene starts. Other screens keep the
// match the scene gives the canvas. A change of the window's shape fits again.
class CAnalytice : public engine::Component {
public:
    static constexpr double kTallScreenRatio = 2.0;
    static constexpr float kWritePracticeMatch = 0.5f;
    static constexpr float kOtherSceneMatch = 0.0f;

    void start() override;
    void update() override;

    // An analytics hook that records nothing.
    void GALogEvent(const std::string& eventCategory, const std::string& eventAction, const std::string& eventLabel,
                    std::int64_t value);

private:
    void fit();
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    bool adjusted_ = false;  // the tall-screen match is set
};
