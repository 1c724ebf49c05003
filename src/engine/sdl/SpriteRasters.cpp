#include "engine/sdl/SpriteRasters.h"

#include "engine/Log.h"
#include "engine/sdl/PixelRows.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// The bands of fully opaque pixels through the middle of an ARGB8888 surface: across the middle row's
// opaque run, as many rows up and down as are opaque along all of it; and down the middle column's run, as
// many columns left and right. None when the middle pixel is not opaque.
std::vector<SDL_Rect> opaqueBands(SDL_Surface* argb) {
    const int w = argb->w;
    const int h = argb->h;
    if (w <= 0 || h <= 0) return {};
    SDL_LockSurface(argb);
    auto solid = [&](int x, int y) {
        return (pixelRow(argb, y)[x] >> 24) == 0xFF;
    };
    std::vector<SDL_Rect> bands;
    const int cx = w / 2;
    const int cy = h / 2;
    if (solid(cx, cy)) {
        int left = cx;
        int right = cx + 1;
        while (left > 0 && solid(left - 1, cy)) --left;
        while (right < w && solid(right, cy)) ++right;
        auto rowSolid = [&](int y) {
            for (int x = left; x < right; ++x)
                if (!solid(x, y)) return false;
            return true;
        };
        int top = cy;
        int bottom = cy + 1;
        while (top > 0 && rowSolid(top - 1)) --top;
        while (bottom < h && rowSolid(bottom)) ++bottom;
        bands.push_back({left, top, right - left, bottom - top});
        top = cy;
        bottom = cy + 1;
        while (top > 0 && solid(cx, top - 1)) --top;
        while (bottom < h && solid(cx, bottom)) ++bottom;
        auto columnSolid = [&](int x) {
            for (int y = top; y < bottom; ++y)
                if (!solid(x, y)) return false;
            return true;
        };
        left = cx;
        right = cx + 1;
        while (left > 0 && columnSolid(left - 1)) --left;
        while (right < w && columnSolid(right)) ++right;
        const SDL_Rect column{left, top, right - left, bottom - top};
        if (!SDL_RectEquals(&column, &bands.front())) bands.push_back(column);
    }
    SDL_UnlockSurface(argb);
    return bands;
}

} // namespace

// The pixels as ARGB8888, the window's own channel order with alpha: SDL's software renderer blends such
// a texture into the window (and into its kept frame) through its fast copy, where the loaders' byte order
// (RGBA for SVG and most PNGs) takes its slow per-pixel path. A 32-bit RGBA or ABGR raster has its red and
// blue swapped where it lies, so a large raster is not held twice while it is converted; other formats are
// converted into a copy. Empty (and the error) when it cannot convert.
SpriteRasters::Pixels SpriteRasters::inWindowOrder(SurfacePtr surface, std::string& error) {
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888) return Pixels{.storage = nullptr, .surface = std::move(surface)};
    if ((format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) && SDL_LockSurface(surface.get()) == 0) {
        for (int y = 0; y < surface->h; ++y) {
            std::uint32_t* row = pixelRow(surface.get(), y);
            for (int x = 0; x < surface->w; ++x) {
                const std::uint32_t p = swapRedBlue(row[x]);
                row[x] = format == SDL_PIXELFORMAT_XBGR8888 ? (p | 0xFF000000u) : p;
            }
        }
        SDL_UnlockSurface(surface.get());
        // The same pixels, described as what they are now; the loader's surface still owns them.
        SurfacePtr view{SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                           SDL_PIXELFORMAT_ARGB8888)};
        if (!view) {
            error = SDL_GetError();
            return {};
        }
        return Pixels{.storage = std::move(surface), .surface = std::move(view)};
    }
    SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!argb) error = SDL_GetError();
    return Pixels{.storage = nullptr, .surface = std::move(argb)};
}

