#include "ServiceTestSupport.h"

#include "engine/Audio.h"
#include "services/CSoundManager.h"

#include <gtest/gtest.h>

namespace {

struct SoundManagerTest : service_tests::ServiceTest {};

struct SoundCase {
    void (CSoundManager::*play)();
    const char* clip;
    float volume;
};

const SoundCase kSounds[] = {
    {&CSoundManager::PlayKotoriSound, "Raw/buttonsound", 0.8f},
    {&CSoundManager::PlayClickSound, "Raw/click", 0.8f},
    {&CSoundManager::PlayKesigomuSound, "Raw/keshigomu", 1.0f},
    {&CSoundManager::PlayKiraSound, "Raw/kira_1", 0.8f},
    {&CSoundManager::PlayLevelupSound, "Raw/level_up", 0.8f},
    {&CSoundManager::PlayNextStageSound, "Raw/next_stage", 0.8f},
    {&CSoundManager::PlayOkSound, "Raw/ok", 0.8f},
    {&CSoundManager::PlayQuizEndSound, "Raw/quiz_end", 0.8f},
    {&CSoundManager::PlayQuizStartSound, "Raw/quiz_start", 0.8f},
    {&CSoundManager::PlayTouchMoveSound, "Raw/touch_move", 0.8f},
    {&CSoundManager::PlayUnlockSound, "Raw/unlock", 0.8f},
    {&CSoundManager::PlayWrongSound, "Raw/wrong", 0.8f},
};

} // namespace

TEST_F(SoundManagerTest, FirstSoundOfTheProcessPlaysAndOneServiceOutlivesEverySceneLoad) {
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    EXPECT_EQ(harness.find("SoundManager"), nullptr);

    CSoundManager& first = CSoundManager::Instance();
    first.PlayClickSound();  // the very call that creates the service
    ASSERT_EQ(harness.audio().plays.size(), 1u);
    EXPECT_EQ(harness.audio().plays[0].path, "Raw/click");
    ASSERT_NE(harness.find("SoundManager"), nullptr);
    EXPECT_TRUE(harness.find("SoundManager")->persistent());
    EXPECT_FALSE(harness.find("SoundManager")->getComponent<engine::AudioSource>()->playOnAwake());

    for (const char* scene : {"KanjiSelect", "WritePractice", "MainMenu", "KanjiSelect"}) {
        harness.step();  // the engine's own start of the service sets it up again
        ASSERT_TRUE(harness.loadScene(scene));
        EXPECT_EQ(&CSoundManager::Instance(), &first) << scene;
    }
    EXPECT_EQ(countObjects("SoundManager"), 1);

    // Two effects in one frame both sound.
    harness.clearSounds();
    CSoundManager::Instance().PlayOkSound();
    CSoundManager::Instance().PlayWrongSound();
    EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/ok", "Raw/wrong"}));
}

TEST_F(SoundManagerTest, EveryEffectPlaysItsOwnClipAtItsVolume) {
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    harness.log().clear();
    CSoundManager& sounds = CSoundManager::Instance();
    for (const auto& sound : kSounds) {
        harness.clearSounds();
        (sounds.*sound.play)();
        ASSERT_EQ(harness.audio().plays.size(), 1u) << sound.clip;
        EXPECT_EQ(harness.audio().plays[0].path, sound.clip);
        EXPECT_FLOAT_EQ(harness.audio().plays[0].volume, sound.volume) << sound.clip;
    }
    EXPECT_FALSE(harness.log().contains("sound not found"));  // all twelve clips ship with the app
}

TEST_F(SoundManagerTest, ServicePlacedInASceneIsUsedUntilItsSceneEndsThenOneIsCreated) {
    ASSERT_TRUE(harness.loadScene("PlacedServices"));
    CSoundManager& placed = CSoundManager::Instance();
    EXPECT_EQ(&placed.gameObject(), harness.find("SceneSound"));
    EXPECT_FALSE(placed.gameObject().persistent());
    placed.PlayKiraSound();  // asked before the scene's first frame has started it
    EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{"Raw/kira_1"});

    ASSERT_TRUE(harness.loadScene("MainMenu"));
    CSoundManager& created = CSoundManager::Instance();
    EXPECT_EQ(created.gameObject().name(), "SoundManager");
    EXPECT_TRUE(created.gameObject().persistent());
}
