#include "test/CTestManager.h"

#include "data/BushuForms.h"
#include "data/CKanjiData.h"
#include "data/TestKinds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "questionrun/CSentenceRow.h"
#include "questionrun/QuestionRunDispatch.h"
#include "questionrun/QuestionRunSteps.h"
#include "services/ButtonPressScript.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"
#include "test/CTestButtonScript.h"
#include "test/CTestMenuManager.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kWho = "test run";
constexpr const char* kMenuScene = scene_access::ModeMenuOf("Test");
constexpr int kChoiceDrawLimit = 10000;
constexpr float kResultSentenceMargin = 12.0f;  // room kept between the result details' sentence and its band's ends

using scene_access::ChildAt;
using scene_access::ComponentOf;
using scene_access::FindSceneObject;
using scene_access::SetText;
using scene_access::WhileAlive;
using question_run_steps::FadeText;
using question_run_steps::InTable;
using question_run_steps::MoveOut;
using question_run_steps::MoveY;
using question_run_steps::ScaleNow;
using question_run_steps::ScaleTo;
using question_run_steps::TextOf;

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }

} // namespace

CTestManager::CTestManager() {
    registerMethod("StartTimerProgressBar", [this] { StartTimerProgressBar(); });
    registerMethod("TestContinue", [this] { TestContinue(); });
    registerMethod("TestEndSoundPlay", [this] { TestEndSoundPlay(); });
    registerMethod("ResultInAnimation", [this] { ResultInAnimation(); });
}

std::string CTestManager::KindWord(int nTestMode) {
    switch (nTestMode) {
    case TestKindYomi: return "Yomi";
    case TestKindBushu: return "Bushu";
    case TestKindKakusuu: return "Kakusuu";
    default: return "";
    }
}

int CTestManager::LevelCount(int nTestMode) {
    switch (nTestMode) {
    case TestKindYomi: return 3;
    case TestKindBushu:
    case TestKindKakusuu: return 2;
    default: return 0;
    }
}

std::string CTestManager::BestScoreKey(int nTestMode, int nTestLevel) {
    if (nTestLevel < 1 || nTestLevel > LevelCount(nTestMode)) return "";
    return "Kanji" + KindWord(nTestMode) + "Level" + std::to_string(nTestLevel) + "SaikoTensuu";
}

std::string CTestManager::KanjiKey(int nKanjiId, const char* strSuffix) {
    return "KanjiId_" + std::to_string(nKanjiId) + strSuffix;
}

// ---- Set-up and count-down ------------------------------------------------------------------------------------

void CTestManager::start() {
    m_nPoint = 0;
    m_nQustionCount = 0;
    m_nCountDonwNumber = 5;
    m_nScreenNumber = ScreenIsCount;

    ReadTestChoice();
    question_run_steps::ShowKindPanels(m_nTestModeNumber == TestKindYomi ? 0 : 1, static_cast<std::size_t>(m_nTestLevelNumber - 1),
                                   kWho);

    // The browser may have left the shared table sorted; the run looks kanji up at identifier - 4001.
    CKanjiData::InitData();
    m_KanjiDataList = CKanjiData::m_KanjiDataList();
    m_KanjiYomiQuestionList = std::make_unique<CKanjiYomiQuestionList>();
    // A radical run tells the forms of one radical apart on every question; the table's radicals do not change
    // during the run.
    if (m_nTestModeNumber == TestKindBushu && m_KanjiDataList) m_BushuForms.emplace(*m_KanjiDataList);

    m_nKanjiNumberList.clear();
    m_nKanjiReibunNumberList.clear();
    m_nSelectKanjiNumberList.clear();

    m_sprBatu = engine::Resources::loadSprite("Object/cross");
    m_spr60 = engine::Resources::loadSprite("Object/yokudekimashita_60");
    m_spr70 = engine::Resources::loadSprite("Object/yokudekimashita_70");
    m_spr80 = engine::Resources::loadSprite("Object/yokudekimashita_80");

    Localize();
    InAnimation();
}

