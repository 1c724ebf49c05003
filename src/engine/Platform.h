#pragma once

#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the app asks of the device: screen, frame rate, language, network, addresses, quitting.
struct Platform {
    int screenWidth = 720;
    int screenHeight = 1280;
    int targetFrameRate = 60;
    bool fullScreen = false;
    std::string deviceLanguage = "English";   // a language name, e.g. "Japanese", "ChineseSimplified"
    bool networkReachable = true;
    bool quitRequested = false;
    // Hands an address to the system; the backend installs the real opener. It returns true only when the
    // system really took the address.
    std::function<bool(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;  // every address handed to openUrl, whether it opened or not

    // Opens an address with the opener and logs whether it opened; false when it did not (or there is no opener).

    bool openUrl(const std::string& address);
};

// Maps a locale such as "ja_JP.UTF-8" or "pt-BR" to a language name ("Japanese", "Portuguese").
std::string languageFromLocale(const std::string& locale);

} // namespace engine
