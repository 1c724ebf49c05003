#include "challenge/CChallengeManager.h"

#include "challenge/CGPGSObject.h"
#include "challenge/GamesAnswers.h"
#include "challenge/ChallengeTimeText.h"
#include "data/CKanjiData.h"
#include "data/TestKinds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "questionrun/QuestionRunDispatch.h"
#include "questionrun/QuestionRunSteps.h"
#include "services/ButtonPressScript.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWho = "challenge run";
constexpr int kChoiceDrawLimit = 10000;
constexpr const char* kMenuScene = scene_access::ModeMenuOf("Challenge");

using scene_access::ChildAt;
using scene_access::ComponentOf;
using scene_access::FindSceneObject;
using scene_access::SetText;
using scene_access::WhileAlive;
using question_run_steps::FadeText;
using question_run_steps::MoveOut;
using question_run_steps::MoveY;
using question_run_steps::ScaleNow;
using question_run_steps::ScaleTo;
using question_run_steps::TextOf;

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }


// A value tween on the manager's object that shows each value in a text with the given formatting.
template <class Format>
engine::Tween* CountText(engine::Component& owner, const std::string& strName, float from, float to, float seconds,
                         Format format) {
    engine::GameObject* object = FindSceneObject(strName, kWho);
    auto* text = ComponentOf<engine::Text>(object, kWho);
    if (!text) return nullptr;
    std::weak_ptr<engine::GameObject> target = object->shared_from_this();
    return &engine::tween::value(&owner.gameObject(), from, to, seconds, [target, text, format](float value) {
        if (target.lock()) text->setText(format(value));
    });
}

std::string TimeText(float fMilliseconds) { return challenge::ChallengeTimeText(static_cast<double>(fMilliseconds)); }

// A rank as the result screen shows it; without a rank (0) the same dash as the challenge menu's boards.
std::string RankFigure(long long nRank) { return nRank >= 1 ? std::to_string(nRank) : std::string("\u2013"); }

// A games-services answer that reaches the run only while it exists and has not begun to leave; one that comes
// during a button's press waits for the press to end.
template <class... Args, class F> auto WhileOnScreen(CChallengeManager& manager, F method) {
    return challenge::WhileOnScreen<CChallengeManager, Args...>(
        manager, method, kWho, "a games-services answer after the run was left was dropped",
        "a games-services answer while leaving was dropped");
}

} // namespace

CChallengeManager::CChallengeManager() {
    registerMethod("InQuestionAnimationComplete", [this] { InQuestionAnimationComplete(); });
    registerMethod("ResultInAnimation", [this] { ResultInAnimation(); });
}

double CChallengeManager::ClockNow() { return engine::Engine::get().clock().now(); }

// ---- Set-up and count-down ------------------------------------------------------------------------------------

void CChallengeManager::start() {
    m_nQustionCount = 0;
    m_nCountDonwNumber = 5;
    m_nScreenNumber = ScreenIsCount;
    m_nMachigaiCount = 0;

    ReadChallengeChoice();
    const bool yomi = m_nTestModeNumber == ChallengeKindYomi;
    question_run_steps::ShowKindPanels(yomi ? 0 : 1, static_cast<std::size_t>(m_nTestLevelNumber - 2), kWho);

    // The browser may have left the shared table sorted; the run looks kanji up at identifier - 4001.
    CKanjiData::InitData();
    m_KanjiDataList = CKanjiData::m_KanjiDataList();
    m_KanjiYomiQuestionList = std::make_unique<CKanjiYomiQuestionList>();

    m_nKanjiNumberList.clear();
    m_nKanjiReibunNumberList.clear();
    m_nSelectKanjiNumberList.clear();
    m_TimerText = TextOf("TestBottomBarTimeText", kWho);

    Localize();
    InAnimation();
}

