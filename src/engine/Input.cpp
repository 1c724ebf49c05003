#include "engine/Input.h"

namespace engine {

void Input::beginFrame(const FrameInput& frame) {
    pressed_ = frame.pointerDown && !held_;
    released_ = !frame.pointerDown && held_;
    held_ = frame.pointerDown;
    position_ = frame.pointerPosition;
    back_ = frame.backKeyPressed;
}

} // namespace engine
