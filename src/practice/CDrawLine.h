#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstddef>
#include <vector>

namespace engine {
class Line;
}

// One accepted stroke, frozen on screen: the line beside this component on the "Prefabs/Drawline" template,
// in world coordinates, holding a copy of the stroke's points.
class CDrawLine : public engine::Component {
public:
    static constexpr float kLineWidth = 40.0f;

    // The line starts empty, 40 wide at both ends, in world coordinates.
    void awake() override;
    // The line becomes these points.
    void CurrentValue(const std::vector<engine::Vec3>& pList);
    // Adds a point at the end of the line, brush widths renewed, unless the line already holds a point at
    // exactly this place. True when the point was added.
    bool AppendPoint(engine::Vec2 point);

    // Widths of a brush-pen stroke of count points: 40 at both ends, a little fuller in the middle, as a
    // brush pressed down and lifted again.
    static std::vector<float> BrushWidths(std::size_t count);
    // Gives a line the stroke look: 40 at both ends, world coordinates, the brush widths of its points.
    static void ApplyStrokeShape(engine::Line& line);

private:
    engine::Line* m_Line = nullptr;
};