void CTestManager::ReadTestChoice() {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    m_nTestModeNumber = prefs.getInt("TestMode", 1);
    if (LevelCount(m_nTestModeNumber) == 0) {
        engine::Log::error(std::string(kWho) + ": stored TestMode " + std::to_string(m_nTestModeNumber) +
                           " is not a test kind; the reading test runs");
        m_nTestModeNumber = TestKindYomi;
    }
    m_nTestLevelNumber = prefs.getInt("TestLevel", 1);
    if (m_nTestLevelNumber < 1 || m_nTestLevelNumber > LevelCount(m_nTestModeNumber)) {
        engine::Log::error(std::string(kWho) + ": stored TestLevel " + std::to_string(m_nTestLevelNumber) +
                           " is not a level of kind " + std::to_string(m_nTestModeNumber) + "; level 1 runs");
        m_nTestLevelNumber = 1;
    }
}

std::string CTestManager::KindText() const {
    switch (m_nTestModeNumber) {
    case TestKindYomi: return Text("YomiText");
    case TestKindBushu: return Text("BushuText");
    case TestKindKakusuu: return Text("KakusuuText");
    default: return "";
    }
}

void CTestManager::Localize() {
    CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("TitleText", "TitleText");
    texts.SetTextObject("HiscroeTitle", "BestScoreText");
    texts.SetTextObject("MainModoruButtonText", "ModoruText");
    texts.SetTextObject("ResultShousaiPanelSeikaiTitle", "CorrectText");
    texts.SetTextObject("ResultShousaiPanelSelectTitle", "SelectedText");
    SetText(FindSceneObject("ResultLevelTitle", kWho), Text("LevelText"), kWho);

    const char* question = nullptr;
    switch (m_nTestModeNumber) {
    case TestKindYomi: question = "YomiQuestionText"; break;
    case TestKindBushu: question = "BushuQuestionText"; break;
    case TestKindKakusuu: question = "KakusuQuestionText"; break;
    default: break;
    }
    if (question) {
        const std::string title = KindText() + " " + Text("TitleText");
        SetText(FindSceneObject("TestBottomBarTitle", kWho), title, kWho);
        SetText(FindSceneObject("ResultModeName", kWho), title, kWho);
        SetText(FindSceneObject("Setumon", kWho), Text(question), kWho);
    }
    SetText(FindSceneObject("TestBottomBarLevelText", kWho), Text("LevelText") + std::to_string(m_nTestLevelNumber),
            kWho);
    SetText(FindSceneObject("ResultLevelText", kWho), std::to_string(m_nTestLevelNumber), kWho);
}

void CTestManager::InAnimation() {
    m_IsAnimation = true;
    question_run_steps::InAnimation(kWho, WhileAlive(*this, [this] { InAnimationComplte(); }));
}

void CTestManager::InAnimationComplte() {
    m_IsAnimation = false;
    CreateQuestionList();
    StartCountDown();
}

void CTestManager::CreateQuestionList() {
    m_nKanjiNumberList.clear();
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    const int first = CKanjiData::m_nStartIdNumber;
    const int last = first + CKanjiData::m_nMaxKanjiCount;
    std::vector<int> pool;
    for (int id = first; id < last; ++id)
        if (prefs.getInt(KanjiKey(id), 0) == 1) pool.push_back(id);

    if (static_cast<int>(pool.size()) < kQuestionCount) {
        // The menu opens the test only with 60 unlocked kanji; with fewer (a store from elsewhere), the run still
        // asks ten different kanji: the unlocked ones and then others of the table, so the run and its result stay
        // whole.
        engine::Log::error(std::string(kWho) + ": only " + std::to_string(pool.size()) +
                           " unlocked kanji; the other questions are drawn from the rest of the table");
        for (int id : pool) m_nKanjiNumberList.push_back(id);
        Shuffle(m_nKanjiNumberList);
        pool.clear();
        for (int id = first; id < last; ++id)
            if (std::find(m_nKanjiNumberList.begin(), m_nKanjiNumberList.end(), id) == m_nKanjiNumberList.end())
                pool.push_back(id);
    }
    question_run_steps::DrawFromPool(m_nKanjiNumberList, pool, kQuestionCount);
}

