#include "engine/sdl/SpriteRasters.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace engine::sdl {

namespace {

bool isVector(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext == ".svg";
}

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool allOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

// The pixels as ARGB8888, the window's own channel order with alpha: SDL's software renderer blends such
// a texture into the window (and into its kept frame) through its fast copy, where the loaders' byte order
// (RGBA for SVG and most PNGs) takes its slow per-pixel path. Null (and the error) when it cannot convert.
SurfacePtr inWindowOrder(SurfacePtr surface, std::string& error) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!argb) error = SDL_GetError();
    return argb;
}

// Loads a sprite file at a pixel size, as ARGB8888; null (and the error) on failure. Runs on a worker
// thread: SDL's surfaces and SDL_image's loaders need no renderer.
SurfacePtr rasterise(const std::filesystem::path& file, int width, int height, std::string& error) {
    SurfacePtr loaded;
    if (isVector(file)) {
        if (RWopsPtr rw{SDL_RWFromFile(file.string().c_str(), "rb")})
            loaded.reset(IMG_LoadSizedSVG_RW(rw.get(), width, height));
    } else {
        loaded.reset(IMG_Load(file.string().c_str()));
    }
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    loaded = inWindowOrder(std::move(loaded), error);
    if (!loaded || (loaded->w == width && loaded->h == height)) return loaded;
    // A PNG of another size, or an SVG whose own shape differs from the box: stretched to the box once here,
    // as drawing it into the box would, so the frame loop copies it pixel for pixel.
    SurfacePtr sized{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!sized || SDL_SoftStretchLinear(loaded.get(), nullptr, sized.get(), nullptr) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return sized;
}

// A copy of an ARGB8888 raster's pixels for turning, and the distance from the centre of the farthest pixel
// that shows.
SurfacePtr turningPixels(SDL_Surface* surface, float& radius) {
    SurfacePtr argb{SDL_DuplicateSurface(surface)};
    radius = 0.0f;
    if (!argb) return nullptr;
    const float cx = static_cast<float>(argb->w) * 0.5f;
    const float cy = static_cast<float>(argb->h) * 0.5f;
    float farthest = 0.0f;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            // The pixel's farthest corner.
            const float dx = std::max(std::abs(static_cast<float>(x) - cx), std::abs(static_cast<float>(x + 1) - cx));
            const float dy = std::max(std::abs(static_cast<float>(y) - cy), std::abs(static_cast<float>(y + 1) - cy));
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    radius = std::sqrt(farthest);
    return argb;
}

} // namespace

int SpriteRasters::clampSide(int side) { return std::clamp(side, 8, kMaxSide); }

SpriteRasters::SpriteRasters(SDL_Renderer* renderer) : renderer_(renderer) {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const unsigned count = std::min(4u, cores - 1);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

SpriteRasters::~SpriteRasters() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    jobAdded_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void SpriteRasters::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Pixels being made and made pixels waiting for the frame loop to make textures of them are held
        // within a budget (one raster always may be made), so a scene's rasters are not all held twice at
        // once when it comes in.
        jobAdded_.wait(lock, [this] {
            return stopping_ || (!jobs_.empty() && (heldPixels_ == 0 || heldPixels_ < kMaxHeldPixels));
        });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        const std::size_t pixels = static_cast<std::size_t>(std::get<1>(job.key)) * std::get<2>(job.key);
        heldPixels_ += pixels;
        lock.unlock();
        Finished done;
        const auto& [file, width, height] = job.key;
        done.surface = rasterise(file, width, height, done.error);
        if (done.surface) done.opaque = allOpaque(done.surface.get());
        if (done.surface && job.keepPixels) done.pixels = turningPixels(done.surface.get(), done.radius);
        done.key = std::move(job.key);
        done.heldPixels = pixels;
        lock.lock();
        finished_.push_back(std::move(done));
        jobDone_.notify_all();
    }
}

