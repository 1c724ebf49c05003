#pragma once

#include "engine/Component.h"

#include <memory>

namespace engine {

struct AudioClip;

// Plays one-shot clips; clips overlap, a new one never cuts one that is still sounding.
class AudioSource final : public Component {
public:
    void configure(const Properties& properties) override;
    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }

private:
    bool playOnAwake_ = false;
    float volume_ = 1.0f;
};

} // namespace engine
