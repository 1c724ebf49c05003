#include "engine/sdl/FontTextMeasurer.h"

#include "engine/sdl/FontLibrary.h"

namespace engine::sdl {

FontTextMeasurer::FontTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

float FontTextMeasurer::preferredWidth(const std::string& text, int fontSize) {
    if (!fonts_ || !fonts_->available() || fontSize <= 0) return fallback_.preferredWidth(text, fontSize);
    return static_cast<float>(fonts_->width(text, fontSize));
}

} // namespace engine::sdl
