#pragma once

#include "engine/Math.h"

namespace engine {

// What the window (or a test) reports for one frame.
struct FrameInput {
    bool pointerDown = false;      // the primary pointer (mouse button or finger) is held
    Vec2 pointerPosition{};        // window pixels, origin top-left
    bool backKeyPressed = false;   // the back key went down since the last frame
    bool quitRequested = false;    // the window was closed
};

// The primary pointer and the back key as seen in the current frame.
class Input {
public:
    void beginFrame(const FrameInput& frame);
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    bool backKeyDown() const { return back_; }
    // Takes this frame's back-key press for the caller: true when it was down; later handlers see none.
    bool takeBackKey() {
        const bool down = back_;
        back_ = false;
        return down;
    }

private:
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool back_ = false;
    Vec2 position_{};
};

} // namespace engine