void CChallengeManager::ReadChallengeChoice() {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    m_nTestModeNumber = prefs.getInt("ChallengeMode", 1);
    if (m_nTestModeNumber != ChallengeKindYomi && m_nTestModeNumber != ChallengeKindKakusuu) {
        engine::Log::error(std::string(kWho) + ": stored ChallengeMode " + std::to_string(m_nTestModeNumber) +
                           " is not a challenge kind; the reading challenge runs");
        m_nTestModeNumber = ChallengeKindYomi;
    }
    const bool yomi = m_nTestModeNumber == ChallengeKindYomi;
    m_nTestLevelNumber = yomi ? 3 : 2;
    const char* timeKey = yomi ? "YomiBestTime" : "KakusuuBestTime";
    const char* rankKey = yomi ? "YomiRank" : "KakusuuRank";
    m_BestTime = static_cast<double>(prefs.getFloat(timeKey, 0.0f));
    if (!std::isfinite(m_BestTime) || m_BestTime < 0.0) {
        engine::Log::error(std::string(kWho) + ": stored " + timeKey + " is not a time; no best time is shown");
        m_BestTime = 0.0;
    }
    m_nRank = prefs.getInt(rankKey, 0);
    if (m_nRank < 0) {
        engine::Log::error(std::string(kWho) + ": stored " + rankKey + " " + std::to_string(m_nRank) +
                           " is not a rank; no rank is shown");
        m_nRank = 0;
    }
}

void CChallengeManager::Localize() {
    CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("TitleText", "TitleText");
    texts.SetTextObject("TestBottomBarTitle", "TestBottomBarTitle");
    texts.SetTextObject("MainModoruButtonText", "ModoruText");
    texts.SetTextObject("RankingButtonText", "RankText");
    texts.SetTextObject("ResultBottomTimeTitle", "TestBottomBarTitle");
    texts.SetTextObject("ResultBottomTotalTitle", "ResultBottomTotalTitle");
    SetText(FindSceneObject("ResultLevelTitle", kWho), Text("RankText"), kWho);
    const bool yomi = m_nTestModeNumber == ChallengeKindYomi;
    SetText(FindSceneObject("ResultModeName", kWho),
            Text(yomi ? "YomiText" : "KakusuuText") + " " + Text("BestScoreText"), kWho);
    SetText(FindSceneObject("Setumon", kWho), Text(yomi ? "YomiQuestionText" : "KakusuQuestionText"), kWho);
}

void CChallengeManager::InAnimation() {
    m_IsAnimation = true;
    question_run_steps::InAnimation(kWho, WhileAlive(*this, [this] { InAnimationComplte(); }));
}

void CChallengeManager::InAnimationComplte() {
    m_IsAnimation = false;
    CreateQuestionList();
    StartCountDown();
}

void CChallengeManager::CreateQuestionList() {
    m_nKanjiNumberList.clear();
    const int first = CKanjiData::m_nStartIdNumber;
    std::vector<int> pool;
    for (int id = first; id < first + CKanjiData::m_nMaxKanjiCount; ++id) pool.push_back(id);
    question_run_steps::DrawFromPool(m_nKanjiNumberList, pool, QUESTIONCOUNT);
}

void CChallengeManager::StartCountDown() {
    question_run_steps::CountDownStep(m_nCountDonwNumber, kWho, WhileAlive(*this, [this] { StartCountDown(); }),
                                  WhileAlive(*this, [this] { CountComplete(); }));
}

void CChallengeManager::CountComplete() { question_run_steps::CountComplete(*this, kBottomBarShownY, kWho); }

// ---- Table lookups ------------------------------------------------------------------------------------------

std::string CChallengeManager::KanjiAt(int nPosition) const {
    return question_run_steps::KanjiAt(m_KanjiDataList.get(), nPosition, kWho);
}

int CChallengeManager::KakusuAt(int nPosition) const {
    return question_run_steps::KakusuAt(m_KanjiDataList.get(), nPosition, kWho);
}

// ---- Questions and choices ----------------------------------------------------------------------------------

void CChallengeManager::SetQuestion() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n >= m_nKanjiNumberList.size()) {
        engine::Log::error(std::string(kWho) + ": no kanji for question " + std::to_string(n));
        return;
    }
    SetText(FindSceneObject("Toi", kWho), Text("ToiText") + std::to_string(n + 1), kWho);
    const int p = m_nKanjiNumberList[n] - CKanjiData::m_nStartIdNumber;
    if (m_nTestModeNumber == ChallengeKindKakusuu) {
        SetText(FindSceneObject("BushuAndKakasuKanjiText", kWho), KanjiAt(p), kWho);
    } else {
        YomiQuestionChildDestory();
        const int s = 3 * p + engine::Random::range(0, 3);
        m_nKanjiReibunNumberList.push_back(s);
        question_run_steps::ShowQuestionSentence(m_KanjiYomiQuestionList.get(), s, [this, p] { return KanjiAt(p); },
                                             kWho);
    }
    SetSelectNaiyou();
    InQuestionAnimation();
}