// Loads a sprite file at a pixel size, as ARGB8888; empty (and the error) on failure. Runs on a worker
// thread: SDL's surfaces and SDL_image's loaders need no renderer.
SpriteRasters::Pixels SpriteRasters::rasterise(const std::filesystem::path& file, int width, int height,
                                               std::string& error) {
    SurfacePtr loaded;
    if (isVector(file)) {
        if (RWopsPtr rw{SDL_RWFromFile(file.string().c_str(), "rb")})
            loaded.reset(IMG_LoadSizedSVG_RW(rw.get(), width, height));
    } else {
        loaded.reset(IMG_Load(file.string().c_str()));
    }
    if (!loaded) {
        error = IMG_GetError();
        return {};
    }
    Pixels argb = inWindowOrder(std::move(loaded), error);
    if (!argb.surface || (argb.surface->w == width && argb.surface->h == height)) return argb;
    // A PNG of another size, or an SVG whose own shape differs from the box: stretched to the box once here,
    // as drawing it into the box would, so the frame loop copies it pixel for pixel.
    SurfacePtr sized{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!sized || SDL_SoftStretchLinear(argb.surface.get(), nullptr, sized.get(), nullptr) != 0) {
        error = SDL_GetError();
        return {};
    }
    return Pixels{.storage = nullptr, .surface = std::move(sized)};
}

namespace {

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
        const std::uint32_t* row = pixelRow(argb.get(), y);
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
            return stopping_ || (!jobs_.empty() && heldPixels_ < kMaxHeldPixels) ||
                   (tidyWanted_ && jobs_.empty() && heldPixels_ == 0);
        });
        if (stopping_) return;
        if (jobs_.empty()) {
            // A scene has gone and the new one's rasters are textures: the memory the allocator kept of the
            // scene before (its many smaller pictures) goes back to the system.
            tidyWanted_ = false;
            lock.unlock();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            lock.lock();
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        const std::size_t pixels = static_cast<std::size_t>(std::get<1>(job.key)) * std::get<2>(job.key);
        heldPixels_ += pixels;
        lock.unlock();
        Finished done;
        const auto& [file, width, height] = job.key;
        done.raster = rasterise(file, width, height, done.error);
        SDL_Surface* made = done.raster.surface.get();
        if (made) done.opaqueBands = opaqueBands(made);
        if (made && job.keepPixels) done.pixels = turningPixels(made, done.radius);
        done.key = std::move(job.key);
        done.heldPixels = pixels;
        lock.lock();
        finished_.push_back(std::move(done));
        jobDone_.notify_all();
    }
}

void SpriteRasters::request(const Key& key, bool keepPixels, bool first) {
    if (!requested_.insert(key).second) return;
    {
        std::lock_guard lock(mutex_);
        if (first)
            jobs_.push_front(Job{key, keepPixels});
        else
            jobs_.push_back(Job{key, keepPixels});
    }
    jobAdded_.notify_one();
}

void SpriteRasters::hurry(const Key& key) {
    std::lock_guard lock(mutex_);
    const auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.key == key; });
    if (queued == jobs_.end() || queued == jobs_.begin()) return;
    Job job = std::move(*queued);
    jobs_.erase(queued);
    jobs_.push_front(std::move(job));
}

