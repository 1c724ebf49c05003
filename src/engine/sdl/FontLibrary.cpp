#include "engine/sdl/FontLibrary.h"

#include "engine/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

namespace engine::sdl {

namespace {
constexpr const char* kFamily = "Noto Sans CJK JP";
constexpr std::size_t kOpenSizes = 16;
} // namespace

std::filesystem::path FontLibrary::findFamily(const std::string& family, int* faceIndex) {
    std::filesystem::path found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // fontconfig always offers some font; only one of the family asked for will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(matchedFamily)).rfind("Noto Sans CJK", 0) == 0) {
            found = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch && faceIndex) *faceIndex = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

FontLibrary::FontLibrary(const std::filesystem::path& file) {
    int index = 0;
    file_ = file.empty() ? findFamily(kFamily, &index) : file;
    faceIndex_ = index;
    if (file_.empty()) {
        Log::error(std::string("font: fontconfig finds no \"") + kFamily +
                   "\" (install fonts-noto-cjk); texts are not drawn");
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) {
        Log::error("font: no font file at " + file_.string() + "; texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::error(std::string("font: SDL_ttf does not start: ") + TTF_GetError() + "; texts are not drawn");
        return;
    }
    ttfStarted_ = true;
    TTF_Font* probe = TTF_OpenFontIndex(file_.string().c_str(), 32, faceIndex_);
    if (!probe) {
        Log::error("font: cannot open " + file_.string() + ": " + TTF_GetError() + "; texts are not drawn");
        return;
    }
    fonts_.emplace_front(32, probe);
    available_ = true;
    Log::info("font: " + file_.string() + " face " + std::to_string(faceIndex_));
}

FontLibrary::~FontLibrary() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontLibrary::font(int pixelSize) {
    if (!available_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->first == pixelSize) {
            if (it != fonts_.begin()) fonts_.splice(fonts_.begin(), fonts_, it);
            return fonts_.front().second;
        }
    }
    TTF_Font* opened = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, faceIndex_);
    if (!opened) {
        Log::error("font: cannot open " + file_.string() + " at size " + std::to_string(pixelSize) + ": " +
                   TTF_GetError());
        return nullptr;
    }
    fonts_.emplace_front(pixelSize, opened);
    if (fonts_.size() > kOpenSizes) {
        TTF_CloseFont(fonts_.back().second);
        fonts_.pop_back();
    }
    return opened;
}

int FontLibrary::width(const std::string& text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f || text.empty()) return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontLibrary::lineHeight(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

int FontLibrary::lineSkip(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

} // namespace engine::sdl
