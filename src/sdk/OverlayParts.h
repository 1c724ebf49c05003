#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <string>

// The building blocks of the stand-ins' overlays (test adverts, the leaderboard screen): named children,
// plain rectangles and labels that never catch presses.
namespace overlay_parts {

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
