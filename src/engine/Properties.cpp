#include "engine/Properties.h"

#include "engine/Log.h"

#include <charconv>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

void reportBad(const std::string& key, const std::string& value) {
    Log::warning("property " + key + " has an unreadable value '" + value + "'; default used");
}

} // namespace

bool Properties::parseFloat(const std::string& text, float& out) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    std::size_t end = text.size();
    while (end > start && text[end - 1] == ' ') --end;
    if (start == end) return false;
    const char* first = text.data() + start;
    if (*first == '+') ++first;
    float value = 0.0f;
    const auto [ptr, error] = std::from_chars(first, text.data() + end, value);
    if (error != std::errc() || ptr != text.data() + end) return false;
    out = value;
    return true;
}

bool Properties::parseVec3(const std::string& text, Vec3& out, float defaultZ) {
    const auto parts = split(text, ',');
    if (parts.size() < 2 || parts.size() > 3) return false;
    Vec3 v{0.0f, 0.0f, defaultZ};
    if (!parseFloat(parts[0], v.x) || !parseFloat(parts[1], v.y)) return false;
    if (parts.size() == 3 && !parseFloat(parts[2], v.z)) return false;
    out = v;
    return true;
}

bool Properties::parsePoints(const std::string& text, std::vector<Vec2>& out) {
    std::vector<Vec2> points;
    std::istringstream stream(text);
    std::string pair;
    while (stream >> pair) {
        Vec3 v;
        if (!parseVec3(pair, v, 0.0f)) return false;
        points.push_back(v.xy());
    }
    out = std::move(points);
    return true;
}

std::string Properties::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

float Properties::getFloat(const std::string& key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    float value = fallback;
    if (!parseFloat(found->second, value)) {
        reportBad(key, found->second);
        return fallback;
    }
    return value;
}

int Properties::getInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    int value = 0;
    const auto& text = found->second;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || ptr != text.data() + text.size()) {
        reportBad(key, text);
        return fallback;
    }
    return value;
}

bool Properties::getBool(const std::string& key, bool fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (found->second == "1" || found->second == "true") return true;
    if (found->second == "0" || found->second == "false") return false;
    reportBad(key, found->second);
    return fallback;
}

Vec2 Properties::getVec2(const std::string& key, Vec2 fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    Vec3 v;
    if (!parseVec3(found->second, v, 0.0f)) {
        reportBad(key, found->second);
        return fallback;
    }
    return v.xy();
}

Vec3 Properties::getVec3(const std::string& key, Vec3 fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    Vec3 v;
    if (!parseVec3(found->second, v, fallback.z)) {
        reportBad(key, found->second);
        return fallback;
    }
    return v;
}

Color Properties::getColor(const std::string& key, Color fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    Color c = fallback;
    if (!Color::parse(found->second, c)) {
        reportBad(key, found->second);
        return fallback;
    }
    return c;
}

std::vector<Vec2> Properties::getPoints(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return {};
    std::vector<Vec2> points;
    if (!parsePoints(found->second, points)) {
        reportBad(key, found->second);
        return {};
    }
    return points;
}

} // namespace engine