void CChallengeManager::YomiQuestionChildDestory() { question_run_steps::ClearQuestionSentence(kWho); }

void CChallengeManager::SetSelectNaiyou() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n >= m_nKanjiNumberList.size()) return;
    const int p = m_nKanjiNumberList[n] - CKanjiData::m_nStartIdNumber;
    const bool kakusuu = m_nTestModeNumber == ChallengeKindKakusuu;
    const std::vector<int> choices = GetKanjiIDArrayList(p, kakusuu ? 4 : 9);
    auto label = [this, kakusuu](int entry) { return kakusuu ? std::to_string(entry) : KanjiAt(entry); };
    question_run_steps::FillChoiceGrid(m_nTestLevelNumber, choices, label, !kakusuu, kWho);
}

std::vector<int> CChallengeManager::GetKanjiIDArrayList(int nCorrectNumber, int nTotalCount) {
    std::vector<int> list;
    if (m_nTestModeNumber == ChallengeKindKakusuu) {
        // Four consecutive counts with the right one at a random place; the lowest never goes below 1.
        const int k = KakusuAt(nCorrectNumber);
        const int a = engine::Random::range(0, std::max(1, std::min(k, 4)));
        for (int i = 0; i < nTotalCount; ++i) list.push_back(k - a + i);
        return list;
    }
    auto fresh = [&](int a) { return std::find(list.begin(), list.end(), a) == list.end(); };
    list.push_back(nCorrectNumber);
    question_run_steps::DrawChoices(list, nTotalCount, kChoiceDrawLimit, fresh, kWho);
    return Shuffle(list);
}

void CChallengeManager::InQuestionAnimation() {
    m_IsAnimation = true;
    if (m_nQustionCount > 0) {
        // The question screen stays in place; only its contents changed.
        invoke("InQuestionAnimationComplete", 0.1f);
        return;
    }
    question_run_steps::SlideInQuestion(230.0f, false, kWho, WhileAlive(*this, [this] { InQuestionAnimationComplete(); }));
}

void CChallengeManager::InQuestionAnimationComplete() {
    if (m_nQustionCount == 0) TimerStart();
    m_IsAnimation = false;
}

// ---- Stopwatch, answers and quitting ------------------------------------------------------------------------

void CChallengeManager::TimerStart() {
    m_bQuestionStart = true;
    m_StartTime = ClockNow();
}

void CChallengeManager::update() {
    if (!m_bQuestionStart) return;
    const double now = ClockNow();
    if (now == m_Elapsed) return;
    const double milliseconds = std::max(0.0, (now - m_StartTime) * 1000.0);
    // The running text shows whole elapsed milliseconds, as a clock does; the result screen rounds.
    if (m_TimerText) m_TimerText->setText(challenge::ChallengeTimeText(std::floor(milliseconds), " : "));
    m_Time = milliseconds;
    m_Elapsed = ClockNow();
}

void CChallengeManager::OutQuestionAnimation(int nSelectNumber) {
    m_IsAnimation = true;
    m_nSelectKanjiNumberList.push_back(nSelectNumber);
    if (CheckQuestion(m_nQustionCount)) {
        CSoundManager::Instance().PlayOkSound();
        CheckAnswer();
    } else {
        CSoundManager::Instance().PlayWrongSound();
        m_IsAnimation = false;
        m_nMachigaiCount = m_nMachigaiCount + 1;
        m_nSelectKanjiNumberList.pop_back();
    }
}

bool CChallengeManager::CheckQuestion(int nNumber) const {
    return question_run_steps::AnsweredRight(m_nKanjiNumberList, m_nSelectKanjiNumberList, nNumber,
                                             m_nTestModeNumber == ChallengeKindKakusuu, m_KanjiDataList.get(), kWho);
}

