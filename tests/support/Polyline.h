#pragma once

#include "engine/Math.h"

#include <vector>

namespace testing_support {

inline float length(const std::vector<engine::Vec2>& line) {
    float total = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) total += (line[i] - line[i - 1]).length();
    return total;
}

// Points along a polyline every `spacing` units, both ends included, as a finger sampled once a frame
// would give them. offset shifts every point sideways (to the left of the direction of travel).
inline std::vector<engine::Vec2> resample(const std::vector<engine::Vec2>& line, float spacing, float offset = 0.0f) {
    using engine::Vec2;
    std::vector<Vec2> path;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec2 a = line[i == 0 ? 0 : i - 1];
        const Vec2 b = line[i == 0 ? (line.size() > 1 ? 1 : 0) : i];
        const Vec2 d = b - a;
        const float len = d.length();
        path.push_back(len == 0.0f || offset == 0.0f ? line[i] : line[i] + Vec2{-d.y / len * offset, d.x / len * offset});
    }
    std::vector<Vec2> out;
    if (path.empty()) return out;
    out.push_back(path.front());
    float carry = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1];
        const Vec2 d = path[i] - a;
        const float len = d.length();
        float t = spacing - carry;
        while (t <= len) {
            out.push_back(a + d * (t / len));
            t += spacing;
        }
        carry = len - (t - spacing);
    }
    if (!(out.back() == path.back())) out.push_back(path.back());
    return out;
}

} // namespace testing_support