void SpriteRasters::adopt(Finished finished) {
    requested_.erase(finished.key);
    const bool ahead = ahead_.erase(finished.key) > 0;
    const auto& [file, width, height] = finished.key;
    if (Raster* known = find(file, width, height)) {
        // Asked for again for its pixels: the raster there stays, it gains them.
        if (finished.pixels) {
            known->pixels = std::move(finished.pixels);
            known->radius = finished.radius;
        }
        return;
    }
    TexturePtr texture;
    if (finished.raster.surface) texture = pictureTexture(renderer_, finished.raster.surface.get());
    if (!texture) {
        if (failed_.insert(file).second)
            Log::error("sprite: cannot load " + file.string() + ": " +
                       (finished.error.empty() ? std::string(SDL_GetError()) : finished.error) +
                       "; drawn as a plain rectangle");
        return;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    auto& list = rasters_[file];
    list.push_back(Raster{std::move(texture), width, height, std::move(finished.opaqueBands), frame_,
                          std::move(finished.pixels), finished.radius, ahead});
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

// The largest raster at most a fifth smaller than the size each way.
SpriteRasters::Raster* SpriteRasters::slightlySmaller(const std::filesystem::path& file, int width, int height) {
    return best(file, [&](const Raster& r) {
        const bool near = r.width * 5 >= width * 4 && r.height * 5 >= height * 4;
        return near ? -static_cast<long long>(r.width) * r.height + (1LL << 40) : -1LL;
    });
}

SpriteRasters::Raster* SpriteRasters::closest(const std::filesystem::path& file, int width, int height) {
    return best(file, [&](const Raster& r) {
        return std::abs(static_cast<long long>(r.width) * r.height - static_cast<long long>(width) * height);
    });
}

std::optional<SpriteRasters::Key> SpriteRasters::onItsWay(const std::filesystem::path& file, int width,
                                                           int height) const {
    for (const auto& key : requested_)
        if (std::get<0>(key) == file && std::get<1>(key) * 5 >= width * 4 && std::get<2>(key) * 5 >= height * 4)
            return key;
    return std::nullopt;
}

const SpriteRasters::Raster* SpriteRasters::peek(const std::filesystem::path& file, int width, int height) const {
    return const_cast<SpriteRasters*>(this)->find(file, clampSide(width), clampSide(height));
}

void SpriteRasters::prepare(const std::filesystem::path& file, int width, int height, bool turned, bool shows) {
    if (failed_.count(file)) return;
    width = clampSide(width);
    height = clampSide(height);
    Key key{file, width, height};
    const auto before = sizesLastFrame_.find(key);
    const int frames = (sizesThisFrame_[key] = before == sizesLastFrame_.end() ? 1 : before->second + 1);
    if (Raster* raster = find(file, width, height)) {
        raster->lastUsed = frame_;
        if (turned && !raster->pixels) request(key, true, false);  // nothing when already asked for
        return;
    }
    if (requested_.count(key)) {
        if (shows) hurry(key);
        return;
    }
    const auto known = rasters_.find(file);
    const bool none = (known == rasters_.end() || known->second.empty()) &&
                      std::none_of(requested_.begin(), requested_.end(),
                                   [&](const Key& k) { return std::get<0>(k) == file; });
    // A size held for a few frames has settled (an animation that turns slowly at its end, as an
    // overshoot does, is not taken for it); so has the first size a file is drawn at.
    if (none || frames >= kSettledFrames) {
        request(key, turned, shows);
        return;
    }
    if (Raster* larger = smallestCovering(file, width, height)) {
        larger->lastUsed = frame_;
        return;
    }
    if (Raster* near = slightlySmaller(file, width, height)) {
        near->lastUsed = frame_;
        return;
    }
    // Growing past what there is: the size drawn now is asked for, unless one that can stand in is on its
    // way already. A raster larger than drawn could outgrow everything the sprite ever shows (a dialog's
    // panel popping in would get one of 1740 px at 1440x3200, drawn at most 1390).
    if (!onItsWay(file, width, height)) request(key, turned, shows);
}

void SpriteRasters::prepareAhead(const std::filesystem::path& file, int width, int height) {
    if (failed_.count(file)) return;
    const Key key{file, clampSide(width), clampSide(height)};
    if (Raster* raster = find(file, std::get<1>(key), std::get<2>(key))) {
        raster->ahead = true;
        return;
    }
    ahead_.insert(key);
    request(key, false, false);
}

void SpriteRasters::sceneEntered() {
    ahead_.clear();
    for (auto& [file, list] : rasters_)
        for (auto& raster : list) raster.ahead = false;
    {
        std::lock_guard lock(mutex_);
        tidyWanted_ = true;
    }
    jobAdded_.notify_one();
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
    // The raster of this size, or one on its way that can stand in, is made first and waited for.
    const Key key{file, width, height};
    Key wanted = key;
    if (!requested_.count(key)) {
        if (const auto near = onItsWay(file, width, height))
            wanted = *near;
        else
            request(key, false, true);
    }
    hurry(wanted);
    waitFor(wanted);
    Raster* raster = find(file, std::get<1>(wanted), std::get<2>(wanted));
    if (!raster) return nullptr;
    exact = wanted == key;
    raster->lastUsed = frame_;
    return raster;
}

void SpriteRasters::endFrame(std::uint64_t keepFrames) {
    sizesLastFrame_.swap(sizesThisFrame_);
    sizesThisFrame_.clear();
    dropUnused(keepFrames);
}

void SpriteRasters::dropUnused(std::uint64_t keepFrames) {
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        auto& list = it->second;
        // A file drawn this frame keeps only the sizes drawn this frame (a stand-in goes once its own size
        // is there); one not drawn keeps its rasters for a while.
        const bool drawn = std::any_of(list.begin(), list.end(), [&](const Raster& r) { return r.lastUsed == frame_; });
        const std::uint64_t keep = drawn ? 0 : keepFrames;
        std::erase_if(list, [&](const Raster& r) { return !r.ahead && frame_ - r.lastUsed > keep; });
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
