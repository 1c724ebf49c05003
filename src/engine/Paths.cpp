#include "engine/Paths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path>& dataOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path& resourceRoot() {
    static std::filesystem::path folder = "resources";
    return folder;
}

} // namespace

std::filesystem::path Paths::dataFolder() {
    if (dataOverride()) return *dataOverride();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "kanji-study";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kanji-study";
    return std::filesystem::current_path() / "kanji-study-data";
}

void Paths::setDataFolder(const std::filesystem::path& folder) { dataOverride() = folder; }

bool Paths::ensureDataFolder() {
    std::error_code error;
    std::filesystem::create_directories(dataFolder(), error);
    if (error) {
        Log::error("cannot create the data folder " + dataFolder().string() + ": " + error.message());
        return false;
    }
    return true;
}

std::filesystem::path Paths::resourceFolder() { return resourceRoot(); }

void Paths::setResourceFolder(const std::filesystem::path& folder) { resourceRoot() = folder; }

} // namespace engine
