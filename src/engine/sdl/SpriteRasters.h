#pragma once

#include "engine/sdl/SdlPtrs.h"

#include <SDL_rect.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

struct SDL_Renderer;

namespace engine::sdl {

// The pictures of sprite files as textures of the pixel sizes they are drawn at, so that no frame draws a
// scaled copy of a steady sprite: an SVG is rasterised at each size it settles at, a PNG scaled once to it.
// The pixels are made on worker threads; the frame loop only turns finished ones into textures. The
// renderer asks for every sprite of a frame before drawing it (off-screen and transparent ones too: they
// are coming in), so a scene's rasters are made side by side while it comes in, and a frame waits only for
// a raster it must show and that is not there yet.
//
// While a sprite's size changes from frame to frame (a scale animation) a raster at least as large is drawn
// scaled down, or one at most a fifth smaller scaled up (a pop-in's overshoot is not worth a raster of its
// own); past that a growing one is asked for at its size, which stands in until it is a fifth too small, so
// it is not made again every frame. A size is rasterised once it has held for a few frames. A raster not
// drawn for a while is dropped, so memory follows what is on screen.
//
// The rasters of a scene about to come in can be asked for ahead, while the scene before is still shown
// (its leave animation): they are kept until the next scene's first frame, which keeps those it draws.
class SpriteRasters {
public:
    struct Raster {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        // Rectangles of fully opaque pixels, in raster pixels: the widest band through the middle row and
        // the tallest through the middle column (a rounded panel's body less its corners); empty when its
        // middle shows through.
        std::vector<SDL_Rect> opaqueBands;
        std::uint64_t lastUsed = 0;
        // For a sprite drawn turned: its pixels (ARGB8888) and how far from the centre any of them shows.
        SurfacePtr pixels;
        float radius = 0.0f;
        bool ahead = false;  // made for the scene coming in, kept until its first frame

        // Every pixel fully opaque (the band across the middle row reaches every edge): drawn without blending
        // when nothing fades it.
        bool opaque() const {
            return !opaqueBands.empty() && opaqueBands.front().x == 0 && opaqueBands.front().y == 0 &&
                   opaqueBands.front().w == width && opaqueBands.front().h == height;
        }
    };

    static constexpr int kMaxSide = 4096;
    static constexpr int kSettledFrames = 3;  // frames a changing sprite's size must hold to get a raster

    explicit SpriteRasters(SDL_Renderer* renderer);
    ~SpriteRasters();  // the workers finish the raster at hand and stop
    SpriteRasters(const SpriteRasters&) = delete;
    SpriteRasters& operator=(const SpriteRasters&) = delete;

    // A frame starts: finished rasters become textures. Returns the files that got one (what shows them is
    // drawn again).
    std::vector<std::filesystem::path> collect(std::uint64_t frame);
    // A frame will draw the file at a pixel size: asks for the raster it needs, if it is not there or on
    // its way, and keeps what the frame uses.
    // A turned sprite's raster also keeps its pixels (asked for again when it lacks them). What shows now
    // is made before what is out of view.
    void prepare(const std::filesystem::path& file, int width, int height, bool turned, bool shows);
    // A scene about to come in will draw the file at a pixel size: its raster is made after what the frames
    // ask for, and kept until the next scene's first frame.
    void prepareAhead(const std::filesystem::path& file, int width, int height);
    // The next scene's first frame has asked for its sprites: what was made ahead and not asked for goes at
    // the frame's end, as any raster not drawn.
    void sceneEntered();
    // The raster of exactly this size, if there is one (nothing is asked for).
    const Raster* peek(const std::filesystem::path& file, int width, int height) const;
    // The raster to draw the file with at a pixel size, waiting for it when nothing of the file can be
    // shown yet; exact is cleared when it is of another size (drawn again once the right one is there).
    // Null when the file cannot be loaded (logged once).
    const Raster* forDrawing(const std::filesystem::path& file, int width, int height, bool& exact);
    // A frame has been drawn: its sizes become the last frame's; rasters not used for keepFrames go.
    void endFrame(std::uint64_t keepFrames);
    // Rasters not used for keepFrames go (a file drawn this frame keeps only the sizes it was drawn at);
    // those made ahead stay.
    void dropUnused(std::uint64_t keepFrames);
    // Whether rasters are on their way.
    bool busy() const;
    // Pixels held in textures, for the figures of a test or a log line.
    std::size_t pixelCount() const;

    // The pixel size a file is rasterised at for a wanted size (kept within the largest raster made).
    static int clampSide(int side);

private:
    using Key = std::tuple<std::filesystem::path, int, int>;
    struct Job {
        Key key;
        bool keepPixels = false;
    };
    // A raster's pixels, and the surface that owns them when they are another's (converted where they lie).
    struct Pixels {
        SurfacePtr storage;  // goes after the surface that shows its pixels
        SurfacePtr surface;
    };
    static Pixels inWindowOrder(SurfacePtr surface, std::string& error);
    static Pixels rasterise(const std::filesystem::path& file, int width, int height, std::string& error);

    struct Finished {
        Key key;
        Pixels raster;  // no surface: the file did not load
        std::vector<SDL_Rect> opaqueBands;
        SurfacePtr pixels;   // when asked to keep them
        float radius = 0.0f;
        std::string error;
        std::size_t heldPixels = 0;
    };

    void request(const Key& key, bool keepPixels, bool first);
    // A raster asked for and not yet started is made before the others (it shows now).
    void hurry(const Key& key);
    void work();
    template <class Score> Raster* best(const std::filesystem::path& file, Score score);
    Raster* find(const std::filesystem::path& file, int width, int height);
    Raster* smallestCovering(const std::filesystem::path& file, int width, int height);
    Raster* closest(const std::filesystem::path& file, int width, int height);
    Raster* slightlySmaller(const std::filesystem::path& file, int width, int height);
    // A raster asked for of the file that can stand in at this size (at least as large, or at most a fifth
    // smaller), if any.
    std::optional<Key> onItsWay(const std::filesystem::path& file, int width, int height) const;
    void adopt(Finished finished);
    void waitFor(const Key& key);
    // Makes textures of the finished rasters.
    void drain();

    SDL_Renderer* renderer_;
    std::uint64_t frame_ = 0;
    std::map<std::filesystem::path, std::vector<Raster>> rasters_;
    std::set<std::filesystem::path> failed_;
    std::map<Key, int> sizesLastFrame_;  // the sizes drawn last frame, and for how many frames in a row
    std::map<Key, int> sizesThisFrame_;
    std::set<Key> ahead_;  // asked for ahead and not yet adopted
    std::set<Key> requested_;  // asked for and not yet adopted
    std::vector<std::filesystem::path> arrived_;  // files that got a raster since the frame began

    // Shared with the workers.
    mutable std::mutex mutex_;
    std::condition_variable jobAdded_;
    std::condition_variable jobDone_;
    static constexpr std::size_t kMaxHeldPixels = 3'000'000;
    std::size_t heldPixels_ = 0;  // of the rasters being made or made and not yet textures
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    bool tidyWanted_ = false;  // a scene has gone: free memory is given back once no raster is in the making
    std::vector<std::thread> workers_;  // last: they stop before the rest goes
};

} // namespace engine::sdl
