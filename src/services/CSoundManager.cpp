#include "services/CSoundManager.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <iterator>

std::weak_ptr<CSoundManager> CSoundManager::m_SoundManager;

namespace {

using ClipField = std::shared_ptr<const engine::AudioClip> CSoundManager::*;

struct Effect {
    ClipField field;
    const char* path;
};

// The clips in loading order.
constexpr Effect kEffects[] = {
    {&CSoundManager::m_KotoriSoundClip, "Raw/buttonsound"},
    {&CSoundManager::m_ClickSoundClip, "Raw/click"},
    {&CSoundManager::m_KesigomuSoundClip, "Raw/keshigomu"},
    {&CSoundManager::m_KiraSoundClip, "Raw/kira_1"},
    {&CSoundManager::m_LevelupSoundClip, "Raw/level_up"},
    {&CSoundManager::m_NextStageSoundClip, "Raw/next_stage"},
    {&CSoundManager::m_OkSoundClip, "Raw/ok"},
    {&CSoundManager::m_Quiz_endSoundClip, "Raw/quiz_end"},
    {&CSoundManager::m_Quiz_startSoundClip, "Raw/quiz_start"},
    {&CSoundManager::m_Touch_moveSoundClip, "Raw/touch_move"},
    {&CSoundManager::m_UnlockSoundClip, "Raw/unlock"},
    {&CSoundManager::m_WrongSoundClip, "Raw/wrong"},
};
static_assert(std::size(kEffects) == 12);

constexpr float kVolume = 0.8f;
constexpr float kEraserVolume = 1.0f;

bool alive(const std::shared_ptr<CSoundManager>& service) {
    return service && service->owner() && !service->owner()->destroyed();
}

} // namespace

CSoundManager& CSoundManager::Instance() {
    if (auto live = m_SoundManager.lock(); alive(live)) return *live;

    if (auto* found = engine::Engine::get().findComponent<CSoundManager>()) {
        m_SoundManager = std::static_pointer_cast<CSoundManager>(found->shared_from_this());
        return *found;
    }

    engine::GameObject& object = engine::GameObject::create("SoundManager");
    object.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    CSoundManager& service = object.addComponent<CSoundManager>();
    service.SetUp();
    object.markPersistent();
    m_SoundManager = std::static_pointer_cast<CSoundManager>(service.shared_from_this());
    return service;
}

void CSoundManager::start() { SetUp(); }

void CSoundManager::SetUp() {
    m_AS = gameObject().getComponent<engine::AudioSource>();
    if (!m_AS) {
        // A sound service placed in a scene without its audio source still plays.
        engine::Log::warning("CSoundManager: " + gameObject().name() + " has no AudioSource; one is added");
        m_AS = &gameObject().addComponent<engine::AudioSource>();
        m_AS->setPlayOnAwake(false);
    }
    // A missing clip is logged by the resource store and leaves its effect silent.
    for (const auto& effect : kEffects) this->*effect.field = engine::Resources::loadAudio(effect.path);
}

void CSoundManager::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    // A service found in a scene before its own start has not loaded its clips yet.
    if (!m_AS) SetUp();
    m_AS->playOneShot(clip, volume);
}

void CSoundManager::PlayKotoriSound() { Play(m_KotoriSoundClip, kVolume); }
void CSoundManager::PlayClickSound() { Play(m_ClickSoundClip, kVolume); }
void CSoundManager::PlayKesigomuSound() { Play(m_KesigomuSoundClip, kEraserVolume); }
void CSoundManager::PlayKiraSound() { Play(m_KiraSoundClip, kVolume); }
void CSoundManager::PlayLevelupSound() { Play(m_LevelupSoundClip, kVolume); }
void CSoundManager::PlayNextStageSound() { Play(m_NextStageSoundClip, kVolume); }
void CSoundManager::PlayOkSound() { Play(m_OkSoundClip, kVolume); }
void CSoundManager::PlayQuizEndSound() { Play(m_Quiz_endSoundClip, kVolume); }
void CSoundManager::PlayQuizStartSound() { Play(m_Quiz_startSoundClip, kVolume); }
void CSoundManager::PlayTouchMoveSound() { Play(m_Touch_moveSoundClip, kVolume); }
void CSoundManager::PlayUnlockSound() { Play(m_UnlockSoundClip, kVolume); }
void CSoundManager::PlayWrongSound() { Play(m_WrongSoundClip, kVolume); }
