#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>

// The guide arrow of the practice screen: it hovers 50 units above the start point of the stroke due next
// and bobs 30 units up and down, 1 s each way. The component's object is the arrow; its world position and
// its scale are all that change. Hidden is scale 0; it comes into view only through
// SetDefaultAndAnimationStart. One arrow is placed in the practice scene; code never creates one.
class CArrowManeger : public engine::Component {
public:
    static constexpr float kHoverHeight = 50.0f;
    static constexpr float kArrowZ = -8.0f;
    static constexpr float kBobHeight = 30.0f;
    static constexpr float kBobSeconds = 1.0f;
    static constexpr float kShowSeconds = 0.3f;

    // The arrow of the scene; null (and an error line) when the scene holds no active arrow.
    static CArrowManeger* Instance();

    // Stops the arrow's animations, stands it above the point and starts the bob; the scale is unchanged.
    void SetPosition(engine::Vec3 vecPos);
    // Bobs from the current height to 30 units above and back, endlessly.
    void StartAnimation();
    void ShowArrow();
    void HideArrow();
    // Stands the arrow above the start point of the loaded stroke set's first stroke.
    void SetDefaultPosition();
    // Over the first stroke's start, bobbing, growing into view.
    void SetDefaultAndAnimationStart();
    void StopAnimation();

private:
    static std::weak_ptr<CArrowManeger> m_ArrowManeger;
};
