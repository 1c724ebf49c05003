#pragma once

#include "engine/Math.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// The attributes of one <component> element of a scene file, with typed readers.
// Readers log and return the fallback when a value does not parse.
class Properties {
public:
    Properties() = default;
    explicit Properties(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    float getFloat(const std::string& key, float fallback) const;
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    Vec2 getVec2(const std::string& key, Vec2 fallback) const;
    Vec3 getVec3(const std::string& key, Vec3 fallback) const;
    Color getColor(const std::string& key, Color fallback) const;
    std::vector<Vec2> getPoints(const std::string& key) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    const std::map<std::string, std::string>& values() const { return values_; }

    // Parsers shared with the scene-file reader.
    static bool parseFloat(const std::string& text, float& out);
    static bool parseVec3(const std::string& text, Vec3& out, float defaultZ);
    static bool parsePoints(const std::string& text, std::vector<Vec2>& out);

private:
    std::map<std::string, std::string> values_;
};

} // namespace engine
