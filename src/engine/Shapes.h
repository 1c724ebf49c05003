#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

// A polygon area in its object's local coordinates; points are tested in world coordinates
// through the whole parent chain (position, scale and rotation).
class PolygonShape final : public Component {
public:
    void configure(const Properties& properties) override;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }
    bool containsLocalPoint(Vec2 local) const;
    bool overlapPoint(Vec2 world) const;

private:
    std::vector<Vec2> points_;
};

class CircleShape final : public Component {
public:
    void configure(const Properties& properties) override;
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    Vec2 worldCentre() const;
    bool overlapPoint(Vec2 world) const;

private:
    float radius_ = 0.5f;
    Vec2 offset_{};
};

// A stroke's centre line in local coordinates, kept as data for drawing and tests.
class StrokePath final : public Component {
public:
    void configure(const Properties& properties) override;
    const std::vector<Vec2>& points() const { return points_; }

private:
    std::vector<Vec2> points_;
};

} // namespace engine
