#pragma once

#include "engine/Component.h"

#include <memory>

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

// The app's sound effects: twelve short clips played as one-shots on one audio source, so effects
// overlap and a new one never cuts one still sounding. One service lives for the whole process on its
// own object "SoundManager", which survives scene loads; every caller reaches it through Instance().
class CSoundManager : public engine::Component {
public:
    // The service: the one remembered while it exists, else an active one found among the loaded
    // objects, else a new one, set up at once and kept across scene loads. Never fails.
    static CSoundManager& Instance();

    // Runs when the object starts, and at once when Instance() creates the service. Loading the clips a
    // second time gives the same clips again.
    void start() override;
    void SetUp();

    void PlayKotoriSound();
    void PlayClickSound();
    void PlayKesigomuSound();
    void PlayKiraSound();
    void PlayLevelupSound();
    void PlayNextStageSound();
    void PlayOkSound();
    void PlayQuizEndSound();
    void PlayQuizStartSound();
    void PlayTouchMoveSound();
    void PlayUnlockSound();
    void PlayWrongSound();

    engine::AudioSource* m_AS = nullptr;
    std::shared_ptr<const engine::AudioClip> m_KotoriSoundClip;
    std::shared_ptr<const engine::AudioClip> m_ClickSoundClip;
    std::shared_ptr<const engine::AudioClip> m_KesigomuSoundClip;
    std::shared_ptr<const engine::AudioClip> m_KiraSoundClip;
    std::shared_ptr<const engine::AudioClip> m_LevelupSoundClip;
    std::shared_ptr<const engine::AudioClip> m_NextStageSoundClip;
    std::shared_ptr<const engine::AudioClip> m_OkSoundClip;
    std::shared_ptr<const engine::AudioClip> m_Quiz_endSoundClip;
    std::shared_ptr<const engine::AudioClip> m_Quiz_startSoundClip;
    std::shared_ptr<const engine::AudioClip> m_Touch_moveSoundClip;
    std::shared_ptr<const engine::AudioClip> m_UnlockSoundClip;
    std::shared_ptr<const engine::AudioClip> m_WrongSoundClip;

private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

    // The live service; empty until the first Instance() and again once its object is gone.
    static std::weak_ptr<CSoundManager> m_SoundManager;
};
