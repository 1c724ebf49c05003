#include "engine/Audio.h"

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {

void AudioSource::configure(const Properties& properties) {
    playOnAwake_ = properties.getBool("playOnAwake", playOnAwake_);
    volume_ = properties.getFloat("volume", volume_);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) return;  // a missing clip was reported when it was loaded
    Engine::get().audioOutput().playOneShot(*clip, volume_ * volumeScale);
}

} // namespace engine
