#pragma once

#include "engine/Math.h"
#include "engine/Ui.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct Sprite;

// What one frame draws, in UI units (origin at the canvas centre, y up), in draw order.
struct DrawImage {
    std::shared_ptr<const Sprite> sprite;  // null: a plain rectangle of the colour
    Color color;
    Vec2 centre;
    Vec2 size;        // world size (scale applied)
    float rotation;   // degrees, counter-clockwise
    float cornerRadius = 0.0f;
    friend bool operator==(const DrawImage&, const DrawImage&) = default;
};

struct DrawText {
    std::string text;  // may hold <color=#RRGGBB>...</color> spans when rich is set
    int fontSize;
    float scale;       // world scale applied to the font size
    Color color;
    TextAlign align;
    Vec2 centre;       // centre of the text box
    Vec2 box;          // world size of the box
    bool rich;
    friend bool operator==(const DrawText&, const DrawText&) = default;
};

struct DrawLine {
    std::vector<Vec2> points;
    std::vector<float> widths;
    Color color;
    friend bool operator==(const DrawLine&, const DrawLine&) = default;
};

struct DrawParticle {
    Vec2 position;
    float size;
    Color color;
    friend bool operator==(const DrawParticle&, const DrawParticle&) = default;
};

struct DrawParticles {
    std::vector<DrawParticle> particles;
    friend bool operator==(const DrawParticles&, const DrawParticles&) = default;
};

using DrawCommand = std::variant<DrawImage, DrawText, DrawLine, DrawParticles>;

struct DrawList {
    // What the frame is cleared with: the screens' cream backdrop (#FFF6E5), so the bars beside the canvas in a
    // wide window continue it without a seam.
    Color background{1.0f, 246.0f / 255.0f, 229.0f / 255.0f, 1.0f};
    float uiScale = 1.0f;     // window pixels per UI unit
    Vec2 screenSize{720.0f, 1280.0f};
    std::vector<DrawCommand> commands;
};

} // namespace engine
