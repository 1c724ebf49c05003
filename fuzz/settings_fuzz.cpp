// The settings file in the data folder (which overrides the shipped one) from any bytes.

#include "FuzzSupport.h"

#include "engine/Paths.h"
#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("settings");
    fuzz::writeFile(folder / "data" / "settings.xml", fuzz::bytesOf(data, size));
    engine::Paths::setResourceFolder(folder / "resources");
    engine::Paths::setDataFolder(folder / "data");
    engine::Settings& settings = engine::Settings::instance();
    settings.reload();
    settings.getString("WorksheetSiteAddress");
    settings.getInt("GamesLoadDelayFrames", 0);
    settings.getBool("GamesSignInFails", false);
    return 0;
}
