#include "engine/Shapes.h"

#include "engine/GameObject.h"

namespace engine {

void PolygonShape::configure(const Properties& properties) { points_ = properties.getPoints("points"); }

bool PolygonShape::containsLocalPoint(Vec2 p) const {
    // Crossing-number test: a ray to +x crosses the outline an odd number of times from inside.
    bool inside = false;
    const std::size_t n = points_.size();
    if (n < 3) return false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points_[i];
        const Vec2 b = points_[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const float crossX = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
            if (p.x < crossX) inside = !inside;
        }
    }
    return inside;
}

bool PolygonShape::overlapPoint(Vec2 world) const {
    if (!owner()) return false;
    return containsLocalPoint(gameObject().worldToLocal(world));
}

void CircleShape::configure(const Properties& properties) {
    radius_ = properties.getFloat("radius", radius_);
    offset_ = properties.getVec2("offset", offset_);
}

Vec2 CircleShape::worldCentre() const { return owner() ? gameObject().localToWorld(offset_) : offset_; }

bool CircleShape::overlapPoint(Vec2 world) const {
    if (!owner()) return false;
    // The radius scales with the larger axis of the world scale, as a circle stays round.
    const Vec2 scale = gameObject().worldScale();
    const float factor = std::max(std::abs(scale.x), std::abs(scale.y));
    const Vec2 d = world - worldCentre();
    const float r = radius_ * factor;
    return d.x * d.x + d.y * d.y <= r * r;
}

void StrokePath::configure(const Properties& properties) { points_ = properties.getPoints("points"); }

} // namespace engine
