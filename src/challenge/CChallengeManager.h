#pragma once

#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Component.h"
#include "questionrun/Shuffle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
} // namespace engine

// The challenge run of the "Challenge" scene, on its object "ChallengeManager": twenty questions on twenty
// different kanji drawn from the whole table, of the kind the challenge menu stored ("ChallengeMode": 1 reading
// with nine kanji to choose from, 2 stroke count with four counts). It rebuilds the shared tables in table order
// (identifier id stands at position id - 4001), counts down from 5, runs a stopwatch from the first question to
// the twentieth right answer, keeps a question until it is answered right (every wrong answer adds a penalty of
// 1 s or 2 s), then shows the result screen: the time, the penalty and the total counted up, the total posted to
// the kind's leaderboard (with a retry dialog when the post fails) and compared with the stored best time. The
// scene is left to "ChallengeMenu": directly during the count-down, through the advert manager afterwards.
//
// The run writes no preference key; the challenge menu copies the best time and rank from the leaderboard.
// Games-services answers that arrive once the screen has begun to leave, or after it has gone, are dropped.
class CChallengeManager : public engine::Component {
public:
    enum ScreenNumber { ScreenIsCount = 1, ScreenIsTest = 2, ScreenIsResult = 3 };

    static constexpr int QUESTIONCOUNT = 20;
    static constexpr float kBottomBarShownY = -562.4f;

    bool m_IsAnimation = false;
    bool m_bQuestionStart = false;  // the stopwatch runs
    double m_StartTime = 0.0;       // clock reading (seconds) when the stopwatch started
    double m_Elapsed = 0.0;         // clock reading of the stopwatch's last update; 0 until the first
    double m_Time = 0.0;            // elapsed milliseconds as of the last update
    double m_TotalTime = 0.0;       // whole milliseconds with the penalty, set when the results come in
    int m_nMachigaiCount = 0;
    double m_BestTime = 0.0;        // the stored best time of the kind in milliseconds; 0 means none
    int m_nRank = 0;                // the stored rank of the kind; 0 means none
    int m_nScreenNumber = 0;
    std::vector<int> m_nKanjiNumberList;        // the twenty identifiers in question order
    std::vector<int> m_nKanjiReibunNumberList;  // reading kind: the sentence index each question showed
    std::vector<int> m_nSelectKanjiNumberList;  // one accepted answer per question answered right
    int m_nCountDonwNumber = 0;
    std::unique_ptr<CKanjiYomiQuestionList> m_KanjiYomiQuestionList;  // the run's private question bank
    int m_nTestModeNumber = 0;   // 1 reading, 2 stroke count
    int m_nTestLevelNumber = 0;  // the test level whose choices the kind uses: 3 (nine kanji) or 2 (four counts)
    int m_nQustionCount = 0;     // the current question 0..19, the right answers so far; 20 at the end
    engine::Text* m_TimerText = nullptr;  // "TestBottomBarTimeText"

    CChallengeManager();
    void start() override;
    void update() override;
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

    // Stopwatch, answers and quitting.
    void TimerStart();
    void OutQuestionAnimation(int nSelectNumber);
    bool CheckQuestion(int nNumber) const;
    void CheckAnswer();
    void QuitInCount();
    void QuitInCountAnimationComplete();
    void QuitInTest();
    void QuitTest();

    // End of the run, results, best time and posting.
    void TestEndSoundPlay();
    void ScoringStart();
    void ScoringStartAnimationComplete();
    void ResultInAnimation();
    void ResultInAnimationComplete();
    void PostRecord(bool bYomi);
    void CheckBestTime();
    void BestTimeTextUpdate(float startTime, float endTime);
    void GetWorldRankDataCallBack(bool bYomi, std::int64_t longWorldRecord, int nUserRank,
                                  std::int64_t longUserRecord);
    void LoginSuccessCallBack(bool bSuccess);
    void ShowLeaderBoard();
    void ResultOutAnimation();
    void ResultOutAnimationComplete();

    // The penalty of one wrong answer in seconds: 1 for the reading kind, 2 otherwise.
    int PenaltySeconds() const { return m_nTestModeNumber == 1 ? 1 : 2; }
    // True once the screen has begun to leave (quit dialog's Yes or the result exit).
    bool Leaving() const { return m_bLeaving; }

private:
    // Reads the kind with its best time and rank; values the menu never writes fall back to sound ones.
    void ReadChallengeChoice();
    std::string KanjiAt(int nPosition) const;
    int KakusuAt(int nPosition) const;
    // The stopwatch's clock in seconds: the engine's monotonic clock, so a change of the device's date or
    // time during a run cannot distort the measured time.
    static double ClockNow();

    std::shared_ptr<CKanjiDataList> m_KanjiDataList;  // the shared table, in table order since the start
    bool m_bLeaving = false;
};
