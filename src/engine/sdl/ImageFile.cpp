#include "engine/sdl/ImageFile.h"

#include "engine/Log.h"
#include "engine/sdl/PixelRows.h"
#include "engine/sdl/SdlPtrs.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace engine::sdl {

bool writePng(const std::filesystem::path& file, std::vector<std::uint32_t> pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::error("png: no pixels to write to " + file.string());
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Red and blue swapped: the bytes in memory are then R, G, B, A, the order the PNG writer takes without
    // converting the picture into a copy of its own.
    for (auto& p : pixels) p = swapRedBlue(p);
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                          SDL_PIXELFORMAT_RGBA32)};
    if (!surface) {
        Log::error("png: " + std::string(SDL_GetError()));
        return false;
    }
    const bool ok = IMG_SavePNG(surface.get(), file.string().c_str()) == 0;
    if (!ok) Log::error("png: cannot write " + file.string() + ": " + IMG_GetError());
    return ok;
}

bool readPng(const std::filesystem::path& file, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    SurfacePtr loaded{IMG_Load(file.string().c_str())};
    if (!loaded) {
        Log::error("png: cannot read " + file.string() + ": " + IMG_GetError());
        return false;
    }
    SurfacePtr argb{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!argb) {
        Log::error("png: cannot convert " + file.string() + ": " + SDL_GetError());
        return false;
    }
    width = argb->w;
    height = argb->h;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_LockSurface(argb.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                    static_cast<std::size_t>(width) * 4);
    SDL_UnlockSurface(argb.get());
    return true;
}

} // namespace engine::sdl
