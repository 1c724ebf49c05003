#include "engine/sdl/FontLibrary.h"

#include "engine/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

namespace engine::sdl {

namespace {
constexpr const char* kFamily = "Noto Sans CJK JP";
constexpr std::size_t kRememberedWidths = 8192;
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
    ttf_.started = true;
    font_.reset(TTF_OpenFontIndex(file_.string().c_str(), 32, faceIndex_));
    if (!font_) {
        Log::error("font: cannot open " + file_.string() + ": " + TTF_GetError() + "; texts are not drawn");
        return;
    }
    size_ = 32;
    available_ = true;
    Log::info("font: " + file_.string() + " face " + std::to_string(faceIndex_));
}

FontLibrary::TtfSession::~TtfSession() {
    if (started) TTF_Quit();
}

FontLibrary::~FontLibrary() = default;

TTF_Font* FontLibrary::font(int pixelSize) {
    if (!available_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (pixelSize == size_) return font_.get();
    if (TTF_SetFontSize(font_.get(), pixelSize) != 0) {
        Log::error("font: cannot set " + file_.string() + " to size " + std::to_string(pixelSize) + ": " +
                   TTF_GetError());
        return nullptr;
    }
    size_ = pixelSize;
    return font_.get();
}

int FontLibrary::width(const std::string& text, int pixelSize) {
    if (!available_ || text.empty()) return 0;
    std::string key = std::to_string(std::clamp(pixelSize, 1, 1024));
    key += '\x1f';
    key += text;
    if (auto found = widths_.find(key); found != widths_.end()) return found->second;
    TTF_Font* f = font(pixelSize);
    if (!f) return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    if (widths_.size() >= kRememberedWidths) widths_.clear();
    widths_.emplace(std::move(key), w);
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