void CTestManager::StartCountDown() {
    question_run_steps::CountDownStep(m_nCountDonwNumber, kWho, WhileAlive(*this, [this] { StartCountDown(); }),
                                  WhileAlive(*this, [this] { CountComplete(); }));
}

void CTestManager::CountComplete() { question_run_steps::CountComplete(*this, kBottomBarShownY, kWho); }

// ---- Table lookups ------------------------------------------------------------------------------------------

std::string CTestManager::KanjiAt(int nPosition) const {
    return question_run_steps::KanjiAt(m_KanjiDataList.get(), nPosition, kWho);
}

std::string CTestManager::BushuAt(int nPosition) const {
    if (m_KanjiDataList && InTable(m_KanjiDataList->m_strBushulist, nPosition))
        return m_KanjiDataList->m_strBushulist[static_cast<std::size_t>(nPosition)];
    engine::Log::error(std::string(kWho) + ": no radical at table position " + std::to_string(nPosition));
    return "";
}

int CTestManager::KakusuAt(int nPosition) const {
    return question_run_steps::KakusuAt(m_KanjiDataList.get(), nPosition, kWho);
}

// ---- Questions and choices ----------------------------------------------------------------------------------

void CTestManager::SetQuestion() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n >= m_nKanjiNumberList.size()) {
        engine::Log::error(std::string(kWho) + ": no kanji for question " + std::to_string(n));
        return;
    }
    const int p = m_nKanjiNumberList[n] - CKanjiData::m_nStartIdNumber;
    SetText(FindSceneObject("Toi", kWho), Text("ToiText") + std::to_string(n + 1), kWho);

    if (m_nTestModeNumber == TestKindBushu || m_nTestModeNumber == TestKindKakusuu) {
        SetText(FindSceneObject("BushuAndKakasuKanjiText", kWho), KanjiAt(p), kWho);
    } else if (m_nTestModeNumber == TestKindYomi) {
        YomiQuestionChildDestory();
        const int s = 3 * p + engine::Random::range(0, 3);
        m_nKanjiReibunNumberList.push_back(s);
        question_run_steps::ShowQuestionSentence(m_KanjiYomiQuestionList.get(), s, [this, p] { return KanjiAt(p); },
                                             kWho);
    }
    SetSelectNaiyou();
    InQuestionAnimation();
}

void CTestManager::YomiQuestionChildDestory() { question_run_steps::ClearQuestionSentence(kWho); }

void CTestManager::SetSelectNaiyou() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n >= m_nKanjiNumberList.size()) return;
    const int p = m_nKanjiNumberList[n] - CKanjiData::m_nStartIdNumber;
    static constexpr int kCounts[] = {2, 4, 9};
    if (m_nTestLevelNumber < 1 || m_nTestLevelNumber > LevelCount(m_nTestModeNumber)) return;
    const int count = kCounts[m_nTestLevelNumber - 1];
    const std::vector<int> choices = GetKanjiIDArrayList(p, count);
    auto label = [this](int entry) {
        switch (m_nTestModeNumber) {
        case TestKindYomi: return KanjiAt(entry);
        case TestKindBushu: return BushuAt(entry);
        default: return std::to_string(entry);
        }
    };
    question_run_steps::FillChoiceGrid(m_nTestLevelNumber, choices, label, m_nTestModeNumber != TestKindKakusuu, kWho);
}

