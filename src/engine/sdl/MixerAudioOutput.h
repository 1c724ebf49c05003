#pragma once

#include "engine/Backends.h"

#include <filesystem>
#include <map>

#include "engine/sdl/SdlPtrs.h"

namespace engine::sdl {

// Plays one-shot clips with SDL2_mixer, each on a free channel of its own so clips overlap. Clips are
// loaded once per file. Without an audio device (or with a file that does not load) it stays silent after
// one log line.
class MixerAudioOutput final : public AudioOutput {
public:
    static constexpr int kChannels = 16;

    MixerAudioOutput();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    bool open() const { return open_; }
    // volume 0..1
    void playOneShot(const AudioClip& clip, float volume) override;

private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    bool open_ = false;
    bool subsystemStarted_ = false;
    std::map<std::filesystem::path, ChunkPtr> chunks_;  // null: the file did not load
};

} // namespace engine::sdl
