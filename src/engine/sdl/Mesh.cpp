#include "engine/sdl/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kSoft = 0.5f;  // half the width of the soft edge
constexpr float kSharpTurn = 0.5f;     // radians
constexpr float kShortSegment = 0.25f;  // of the half width
constexpr float kOverlap = 0.75f;       // pixels

SDL_Color transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

SDL_FPoint add(SDL_FPoint p, SDL_FPoint d, float s) { return {p.x + d.x * s, p.y + d.y * s}; }

// Segments for an arc of a radius in pixels: fine enough that the chord error stays under a quarter pixel.
int arcSegments(float radius, float angle) {
    if (radius <= 0.5f) return 1;
    const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.25f / radius));
    return std::clamp(static_cast<int>(std::ceil(angle / std::max(step, 0.01f))), 2, 96);
}

} // namespace

void Mesh::clear() {
    vertices_.clear();
    indices_.clear();
}

void Mesh::draw(SDL_Renderer* renderer) const {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

int Mesh::vertex(SDL_FPoint p, SDL_Color c) {
    vertices_.push_back(SDL_Vertex{p, c, SDL_FPoint{0.0f, 0.0f}});
    return static_cast<int>(vertices_.size()) - 1;
}

void Mesh::triangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void Mesh::translate(float dx, float dy) {
    for (auto& v : vertices_) {
        v.position.x += dx;
        v.position.y += dy;
    }
}

SDL_FRect Mesh::bounds() const {
    if (vertices_.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const auto& v : vertices_) {
        minX = std::min(minX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Mesh::addConvex(SDL_FPoint centre, const std::vector<SDL_FPoint>& outline,
                     const std::vector<SDL_FPoint>& normals, SDL_Color color) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    const int middle = vertex(centre, color);
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        vertex(add(outline[i], normals[i], -kSoft), color);
        vertex(add(outline[i], normals[i], kSoft), transparent(color));
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int inI = first + 2 * i, outI = inI + 1;
        const int inJ = first + 2 * j, outJ = inJ + 1;
        triangle(middle, inI, inJ);
        triangle(inI, outI, outJ);
        triangle(inI, outJ, inJ);
    }
}

void Mesh::addDisc(SDL_FPoint centre, float radius, SDL_Color color) {
    if (radius <= 0.0f || color.a == 0) return;
    if (radius < 1.0f) {  // smaller than the soft edge: a fainter pixel-sized dot
        color.a = static_cast<Uint8>(static_cast<float>(color.a) * radius);
        radius = 1.0f;
    }
    const int segments = std::max(8, arcSegments(radius, 2.0f * kPi));
    std::vector<SDL_FPoint> outline(segments);
    std::vector<SDL_FPoint> normals(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        normals[i] = {std::cos(a), std::sin(a)};
        outline[i] = add(centre, normals[i], radius);
    }
    addConvex(centre, outline, normals, color);
}

void Mesh::addRoundedRect(SDL_FPoint centre, float halfWidth, float halfHeight, float radius, float angle,
                          SDL_Color color) {
    if (halfWidth <= 0.0f || halfHeight <= 0.0f || color.a == 0) return;
    radius = std::clamp(radius, 0.0f, std::min(halfWidth, halfHeight));
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    auto rotate = [&](SDL_FPoint p) { return SDL_FPoint{p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA}; };
    std::vector<SDL_FPoint> outline;
    std::vector<SDL_FPoint> normals;
    // Corners in turn (screen y down): bottom-right, bottom-left, top-left, top-right.
    const float signX[4] = {1.0f, -1.0f, -1.0f, 1.0f};
    const float signY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    const int segments = radius >= 1.0f ? arcSegments(radius, kPi * 0.5f) : 0;
    for (int corner = 0; corner < 4; ++corner) {
        const SDL_FPoint arcCentre{signX[corner] * (halfWidth - radius), signY[corner] * (halfHeight - radius)};
        if (segments == 0) {
            // A sharp corner: the soft edge moves both sides out by the same amount.
            outline.push_back(rotate({signX[corner] * halfWidth, signY[corner] * halfHeight}));
            normals.push_back(rotate({signX[corner], signY[corner]}));
            continue;
        }
        const float start = static_cast<float>(corner) * kPi * 0.5f;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
            const SDL_FPoint normal{std::cos(a), std::sin(a)};
            outline.push_back(rotate(add(arcCentre, normal, radius)));
            normals.push_back(rotate(normal));
        }
    }
    for (auto& p : outline) p = {p.x + centre.x, p.y + centre.y};
    addConvex(centre, outline, normals, color);
}

void Mesh::addArc(SDL_FPoint centre, float radius, float from, float sweep, SDL_Color color) {
    const int segments = arcSegments(radius, std::abs(sweep));
    const int middle = vertex(centre, color);
    int lastIn = -1;
    int lastOut = -1;
    for (int i = 0; i <= segments; ++i) {
        const float a = from + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const SDL_FPoint normal{std::cos(a), std::sin(a)};
        const int in = vertex(add(centre, normal, radius - kSoft), color);
        const int out = vertex(add(centre, normal, radius + kSoft), transparent(color));
        if (lastIn >= 0) {
            triangle(middle, lastIn, in);
            triangle(lastIn, lastOut, out);
            triangle(lastIn, out, in);
        }
        lastIn = in;
        lastOut = out;
    }
}

void Mesh::addStroke(const std::vector<SDL_FPoint>& points, const std::vector<float>& widths, SDL_Color color) {
    if (points.empty() || color.a == 0) return;
    auto halfWidth = [&](std::size_t i) {
        const float w = i < widths.size() ? widths[i] : (widths.empty() ? 1.0f : widths.back());
        return std::max(w * 0.5f, 0.5f);
    };
    // The points that start a segment of some length, and the last point.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!kept.empty()) {
            const SDL_FPoint a = points[kept.back()];
            const float dx = points[i].x - a.x;
            const float dy = points[i].y - a.y;
            if (dx * dx + dy * dy < 1e-6f) continue;
        }
        kept.push_back(i);
    }
    // Round caps: a disc at each end. Round joins: where the line turns, the arc on the outer side of the
    // turn fills the gap between the two segments' bodies (the inner side is covered by the bodies).
    addDisc(points[kept.front()], halfWidth(kept.front()), color);
    if (kept.size() > 1) addDisc(points[kept.back()], halfWidth(kept.back()), color);
    for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
        const SDL_FPoint p = points[kept[k]];
        const SDL_FPoint before = points[kept[k - 1]];
        const SDL_FPoint after = points[kept[k + 1]];
        const float in = std::atan2(p.y - before.y, p.x - before.x);
        const float out = std::atan2(after.y - p.y, after.x - p.x);
        float turn = out - in;
        while (turn > kPi) turn -= 2.0f * kPi;
        while (turn < -kPi) turn += 2.0f * kPi;
        if (std::abs(turn) < 1e-4f) continue;
        // A sharp turn, or segments short beside the width (a hook, a finger slowing down): a whole disc,
        // since the bodies of the segments near by do not cover its inner side.
        const float r = halfWidth(kept[k]);
        const float shorter = std::min(std::hypot(p.x - before.x, p.y - before.y), std::hypot(after.x - p.x, after.y - p.y));
        if (std::abs(turn) > kSharpTurn || shorter < kShortSegment * r) {
            addDisc(p, r, color);
            continue;
        }
        // Normals on the outer side: right of travel for a left turn (screen y down), left for a right one.
        const float side = turn > 0.0f ? -kPi * 0.5f : kPi * 0.5f;
        addArc(p, r, in + side, turn, color);
    }
    // The body: a quad per segment whose long sides carry the soft edge.
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        const std::size_t i = kept[k];
        const std::size_t j = kept[k + 1];
        SDL_FPoint a = points[i];
        SDL_FPoint b = points[j];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const SDL_FPoint n{-dy / length, dx / length};
        // Neighbouring bodies overlap by a pixel so no crack opens along their shared end (the rasteriser
        // may fill neither side's pixels on it); the line's own ends are the caps'.
        const SDL_FPoint d{dx / length, dy / length};
        if (k > 0) a = add(a, d, -kOverlap);
        if (k + 2 < kept.size()) b = add(b, d, kOverlap);
        const float ha = halfWidth(i);
        const float hb = halfWidth(j);
        const int aIn0 = vertex(add(a, n, ha - kSoft), color);
        const int aIn1 = vertex(add(a, n, -(ha - kSoft)), color);
        const int bIn0 = vertex(add(b, n, hb - kSoft), color);
        const int bIn1 = vertex(add(b, n, -(hb - kSoft)), color);
        const int aOut0 = vertex(add(a, n, ha + kSoft), transparent(color));
        const int aOut1 = vertex(add(a, n, -(ha + kSoft)), transparent(color));
        const int bOut0 = vertex(add(b, n, hb + kSoft), transparent(color));
        const int bOut1 = vertex(add(b, n, -(hb + kSoft)), transparent(color));
        triangle(aIn0, aIn1, bIn1);
        triangle(aIn0, bIn1, bIn0);
        triangle(aOut0, aIn0, bIn0);
        triangle(aOut0, bIn0, bOut0);
        triangle(aIn1, aOut1, bOut1);
        triangle(aIn1, bOut1, bIn1);
    }
}

} // namespace engine::sdl
