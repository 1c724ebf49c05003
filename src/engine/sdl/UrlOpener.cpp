#include "engine/sdl/UrlOpener.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine::sdl {

bool openUrl(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) {
        Log::info("opened address " + address);
        return true;
    }
    Log::error("cannot open address " + address + ": " + SDL_GetError());
    return false;
}

} // namespace engine::sdl