std::vector<int> CTestManager::GetKanjiIDArrayList(int nCorrectNumber, int nTotalCount) {
    std::vector<int> list;
    if (m_nTestModeNumber == TestKindKakusuu) {
        const int c = KakusuAt(nCorrectNumber);
        if (m_nTestLevelNumber == 1) {
            const int r = engine::Random::range(0, 2);
            if (r == 0 && c != 1)
                list = {c - 1, c};
            else
                list = {c, c + 1};
        } else if (m_nTestLevelNumber == 2) {
            // The lowest choice never goes below 1 (a damaged count below 1 still offers 1 to 4 around it).
            const int m = std::max(1, c <= 3 ? c : 4);
            const int r = engine::Random::range(0, m);
            list = {c - r, c - r + 1, c - r + 2, c - r + 3};
        }
        return list;
    }

    // A radical question offers no two forms of one radical (氵 beside 水): both would be right.
    auto accepted = [&](int a) {
        for (int e : list) {
            if (m_BushuForms ? m_BushuForms->SameRadical(e, a) : e == a) return false;
        }
        return true;
    };
    list.push_back(nCorrectNumber);
    question_run_steps::DrawChoices(list, nTotalCount, kChoiceDrawLimit, accepted, kWho);
    return Shuffle(list);
}

void CTestManager::InQuestionAnimation() {
    m_IsAnimation = true;
    if (isInvoking("StartTimerProgressBar")) cancelInvoke("StartTimerProgressBar");
    question_run_steps::SlideInQuestion(249.0f, true, kWho, WhileAlive(*this, [this] { InQuestionAnimationComplete(); }));
}

void CTestManager::InQuestionAnimationComplete() {
    invoke("StartTimerProgressBar", 0.3f);
    m_bThisQuestionEnd = false;
    m_bTimeOverWaiting = false;
    m_IsAnimation = false;
    m_bTimeOver = false;
}

// ---- Answers, timer and quitting ----------------------------------------------------------------------------

void CTestManager::StartTimerProgressBar() {
    engine::GameObject* bar = FindSceneObject("TimerProgressBar", kWho);
    if (!bar) return;
    engine::tween::scaleX(*bar, 1.0f, 7.0f)
        .setEase(engine::Ease::Linear)
        .onComplete(WhileAlive(*this, [this] { TimeOver(); }));
    // The quit dialog may have opened before the bar started; the bar then waits for the dialog's answer.
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) engine::tween::pause(*bar);
}

void CTestManager::TimeOver() {
    if (m_bThisQuestionEnd) {
        m_bTimeOverWaiting = false;
        return;
    }
    // A press in its animation decides the question; should it not answer it (the back button, or a choice whose
    // screen moved on), the time-out still comes once the press has ended.
    if (CTestButtonScript::m_bIsAnimation) {
        m_bTimeOverWaiting = true;
        return;
    }
    m_bTimeOverWaiting = false;
    m_bTimeOver = true;
    OutQuestionAnimation(-1);
}

void CTestManager::PressEnded() {
    if (!m_bTimeOverWaiting) return;
    // With the quit dialog open the question waits for its answer; going on (TestContinue) brings the time-out.
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) return;
    TimeOver();
}

void CTestManager::AnswerQuestion(int nSelectNumber) {
    m_bThisQuestionEnd = true;
    OutQuestionAnimation(nSelectNumber);
}

void CTestManager::OutQuestionAnimation(int nSelectNumber) {
    m_IsAnimation = true;
    const int n = m_nQustionCount;
    m_nSelectKanjiNumberList.push_back(nSelectNumber);
    MoveOut("QuestionBar", 800.0f, 0.0f, kWho);
    MoveOut("Questions", 800.0f, 0.05f, kWho);
    if (engine::Tween* timer = MoveY("Timer", 800.0f, 0.3f, kWho)) {
        timer->setDelay(0.1f).setEase(engine::Ease::OutBack).onComplete(
            WhileAlive(*this, [this] { OutQuestionAnimationComplete(); }));
    } else {
        OutQuestionAnimationComplete();
    }
    MoveOut("SelectButtons", -950.0f, 0.0f, kWho);
    if (CheckQuestion(n)) {
        CSoundManager::Instance().PlayOkSound();
    } else {
        CSoundManager::Instance().PlayWrongSound();
        if (static_cast<std::size_t>(n) < m_nKanjiNumberList.size())
            RaiseKey(KanjiKey(m_nKanjiNumberList[static_cast<std::size_t>(n)], "_Machigai"));
    }
}

void CTestManager::OutQuestionAnimationComplete() {
    if (engine::GameObject* bar = FindSceneObject("TimerProgressBar", kWho)) {
        engine::tween::kill(*bar);
        bar->setLocalScale({0.0f, 1.0f, 0.0f});
    }
    CheckAnswer();
}

