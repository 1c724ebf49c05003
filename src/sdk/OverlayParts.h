#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <string>

// The building blocks of the stand-ins' overlays (test adverts, the leaderboard screen): named children,
// plain rectangles and labels that never catch presses.
namespace overlay_parts {

// The stand-ins' one quiet palette, apart from the app's own look so that nobody takes them for the app: off-white
// surfaces, a soft rule and slate-grey lettering.
inline constexpr engine::Color kSurface{0.984f, 0.980f, 0.969f, 1.0f};   // #FBFAF7
inline constexpr engine::Color kRule{0.851f, 0.871f, 0.890f, 1.0f};      // #D9DEE3
inline constexpr engine::Color kLettering{0.290f, 0.345f, 0.400f, 1.0f}; // #4A5866
inline constexpr engine::Color kQuiet{0.420f, 0.467f, 0.522f, 1.0f};     // #6B7785
inline constexpr engine::Color kButton{1.0f, 1.0f, 1.0f, 1.0f};

inline engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vec2 position = {}) {
    engine::GameObject& object = engine::Engine::get().createObject(name, &parent);
    object.setLocalPosition({position.x, position.y, 0.0f});
    return object;
}

inline engine::Image& rectangle(engine::GameObject& object, engine::Vec2 size, engine::Color color, bool hitTarget) {
    auto& image = object.addComponent<engine::Image>();
    image.setSize(size);
    image.setColor(color);
    image.setRaycastTarget(hitTarget);
    return image;
}

inline engine::Text& label(engine::GameObject& object, const std::string& text, int fontSize, engine::Color color,
                           engine::Vec2 box, engine::TextAlign align = engine::TextAlign::Center) {
    auto& t = object.addComponent<engine::Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setColor(color);
    t.setSize(box);
    t.setAlign(align);
    t.setRichText(false);
    t.setRaycastTarget(false);
    return t;
}

} // namespace overlay_parts