void SpriteRasters::request(const Key& key, bool keepPixels, bool first) {
    if (!requested_.insert(key).second) return;
    if (keepPixels) pixelsRequested_.insert(key);
    {
        std::lock_guard lock(mutex_);
        if (first)
            jobs_.push_front(Job{key, keepPixels});
        else
            jobs_.push_back(Job{key, keepPixels});
    }
    jobAdded_.notify_one();
}

void SpriteRasters::adopt(Finished finished) {
    requested_.erase(finished.key);
    const auto& [file, width, height] = finished.key;
    if (Raster* known = find(file, width, height)) {
        // Asked for again for its pixels: the raster there stays, it gains them.
        if (finished.pixels) {
            pixelsRequested_.erase(finished.key);
            known->pixels = std::move(finished.pixels);
            known->radius = finished.radius;
        }
        return;
    }
    TexturePtr texture;
    if (finished.surface) texture.reset(SDL_CreateTextureFromSurface(renderer_, finished.surface.get()));
    if (!texture) {
        if (failed_.insert(file).second)
            Log::error("sprite: cannot load " + file.string() + ": " +
                       (finished.error.empty() ? std::string(SDL_GetError()) : finished.error) +
                       "; drawn as a plain rectangle");
        return;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    auto& list = rasters_[file];
    list.push_back(Raster{std::move(texture), width, height, finished.opaque, frame_, std::move(finished.pixels),
                          finished.radius});
}

void SpriteRasters::drain() {
    std::vector<Finished> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
        for (const auto& finished : done) heldPixels_ -= finished.heldPixels;
    }
    if (!done.empty()) jobAdded_.notify_all();  // room for the rasters still to make
    for (auto& finished : done) {
        arrived_.push_back(std::get<0>(finished.key));
        adopt(std::move(finished));
    }
}

std::vector<std::filesystem::path> SpriteRasters::collect(std::uint64_t frame) {
    frame_ = frame;
    drain();
    return std::exchange(arrived_, {});
}

void SpriteRasters::waitFor(const Key& key) {
    while (true) {
        drain();
        if (!requested_.count(key)) return;
        std::unique_lock lock(mutex_);
        jobDone_.wait(lock, [&] { return !finished_.empty(); });
    }
}

// The raster of a file that a rule scores lowest among those it accepts (a negative score: not accepted).
template <class Score>
SpriteRasters::Raster* SpriteRasters::best(const std::filesystem::path& file, Score score) {
    auto found = rasters_.find(file);
    if (found == rasters_.end()) return nullptr;
    Raster* chosen = nullptr;
    long long lowest = 0;
    for (auto& raster : found->second) {
        const long long value = score(raster);
        if (value >= 0 && (!chosen || value < lowest)) {
            chosen = &raster;
            lowest = value;
        }
    }
    return chosen;
}

SpriteRasters::Raster* SpriteRasters::find(const std::filesystem::path& file, int width, int height) {
    return best(file, [&](const Raster& r) { return r.width == width && r.height == height ? 0LL : -1LL; });
}

SpriteRasters::Raster* SpriteRasters::smallestCovering(const std::filesystem::path& file, int width, int height) {
    return best(file, [&](const Raster& r) {
        return r.width >= width && r.height >= height ? static_cast<long long>(r.width) * r.height : -1LL;
    });
}

SpriteRasters::Raster* SpriteRasters::closest(const std::filesystem::path& file, int width, int height) {
    return best(file, [&](const Raster& r) {
        return std::abs(static_cast<long long>(r.width) * r.height - static_cast<long long>(width) * height);
    });
}

bool SpriteRasters::onItsWay(const std::filesystem::path& file, int width, int height) const {
    for (const auto& [f, w, h] : requested_)
        if (f == file && w >= width && h >= height) return true;
    return false;
}

const SpriteRasters::Raster* SpriteRasters::peek(const std::filesystem::path& file, int width, int height) const {
    return const_cast<SpriteRasters*>(this)->find(file, clampSide(width), clampSide(height));
}