void CChallengeManager::CheckAnswer() {
    m_nQustionCount = m_nQustionCount + 1;
    if (m_nQustionCount >= QUESTIONCOUNT) {
        m_bQuestionStart = false;
        if (engine::Tween* bar = MoveY("TestBottomBar", -750.0f, 0.3f, kWho)) bar->setEase(engine::Ease::OutBack);
        if (engine::Tween* bar = MoveY("QuestionBar", 800.0f, 0.3f, kWho)) {
            bar->setDelay(0.1f).onComplete(WhileAlive(*this, [this] { TestEndSoundPlay(); }));
        } else {
            TestEndSoundPlay();
        }
        if (engine::Tween* questions = MoveY("Questions", 800.0f, 0.3f, kWho)) questions->setDelay(0.05f);
        MoveY("SelectButtons", -950.0f, 0.3f, kWho);
        return;
    }
    m_IsAnimation = false;
    SetQuestion();
}

void CChallengeManager::QuitInCount() {
    m_IsAnimation = true;
    question_run_steps::LeaveCountDown(kMenuScene, kWho,
                                       WhileAlive(*this, [this] { QuitInCountAnimationComplete(); }));
}

void CChallengeManager::QuitInCountAnimationComplete() { engine::Engine::get().loadScene(kMenuScene); }

void CChallengeManager::QuitInTest() {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) return;
    // The stopwatch runs on while the dialog is open.
    dialog->ShowDialogBox(Text("Message_Text"), Text("ExitDialogNaiyouText"), Text("ExitDialogButtonYesText"),
                          Text("ExitDialogButtonNoText"), WhileAlive(*this, [this] { QuitTest(); }), 0.8f);
}

void CChallengeManager::QuitTest() {
    // Leaving: no further press or back key may act on the run, so the advert manager is asked once.
    m_IsAnimation = true;
    m_bLeaving = true;
    question_run_steps::LeaveQuestionScreen(false, kMenuScene, kWho,
                                            WhileAlive(*this, [this] { ResultOutAnimationComplete(); }));
}

void CChallengeManager::onGui(const engine::GuiEvent& event) {
    question_run_dispatch::BackKey(*this, event, [] {});
}

// ---- End of the run, results, best time and posting ---------------------------------------------------------

void CChallengeManager::TestEndSoundPlay() {
    CSoundManager::Instance().PlayQuizEndSound();
    invoke("ResultInAnimation", 2.0f);
    ScoringStart();
    SetText(FindSceneObject("ResultLevelText", kWho), RankFigure(m_nRank), kWho);
    SetText(FindSceneObject("ResultBestTimeText", kWho), challenge::ChallengeTimeText(m_BestTime), kWho);
    SetText(FindSceneObject("ResultBottomWrongTitle", kWho),
            Text("WrongCount_Text") + " ( " + std::to_string(m_nMachigaiCount) + Text("KaiText") +
                (m_nTestModeNumber == ChallengeKindYomi ? " X 1" : " X 2") + Text("byouText") + " )",
            kWho);
}

void CChallengeManager::ScoringStart() {
    question_run_steps::StartScoring(kWho, WhileAlive(*this, [this] { ScoringStartAnimationComplete(); }));
}

void CChallengeManager::ScoringStartAnimationComplete() { ScaleNow("Scoring", {0.0f, 0.0f, 0.0f}, kWho); }

void CChallengeManager::ResultInAnimation() {
    m_nScreenNumber = ScreenIsResult;
    ScaleNow("Result", {1.0f, 1.0f, 1.0f}, kWho);
    MoveY("ResultTop", 398.0f, 0.5f, kWho);
    if (engine::Tween* bottom = MoveY("ResultBottom", -39.0f, 0.5f, kWho)) bottom->setDelay(0.05f);
    if (engine::Tween* back = MoveY("MainModoruButton", -420.0f, 0.5f, kWho)) back->setDelay(0.1f);
    if (engine::Tween* ranking = MoveY("RankingButton", -420.0f, 0.5f, kWho)) {
        ranking->setDelay(0.15f).onComplete(WhileAlive(*this, [this] { ResultInAnimationComplete(); }));
    } else {
        ResultInAnimationComplete();
    }
}

void CChallengeManager::ResultInAnimationComplete() {
    CountText(*this, "ResultBottomTimeText", 0.0f, static_cast<float>(m_Time), 0.4f, TimeText);
    const int penalty = PenaltySeconds() * m_nMachigaiCount;
    if (engine::Tween* count = CountText(*this, "ResultBottomWrongText", 0.0f, static_cast<float>(penalty), 0.4f,
                                         [](float fSeconds) { return TimeText(fSeconds * 1000.0f); }))
        count->setDelay(0.4f);
    m_TotalTime = static_cast<double>(challenge::RoundMilliseconds(m_Time)) + static_cast<double>(penalty) * 1000.0;
    if (engine::Tween* total =
            CountText(*this, "ResultBottomTotalText", 0.0f, static_cast<float>(m_TotalTime), 0.4f, TimeText)) {
        total->setDelay(0.8f).onComplete(WhileAlive(*this, [this] { CheckBestTime(); }));
    } else {
        CheckBestTime();
    }
    PostRecord(m_nTestModeNumber == ChallengeKindYomi);
    m_IsAnimation = false;
}

