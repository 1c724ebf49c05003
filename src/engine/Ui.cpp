#include "engine/Ui.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Graphic::configure(const Properties& properties) {
    color_ = properties.getColor("color", color_);
    size_ = properties.getVec2("size", size_);
    pivot_ = properties.getVec2("pivot", pivot_);
    raycastTarget_ = properties.getBool("raycastTarget", raycastTarget_);
}

bool Graphic::containsWorldPoint(Vec2 world) const {
    if (!owner()) return false;
    const Vec2 local = gameObject().worldToLocal(world);
    const float left = -pivot_.x * size_.x;
    const float bottom = -pivot_.y * size_.y;
    return local.x >= left && local.x <= left + size_.x && local.y >= bottom && local.y <= bottom + size_.y;
}

void Text::configure(const Properties& properties) {
    Graphic::configure(properties);
    if (!properties.has("raycastTarget")) raycastTarget_ = false;  // labels do not catch presses by default
    text_ = properties.getString("text", text_);
    fontSize_ = properties.getInt("fontSize", fontSize_);
    richText_ = properties.getBool("richText", richText_);
    const std::string align = properties.getString("align", "center");
    align_ = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
    if (!properties.has("color")) color_ = {0.2f, 0.2f, 0.25f, 1.0f};
}

std::string Text::plainText() const {
    if (!richText_) return text_;
    std::string out;
    std::size_t i = 0;
    while (i < text_.size()) {
        if (text_.compare(i, 8, "<color=#") == 0) {
            const auto close = text_.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        if (text_.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        out += text_[i++];
    }
    return out;
}

float Text::preferredWidth() const { return Engine::get().textMeasurer().preferredWidth(plainText(), fontSize_); }

void Image::configure(const Properties& properties) {
    Graphic::configure(properties);
    if (properties.has("sprite")) setSpritePath(properties.getString("sprite"));
}

void Image::setSpritePath(const std::string& path) {
    sprite_ = path.empty() ? nullptr : Resources::loadSprite(path);
}

void Slider::configure(const Properties& properties) {
    Graphic::configure(properties);
    min_ = properties.getFloat("min", min_);
    max_ = properties.getFloat("max", max_);
    wholeNumbers_ = properties.getBool("wholeNumbers", wholeNumbers_);
    value_ = clampValue(properties.getFloat("value", value_));
    binding_ = properties.getString("onValueChanged");
}

void Slider::awake() {
    if (binding_.empty()) return;
    const auto dot = binding_.find('.');
    if (dot == std::string::npos) {
        Log::error("slider " + gameObject().name() + ": binding '" + binding_ + "' is not Object.Method");
        return;
    }
    const std::string objectName = binding_.substr(0, dot);
    const std::string method = binding_.substr(dot + 1);
    // Bound by name and resolved at every change, so the target may be set up after the slider.
    addValueChangedListener([objectName, method](float v) {
        GameObject* target = Engine::get().find(objectName);
        if (!target) {
            Log::error("slider target " + objectName + " not found");
            return;
        }
        for (const auto& c : target->components())
            if (c->hasMethod(method)) {
                c->callMethod(method, v);
                return;
            }
        Log::error("slider target " + objectName + " has no method " + method);
    });
}

float Slider::clampValue(float value) const {
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::setValue(float value) {
    const float v = clampValue(value);
    if (v == value_) return;
    value_ = v;
    const auto listeners = listeners_;
    for (auto& listener : listeners) listener(value_);
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    setValue(value_);
}

int Slider::addValueChangedListener(std::function<void(float)> listener) {
    listeners_.push_back(std::move(listener));
    return static_cast<int>(listeners_.size()) - 1;
}

void Slider::setValueFromWorldX(float worldX) {
    const float left = gameObject().localToWorld({-size_.x * pivot_.x, 0.0f}).x;
    const float right = gameObject().localToWorld({size_.x * (1.0f - pivot_.x), 0.0f}).x;
    if (right == left) return;
    const float t = std::clamp((worldX - left) / (right - left), 0.0f, 1.0f);
    setValue(lerp(min_, max_, t));
}

void Button::configure(const Properties& properties) {
    interactable_ = properties.getBool("interactable", interactable_);
}

void Button::click() {
    if (!interactable_) return;
    const auto listeners = listeners_;
    for (auto& listener : listeners) listener();
}

void CanvasScaler::configure(const Properties& properties) {
    reference_ = properties.getVec2("referenceSize", reference_);
    match_ = std::clamp(properties.getFloat("match", match_), 0.0f, 1.0f);
    const std::string fit = properties.getString("fit", "match");
    if (fit != "match" && fit != "expand")
        Log::warning("CanvasScaler: unknown fit \"" + fit + "\"; the match " + std::to_string(match_) + " is used");
    expand_ = fit == "expand";
    sceneMatch_ = match_;
    sceneExpand_ = expand_;
}

void CanvasScaler::awake() { Engine::get().setCanvas(reference_, match_, expand_); }

void CanvasScaler::setMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    expand_ = false;
    Engine::get().setCanvas(reference_, match_, expand_);
}

void CanvasScaler::restoreSceneFit() {
    match_ = sceneMatch_;
    expand_ = sceneExpand_;
    Engine::get().setCanvas(reference_, match_, expand_);
}

} // namespace engine
