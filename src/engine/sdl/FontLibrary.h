#pragma once

#include <filesystem>
#include <unordered_map>
#include <string>

#include "engine/sdl/SdlPtrs.h"

namespace engine::sdl {

// The app's one typeface (Noto Sans CJK: kanji, kana, Hangul and Latin in one font), opened once and
// set to each pixel size asked for (reopening the large file for every size costs milliseconds). Line
// widths are remembered by text and size. Works without a window. When no font file can be found or opened every lookup gives
// null, after one log line saying so; text then is not drawn and widths are estimated.
class FontLibrary {
public:
    // file: a font file to use; empty: ask fontconfig for "Noto Sans CJK JP".
    explicit FontLibrary(const std::filesystem::path& file = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool available() const { return available_; }
    const std::filesystem::path& file() const { return file_; }

    // The font set to a pixel size (clamped to 1..1024); null without a font. Owned by the library; the
    // next call at another size changes it.
    TTF_Font* font(int pixelSize);
    // Width in pixels of one line of UTF-8 text at a pixel size; 0 without a font.
    int width(const std::string& text, int pixelSize);
    // Height in pixels of one line (ascent to descent) and the distance from one line to the next, as the
    // renderer lays lines out; 0 without a font.
    int lineHeight(int pixelSize);
    int lineSkip(int pixelSize);

    // Finds a font file for a family through fontconfig; empty when fontconfig has nothing of that family.
    static std::filesystem::path findFamily(const std::string& family, int* faceIndex);

private:
    std::filesystem::path file_;
    long faceIndex_ = 0;
    bool available_ = false;
    // SDL_ttf, started for the font and stopped after it is closed.
    struct TtfSession {
        bool started = false;
        ~TtfSession();
    };
    TtfSession ttf_;
    FontPtr font_;
    int size_ = 0;
    // Widths by size and text; forgotten all at once when it grows large.
    std::unordered_map<std::string, int> widths_;
};

} // namespace engine::sdl
