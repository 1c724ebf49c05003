#include "engine/sdl/Window.h"

#include "engine/Log.h"
#include "engine/WindowShape.h"
#include "engine/sdl/SoftwareGl.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine::sdl {

namespace {

// The frame a window is first placed with, before the window manager tells its own: a title bar.
constexpr FrameBorders kGuessedFrame{40, 0, 0, 0};

} // namespace

bool Window::wantsOffscreen(bool asked) {
    if (asked) return true;
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
        return std::string(driver) == "offscreen";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

Window::Window(const WindowOptions& options) {
    offscreen_ = wantsOffscreen(options.offscreen);
    keepCanvasShape_ = options.keepCanvasShape;
    if (offscreen_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Nobody listens without a display either: no waiting for a sound server.
        if (const char* audio = std::getenv("SDL_AUDIODRIVER"); !audio || !*audio)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The software renderer presents straight into the driver's framebuffer: without this SDL puts a
        // GL layer (itself software GL here) between them, which costs milliseconds a frame, tens of
        // milliseconds at start and tens of megabytes.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::error(std::string("window: SDL does not start: ") + SDL_GetError());
        return;
    }
    video_.started = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const bool fit = options.fitDisplay && !offscreen_;
    // A fitted window is opened where it is to stay, so the window manager has no other place to put it.
    PixelRect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    options.width, options.height};
    SDL_Rect usable{};
    const bool usableKnown = fit && usableArea(usable);
    if (usableKnown) place = placeWindow({usable.x, usable.y, usable.w, usable.h}, kGuessedFrame);
    // HiDPI: on a screen that scales, the output has more pixels than the window has points, and the canvas
    // is drawn at the output's pixels rather than enlarged from fewer.
    window_.reset(SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        Log::error(std::string("window: cannot open a window: ") + SDL_GetError());
        return;
    }
    if (!offscreen_) SDL_ShowWindow(window_.get());
    if (usableKnown) fitToDisplay(usable);
    SDL_SetWindowMinimumSize(window_.get(), 64, 64);
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, offscreen_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED));
    if (renderer_ && drawsWithSoftwareGl(renderer_.get())) {
        Log::info("window: OpenGL draws on the CPU here; SDL's software renderer draws instead");
        renderer_.reset();
        // Straight into the window's pixels, not through a GL texture that is again drawn on the CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_ && !offscreen_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        Log::error(std::string("window: no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    placeViewport();
    int w = 0;
    int h = 0;
    outputSize(w, h);
    Log::info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " driver, " + (info.name ? info.name : "?") +
              " renderer, " + std::to_string(w) + "x" + std::to_string(h) + ", canvas " +
              std::to_string(viewWidth_) + "x" + std::to_string(viewHeight_));
    frameStart_ = SDL_GetPerformanceCounter();
}

Window::VideoSession::~VideoSession() {
    if (started) SDL_Quit();
}

Window::~Window() = default;

void Window::outputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_.get(), &width, &height) == 0) return;
    if (window_.get()) SDL_GetWindowSize(window_.get(), &width, &height);
}

void Window::size(int& width, int& height) const {
    width = viewWidth_;
    height = viewHeight_;
}

