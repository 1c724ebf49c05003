#include "app/AppOptions.h"

#include "engine/Platform.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace app {

namespace {

bool parseNumber(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long w = 0;
    long h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

AppOptions::Parsed AppOptions::parse(const std::vector<std::string>& args,
                                     const std::filesystem::path& defaultResources) {
    Parsed parsed;
    AppOptions& o = parsed.options;
    o.resources = defaultResources;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--offscreen") {
            o.offscreen = true;
        } else if (arg == "--resources" || arg == "--data-dir" || arg == "--lang" || arg == "--size" ||
                   arg == "--script" || arg == "--frames" || arg == "--scene" || arg == "--font") {
            if (!value(v)) return parsed;
            if (arg == "--resources") o.resources = v;
            else if (arg == "--data-dir") o.dataDir = v;
            else if (arg == "--lang") o.language = v;
            else if (arg == "--script") o.script = v;
            else if (arg == "--scene") o.scene = v;
            else if (arg == "--font") o.font = v;
            else if (arg == "--size" && !parseSize(v, o.width, o.height))
                parsed.error = "--size wants WIDTHxHEIGHT (64 to 16384 each), not " + v;
            else if (arg == "--size")
                o.sizeGiven = true;
            else if (arg == "--frames" && (!parseNumber(v, o.frames) || o.frames < 1))
                parsed.error = "--frames wants a positive whole number, not " + v;
            if (!parsed.error.empty()) return parsed;
        } else {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
    }
    return parsed;
}

std::string AppOptions::usage() {
    return "usage: kanji-study [options]\n"
           "  --resources DIR   the resource folder (Scenes/, Prefabs/, Text/, ...)\n"
           "  --data-dir DIR    where preferences and other app files are kept\n"
           "  --lang CODE       device language, e.g. ja, en, ko, zh-TW (default: the system locale)\n"
           "  --size WxH        window size in pixels (default: the largest 9:16 size that fits the display;\n"
           "                    720x1280 without a display)\n"
           "  --scene NAME      first scene (default MainMenu, or Sample without it)\n"
           "  --script FILE     scripted input, one command a line; frames then run at a fixed 1/60 s\n"
           "  --frames N        quit after N frames\n"
           "  --font FILE       a font file instead of Noto Sans CJK\n"
           "  --offscreen       render without a window (chosen anyway when there is no display)\n"
           "  --help            this text\n";
}

std::string deviceLanguage(const std::string& languageOption) {
    if (!languageOption.empty()) {
        // A name ("Japanese") is taken as it is; anything else is a locale code.
        if (languageOption.size() > 3 && std::isupper(static_cast<unsigned char>(languageOption[0])) &&
            languageOption.find_first_of("_-.") == std::string::npos)
            return languageOption;
        return engine::languageFromLocale(languageOption);
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return engine::languageFromLocale(value);
    return engine::languageFromLocale("");
}

} // namespace app