void CChallengeManager::PostRecord(bool bYomi) {
    CGPGSObject::Instance().PostTime(
        bYomi, m_TotalTime, WhileOnScreen<bool>(*this, [bYomi](CChallengeManager& run, bool bSuccess) {
            if (bSuccess) return;
            CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
            if (!dialog) return;
            dialog->ShowDialogBox(Text("Message_Text"), Text("PostRecordFalseText"), Text("RetryText"),
                                  Text("CloseText"), WhileAlive(run, [bYomi] {
                                      if (auto* again = scene_access::FindComponentOn<CChallengeManager>(
                                              "ChallengeManager"))
                                          again->PostRecord(bYomi);
                                  }),
                                  0.8f);
        }));
}

void CChallengeManager::CheckBestTime() {
    // The count-up runs on while the screen leaves; a screen on its way out announces nothing and asks nothing.
    if (m_bLeaving) return;
    const double best = m_BestTime;
    if (best > 0.0 && m_TotalTime >= best) return;
    CSoundManager::Instance().PlayLevelupSound();
    if (engine::GameObject* icon = FindSceneObject("HighscoreIcon", kWho)) {
        engine::tween::scale(*icon, {1.0f, 1.0f, 1.0f}, 0.3f);
        engine::tween::moveLocalY(*icon, 27.0f, 1.0f)
            .setEase(engine::Ease::InOutQuad)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    BestTimeTextUpdate(best > 0.0 ? static_cast<float>(best) : 0.0f, static_cast<float>(m_TotalTime));
    // The new rank is fetched also for a first best time: the stored rank is none then, while the post of this
    // total (asked for earlier, answered first) has put the player on the leaderboard.
    CGPGSObject::Instance().GetWorldRankData(
            m_nTestModeNumber == ChallengeKindYomi,
            WhileOnScreen<bool, std::int64_t, int, std::int64_t>(*this, &CChallengeManager::GetWorldRankDataCallBack),
            WhileOnScreen<bool>(*this, &CChallengeManager::LoginSuccessCallBack));
}

void CChallengeManager::BestTimeTextUpdate(float startTime, float endTime) {
    CountText(*this, "ResultBestTimeText", startTime, endTime, 0.5f, TimeText);
}

void CChallengeManager::GetWorldRankDataCallBack(bool, std::int64_t, int nUserRank, std::int64_t) {
    CountText(*this, "ResultLevelText", static_cast<float>(m_nRank), static_cast<float>(nUserRank), 0.5f,
              [](float fRank) { return RankFigure(static_cast<long long>(fRank)); });
}

void CChallengeManager::LoginSuccessCallBack(bool) {}

void CChallengeManager::ShowLeaderBoard() { CGPGSObject::Instance().ShowLeaderBoard(m_nTestModeNumber == ChallengeKindYomi); }

void CChallengeManager::ResultOutAnimation() {
    // One leaving per scene: presses and the back key are refused from here on, so the advert manager is asked
    // once, and games-services answers no longer act.
    m_IsAnimation = true;
    m_bLeaving = true;
    question_run_steps::SlideOutResult(kMenuScene, kWho);
    if (engine::Tween* ranking = MoveY("RankingButton", -800.0f, 0.3f, kWho))
        ranking->setDelay(0.1f).setEase(engine::Ease::OutBack);
    if (engine::GameObject* icon = FindSceneObject("HighscoreIcon", kWho)) engine::tween::kill(*icon);
    question_run_steps::ShrinkBackAndFadeTitle(0.5f, kWho, WhileAlive(*this, [this] { ResultOutAnimationComplete(); }));
    question_run_steps::HideBanner(kWho);
}

void CChallengeManager::ResultOutAnimationComplete() { question_run_steps::ShowInterstitialOrLoad(kMenuScene, kWho); }