bool Window::shown() const {
    if (offscreen_ || !window_.get()) return true;
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Window::usableArea(SDL_Rect& usable) {
    // The display a centred window opens on: the first.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) return true;
    Log::warning(std::string("window: the display's usable area is unknown (") + SDL_GetError() +
                 "); the window keeps its size");
    return false;
}

void Window::fitToDisplay(const SDL_Rect& usable) const {
    // The frame is known once the window manager has framed the shown window; until then (or without a
    // window manager that tells) the guess it was opened with stands.
    FrameBorders frame = kGuessedFrame;
    for (int tries = 0; tries < 20; ++tries) {
        SDL_PumpEvents();
        FrameBorders known;
        if (SDL_GetWindowBordersSize(window_.get(), &known.top, &known.left, &known.bottom, &known.right) == 0 &&
            known.top + known.left + known.bottom + known.right > 0) {
            frame = known;
            break;
        }
        SDL_Delay(10);
    }
    const PixelRect place = placeWindow({usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowSize(window_.get(), place.width, place.height);
    SDL_SetWindowPosition(window_.get(), place.x, place.y);
    Log::info("window: " + std::to_string(place.width) + "x" + std::to_string(place.height) + " at " +
              std::to_string(place.x) + "," + std::to_string(place.y) + " fits the display's usable area " +
              std::to_string(usable.w) + "x" + std::to_string(usable.h) + " at " + std::to_string(usable.x) + "," +
              std::to_string(usable.y) + " with a frame of " + std::to_string(frame.top) + " above, " +
              std::to_string(frame.left) + " left, " + std::to_string(frame.bottom) + " below, " +
              std::to_string(frame.right) + " right");
}

void Window::placeViewport() {
    int w = 0;
    int h = 0;
    outputSize(w, h);
    const PixelRect view = keepCanvasShape_ ? canvasViewport(w, h) : PixelRect{0, 0, w, h};
    viewX_ = view.x;
    viewY_ = view.y;
    viewWidth_ = view.width;
    viewHeight_ = view.height;
    if (!renderer_.get()) return;
    const SDL_Rect rect{view.x, view.y, view.width, view.height};
    if (SDL_RenderSetViewport(renderer_.get(), &rect) != 0)
        Log::warning(std::string("window: cannot place the canvas in the window: ") + SDL_GetError());
}

FrameInput Window::pollEvents(bool& sizeChanged) {
    sizeChanged = false;
    back_ = false;
    pressedThisPoll_ = false;
    if (releaseNextFrame_) {
        held_ = false;
        releaseNextFrame_ = false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, sizeChanged);
    // SDL puts the viewport back to the whole window on a resize.
    if (sizeChanged) placeViewport();
    FrameInput input;
    input.pointerDown = held_;
    // The engine's screen is the canvas's part of the output, in output pixels; the pointer comes in points.
    int pointsWide = 0;
    int pointsHigh = 0;
    if (window_.get()) SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
    int pixelsWide = 0;
    int pixelsHigh = 0;
    outputSize(pixelsWide, pixelsHigh);
    input.pointerPosition = windowPointToCanvas({x_, y_}, {pointsWide, pointsHigh}, {pixelsWide, pixelsHigh},
                                                {viewX_, viewY_, viewWidth_, viewHeight_});
    input.backKeyPressed = back_;
    input.quitRequested = quit_;
    return input;
}

void Window::handle(const SDL_Event& event, bool& sizeChanged) {
    auto press = [&](float x, float y) {
        x_ = x;
        y_ = y;
        held_ = true;
        releaseNextFrame_ = false;
        pressedThisPoll_ = true;
    };
    auto release = [&](float x, float y) {
        x_ = x;
        y_ = y;
        // A press that has not been seen by a frame yet stays down for one frame.
        if (pressedThisPoll_)
            releaseNextFrame_ = true;
        else
            held_ = false;
    };
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        // An exposed window is drawn afresh too: the renderer skips frames that did not change.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED)
            sizeChanged = true;
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            quit_ = true;
        break;
    case SDL_KEYDOWN:
        // The back key, once per press: repeats of a held key do not count.
        if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            back_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            press(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            release(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0) {
            x_ = static_cast<float>(event.motion.x);
            y_ = static_cast<float>(event.motion.y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are 0..1 across the window: in window points here, like the mouse's.
        int w = 0;
        int h = 0;
        if (window_.get()) SDL_GetWindowSize(window_.get(), &w, &h);
        const float x = event.tfinger.x * static_cast<float>(w);
        const float y = event.tfinger.y * static_cast<float>(h);
        if (event.type == SDL_FINGERDOWN) {
            if (finger_ >= 0) break;  // a second finger is not the primary pointer
            finger_ = static_cast<std::int64_t>(event.tfinger.fingerId);
            press(x, y);
        } else if (static_cast<std::int64_t>(event.tfinger.fingerId) == finger_) {
            if (event.type == SDL_FINGERUP) {
                finger_ = -1;
                release(x, y);
            } else {
                x_ = x;
                y_ = y;
            }
        }
        break;
    }
    default:
        break;
    }
}

void Window::waitForNextFrame(int framesPerSecond) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    if (framesPerSecond > 0) {
        const std::uint64_t frameTicks = frequency / static_cast<std::uint64_t>(framesPerSecond);
        const std::uint64_t due = frameStart_ + frameTicks;
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (now < due) {
            // Sleeps the rest of the frame: the system timer wakes the thread within a fraction of a
            // millisecond, close enough at 60 frames a second, and a spinning wait would burn a core.
            const std::uint64_t micros = (due - now) * 1000000 / frequency;
            std::this_thread::sleep_for(std::chrono::microseconds(micros));
            now = SDL_GetPerformanceCounter();
        }
        // A frame that ran late starts the next one now rather than trying to catch up.
        frameStart_ = now > due + frameTicks ? now : due;
        return;
    }
    frameStart_ = SDL_GetPerformanceCounter();
}

} // namespace engine::sdl
