#include "engine/sdl/Backend.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontTextMeasurer.h"
#include "engine/sdl/MixerAudioOutput.h"
#include "engine/sdl/UrlOpener.h"
#include "engine/sdl/Window.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::sdl {

struct Backend::Parts {
    std::unique_ptr<Window> window;
    std::shared_ptr<FontLibrary> fonts;
    std::shared_ptr<DrawListRenderer> renderer;
    std::shared_ptr<FontTextMeasurer> measurer;
    std::shared_ptr<MixerAudioOutput> audio;
    bool imageStarted = false;

    ~Parts() {
        // The renderer's textures go before the window's renderer; sound before SDL stops.
        renderer.reset();
        audio.reset();
        measurer.reset();
        fonts.reset();
        if (imageStarted) IMG_Quit();
        window.reset();
    }
};

Backend::Backend(const Options& options) : parts_(std::make_unique<Parts>()) {
#ifdef __GLIBC__
    // Rasters, screenshots and large text pictures are blocks of megabytes made and freed as screens come
    // and go. A fixed threshold keeps each in memory of its own, given back when freed; glibc would otherwise
    // raise the threshold after the first large free and keep later ones in its heaps.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    WindowOptions windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fitDisplay = options.fitDisplay;
    windowOptions.offscreen = options.offscreen;
    parts_->window = std::make_unique<Window>(windowOptions);
    if (!parts_->window->ok()) return;
    const int wanted = IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted)
        Log::warning(std::string("images: PNG support does not start: ") + IMG_GetError());
    parts_->imageStarted = true;
    parts_->fonts = std::make_shared<FontLibrary>(options.fontFile);
    parts_->renderer = std::make_shared<DrawListRenderer>(parts_->window->renderer(), parts_->fonts);
    parts_->measurer = std::make_shared<FontTextMeasurer>(parts_->fonts);
    parts_->audio = std::make_shared<MixerAudioOutput>();
}

Backend::~Backend() {
    // The engine outlives the window: it must not keep parts that draw or play through SDL after SDL stops.
    if (installed_) {
        Engine& engine = Engine::get();
        engine.setRenderer(std::make_shared<NullRenderer>());
        engine.setTextMeasurer(std::make_shared<EstimatingTextMeasurer>());
        engine.setAudioOutput(std::make_shared<RecordingAudioOutput>());
        engine.platform().urlOpener = nullptr;
    }
}

bool Backend::ok() const { return parts_->window && parts_->window->ok() && parts_->renderer; }
bool Backend::offscreen() const { return parts_->window && parts_->window->offscreen(); }
bool Backend::fontAvailable() const { return parts_->fonts && parts_->fonts->available(); }

void Backend::takeScreenSize(Engine& engine) {
    int w = 0;
    int h = 0;
    parts_->window->size(w, h);
    if (w > 0 && h > 0) {
        engine.platform().screenWidth = w;
        engine.platform().screenHeight = h;
    }
}

void Backend::install(Engine& engine) {
    if (!ok()) return;
    engine.setRenderer(parts_->renderer);
    engine.setTextMeasurer(parts_->measurer);
    engine.setAudioOutput(parts_->audio);
    engine.platform().urlOpener = openUrl;
    installed_ = true;
    takeScreenSize(engine);
}

FrameInput Backend::pollEvents(Engine& engine) {
    if (!ok()) return {};
    bool resized = false;
    FrameInput input = parts_->window->pollEvents(resized);
    // A minimised or hidden window is not drawn; the engine runs on (its clock, its saves).
    parts_->renderer->setShown(parts_->window->shown());
    if (resized) {
        parts_->renderer->redrawAll();
        takeScreenSize(engine);
    }
    return input;
}

void Backend::waitForNextFrame(int framesPerSecond) {
    if (!parts_->window) return;
    // Nothing is drawn while the window cannot be seen: the engine steps a few times a second (its clock,
    // its saves, the input that brings the window back) instead of at the frame rate.
    constexpr int kUnseenFramesPerSecond = 10;
    if (!parts_->window->shown() && framesPerSecond > kUnseenFramesPerSecond) framesPerSecond = kUnseenFramesPerSecond;
    parts_->window->waitForNextFrame(framesPerSecond);
}

bool Backend::saveScreenshot(const std::filesystem::path& file) {
    if (!ok()) return false;
    return parts_->renderer->saveScreenshot(file);
}

Renderer& Backend::renderer() { return *parts_->renderer; }

int Backend::framesPresented() const { return parts_->renderer ? parts_->renderer->framesPresented() : 0; }

} // namespace engine::sdl
