#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>

// The main menu, the app's first screen. Every start does the app-wide set-up (advertising SDK, frame
// rate, screen mode), counts the unlocked kanji and the test levels cleared with 100 points, writes the
// test-level flags the test menu reads and animates in; when the two progress bars have arrived they count
// down and the buttons take presses. It also plays the out-animation to the chosen mode and handles the
// back key (close an open dialog, otherwise offer to quit).
class CMainMenuManager : public engine::Component {
public:
    bool m_IsAnimation = false;
    int m_nKanjiUnLockCount = 0;
    int m_nTestUnLockCount = 0;
    engine::ObjectRef m_KanjiLockStateObj;
    engine::ObjectRef m_TestLockStateObj;
    int m_nButtonNumber = 0;  // 0 none, 1 practice, 2 test, 3 challenge

    // The test-level flags, one per level, written with 1 once enough kanji are unlocked.
    static constexpr const char* kLevel1Flags[] = {"KanjiYomiTestLevel1", "KanjiBushuTestLevel1",
                                                   "KanjiKakusuuTestLevel1"};
    static constexpr const char* kLevel2Flags[] = {"KanjiYomiTestLevel2", "KanjiBushuTestLevel2",
                                                   "KanjiKakusuuTestLevel2"};
    static constexpr const char* kLevel3Flag = "KanjiYomiTestLevel3";
    // The seven best scores; exactly 100 counts as cleared.
    static constexpr const char* kBestScoreKeys[] = {
        "KanjiYomiLevel1SaikoTensuu",   "KanjiYomiLevel2SaikoTensuu",    "KanjiYomiLevel3SaikoTensuu",
        "KanjiBushuLevel1SaikoTensuu",  "KanjiBushuLevel2SaikoTensuu",   "KanjiKakusuuLevel1SaikoTensuu",
        "KanjiKakusuuLevel2SaikoTensuu"};
    static constexpr int kTestLevelCount = 7;
    static constexpr float kBarShownY = -562.4f;
    static constexpr float kBarHiddenY = -762.4f;

    CMainMenuManager();
    void start() override;
    void onGui(const engine::GuiEvent& event) override;

    void Locallize();
    void KanjiDataLoad();
    void MenuIn();
    void ProgressBarAnimationStart();
    void UpdateProgressBarState(float value);
    void UpdateTestProgressBarState(float value);
    void ProgressBarAnimationEnd();
    void TestProgressBarAnimationEnd();
    void MenuOut();
    void goNextScene();

    void QuitDialogYesButton();
    // A mode button was pressed: the menu animates out towards its mode (1 practice, 2 test, 3 challenge) and
    // takes no further presses.
    void SetButtonNumber(int nNumber);
    bool PracticeIs30PercentClear() const;
    bool TestIsAllClear() const;

    // Shrinks the worksheet sample away; stops a grow that may still be running.
    static void HideSampleImage();

private:
    static void InitialiseAdvertising();
    void ShowBarCount(const engine::ObjectRef& bar, const std::string& strText);
};
