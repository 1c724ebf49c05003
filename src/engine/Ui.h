#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Sprite;

// A component with a rectangle that draws and can be hit by the pointer.
class Graphic : public Component {
public:
    void configure(const Properties& properties) override;
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    void setAlpha(float alpha) { color_.a = alpha; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }
    // Whether a world point lies in the rectangle (scale applied, rotation ignored).
    bool containsWorldPoint(Vec2 world) const;

protected:
    Color color_{};
    Vec2 size_{100.0f, 100.0f};
    Vec2 pivot_{0.5f, 0.5f};
    bool raycastTarget_ = true;
};

enum class TextAlign { Left, Center, Right };

class Text final : public Graphic {
public:
    void configure(const Properties& properties) override;
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { align_ = align; }
    bool richText() const { return richText_; }
    void setRichText(bool rich) { richText_ = rich; }
    // Width of the text in one line at its font size, measured with the engine's measurer.
    float preferredWidth() const;
    // The text without rich-text colour tags.
    std::string plainText() const;

private:
    std::string text_;
    int fontSize_ = 32;
    TextAlign align_ = TextAlign::Center;
    bool richText_ = true;
};

class Image final : public Graphic {
public:
    void configure(const Properties& properties) override;
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // Loads by resource path; a missing sprite is logged and leaves a plain colour rectangle.
    void setSpritePath(const std::string& path);

private:
    std::shared_ptr<const Sprite> sprite_;
};

// A horizontal slider. valueChanged fires at once on a real change, whether the user or code changed it.
class Slider final : public Graphic {
public:
    void configure(const Properties& properties) override;
    void awake() override;
    float value() const { return value_; }
    void setValue(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole) { wholeNumbers_ = whole; }
    // Listeners called with the new value; the scene file can bind one to "Object.Method".
    int addValueChangedListener(std::function<void(float)> listener);
    void clearValueChangedListeners() { listeners_.clear(); }
    // Pointer at a world x: sets the value from the track position (used by the drag handling).
    void setValueFromWorldX(float worldX);

private:
    float clampValue(float value) const;
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    std::string binding_;
    std::vector<std::function<void(float)>> listeners_;
};

// Click listeners: a press and release on the same object is a click.
class Button final : public Component {
public:
    void configure(const Properties& properties) override;
    void addClickListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clearClickListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Calls the listeners over a copy, so a listener may add or clear listeners safely.
    void click();

private:
    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
};

// Scales the 720 x 1280 reference canvas to the window: match 0 follows the width, 1 the height. With
// fit="expand" in the scene the whole reference canvas shows on every screen shape (the match is kept but
// not used) until code sets a match; restoreSceneFit() returns to what the scene gave.
class CanvasScaler final : public Component {
public:
    void configure(const Properties& properties) override;
    void awake() override;
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);
    bool expands() const { return expand_; }
    void restoreSceneFit();
    Vec2 referenceResolution() const { return reference_; }

private:
    Vec2 reference_{720.0f, 1280.0f};
    float match_ = 0.5f;
    bool expand_ = false;
    float sceneMatch_ = 0.5f;
    bool sceneExpand_ = false;
};

} // namespace engine