void SpriteRasters::prepare(const std::filesystem::path& file, int width, int height, bool turned, bool shows) {
    if (failed_.count(file)) return;
    width = clampSide(width);
    height = clampSide(height);
    Key key{file, width, height};
    sizesThisFrame_.insert(key);
    if (Raster* raster = find(file, width, height)) {
        raster->lastUsed = frame_;
        if (turned && !raster->pixels && !pixelsRequested_.count(key)) request(key, true, false);
        return;
    }
    if (requested_.count(key)) return;
    const auto known = rasters_.find(file);
    const bool none = (known == rasters_.end() || known->second.empty()) &&
                      std::none_of(requested_.begin(), requested_.end(),
                                   [&](const Key& k) { return std::get<0>(k) == file; });
    // A size seen last frame too has settled; so has the first size a file is drawn at.
    if (none || sizesLastFrame_.count(key)) {
        request(key, turned, shows);
        return;
    }
    if (Raster* larger = smallestCovering(file, width, height)) {
        larger->lastUsed = frame_;
        return;
    }
    if (!onItsWay(file, width, height))
        request({file, std::min(width * 5 / 4 + 1, kMaxSide), std::min(height * 5 / 4 + 1, kMaxSide)}, turned, shows);
}

const SpriteRasters::Raster* SpriteRasters::forDrawing(const std::filesystem::path& file, int width, int height,
                                                       bool& exact) {
    exact = true;
    if (failed_.count(file)) return nullptr;
    width = clampSide(width);
    height = clampSide(height);
    if (Raster* raster = find(file, width, height)) {
        raster->lastUsed = frame_;
        return raster;
    }
    exact = false;
    if (Raster* larger = smallestCovering(file, width, height)) {
        larger->lastUsed = frame_;
        return larger;
    }
    // Nothing large enough yet: what there is of the file stands in; with nothing at all the frame waits
    // for the raster on its way, as a visible sprite must not be missing.
    if (Raster* other = closest(file, width, height)) {
        other->lastUsed = frame_;
        return other;
    }
    const Key key{file, width, height};
    if (!requested_.count(key)) {
        const auto larger = std::find_if(requested_.begin(), requested_.end(), [&](const Key& k) {
            return std::get<0>(k) == file && std::get<1>(k) >= width && std::get<2>(k) >= height;
        });
        if (larger != requested_.end()) {
            const Key wanted = *larger;
            waitFor(wanted);
            if (Raster* raster = find(file, std::get<1>(wanted), std::get<2>(wanted))) {
                raster->lastUsed = frame_;
                return raster;
            }
            return nullptr;
        }
        request(key, false, true);
    }
    waitFor(key);
    if (Raster* raster = find(file, width, height)) {
        exact = true;
        raster->lastUsed = frame_;
        return raster;
    }
    return nullptr;
}

void SpriteRasters::endFrame(std::uint64_t keepFrames) {
    sizesLastFrame_.swap(sizesThisFrame_);
    sizesThisFrame_.clear();
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        auto& list = it->second;
        // A file drawn this frame keeps only the sizes drawn this frame (a stand-in goes once its own size
        // is there); one not drawn keeps its rasters for a while.
        const bool drawn = std::any_of(list.begin(), list.end(), [&](const Raster& r) { return r.lastUsed == frame_; });
        const std::uint64_t keep = drawn ? 0 : keepFrames;
        std::erase_if(list, [&](const Raster& r) { return frame_ - r.lastUsed > keep; });
        it = list.empty() ? rasters_.erase(it) : std::next(it);
    }
}

bool SpriteRasters::busy() const { return !requested_.empty(); }

std::size_t SpriteRasters::pixelCount() const {
    std::size_t total = 0;
    for (const auto& [file, list] : rasters_)
        for (const auto& raster : list) total += static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height);
    return total;
}

} // namespace engine::sdl
