#pragma once

#include "engine/Backends.h"
#include "engine/DrawList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace engine::sdl {

class FontLibrary;

// Draws the engine's draw list with an SDL renderer: sprites (PNG, SVG) as textures with colour and alpha
// modulation, plain rounded rectangles, texts with the app font (rich-text colour spans, alignment, wrapping
// in the box, vertical centring), brush-stroke lines and particles. Textures are cached: sprites by file
// (an SVG by each pixel size it is drawn at), texts by content and pixel size, text layouts by text and
// box. A frame equal to the last is neither drawn nor presented; a frame whose first commands are the same
// as before starts from a kept picture of them, and strokes that stay the same are kept in a texture
// (see RedrawPlan).
class DrawListRenderer final : public Renderer {
public:
    DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~DrawListRenderer() override;
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws and presents a frame.
    void render(const DrawList& list) override;
    // Draws without presenting; false when the frame was not drawn again because nothing changed.
    bool draw(const DrawList& list);
    // Shows what was drawn.
    void present();
    // The next frame is drawn whole, whatever it keeps from the last (the window was resized or exposed).
    void redrawAll();
    // Draws the last frame again and saves the pixels as PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::filesystem::path& file);
    // Draws the last frame again and reads the whole window back, bars included: 0xAARRGGBB values row by row;
    // empty on failure.
    std::vector<std::uint32_t> readPixels(int& width, int& height);
    // Frames presented so far.
    int framesPresented() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine::sdl
