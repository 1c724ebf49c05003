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
// and pixel size (made on worker threads, see SpriteRasters), texts by content and pixel size, text layouts
// by text and box. Only what changed is drawn again: a frame equal to the last is neither drawn nor
// presented, otherwise only the regions whose commands changed are drawn and presented (see RedrawPlan);
// strokes that stay the same are kept in a texture. Everything is drawn for the renderer's output pixels.
class DrawListRenderer final : public Renderer {
public:
    DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~DrawListRenderer() override;
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws and presents a frame.
    void render(const DrawList& list) override;
    // Rasterises the coming scene's sprites on the workers, after what the frames ask for.
    void prepare(const DrawList& coming) override;
    // Draws without presenting; false when the frame was not drawn again because nothing changed.
    bool draw(const DrawList& list);
    // Shows what was drawn.
    void present();
    // The next frame is drawn whole, whatever it keeps from the last (the window was resized or exposed).
    void redrawAll();
    // While not shown (the window is minimised or hidden) nothing is drawn or presented; shown again, the
    // next frame is drawn whole.
    void setShown(bool shown);
    // Whether sprite rasters are being made (a frame may still change without its draw list changing).
    bool rastersPending() const;
    // Pixels held in sprite rasters (what memory the sprites shown take).
    std::size_t rasterPixels() const;
    // Saves the frame drawn last as PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::filesystem::path& file);
    // Reads back the whole window as last drawn, the bars beside or above the canvas included (drawn again
    // whole only if its picture was lost): 0xAARRGGBB values row by row; empty on failure.
    std::vector<std::uint32_t> readPixels(int& width, int& height);
    // Frames presented so far.
    int framesPresented() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine::sdl
