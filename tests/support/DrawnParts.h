#pragma once

// What a screen draws, part by part, in draw order: each enabled graphic (image, text with letters, slider) of
// each visible object, with its box in world units and how it lies against the visible rectangle. The layout
// test and the guide-arrow test read the screen through it; InDialog tells the common dialog's own objects from
// those behind it.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "services/CCommonDialgoBox.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace drawn_parts {

struct Box {
    float left, right, bottom, top;
};

inline bool Overlap(const Box& a, const Box& b, float slack = 0.5f) {
    return a.right > b.left + slack && a.left < b.right - slack && a.top > b.bottom + slack &&
           a.bottom < b.top - slack;
}

inline std::string Describe(const Box& b) {
    std::ostringstream s;
    s << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
    return s.str();
}

// The object is the common dialog or lies inside it (null: no object, not in it).
inline bool InDialog(const engine::GameObject* object) {
    for (; object; object = object->parent())
        if (object->getComponent<CCommonDialgoBox>()) return true;
    return false;
}

struct Part {
    std::string path;  // object names from the root, "'" for a same-named sibling, ":" and the graphic's index
    const engine::GameObject* object;
    Box box;
    bool overlaps;     // overlaps the visible rectangle at all
    bool inside;       // lies wholly in it (a band across the screen: along its other axis)
    bool acrossBoth;   // covers the whole visible rectangle (a backdrop)
    bool touchTarget;  // takes presses: a button, a slider, an object with a press listener
    bool pressable;    // a touch target that a press at its centre reaches (nothing drawn over it takes it)
    float edgeMargin;  // the distance from the nearest edge of the visible rectangle, inward
};

inline Box Visible(const engine::Engine& engine) {
    const engine::Vec2 half = engine.visibleHalfSize();
    return {-half.x, half.x, -half.y, half.y};
}

// Every drawn part in draw order; parts of an object for which leaveOut is true, or of its descendants, are left
// out.
inline std::vector<Part> Collect(const engine::Engine& engine,
                                 const std::function<bool(const engine::GameObject&)>& leaveOut = {}) {
    const Box visible = Visible(engine);
    std::vector<Part> out;
    std::map<const engine::GameObject*, std::string> paths;
    std::set<std::string> taken;
    const std::function<std::string(const engine::GameObject&)> pathOf = [&](const engine::GameObject& o) {
        if (auto found = paths.find(&o); found != paths.end()) return found->second;
        std::string path = o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
        while (taken.count(path)) path += "'";  // same-named siblings
        taken.insert(path);
        return paths[&o] = path;
    };
    const auto leftOut = [&](const engine::GameObject& o) {
        if (!leaveOut) return false;
        for (const engine::GameObject* a = &o; a; a = a->parent())
            if (leaveOut(*a)) return true;
        return false;
    };
    for (const engine::GameObject* object : engine.drawOrder()) {
        const std::string path = pathOf(*object);
        if (leftOut(*object)) continue;
        const engine::Vec2 scale = object->worldScale();
        if (scale.x == 0.0f || scale.y == 0.0f) continue;
        int index = 0;
        for (const auto& c : object->components()) {
            auto* graphic = dynamic_cast<const engine::Graphic*>(c.get());
            auto* slider = dynamic_cast<const engine::Slider*>(c.get());
            if (!c->enabled() || (!graphic && !slider)) continue;
            const engine::Color color = graphic ? graphic->color() : slider->color();
            if (color.a <= 0.01f) continue;
            if (auto* text = dynamic_cast<const engine::Text*>(c.get()); text && text->plainText().empty()) continue;
            const engine::Vec2 size = graphic ? graphic->size() : slider->size();
            const engine::Vec2 pivot = graphic ? graphic->pivot() : engine::Vec2{0.5f, 0.5f};
            const engine::Vec2 centre = object->localToWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
            const float boxHalf = size.x * std::abs(scale.x) * 0.5f;
            float left = centre.x - boxHalf;
            float right = centre.x + boxHalf;
            if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                // A text is seen where its letters are: a short one in a wide box only in part of it.
                const float ink = std::min(boxHalf * 2.0f, text->preferredWidth() * std::abs(scale.x));
                if (text->align() == engine::TextAlign::Left) right = left + ink;
                else if (text->align() == engine::TextAlign::Right) left = right - ink;
                else left = centre.x - ink * 0.5f, right = centre.x + ink * 0.5f;
            }
            const float h = size.y * std::abs(scale.y) * 0.5f;
            const Box box{left, right, centre.y - h, centre.y + h};
            // A band across the whole screen (a backdrop, a bar) is checked only along the other axis.
            const bool acrossX = box.left <= visible.left && box.right >= visible.right;
            const bool acrossY = box.bottom <= visible.bottom && box.top >= visible.top;
            constexpr float kSlack = 0.5f;
            const bool overlaps = Overlap(box, visible, kSlack);
            const bool inside =
                (acrossX || (box.left >= visible.left - kSlack && box.right <= visible.right + kSlack)) &&
                (acrossY || (box.bottom >= visible.bottom - kSlack && box.top <= visible.top + kSlack));
            const bool takesPresses =
                slider || object->getComponent<engine::Button>() || object->hasPointerDownListeners();
            const bool touchTarget = takesPresses && (slider || graphic->raycastTarget());
            bool pressable = false;
            if (touchTarget)
                for (const engine::GameObject* hit = engine.hitTest({(box.left + box.right) * 0.5f,
                                                                      (box.bottom + box.top) * 0.5f});
                     hit && !pressable; hit = hit->parent())
                    pressable = hit == object;
            const float edgeMargin = std::min({box.left - visible.left, visible.right - box.right,
                                               box.bottom - visible.bottom, visible.top - box.top});
            out.push_back({path + ":" + std::to_string(index++), object, box, overlaps, inside, acrossX && acrossY,
                           touchTarget, pressable, edgeMargin});
        }
    }
    return out;
}

} // namespace drawn_parts
