#pragma once

#include "engine/DrawList.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// A rectangle of canvas pixels (origin at the top left, y down).
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The smallest box holding both (an empty box adds nothing); the common part (empty when none).
PixelBox unite(const PixelBox& a, const PixelBox& b);
PixelBox intersect(const PixelBox& a, const PixelBox& b);
bool overlaps(const PixelBox& a, const PixelBox& b);
// What is left of a box once another is taken away: at most four boxes, none overlapping.
std::vector<PixelBox> subtract(const PixelBox& box, const PixelBox& away);

// The pixels a command covers on its list's screen, with a margin for rounding and soft edges; for a text
// its box (a renderer that knows how large the text is drawn gives its own bounds for texts).
PixelBox pixelBounds(const DrawCommand& command, const DrawList& list);

// Decides which parts of the canvas a renderer must draw again, from a frame's draw list and the one drawn
// before. Each command covers a box of pixels (the renderer says which: it knows the text sizes); a command
// that is new, gone or different from the one in its place last frame marks its old and its new box as
// changed, and so does a box the renderer invalidates (a raster that has arrived). Only those regions are
// drawn again, each from the background up with every command that touches it, and only they are
// presented. A frame equal to the last one is not drawn at all. Lines equal to a line of the last frame are
// marked, so the renderer can keep strokes that no longer change in a texture of their own.
//
// The part of a changed box that a later command hides wholly (its fully opaque pixels, as the renderer
// says), where that command is the same as last frame, shows that command's pixels of last frame, which are
// right: it is not drawn again. (A globe turning behind two boards costs what peeks out between them.)
class RedrawPlan {
public:
    // At most this many regions a frame: more are merged, the pair that wastes the least first.
    static constexpr std::size_t kMaxRegions = 8;
    // Regions covering more than this share of the canvas are drawn as one whole frame.
    static constexpr double kWholeShare = 0.6;

    struct Steps {
        bool skip = false;   // the frame equals the last one drawn: nothing to draw or present
        bool whole = false;  // draw the whole canvas
        std::vector<PixelBox> regions;    // otherwise the regions to draw again, inside the canvas
        std::vector<PixelBox> boxes;      // per command: the pixels it covers (empty: it draws nothing)
        std::vector<bool> unchangedLine;  // per command: a line also drawn, the same, in the last frame
    };

    // The pixels a command covers, clipped or not (the plan clips them to the canvas).
    using Bounds = std::function<PixelBox(const DrawCommand&)>;
    // Boxes of pixels a command paints fully opaque (none: it hides nothing for sure).
    using Hides = std::function<std::vector<PixelBox>(const DrawCommand&)>;

    // The steps for a frame on a canvas of the given size; mustDraw (a lost picture) draws it whole.
    Steps next(const DrawList& list, int canvasWidth, int canvasHeight, const Bounds& bounds, bool mustDraw = false,
               const Hides& hides = {});
    // The same on the list's own screen, each command covering what pixelBounds gives.
    Steps next(const DrawList& list, bool mustDraw = false);
    // A region whose pixels change though its commands do not (a sprite's raster arrived): drawn next frame.
    void invalidate(const PixelBox& box);
    // Forgets the last frame: the next one is drawn whole (the window was resized or must be drawn afresh).
    void forget();
    // The last frame planned.
    const DrawList& last() const { return last_; }
    // The pixels each command of the last frame covered.
    const std::vector<PixelBox>& lastBoxes() const { return lastBoxes_; }
    bool hasLast() const { return hasLast_; }

private:
    // Merges overlapping regions, then the closest pairs until at most kMaxRegions are left.
    static std::vector<PixelBox> merge(std::vector<PixelBox> regions);

    DrawList last_;
    std::vector<PixelBox> lastBoxes_;
    bool hasLast_ = false;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    std::vector<PixelBox> invalid_;
};

} // namespace engine
