#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The command line of kanji-study.
struct AppOptions {
    std::filesystem::path resources;  // the folder with Scenes/, Prefabs/, Text/, ...
    std::filesystem::path dataDir;    // empty: the default data folder
    std::string language;             // --lang as given (a locale code such as "ja" or a language name)
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;           // --size was given; without it a window on a display fits that display
    std::filesystem::path script;     // scripted input; empty: none
    long frames = 0;                  // quit after this many frames; 0: no limit
    std::string scene;                // first scene; empty: MainMenu, or Sample when there is no MainMenu
    std::filesystem::path font;       // a font file instead of Noto Sans CJK from fontconfig
    bool offscreen = false;           // no window even when there is a display
    bool help = false;

    struct Parsed;
    // Reads the arguments after the program name. An unknown option, a missing value or a bad number
    // gives an error text.
    static Parsed parse(const std::vector<std::string>& args, const std::filesystem::path& defaultResources);
    static std::string usage();
};

struct AppOptions::Parsed {
    AppOptions options;
    std::string error;  // empty: parsed
};

// The device language for --lang (a code such as "ja" or "pt-BR", or a name such as "Japanese"), or, without
// it, for the system locale from LC_ALL, LC_MESSAGES or LANG (the first one set).
std::string deviceLanguage(const std::string& languageOption);

} // namespace app
