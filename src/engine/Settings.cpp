#include "engine/Settings.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <charconv>
#include <filesystem>
#include <pugixml.hpp>

namespace engine {

Settings& Settings::instance() {
    static Settings settings;
    if (!settings.loaded_) settings.reload();
    return settings;
}

void Settings::reload() {
    loaded_ = true;
    values_.clear();
    readFile((Paths::resourceFolder() / "settings.xml").string(), true);
    readFile((Paths::dataFolder() / "settings.xml").string(), false);
}

void Settings::readFile(const std::string& path, bool required) {
    if (!std::filesystem::exists(path)) {
        if (required) Log::warning("settings file missing: " + path + " (built-in fallbacks apply)");
        return;
    }
    pugi::xml_document document;
    const auto result = document.load_file(path.c_str());
    if (!result) {
        Log::error("settings file " + path + " is damaged (" + result.description() + "); ignored");
        return;
    }
    for (auto node : document.child("settings").children("setting")) {
        const std::string key = node.attribute("key").as_string();
        if (key.empty()) continue;
        values_[key] = node.attribute("value").as_string();
    }
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

int Settings::getInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    int value = 0;
    const auto& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::warning("setting " + key + " is not a whole number: " + text);
        return fallback;
    }
    return value;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    return found->second == "1" || found->second == "true";
}

void Settings::set(const std::string& key, const std::string& value) { values_[key] = value; }

} // namespace engine
