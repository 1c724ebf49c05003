#pragma once

#include <filesystem>

namespace engine {

// Where the app finds its resources and keeps its own files.
class Paths {
public:
    // The app's data folder: $XDG_DATA_HOME/kanji-study (or ~/.local/share/kanji-study) unless overridden.
    static std::filesystem::path dataFolder();
    static void setDataFolder(const std::filesystem::path& folder);
    // Creates the data folder when missing; false (and a log line) when it cannot be made.
    static bool ensureDataFolder();

    // The folder that holds Scenes/, Prefabs/, Text/, Raw/ ... and settings.xml.
    static std::filesystem::path resourceFolder();
    static void setResourceFolder(const std::filesystem::path& folder);
};

} // namespace engine
