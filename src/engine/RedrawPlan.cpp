#include "engine/RedrawPlan.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= x || bottom <= y) return {};
    return {x, y, right - x, bottom - y};
}

bool overlaps(const PixelBox& a, const PixelBox& b) { return !intersect(a, b).empty(); }

std::vector<PixelBox> subtract(const PixelBox& box, const PixelBox& away) {
    const PixelBox common = intersect(box, away);
    if (common.empty()) return box.empty() ? std::vector<PixelBox>{} : std::vector<PixelBox>{box};
    std::vector<PixelBox> left;
    // Above and below the common part, across the whole box; beside it, within its rows.
    if (common.y > box.y) left.push_back({box.x, box.y, box.w, common.y - box.y});
    if (common.y + common.h < box.y + box.h)
        left.push_back({box.x, common.y + common.h, box.w, box.y + box.h - common.y - common.h});
    if (common.x > box.x) left.push_back({box.x, common.y, common.x - box.x, common.h});
    if (common.x + common.w < box.x + box.w)
        left.push_back({common.x + common.w, common.y, box.x + box.w - common.x - common.w, common.h});
    return left;
}

PixelBox pixelBounds(const DrawCommand& command, const DrawList& list) {
    const float scale = list.uiScale;
    const float halfWidth = list.screenSize.x * 0.5f;
    const float halfHeight = list.screenSize.y * 0.5f;
    float minX = 1e9f;
    float minY = 1e9f;
    float maxX = -1e9f;
    float maxY = -1e9f;
    auto add = [&](Vec2 p, float half) {
        const float x = p.x * scale + halfWidth;
        const float y = halfHeight - p.y * scale;
        minX = std::min(minX, x - half);
        minY = std::min(minY, y - half);
        maxX = std::max(maxX, x + half);
        maxY = std::max(maxY, y + half);
    };
    auto rotatedRect = [&](Vec2 centre, Vec2 size, float degrees) {
        const float c = std::cos(radians(degrees));
        const float s = std::sin(radians(degrees));
        const float hw = size.x * 0.5f;
        const float hh = size.y * 0.5f;
        for (const Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}})
            add({centre.x + corner.x * c - corner.y * s, centre.y + corner.x * s + corner.y * c}, 0.0f);
    };
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawImage>) {
                if (c.color.a <= 0.0f || c.size.x <= 0.0f || c.size.y <= 0.0f) return;
                rotatedRect(c.centre, c.size, c.rotation);
            } else if constexpr (std::is_same_v<T, DrawText>) {
                if (c.text.empty() || c.color.a <= 0.0f) return;
                rotatedRect(c.centre, c.box, 0.0f);
            } else if constexpr (std::is_same_v<T, DrawLine>) {
                if (c.points.size() < 2 || c.color.a <= 0.0f) return;
                for (std::size_t k = 0; k < c.points.size(); ++k)
                    add(c.points[k], (k < c.widths.size() ? c.widths[k] : 1.0f) * scale * 0.5f);
            } else {
                for (const auto& p : c.particles) add(p.position, p.size * scale * 0.5f);
            }
        },
        command);
    if (minX > maxX) return {};
    // Two pixels of margin: rounding to whole pixels and the soft edges of fills and strokes.
    const int x = static_cast<int>(std::floor(minX)) - 2;
    const int y = static_cast<int>(std::floor(minY)) - 2;
    return {x, y, static_cast<int>(std::ceil(maxX)) + 2 - x, static_cast<int>(std::ceil(maxY)) + 2 - y};
}

namespace {

bool sameFrame(const DrawList& a, const DrawList& b) {
    return a.background == b.background && a.uiScale == b.uiScale && a.screenSize == b.screenSize;
}

} // namespace

