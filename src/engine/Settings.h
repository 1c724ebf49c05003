#pragma once

#include <map>
#include <string>

namespace engine {

// The app's settings (advert unit identifiers, leaderboard identifiers, site addresses, stand-in behaviour).
// Read from <resources>/settings.xml; a settings.xml in the data folder overrides single keys.
// Form: <settings><setting key="..." value="..."/>...</settings>
class Settings {
public:
    static Settings& instance();

    // Reads both files again (the app calls this once at start; tests after changing the folders).
    void reload();
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    // Overrides a value in memory only (tests, command-line options).
    void set(const std::string& key, const std::string& value);

private:
    Settings() = default;
    void readFile(const std::string& path, bool required);
    std::map<std::string, std::string> values_;
    bool loaded_ = false;
};

} // namespace engine