bool CTestManager::CheckQuestion(int nNumber) const {
    return question_run_steps::AnsweredRight(m_nKanjiNumberList, m_nSelectKanjiNumberList, nNumber,
                                             m_nTestModeNumber == TestKindKakusuu, m_KanjiDataList.get(), kWho);
}

void CTestManager::RaiseKey(const std::string& strKey) {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    prefs.setInt(strKey, engine::plusOneSaturated(prefs.getInt(strKey, 0)));
}

void CTestManager::CheckAnswer() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n < m_nKanjiNumberList.size()) RaiseKey(KanjiKey(m_nKanjiNumberList[n], "_Shutudai"));
    m_nQustionCount = m_nQustionCount + 1;
    if (m_nQustionCount >= kQuestionCount) {
        if (engine::Tween* bar = MoveY("TestBottomBar", -750.0f, 0.3f, kWho)) bar->setEase(engine::Ease::OutBack);
        invoke("TestEndSoundPlay", 0.1f);
        m_bTimeOver = false;
        return;
    }
    SetQuestion();
}

void CTestManager::QuitInCount() {
    m_IsAnimation = true;
    question_run_steps::LeaveCountDown(kMenuScene, kWho,
                                       WhileAlive(*this, [this] { QuitInCountAnimationComplete(); }));
}

void CTestManager::QuitInCountAnimationComplete() { engine::Engine::get().loadScene(kMenuScene); }

void CTestManager::QuitInTest() {
    // A continue still due from the last closing of this dialog would start the bar behind the new one.
    cancelInvoke("TestContinue");
    if (engine::GameObject* bar = FindSceneObject("TimerProgressBar", kWho)) engine::tween::pause(*bar);
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) {
        TestContinue();
        return;
    }
    dialog->ShowDialogBox(Text("Message_Text"), Text("ExitDialogNaiyouText"), Text("ExitDialogButtonYesText"),
                          Text("ExitDialogButtonNoText"), WhileAlive(*this, [this] { QuitTest(); }),
                          WhileAlive(*this, [this] { TestContinue(); }), 0.98f);
    // A dialog still closing takes no new one; the question then goes on instead of waiting for an answer.
    if (!dialog->IsOpen()) TestContinue();
}

void CTestManager::QuitTest() {
    // Leaving: no further press, time-out or back key may act on the question that is going away.
    m_IsAnimation = true;
    cancelInvoke("StartTimerProgressBar");
    cancelInvoke("TestContinue");
    if (engine::GameObject* bar = FindSceneObject("TimerProgressBar", kWho)) engine::tween::kill(*bar);
    question_run_steps::LeaveQuestionScreen(true, kMenuScene, kWho,
                                            WhileAlive(*this, [this] { ResultOutAnimationComplete(); }));
}

void CTestManager::TestContinue() {
    if (engine::GameObject* bar = FindSceneObject("TimerProgressBar", kWho)) engine::tween::play(*bar);
    // The bar filled while the quit dialog was being asked for: the question's time is up.
    if (m_bTimeOverWaiting) TimeOver();
}

void CTestManager::onGui(const engine::GuiEvent& event) {
    question_run_dispatch::BackKey(*this, event, [this] {
        if (!isInvoking("TestContinue")) invoke("TestContinue", 0.3f);
    });
}

// ---- End of the run, scoring and best score -----------------------------------------------------------------