std::vector<PixelBox> RedrawPlan::merge(std::vector<PixelBox> regions) {
    // Overlapping regions become one, until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < regions.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < regions.size() && !merged; ++j)
                if (overlaps(regions[i], regions[j])) {
                    regions[i] = unite(regions[i], regions[j]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // Too many: the pair whose union adds the fewest pixels, until few enough. A merged pair may now
    // overlap a third region, which is fine: each is drawn whole, the overlap twice.
    while (regions.size() > kMaxRegions) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        long long bestWaste = -1;
        for (std::size_t i = 0; i < regions.size(); ++i)
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                const long long waste =
                    unite(regions[i], regions[j]).area() - regions[i].area() - regions[j].area();
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        regions[bestI] = unite(regions[bestI], regions[bestJ]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return regions;
}

RedrawPlan::Steps RedrawPlan::next(const DrawList& list, int canvasWidth, int canvasHeight, const Bounds& bounds,
                                   bool mustDraw, const Hides& hides) {
    Steps steps;
    const PixelBox canvas{0, 0, canvasWidth, canvasHeight};
    const std::size_t n = list.commands.size();
    steps.boxes.reserve(n);
    for (const auto& command : list.commands) steps.boxes.push_back(intersect(bounds(command), canvas));

    const bool comparable = hasLast_ && sameFrame(list, last_) && canvasWidth == canvasWidth_ &&
                            canvasHeight == canvasHeight_ && !mustDraw;
    std::vector<PixelBox> changed;
    if (comparable) {
        changed = invalid_;
        const std::size_t m = last_.commands.size();
        auto differs = [&](std::size_t i, std::size_t j) {
            return !(list.commands[i] == last_.commands[j]) || !(steps.boxes[i] == lastBoxes_[j]);
        };
        if (n == m) {
            // The same number of commands: each against the one in its place.
            std::vector<bool> same(n);
            for (std::size_t i = 0; i < n; ++i) same[i] = !differs(i, i);
            std::vector<std::vector<PixelBox>> hidden(n);
            std::vector<bool> asked(n, false);
            // What of a changed command's box no later unchanged command hides.
            auto shown = [&](std::size_t i, const PixelBox& box) {
                std::vector<PixelBox> pieces{box};
                if (!hides) return pieces;
                for (std::size_t k = i + 1; k < n && !pieces.empty(); ++k) {
                    if (!same[k] || !overlaps(steps.boxes[k], box)) continue;
                    if (!asked[k]) {
                        hidden[k] = hides(list.commands[k]);
                        asked[k] = true;
                    }
                    for (const auto& cover : hidden[k]) {
                        std::vector<PixelBox> rest;
                        for (const auto& piece : pieces)
                            for (const auto& part : subtract(piece, cover)) rest.push_back(part);
                        pieces = std::move(rest);
                    }
                }
                return pieces;
            };
            for (std::size_t i = 0; i < n; ++i)
                if (!same[i]) {
                    for (const auto& piece : shown(i, steps.boxes[i])) changed.push_back(piece);
                    for (const auto& piece : shown(i, lastBoxes_[i])) changed.push_back(piece);
                }
        } else {
            // Commands came or went: what lies between the common beginning and the common end changed.
            std::size_t front = 0;
            while (front < std::min(n, m) && !differs(front, front)) ++front;
            std::size_t back = 0;
            while (back < std::min(n, m) - front && !differs(n - 1 - back, m - 1 - back)) ++back;
            for (std::size_t i = front; i < n - back; ++i) changed.push_back(steps.boxes[i]);
            for (std::size_t j = front; j < m - back; ++j) changed.push_back(lastBoxes_[j]);
        }
        changed.erase(std::remove_if(changed.begin(), changed.end(), [](const PixelBox& b) { return b.empty(); }),
                      changed.end());
        if (changed.empty()) {
            steps.skip = true;
        } else {
            steps.regions = merge(std::move(changed));
            long long area = 0;
            for (const auto& region : steps.regions) area += region.area();
            if (static_cast<double>(area) > kWholeShare * static_cast<double>(canvas.area())) {
                steps.whole = true;
                steps.regions.clear();
            }
        }
    } else {
        steps.whole = true;
    }
    invalid_.clear();
    if (steps.skip) return steps;

    steps.unchangedLine.assign(n, false);
    if (hasLast_ && sameFrame(list, last_)) {
        std::vector<const DrawLine*> before;
        for (const auto& command : last_.commands)
            if (const auto* line = std::get_if<DrawLine>(&command)) before.push_back(line);
        for (std::size_t i = 0; i < n; ++i) {
            const auto* line = std::get_if<DrawLine>(&list.commands[i]);
            if (!line) continue;
            steps.unchangedLine[i] =
                std::any_of(before.begin(), before.end(), [&](const DrawLine* b) { return *b == *line; });
        }
    }
    last_ = list;
    lastBoxes_ = steps.boxes;
    hasLast_ = true;
    canvasWidth_ = canvasWidth;
    canvasHeight_ = canvasHeight;
    return steps;
}

RedrawPlan::Steps RedrawPlan::next(const DrawList& list, bool mustDraw) {
    return next(list, static_cast<int>(std::lround(list.screenSize.x)), static_cast<int>(std::lround(list.screenSize.y)),
                [&](const DrawCommand& command) { return pixelBounds(command, list); }, mustDraw);
}

void RedrawPlan::invalidate(const PixelBox& box) {
    if (!box.empty()) invalid_.push_back(box);
}

void RedrawPlan::forget() {
    hasLast_ = false;
    invalid_.clear();
}

} // namespace engine
