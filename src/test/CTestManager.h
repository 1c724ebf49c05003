#pragma once

#include "data/BushuForms.h"
#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "questionrun/Shuffle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct Sprite;
} // namespace engine

// The test run of the "Test" scene, on its object "TestManager": ten questions on ten different unlocked
// kanji, of the kind and level the test menu stored ("TestMode", "TestLevel"). It reads the choice, rebuilds
// the shared tables in table order (so identifier id stands at position id - 4001), draws the ten kanji, counts
// down from 5, shows each question with its choices and a seven-second timer, records and judges each answer
// (with the per-kanji asked and wrong counts), ends the run with the scoring stamp and the score, and shows the
// result screen with the best score check and each question's details. The scene is left to "TestMenu":
// directly during the count-down, through the advert manager afterwards.
//
// Flags that decide which presses are taken: m_IsAnimation (the screen is animating; refuses presses and the
// back key), m_bTimeOver (the question ran out of time; refuses presses), m_bThisQuestionEnd (the question was
// answered by a press; keeps the time-out from answering it again). The button script's own busy flag refuses
// presses during a press animation and holds off the time-out.
class CTestManager : public engine::Component {
public:
    enum ScreenNumber { ScreenIsCount = 1, ScreenIsTest = 2, ScreenIsResult = 3 };

    static constexpr int kQuestionCount = 10;
    static constexpr float kBottomBarShownY = -562.4f;

    bool m_IsAnimation = false;
    bool m_bTimeOver = false;
    bool m_bThisQuestionEnd = false;
    // The bar filled while a press was in its animation; if that press does not answer the question, the time-out
    // comes when the press has ended (or, with the quit dialog open, when the question goes on).
    bool m_bTimeOverWaiting = false;
    int m_nScreenNumber = ScreenIsCount;
    std::vector<int> m_nKanjiNumberList;        // the question kanji by identifier, in question order
    std::vector<int> m_nKanjiReibunNumberList;  // reading kind: the sentence index each question showed
    std::vector<int> m_nSelectKanjiNumberList;  // each answer: a table position, a stroke count, or -1 (time-out)
    int m_nCountDonwNumber = 5;
    std::unique_ptr<CKanjiYomiQuestionList> m_KanjiYomiQuestionList;  // the run's private question bank
    std::shared_ptr<const engine::Sprite> m_sprBatu;
    std::shared_ptr<const engine::Sprite> m_spr60;
    std::shared_ptr<const engine::Sprite> m_spr70;
    std::shared_ptr<const engine::Sprite> m_spr80;
    int m_nPoint = 0;
    int m_nTestModeNumber = 1;   // 1 reading, 2 radical, 3 stroke count
    int m_nTestLevelNumber = 1;  // 1 to 3 (reading), 1 or 2 (the other kinds)
    int m_nQustionCount = 0;     // current question 0..9, 10 after the run; on the result screen the detail shown

    CTestManager();
    void start() override;
    void onGui(const engine::GuiEvent& event) override;

    // Set-up and count-down.
    void Localize();
    void InAnimation();
    void InAnimationComplte();
    void CreateQuestionList();
    void StartCountDown();
    void CountComplete();

    // Questions and choices.
    void SetQuestion();
    void YomiQuestionChildDestory();
    void SetSelectNaiyou();
    std::vector<int> GetKanjiIDArrayList(int nCorrectNumber, int nTotalCount);
    template <class T> static std::vector<T>& Shuffle(std::vector<T>& list) { return question_run::Shuffle(list); }
    void InQuestionAnimation();
    void InQuestionAnimationComplete();

    // Answers, timer and quitting.
    void StartTimerProgressBar();
    void TimeOver();
    // A press of the button script has ended (its action run or dropped): a time-out held off by it comes now.
    void PressEnded();
    void OutQuestionAnimation(int nSelectNumber);
    // A choice was pressed: the question ends (later time-outs and presses do nothing) and leaves with it.
    void AnswerQuestion(int nSelectNumber);
    void OutQuestionAnimationComplete();
    bool CheckQuestion(int nNumber) const;
    void CheckAnswer();
    void QuitInCount();
    void QuitInCountAnimationComplete();
    void QuitInTest();
    void QuitTest();
    void TestContinue();

    // End of the run, scoring and best score.
    void TestEndSoundPlay();
    void ScoringStart();
    void ScoringStartAnimationComplete();
    void BestScoreCheck();

    // Result screen and question details.
    void ResultInAnimation();
    void ResultInAnimationComplete();
    void ResultPanelQuestionOutAnimation(int nQuestionNumber);
    void SetResultPanelQuestion();
    void ResultPanelQuestionAnimationComplete();
    void ResultOutAnimation();
    void ResultOutAnimationComplete();
    void InterstitialADCloseCallback();

    // The kind's word in its preference keys ("Yomi", "Bushu", "Kakusuu"); "" outside 1 to 3.
    static std::string KindWord(int nTestMode);
    // The number of levels of a kind (3, 2, 2); 0 outside 1 to 3.
    static int LevelCount(int nTestMode);
    // The best-score key of a kind and level, e.g. "KanjiYomiLevel2SaikoTensuu"; "" when there is none.
    static std::string BestScoreKey(int nTestMode, int nTestLevel);
    // The unlocked kanji that open a level by practice: 140 for level 2, all 202 for level 3.
    static int KanjiNeededForLevel(int nTestLevel);
    // "KanjiId_" + identifier + suffix.
    static std::string KanjiKey(int nKanjiId, const char* strSuffix = "");

private:
    // Table lookups at a position; "" or 0 (with a log line) outside the table.
    std::string KanjiAt(int nPosition) const;
    std::string BushuAt(int nPosition) const;
    int KakusuAt(int nPosition) const;
    // The kind's text ("YomiText", ...) or the question text; "" outside 1 to 3.
    std::string KindText() const;
    std::string PerfectScoreDialogBody() const;
    static void RaiseKey(const std::string& strKey);
    // Reads the kind and the level, falling back to 1 for values the menu never writes.
    void ReadTestChoice();
    void FillResultSentence(std::size_t nQuestion);

    std::shared_ptr<CKanjiDataList> m_KanjiDataList;  // the shared table, in table order since the start
    std::optional<BushuForms> m_BushuForms;            // the radical kind only: the table's forms of one radical
};