void CTestManager::TestEndSoundPlay() {
    CSoundManager::Instance().PlayQuizEndSound();
    invoke("ResultInAnimation", 2.0f);
    ScoringStart();

    engine::GameObject* entries = ChildAt(FindSceneObject("ResultBottom", kWho), 0, kWho);
    const std::string toi = Text("ToiText");
    for (int i = 0; i < kQuestionCount; ++i) {
        const bool right = CheckQuestion(i);
        if (right) m_nPoint += 10;
        engine::GameObject* entry = ChildAt(entries, static_cast<std::size_t>(i), kWho);
        if (!entry) continue;
        SetText(ChildAt(entry, 0, kWho), toi + std::to_string(i + 1), kWho);
        if (static_cast<std::size_t>(i) < m_nKanjiNumberList.size())
            SetText(ChildAt(entry, 1, kWho),
                    KanjiAt(m_nKanjiNumberList[static_cast<std::size_t>(i)] - CKanjiData::m_nStartIdNumber), kWho);
        if (!right)
            if (auto* mark = ComponentOf<engine::Image>(ChildAt(entry, 2, kWho), kWho)) mark->setSprite(m_sprBatu);
    }

    if (auto* praise = ComponentOf<engine::Image>(FindSceneObject("Taihenyokudekimashita", kWho), kWho)) {
        if (m_nPoint <= 60)
            praise->setSprite(m_spr60);
        else if (m_nPoint == 70)
            praise->setSprite(m_spr70);
        else if (m_nPoint == 80)
            praise->setSprite(m_spr80);
    }
    SetText(FindSceneObject("PointText", kWho), std::to_string(m_nPoint) + Text("PointText"), kWho);
    SetText(FindSceneObject("ResultLevelText", kWho), std::to_string(m_nTestLevelNumber), kWho);
}

void CTestManager::ScoringStart() {
    question_run_steps::StartScoring(kWho, WhileAlive(*this, [this] { ScoringStartAnimationComplete(); }));
}

void CTestManager::ScoringStartAnimationComplete() { ScaleNow("Scoring", {0.0f, 0.0f, 0.0f}, kWho); }

int CTestManager::KanjiNeededForLevel(int nTestLevel) {
    return nTestLevel >= 3 ? CKanjiData::m_nMaxKanjiCount : CKanjiData::m_n70PercentCount;
}

std::string CTestManager::PerfectScoreDialogBody() const {
    const std::string kind = KindText();
    const int next = m_nTestLevelNumber + 1;
    if (m_nTestLevelNumber >= LevelCount(m_nTestModeNumber))
        return Text("OmedetouText") + kind + " " + Text("TitleText") + Text("AllClearDialogNaiyouText");
    // The next level also needs its kanji unlocked by practice (the flag the main menu writes); until then the test
    // menu refuses it, so the dialog says what is still missing instead of promising it.
    const std::string flag = CTestMenuManager::LevelFlagKey(m_nTestModeNumber, next);
    if (engine::Engine::get().preferences().getInt(flag, 0) != 1)
        return Text("OmedetouText") + Text("LevelLockedDialogNaiyouText1") + kind + " " + Text("LevelText") +
               std::to_string(next) + Text("LevelLockedDialogNaiyouText2") + std::to_string(KanjiNeededForLevel(next)) +
               Text("LevelLockedDialogNaiyouText3");
    return Text("OmedetouText") + Text("LevelUpDialogNaiyouText1") + kind + " " + Text("LevelText") +
           std::to_string(next) + Text("LevelUpDialogNaiyouText2");
}

void CTestManager::BestScoreCheck() {
    int shown = 0;
    const std::string key = BestScoreKey(m_nTestModeNumber, m_nTestLevelNumber);
    if (!key.empty()) {
        engine::PreferenceStore& prefs = engine::Engine::get().preferences();
        const int best = prefs.getInt(key, 0);
        shown = best;
        if (m_nPoint > best) {
            if (m_nPoint == 100) {
                if (CCommonDialgoBox* dialog = CCommonDialgoBox::Instance())
                    dialog->ShowDialogBox(Text("Message_Text"), PerfectScoreDialogBody(), Text("CloseText"), 0.8f);
                CSoundManager::Instance().PlayNextStageSound();
            } else {
                CSoundManager::Instance().PlayLevelupSound();
            }
            shown = m_nPoint;
            if (engine::GameObject* icon = FindSceneObject("HiscroeIcon", kWho)) {
                engine::tween::scale(*icon, {1.0f, 1.0f, 1.0f}, 0.3f).setDelay(0.3f);
                engine::tween::moveY(*icon, -562.0f, 1.0f)
                    .setDelay(0.35f)
                    .setEase(engine::Ease::InOutQuad)
                    .setLoops(-1, engine::LoopType::Yoyo);
            }
            prefs.setInt(key, m_nPoint);
        }
    }
    SetText(FindSceneObject("HiscoreText", kWho), std::to_string(shown) + Text("PointText"), kWho);
}

