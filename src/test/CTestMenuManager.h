#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

// The test menu: the three test kinds (reading, radical, stroke count), each with its level stars, clear
// badges, a clear gauge and a button that starts the test. Which levels can be chosen follows from the main
// menu's open-by-practice flags and the test run's best scores, read each time the in-animation ends (the
// level load). The load also asks for a store review once reading level 2 can be chosen, and 0.8 s later
// tells the user once that the challenges are open when every level has a perfect score. The chosen kind and
// level go to the test run as "TestMode" and "TestLevel". The back button and the back key lead to the main
// menu; the back key first closes an open dialog.
class CTestMenuManager : public engine::Component {
public:
    bool m_bAnimation = false;
    int m_nClickNumber = 0;  // where the out-animation leads: 1 "MainMenu", 2 "Test"

    // Per level of the kind: 1 when its open-by-practice flag read 1 at the level load. Level 1 is always 1.
    int m_nYomiLevel[3] = {1, 0, 0};
    int m_nBushuuLevel[2] = {1, 0};
    int m_nKakusuuLevel[2] = {1, 0};

    // Levels counted as cleared at the level load: flag 1 and a best score of 100.
    int m_nYomiClearCount = 0;
    int m_nBushuClearCount = 0;
    int m_nKakusuClearCount = 0;

    // The kind's selected level; 0 until the level load or a star tap selects one.
    int m_nYomiSelectLevel = 0;
    int m_nBushuSelectLevel = 0;
    int m_nKakusuuSelectLevel = 0;

    std::shared_ptr<const engine::Sprite> m_sprStarReady;
    std::shared_ptr<const engine::Sprite> m_sprStarClear;

    static constexpr const char* kStarReadySprite = "Object/star_select_ok";
    static constexpr const char* kStarClearSprite = "Object/star_selected";
    // The unlock count that opens level 2, named in the level-2 refusal.
    static constexpr int kLevel2UnlockCount = 140;
    // The font size of a gauge's all-clear text: the app's smallest text size, so a child can still read it.
    static constexpr int kClearTextFontSize = 24;

    CTestMenuManager();
    void start() override;
    void onGui(const engine::GuiEvent& event) override;

    void Localize();
    void InAnimation();
    void InAnimationComplete();
    // The level load: array elements, default selections, stars, badges, clear counts, gauges, prompts.
    void UnlockStateLoad();
    // A star's press completed: kind 1 to 3, level 1 to 3.
    void LevelStarChange(int nModeNumber, int nClickLevel);
    void LevelStarChangeToClear(engine::GameObject& star, float fDelaytime);
    void LevelStarChangeToReady(engine::GameObject& star, float fDelaytime);
    void YomiLockStateAnimationClear();
    void BushuLockStateAnimationClear();
    void KakusuLockStateAnimationClear();
    void OutAnimation();
    // Leaves the menu: nClickNumber 1 to "MainMenu", 2 to "Test".
    void LeaveTo(int nClickNumber);
    void OutAnimationComplete();

    // The store review request and its two answers.
    void ReviewOnegai();
    void ReviewYesButtonCallback();
    void ReviewNoButtonCallback();
    // The challenge-available message and its OK.
    void ChallengeModeOkMessageShow();
    void ChallengeModeOKMessageShowComplete();

    // The preference keys of a kind (1 to 3) and level.
    static std::string LevelFlagKey(int nModeNumber, int nLevel);
    static std::string BestScoreKey(int nModeNumber, int nLevel);

private:
    int* LevelArray(int nModeNumber);
    int* ClearCount(int nModeNumber);
    int* SelectLevel(int nModeNumber);
    void StartGauges();
    // Places the kind's chosen-level mark under the star of its selected level, so the level the start button
    // plays stands out from the other filled stars; hidden while the kind has no selected level.
    void ShowChosenLevel(int nModeNumber);
    void GaugeCountClear(int nModeNumber);
    void ShowRefusal(const std::string& strBody);
    void ChangeStar(engine::GameObject& star, float fDelaytime, bool toClear);
};
