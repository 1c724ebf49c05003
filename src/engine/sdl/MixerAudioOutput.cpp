#include "engine/sdl/MixerAudioOutput.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

MixerAudioOutput::MixerAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are silent");
        return;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are silent");
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info(std::string("audio: ") + (driver ? driver : "?") + ", " + std::to_string(kChannels) + " channels");
}

MixerAudioOutput::~MixerAudioOutput() {
    if (open_) {
        Mix_HaltChannel(-1);
        chunks_.clear();  // before the device closes
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::chunk(const std::filesystem::path& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second.get();
    ChunkPtr loaded{Mix_LoadWAV(file.string().c_str())};
    if (!loaded) Log::error("audio: cannot load " + file.string() + ": " + Mix_GetError() + "; it stays silent");
    Mix_Chunk* made = loaded.get();
    chunks_.emplace(file, std::move(loaded));
    return made;
}

void MixerAudioOutput::playOneShot(const AudioClip& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* sound = chunk(clip.file);
    if (!sound) return;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // all channels busy: this clip is skipped rather than cutting another
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, sound, 0) < 0) Log::warning("audio: cannot play " + clip.path + ": " + Mix_GetError());
}

} // namespace engine::sdl