// ---- Result screen and question details ---------------------------------------------------------------------

void CTestManager::ResultInAnimation() {
    m_nScreenNumber = ScreenIsResult;
    ScaleNow("Result", {1.0f, 1.0f, 1.0f}, kWho);
    MoveY("ResultTop", 373.0f, 0.5f, kWho);
    if (engine::Tween* praise = ScaleTo("Taihenyokudekimashita", {1.0f, 1.0f, 1.0f}, 1.0f, kWho))
        praise->setDelay(0.5f).setEase(engine::Ease::OutBack);
    if (engine::Tween* bottom = MoveY("ResultBottom", -38.0f, 0.5f, kWho)) bottom->setDelay(0.05f);
    if (engine::Tween* back = MoveY("MainModoruButton", -410.0f, 0.5f, kWho)) {
        back->setDelay(0.1f).onComplete(WhileAlive(*this, [this] { ResultInAnimationComplete(); }));
    } else {
        ResultInAnimationComplete();
    }
}

void CTestManager::ResultInAnimationComplete() {
    MoveY("ResultBottomBar", kBottomBarShownY, 0.3f, kWho);
    BestScoreCheck();
    m_IsAnimation = false;
}

void CTestManager::ResultPanelQuestionOutAnimation(int nQuestionNumber) {
    if (nQuestionNumber < -1 || nQuestionNumber >= kQuestionCount) {
        engine::Log::error(std::string(kWho) + ": no result entry " + std::to_string(nQuestionNumber));
        return;
    }
    m_IsAnimation = true;
    ScaleTo("ResultShousaiPanelQuestionPostion", {0.0f, 0.0f, 0.0f}, 0.1f, kWho);
    engine::Tween* close = ScaleTo("ShousaiPanel", {0.0f, 0.0f, 0.0f}, 0.1f, kWho);
    if (close) close->setDelay(0.1f);
    if (nQuestionNumber == -1) {
        m_IsAnimation = false;
        return;
    }
    m_nQustionCount = nQuestionNumber;
    if (close)
        close->onComplete(WhileAlive(*this, [this] { SetResultPanelQuestion(); }));
    else
        m_IsAnimation = false;
}

void CTestManager::SetResultPanelQuestion() {
    const std::size_t n = static_cast<std::size_t>(m_nQustionCount);
    if (n >= m_nKanjiNumberList.size() || n >= m_nSelectKanjiNumberList.size()) {
        engine::Log::error(std::string(kWho) + ": no details for question " + std::to_string(n));
        m_IsAnimation = false;
        return;
    }
    const int p = m_nKanjiNumberList[n] - CKanjiData::m_nStartIdNumber;
    const int a = m_nSelectKanjiNumberList[n];

    const bool upperRow = n < 5;
    const float column = static_cast<float>(upperRow ? n : n - 5);
    if (auto* panel = FindSceneObject("ShousaiPanel", kWho)) panel->setLocalPosition({0.0f, upperRow ? -137.5f : 137.5f, 0.0f});
    if (auto* marker = FindSceneObject("ResultShousaiPanelQuestionPostion", kWho))
        marker->setLocalPosition({-226.0f + 113.0f * column, upperRow ? 15.0f : -15.0f, 0.0f});

    bool filled = true;
    std::string chosen;
    switch (m_nTestModeNumber) {
    case TestKindKakusuu:
        SetText(FindSceneObject("ResultShousaiPanelQuestion", kWho), KanjiAt(p), kWho);
        SetText(FindSceneObject("ResultShousaiPanelSeikaiText", kWho), std::to_string(KakusuAt(p)), kWho);
        chosen = std::to_string(a);
        break;
    case TestKindBushu:
        SetText(FindSceneObject("ResultShousaiPanelQuestion", kWho), KanjiAt(p), kWho);
        SetText(FindSceneObject("ResultShousaiPanelSeikaiText", kWho), BushuAt(p), kWho);
        if (a != -1) chosen = BushuAt(a);
        break;
    case TestKindYomi:
        ScaleNow("ResultShousaiPanelQuestion", {0.0f, 0.0f, 0.0f}, kWho);
        FillResultSentence(n);
        SetText(FindSceneObject("ResultShousaiPanelSeikaiText", kWho), KanjiAt(p), kWho);
        if (a != -1) chosen = KanjiAt(a);
        break;
    default: filled = false; break;
    }
    if (filled) {
        if (a == -1) {
            CTextManager::Instance().SetTextObject("ResultShousaiPanelSelectText", "TimeUpText");
        } else if (auto* select = TextOf("ResultShousaiPanelSelectText", kWho)) {
            select->setFontSize(65);
            select->setText(chosen);
        }
    }
    ScaleTo("ShousaiPanel", {1.0f, 1.0f, 1.0f}, 0.2f, kWho);
    if (engine::Tween* marker = ScaleTo("ResultShousaiPanelQuestionPostion", {1.0f, 1.0f, 1.0f}, 0.1f, kWho)) {
        marker->setDelay(0.2f).onComplete(WhileAlive(*this, [this] { ResultPanelQuestionAnimationComplete(); }));
    } else {
        ResultPanelQuestionAnimationComplete();
    }
}

