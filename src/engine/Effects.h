#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstddef>
#include <vector>

namespace engine {

// A polyline drawn with a width that runs from startWidth to endWidth (or per-point widths).
class Line final : public Component {
public:
    void configure(const Properties& properties) override;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }
    void addPoint(Vec2 point) { points_.push_back(point); }
    void setPoint(std::size_t index, Vec2 point);
    std::size_t pointCount() const { return points_.size(); }
    void setPointCount(std::size_t count) { points_.resize(count); }
    void setWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidths(std::vector<float> widths) { widths_ = std::move(widths); }
    const std::vector<float>& widths() const { return widths_; }
    float widthAt(std::size_t index) const;
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // World space: points are world positions; otherwise local to the object.
    bool worldSpace() const { return worldSpace_; }
    void setWorldSpace(bool world) { worldSpace_ = world; }
    std::vector<Vec2> worldPoints() const;

private:
    std::vector<Vec2> points_;
    std::vector<float> widths_;
    float startWidth_ = 10.0f;
    float endWidth_ = 10.0f;
    Color color_{0.2f, 0.2f, 0.2f, 1.0f};
    bool worldSpace_ = false;
};

// A small burst-and-stream particle system, simulated on the frame clock.
class ParticleEffect final : public Component {
public:
    // Bounds on what one effect makes, whatever its file says: particles per burst, and alive at once
    // (bursts repeat each time the effect plays).
    static constexpr int kMaxBurst = 1000;
    static constexpr std::size_t kMaxAlive = 4000;

    struct Particle {
        Vec2 position;  // world
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 10.0f;
        Color color;
    };

    void configure(const Properties& properties) override;
    void start() override;
    void update() override;
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    void setColors(std::vector<Color> colors) { colors_ = std::move(colors); }

private:
    void emit(int count);
    std::vector<Particle> particles_;
    std::vector<Color> colors_{{1.0f, 0.8f, 0.3f, 1.0f}};
    int burst_ = 40;
    float lifetime_ = 1.2f;
    float speed_ = 420.0f;
    float size_ = 14.0f;
    float gravity_ = -600.0f;
    float duration_ = 0.5f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
    bool playOnStart_ = false;
    bool aliveCutLogged_ = false;
};

} // namespace engine
