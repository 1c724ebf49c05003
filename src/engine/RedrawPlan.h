#pragma once

#include "engine/DrawList.h"

#include <cstddef>
#include <vector>

namespace engine {

// Decides how much of a frame a renderer must draw again, from its draw list and the one drawn before.
// A frame equal to the last one is not drawn at all. Otherwise the renderer may keep a picture of the
// frame's first commands (background, panels, texts that stay put) and start from it: once the first
// changed command stays at the same place for two frames, the commands before it are baked into the
// kept picture, which then serves every frame whose change lies further on. Lines equal to a line of the
// last frame are marked, so the renderer can keep strokes that no longer change in a texture of their own.
class RedrawPlan {
public:
    // Fewer commands than this are not worth baking into the kept picture.
    static constexpr std::size_t kMinBaked = 4;

    struct Steps {
        bool skip = false;          // the frame equals the last one drawn: nothing to draw or present
        bool bake = false;          // first draw commands [bakeFrom, keep) into the kept picture
        std::size_t bakeFrom = 0;   // 0: the kept picture starts empty (cleared to the background)
        std::size_t keep = 0;       // the kept picture shows commands [0, keep); 0: no kept picture
        std::vector<bool> unchangedLine;  // per command: a line also drawn, the same, in the last frame
    };

    // The steps for a frame; mustDraw (a screenshot, a lost window surface) never skips.
    Steps next(const DrawList& list, bool mustDraw = false);
    // Forgets the last frame and the kept picture (the window was resized or must be drawn afresh).
    void forget();
    // The last frame planned (to draw it again for a screenshot).
    const DrawList& last() const { return last_; }
    bool hasLast() const { return hasLast_; }

private:
    DrawList last_;
    bool hasLast_ = false;
    std::size_t kept_ = 0;
    std::size_t lastChange_ = static_cast<std::size_t>(-1);
};

} // namespace engine
