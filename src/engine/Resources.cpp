#include "engine/Resources.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

struct Cache {
    std::map<std::string, std::optional<std::filesystem::path>> files;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::map<std::string, std::shared_ptr<const ObjectBlueprint>> templates;
    std::set<std::string> templatesLoading;  // templates being read, to find ones that place themselves
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Finds one entry of a folder by name, ignoring case (an exact match wins).
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) return folder / name;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    const std::string wanted = lower(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (lower(entry.path().filename().string()) == wanted) return entry.path();
    return std::nullopt;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace

std::optional<std::filesystem::path> Resources::resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions) {
    std::string key = lower(path);
    for (const auto& e : extensions) key += "|" + e;
    auto& files = cache().files;
    if (auto found = files.find(key); found != files.end()) return found->second;

    std::optional<std::filesystem::path> result;
    const auto parts = splitPath(path);
    bool safe = !parts.empty();
    for (const auto& part : parts)
        if (part == "." || part == "..") safe = false;  // resource paths never leave the resource folder
    if (safe) {
        std::filesystem::path folder = Paths::resourceFolder();
        bool found = true;
        for (std::size_t i = 0; i + 1 < parts.size() && found; ++i) {
            if (auto next = findEntry(folder, parts[i]))
                folder = *next;
            else
                found = false;
        }
        if (found) {
            for (const auto& extension : extensions) {
                if (auto file = findEntry(folder, parts.back() + extension)) {
                    result = file;
                    break;
                }
            }
        }
    }
    files[key] = result;
    return result;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    const auto file = resolve(path, {".xml", ".txt", ".json", ".csv", ""});
    if (!file) {
        Log::error("resource not found: " + path);
        return std::nullopt;
    }
    auto text = readFile(*file);
    if (!text) Log::error("resource cannot be read: " + file->string());
    return text;
}

std::shared_ptr<const Sprite> Resources::loadSprite(const std::string& path) {
    auto& sprites = cache().sprites;
    const std::string key = lower(path);
    if (auto found = sprites.find(key); found != sprites.end()) return found->second;
    std::shared_ptr<const Sprite> sprite;
    if (auto file = resolve(path, {".png", ".svg"}))
        sprite = std::make_shared<const Sprite>(Sprite{path, *file});
    else
        Log::error("sprite not found: " + path);
    sprites[key] = sprite;
    return sprite;
}

std::shared_ptr<const AudioClip> Resources::loadAudio(const std::string& path) {
    auto& clips = cache().clips;
    const std::string key = lower(path);
    if (auto found = clips.find(key); found != clips.end()) return found->second;
    std::shared_ptr<const AudioClip> clip;
    if (auto file = resolve(path, {".wav", ".ogg", ".mp3"}))
        clip = std::make_shared<const AudioClip>(AudioClip{path, *file});
    else
        Log::error("sound not found: " + path);
    clips[key] = clip;
    return clip;
}

std::shared_ptr<const ObjectBlueprint> Resources::loadTemplate(const std::string& path) {
    auto& templates = cache().templates;
    const std::string key = lower(path);
    if (auto found = templates.find(key); found != templates.end()) return found->second;
    // A template that places itself, directly or through others, would copy itself until the nesting limit.
    auto& loading = cache().templatesLoading;
    if (loading.count(key) != 0) {
        Log::error("template " + path + " places itself; that placement is left out");
        return nullptr;
    }
    std::shared_ptr<const ObjectBlueprint> blueprint;
    if (auto file = resolve(path, {".xml"})) {
        if (auto text = readFile(*file)) {
            loading.insert(key);
            auto parsed = SceneFile::parseTemplate(*text, path);
            loading.erase(key);
            if (parsed) blueprint = std::make_shared<const ObjectBlueprint>(std::move(*parsed));
        }
    } else {
        Log::error("template not found: " + path);
    }
    templates[key] = blueprint;
    return blueprint;
}

std::optional<SceneBlueprint> Resources::loadScene(const std::string& name) {
    const auto file = resolve("Scenes/" + name, {".xml"});
    if (!file) {
        Log::error("scene not found: " + name);
        return std::nullopt;
    }
    auto text = readFile(*file);
    if (!text) return std::nullopt;
    return SceneFile::parseScene(*text, "Scenes/" + name);
}

void Resources::clearCache() { cache() = Cache{}; }

} // namespace engine
