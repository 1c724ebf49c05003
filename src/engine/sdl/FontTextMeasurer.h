#pragma once

#include "engine/Backends.h"

#include <memory>

namespace engine::sdl {

class FontLibrary;

// Measures with the font the renderer draws with: a width in UI units at scale 1 is the pixel width at a
// pixel size equal to the font size, which is what the renderer draws at a UI scale of 1. Without a font
// it estimates like the engine's own measurer.
class FontTextMeasurer final : public TextMeasurer {
public:
    explicit FontTextMeasurer(std::shared_ptr<FontLibrary> fonts);
    float preferredWidth(const std::string& text, int fontSize) override;

private:
    std::shared_ptr<FontLibrary> fonts_;
    EstimatingTextMeasurer fallback_;
};

} // namespace engine::sdl
