#pragma once

#include "engine/Input.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;
union SDL_Event;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Kanji Study";
    int width = 720;    // portrait by default
    int height = 1280;
    // Replace width and height by the largest 9:16 size that fits the usable area of the display the
    // window opens on (a window with a real display only).
    bool fitDisplay = false;
    // Draw into the centred part of the window that has a supported canvas shape (between 9:20 and 3:4),
    // with bars beside or above it; off: the whole window, whatever its shape (tools that draw by hand).
    bool keepCanvasShape = true;
    // Render without a display (the offscreen video driver and a software renderer). Chosen anyway when
    // there is no DISPLAY or WAYLAND_DISPLAY and no video driver is asked for.
    bool offscreen = false;
};

// The app's window and its SDL renderer; turns SDL events into the engine's frame input and paces frames.
class Window {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The size in pixels of the part of the window the canvas is drawn in (the whole drawable area, less
    // the bars of a window wider than 3:4 or taller than 9:20).
    void size(int& width, int& height) const;

    // Reads every pending event into the input for the next frame. sizeChanged is set on a resize
    // and when the window must be drawn afresh (exposed).
    FrameInput pollEvents(bool& sizeChanged);
    // Sleeps what is left of the frame at the rate asked for (no sleep for 0 or less).
    void waitForNextFrame(int framesPerSecond);

    // Whether the offscreen driver is needed: asked for, or no display to open a window on.
    static bool wantsOffscreen(bool asked);

private:
    void handle(const SDL_Event& event, bool& sizeChanged);
    void outputSize(int& width, int& height) const;
    // The usable area of the display the window opens on; false (and a log line) when it is unknown.
    static bool usableArea(SDL_Rect& usable);
    // Sizes and places the shown window to fit the usable area with the frame the window manager drew.
    void fitToDisplay(const SDL_Rect& usable) const;
    // Draws the canvas into the centred part of the window that has a supported shape.
    void placeViewport();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool offscreen_ = false;
    bool keepCanvasShape_ = true;
    int viewX_ = 0;  // where the canvas's part of the window starts, in pixels
    int viewY_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    bool started_ = false;
    // Pointer state: the mouse or the first finger down is the primary pointer.
    bool held_ = false;
    bool releaseNextFrame_ = false;  // a press and release inside one frame: held for this frame, then up
    bool pressedThisPoll_ = false;
    std::int64_t finger_ = -1;
    float x_ = 0.0f;  // the pointer in window points (the mouse's unit; touches are scaled to it)
    float y_ = 0.0f;
    bool back_ = false;
    bool quit_ = false;
    std::uint64_t frameStart_ = 0;
};

} // namespace engine::sdl
