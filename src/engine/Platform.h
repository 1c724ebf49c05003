#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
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
    // Hands an address to the system and says whether the system really took it; the backend installs the real
    // opener. It may take a while (it waits for the desktop's opener), so it runs on a thread of its own.
    std::function<bool(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;  // every address handed to openUrl, whether it opened or not

    // The answer of an opening, on the main thread: whether the address opened.
    using UrlAnswer = std::function<void(bool bOpened)>;
    // Starts opening an address and returns at once; the frame loop never waits for the opener. Its outcome
    // is logged ("opened address ..." or "could not open address ...") and handed to answer, on the main
    // thread in a later frame (deliverUrlAnswers). Without an opener the outcome is a failure.
    void openUrl(const std::string& address, UrlAnswer answer = {});
    // Once a frame, on the main thread: the outcomes of the openings that have answered since the last call.
    void deliverUrlAnswers();
    // Blocks until every opening started has answered (delivered by the next deliverUrlAnswers).
    void waitForUrlOpeners();
    // Openings started and not yet delivered.
    std::size_t urlOpeningsPending() const;

private:
    struct UrlOpenings;
    std::shared_ptr<UrlOpenings> urlOpenings_;
};

// Maps a locale such as "ja_JP.UTF-8" or "pt-BR" to a language name ("Japanese", "Portuguese").
std::string languageFromLocale(const std::string& locale);

} // namespace engine
