#include "engine/Effects.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Line::configure(const Properties& properties) {
    points_ = properties.getPoints("points");
    const float width = properties.getFloat("width", startWidth_);
    startWidth_ = properties.getFloat("startWidth", width);
    endWidth_ = properties.getFloat("endWidth", width);
    color_ = properties.getColor("color", color_);
    worldSpace_ = properties.getBool("worldSpace", worldSpace_);
}

void Line::setPoint(std::size_t index, Vec2 point) {
    if (index >= points_.size()) points_.resize(index + 1);
    points_[index] = point;
}

float Line::widthAt(std::size_t index) const {
    if (index < widths_.size()) return widths_[index];
    if (points_.size() < 2) return startWidth_;
    const float t = static_cast<float>(index) / static_cast<float>(points_.size() - 1);
    return lerp(startWidth_, endWidth_, t);
}

std::vector<Vec2> Line::worldPoints() const {
    if (worldSpace_ || !owner()) return points_;
    std::vector<Vec2> out;
    out.reserve(points_.size());
    for (auto p : points_) out.push_back(gameObject().localToWorld(p));
    return out;
}

void ParticleEffect::configure(const Properties& properties) {
    burst_ = properties.getInt("count", burst_);
    if (burst_ < 0 || burst_ > kMaxBurst) {
        const int given = burst_;
        burst_ = std::clamp(burst_, 0, kMaxBurst);
        Log::error("particle effect" + (owner() ? " on " + gameObject().name() : std::string()) + ": count " +
                   std::to_string(given) + " is cut to " + std::to_string(burst_));
    }
    lifetime_ = properties.getFloat("lifetime", lifetime_);
    speed_ = properties.getFloat("speed", speed_);
    size_ = properties.getFloat("size", size_);
    gravity_ = properties.getFloat("gravity", gravity_);
    duration_ = properties.getFloat("duration", duration_);
    playOnStart_ = properties.getBool("playOnStart", playOnStart_);
    if (properties.has("color")) colors_ = {properties.getColor("color", colors_.front())};
}

void ParticleEffect::start() {
    if (playOnStart_) play();
}

void ParticleEffect::play() {
    playing_ = true;
    elapsed_ = 0.0f;
    emit(burst_);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::emit(int count) {
    const Vec2 origin = gameObject().localToWorld({});
    if (particles_.size() + static_cast<std::size_t>(count) > kMaxAlive) {
        const std::size_t room = kMaxAlive - std::min(kMaxAlive, particles_.size());
        if (!aliveCutLogged_)
            Log::warning("particle effect on " + gameObject().name() + ": more than " + std::to_string(kMaxAlive) +
                         " particles at once; the burst is cut");
        aliveCutLogged_ = true;
        count = static_cast<int>(room);
    }
    for (int i = 0; i < count; ++i) {
        const float angle = radians(static_cast<float>(Random::range(0, 360)));
        const float speed = speed_ * static_cast<float>(Random::range(40, 101)) / 100.0f;
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = lifetime_ * static_cast<float>(Random::range(60, 101)) / 100.0f;
        p.size = size_ * static_cast<float>(Random::range(60, 141)) / 100.0f;
        p.color = colors_[static_cast<std::size_t>(Random::range(0, static_cast<int>(colors_.size())))];
        particles_.push_back(p);
    }
}

void ParticleEffect::update() {
    const float dt = Engine::get().deltaTime();
    if (playing_) {
        elapsed_ += dt;
        if (elapsed_ >= duration_) playing_ = false;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity_ * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace engine