void CTestManager::FillResultSentence(std::size_t nQuestion) {
    engine::GameObject* row = FindSceneObject("ResultShousaiPanelQuestionYomi", kWho);
    if (!row) return;
    if (nQuestion >= m_nKanjiReibunNumberList.size() || !m_KanjiYomiQuestionList ||
        !InTable(m_KanjiYomiQuestionList->m_KanjiQuestionStruct, m_nKanjiReibunNumberList[nQuestion])) {
        engine::Log::error(std::string(kWho) + ": no sentence recorded for question " + std::to_string(nQuestion));
        return;
    }
    const auto template_ = engine::Resources::loadTemplate("Prefabs/ResultMojiPanel");
    if (!template_) return;
    const std::size_t s = static_cast<std::size_t>(m_nKanjiReibunNumberList[nQuestion]);
    const int p = m_nKanjiNumberList[nQuestion] - CKanjiData::m_nStartIdNumber;
    // The sentence stays inside the band behind it, a margin short of each end.
    float maxWidth = 0.0f;
    if (auto* band = ComponentOf<engine::Image>(FindSceneObject("ResultShousaiPanelQuestionBand", kWho), kWho))
        maxWidth = band->size().x - 2.0f * kResultSentenceMargin;
    CSentenceRow::Fill(*row, m_KanjiYomiQuestionList->m_KanjiQuestionStruct[s], KanjiAt(p), *template_,
                           CSentenceRow::kResultSizes, maxWidth);
}

void CTestManager::ResultPanelQuestionAnimationComplete() { m_IsAnimation = false; }

void CTestManager::ResultOutAnimation() {
    // One leaving per scene: presses and the back key are refused from here on, so the advert manager is asked
    // once.
    m_IsAnimation = true;
    question_run_steps::SlideOutResult(kMenuScene, kWho);
    if (engine::GameObject* icon = FindSceneObject("HiscroeIcon", kWho)) engine::tween::kill(*icon);
    if (engine::Tween* bar = MoveY("ResultBottomBar", -750.0f, 0.3f, kWho)) bar->setEase(engine::Ease::OutBack);
    question_run_steps::ShrinkBackAndFadeTitle(0.5f, kWho, WhileAlive(*this, [this] { ResultOutAnimationComplete(); }));
    question_run_steps::HideBanner(kWho);
}

void CTestManager::ResultOutAnimationComplete() { question_run_steps::ShowInterstitialOrLoad(kMenuScene, kWho); }

void CTestManager::InterstitialADCloseCallback() { engine::Engine::get().loadScene(kMenuScene); }
