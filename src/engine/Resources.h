#pragma once

#include "engine/SceneFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
    std::string path;            // as asked for, e.g. "Object/Unlocker"
    std::filesystem::path file;  // the file found
};

struct AudioClip {
    std::string path;
    std::filesystem::path file;
};

// Resources by path without extension, found case-insensitively under the resource folder.
// Lookups are cached; a missing resource is logged once and yields nothing.
class Resources {
public:
    static std::optional<std::filesystem::path> resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions);
    static std::optional<std::string> loadText(const std::string& path);
    static std::shared_ptr<const Sprite> loadSprite(const std::string& path);
    static std::shared_ptr<const AudioClip> loadAudio(const std::string& path);
    static std::shared_ptr<const ObjectBlueprint> loadTemplate(const std::string& path);
    static std::optional<SceneBlueprint> loadScene(const std::string& name);
    // Forgets cached lookups (after the resource folder changes).
    static void clearCache();
};

} // namespace engine
