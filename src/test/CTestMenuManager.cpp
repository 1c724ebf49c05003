#include "test/CTestMenuManager.h"

#include "data/TestKinds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "services/ButtonPressScript.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"
#include "test/CTestMenuReviewTime.h"

#include <array>

namespace {

using namespace scene_access;

constexpr const char* kWho = "test menu";
constexpr float kDialogAlpha = 0.8f;
constexpr int kPerfectScore = 100;

// What the menu shows of one test kind; the names are a contract with the scene file.
struct Kind {
    const char* word;  // forms the preference keys
    int levels;
    std::array<const char*, 3> stars;
    std::array<const char*, 3> badges;
    const char* gauge;
    const char* panel;
    std::array<float, 3> starDelay;
    std::array<float, 3> badgeDelay;
    float gaugeDelay;
    float barPerLevel;  // a full reading bar is 3 x 0.34 = 1.02, the others 1.0
};

const std::array<Kind, 3> kKinds = {{
    {"Yomi",
     3,
     {"Yomi_Level1_Image", "Yomi_Level2_Image", "Yomi_Level3_Image"},
     {"Yomi_Level1_ClearImage", "Yomi_Level2_ClearImage", "Yomi_Level3_ClearImage"},
     "KanjiYomiLockState",
     "YomiObjects",
     {0.0f, 0.05f, 0.05f},
     {0.2f, 0.2f, 0.25f},
     0.0f,
     0.34f},
    {"Bushu",
     2,
     {"bushu_Level1_Image", "bushu_Level2_Image", nullptr},
     {"bushu_Level1_ClearImage", "bushu_Level2_ClearImage", nullptr},
     "KanjiBushuLockState",
     "BushuObjects",
     {0.1f, 0.15f, 0.0f},
     {0.2f, 0.25f, 0.0f},
     0.1f,
     0.5f},
    {"Kakusuu",
     2,
     {"kakusuu_Level1_Image", "kakusuu_Level2_Image", nullptr},
     {"kakusuu_Level1_ClearImage", "kakusuu_Level2_ClearImage", nullptr},
     "KanjiKakusuuLockState",
     "KakusuuObjects",
     {0.2f, 0.25f, 0.0f},
     {0.2f, 0.25f, 0.0f},
     0.2f,
     0.5f},
}};

const Kind& KindOf(int nModeNumber) { return kKinds[static_cast<std::size_t>(nModeNumber - 1)]; }

bool ValidKind(int nModeNumber) { return nModeNumber >= TestKindYomi && nModeNumber <= TestKindKakusuu; }

engine::PreferenceStore& Prefs() { return engine::Engine::get().preferences(); }

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }

int BestScore(int nModeNumber, int nLevel) {
    return Prefs().getInt(CTestMenuManager::BestScoreKey(nModeNumber, nLevel), 0);
}

engine::GameObject* Star(int nModeNumber, int nLevel) {
    return FindSceneObject(KindOf(nModeNumber).stars[static_cast<std::size_t>(nLevel - 1)], kWho);
}

engine::Text* TitleText() { return ComponentOf<engine::Text>(FindSceneObject("TitleText", kWho), kWho); }

// The present local wall-clock time in ticks.
std::int64_t LocalNowTicks() {
    return CTestMenuReviewTime::TicksFromUnixSeconds(engine::Engine::get().wallClock().nowLocalSeconds());
}

// A UTC moment in ticks as local wall-clock time, with the zone's offset in force at that moment.
std::int64_t LocalTicksOf(std::int64_t utcTicks) {
    const std::int64_t utcSeconds =
        (utcTicks - CTestMenuReviewTime::kUnixEpochTicks) / CTestMenuReviewTime::kTicksPerSecond;
    return utcTicks + engine::Engine::get().wallClock().utcOffsetSeconds(utcSeconds) *
                          CTestMenuReviewTime::kTicksPerSecond;
}

} // namespace

CTestMenuManager::CTestMenuManager() {
    registerMethod("ChallengeModeOkMessageShow", [this] { ChallengeModeOkMessageShow(); });
}

std::string CTestMenuManager::LevelFlagKey(int nModeNumber, int nLevel) {
    return std::string("Kanji") + KindOf(nModeNumber).word + "TestLevel" + std::to_string(nLevel);
}

std::string CTestMenuManager::BestScoreKey(int nModeNumber, int nLevel) {
    return std::string("Kanji") + KindOf(nModeNumber).word + "Level" + std::to_string(nLevel) + "SaikoTensuu";
}

int* CTestMenuManager::LevelArray(int nModeNumber) {
    switch (nModeNumber) {
    case TestKindYomi: return m_nYomiLevel;
    case TestKindBushu: return m_nBushuuLevel;
    case TestKindKakusuu: return m_nKakusuuLevel;
    default: return nullptr;
    }
}

int* CTestMenuManager::ClearCount(int nModeNumber) {
    switch (nModeNumber) {
    case TestKindYomi: return &m_nYomiClearCount;
    case TestKindBushu: return &m_nBushuClearCount;
    case TestKindKakusuu: return &m_nKakusuClearCount;
    default: return nullptr;
    }
}

int* CTestMenuManager::SelectLevel(int nModeNumber) {
    switch (nModeNumber) {
    case TestKindYomi: return &m_nYomiSelectLevel;
    case TestKindBushu: return &m_nBushuSelectLevel;
    case TestKindKakusuu: return &m_nKakusuuSelectLevel;
    default: return nullptr;
    }
}

void CTestMenuManager::start() {
    Localize();
    m_nClickNumber = 0;
    m_sprStarReady = engine::Resources::loadSprite(kStarReadySprite);
    m_sprStarClear = engine::Resources::loadSprite(kStarClearSprite);
    InAnimation();
}

void CTestMenuManager::Localize() {
    CTextManager& texts = CTextManager::Instance();
    for (const char* name :
         {"TitleText", "yomi_TitleText", "bushu_TitleText", "kakusuu_TitleText", "yomi_setimei", "bushu_setimei",
          "kakusuu_setimei", "KanjiYomiLockStateText", "KanjiBushuiLockStateText", "KanjiKakusuuLockStateText"})
        texts.SetTextObject(name, name);
}

void CTestMenuManager::InAnimation() {
    m_bAnimation = true;
    if (auto* back = FindSceneObject("ModoruButton", kWho))
        engine::tween::scale(*back, {1.0f, 1.0f, 1.0f}, 0.3f).setEase(engine::Ease::OutBack);
    if (auto* title = TitleText()) engine::tween::fade(*title, 0.8f, 0.5f);
    if (auto* bar = FindSceneObject("BottomBar", kWho)) {
        const float delays[] = {0.0f, 0.1f, 0.2f};
        for (std::size_t i = 0; i < 3; ++i)
            if (auto* part = ChildAt(bar, i, kWho)) engine::tween::moveY(*part, -592.4f, 0.3f).setDelay(delays[i]);
    }
    if (auto* panel = FindSceneObject("YomiObjects", kWho))
        engine::tween::moveY(*panel, 362.0f, 0.4f).setEase(engine::Ease::OutBack);
    if (auto* panel = FindSceneObject("BushuObjects", kWho))
        engine::tween::moveY(*panel, 31.0f, 0.4f).setDelay(0.1f).setEase(engine::Ease::OutBack);
    if (auto* panel = FindSceneObject("KakusuuObjects", kWho)) {
        engine::tween::moveY(*panel, -300.0f, 0.4f)
            .setDelay(0.2f)
            .setEase(engine::Ease::OutBack)
            .onComplete(WhileAlive(*this, [this] { InAnimationComplete(); }));
    } else {
        // Without the panel nothing would end the in-animation; the menu still has to take presses.
        InAnimationComplete();
    }
}

void CTestMenuManager::InAnimationComplete() {
    m_bAnimation = false;
    UnlockStateLoad();
}

void CTestMenuManager::UnlockStateLoad() {
    for (int mode = 1; mode <= 3; ++mode) {
        const Kind& kind = KindOf(mode);
        for (int level = 1; level <= kind.levels; ++level) {
            if (Prefs().getInt(LevelFlagKey(mode, level), 0) != 1) continue;
            const auto index = static_cast<std::size_t>(level - 1);
            LevelArray(mode)[index] = 1;
            engine::GameObject* star = Star(mode, level);
            if (level == 1) {
                *SelectLevel(mode) = 1;
                if (star) LevelStarChangeToClear(*star, kind.starDelay[index]);
            } else if (BestScore(mode, level - 1) == kPerfectScore) {
                *SelectLevel(mode) = level;
                if (star) {
                    if (auto* lock = ChildAt(star, 1, kWho)) lock->setLocalScale({0.0f, 0.0f, 0.0f});
                    LevelStarChangeToClear(*star, kind.starDelay[index]);
                }
                if (mode == 1 && level == 2) ReviewOnegai();
            }
            if (BestScore(mode, level) == kPerfectScore) {
                if (auto* badge = FindSceneObject(kind.badges[index], kWho))
                    engine::tween::scale(*badge, {1.0f, 1.0f, 1.0f}, 0.3f).setDelay(kind.badgeDelay[index]);
                ++*ClearCount(mode);
            }
        }
    }
    for (int mode = 1; mode <= 3; ++mode) ShowChosenLevel(mode);
    StartGauges();
    invoke("ChallengeModeOkMessageShow", 0.8f);
}

void CTestMenuManager::ShowChosenLevel(int nModeNumber) {
    static constexpr const char* kMarks[] = {"Yomi_ChosenLevel", "bushu_ChosenLevel", "kakusuu_ChosenLevel"};
    if (!ValidKind(nModeNumber)) return;
    engine::GameObject* mark = FindSceneObject(kMarks[nModeNumber - 1], kWho);
    if (!mark) return;
    const int level = *SelectLevel(nModeNumber);
    engine::GameObject* star = level >= 1 && level <= KindOf(nModeNumber).levels ? Star(nModeNumber, level) : nullptr;
    if (!star) {
        mark->setLocalScale({0.0f, 0.0f, 0.0f});
        return;
    }
    mark->setLocalPosition(star->localPosition());
    engine::tween::scale(*mark, {1.0f, 1.0f, 1.0f}, 0.3f).setEase(engine::Ease::OutBack);
}

void CTestMenuManager::StartGauges() {
    for (int mode = 1; mode <= 3; ++mode) {
        const Kind& kind = KindOf(mode);
        engine::GameObject* gauge = FindSceneObject(kind.gauge, kWho);
        const int cleared = *ClearCount(mode);
        if (auto* bar = ChildAt(gauge, 2, kWho))
            engine::tween::scaleX(*bar, static_cast<float>(cleared) * kind.barPerLevel, 0.5f)
                .setDelay(kind.gaugeDelay);
        engine::ObjectRef count;
        if (auto* countObject = ChildAt(gauge, 4, kWho)) count = countObject->weak();
        const std::string suffix = "/" + std::to_string(kind.levels);
        engine::tween::value(&gameObject(), 0.0f, static_cast<float>(cleared), 0.3f,
                             [count, suffix](float value) {
                                 if (auto object = count.lock())
                                     SetText(object.get(), std::to_string(static_cast<int>(value)) + suffix, kWho);
                             })
            .setDelay(kind.gaugeDelay)
            .onComplete(WhileAlive(*this, [this, mode] { GaugeCountClear(mode); }));
    }
}

void CTestMenuManager::GaugeCountClear(int nModeNumber) {
    switch (nModeNumber) {
    case TestKindYomi: YomiLockStateAnimationClear(); break;
    case TestKindBushu: BushuLockStateAnimationClear(); break;
    case TestKindKakusuu: KakusuLockStateAnimationClear(); break;
    default: break;
    }
}

namespace {

void ShowAllClear(const char* strGauge) {
    auto* count = ComponentOf<engine::Text>(ChildAt(FindSceneObject(strGauge, kWho), 4, kWho), kWho);
    if (!count) return;
    count->setFontSize(CTestMenuManager::kClearTextFontSize);
    count->setText(Text("Clear_Text"));
}

} // namespace

void CTestMenuManager::YomiLockStateAnimationClear() {
    if (m_nYomiClearCount == 3) ShowAllClear(KindOf(1).gauge);
}

void CTestMenuManager::BushuLockStateAnimationClear() {
    if (m_nBushuClearCount == 2) ShowAllClear(KindOf(2).gauge);
}

void CTestMenuManager::KakusuLockStateAnimationClear() {
    if (m_nKakusuClearCount == 2) ShowAllClear(KindOf(3).gauge);
}

void CTestMenuManager::ChangeStar(engine::GameObject& star, float fDelaytime, bool toClear) {
    std::shared_ptr<const engine::Sprite> sprite = toClear ? m_sprStarClear : m_sprStarReady;
    engine::ObjectRef starRef = star.weak();
    engine::tween::scale(star, {0.0f, 0.0f, 0.0f}, 0.1f).onComplete([starRef, sprite] {
        auto object = starRef.lock();
        if (!object || !sprite) return;  // a sprite that failed to load keeps the star's present look
        if (auto* image = ComponentOf<engine::Image>(object.get(), kWho)) image->setSprite(sprite);
    });
    engine::tween::scale(star, {1.0f, 1.0f, 1.0f}, 0.3f).setDelay(fDelaytime + 0.1f);
}

void CTestMenuManager::LevelStarChangeToClear(engine::GameObject& star, float fDelaytime) {
    ChangeStar(star, fDelaytime, true);
}

void CTestMenuManager::LevelStarChangeToReady(engine::GameObject& star, float fDelaytime) {
    ChangeStar(star, fDelaytime, false);
}

void CTestMenuManager::LevelStarChange(int nModeNumber, int nClickLevel) {
    if (!ValidKind(nModeNumber) || nClickLevel < 1 || nClickLevel > KindOf(nModeNumber).levels) {
        engine::Log::error(std::string(kWho) + ": no level " + std::to_string(nClickLevel) + " of kind " +
                           std::to_string(nModeNumber) + "; tap ignored");
        return;
    }
    const bool reading = nModeNumber == TestKindYomi;
    auto toClear = [&](int level, float delay) {
        if (auto* star = Star(nModeNumber, level)) LevelStarChangeToClear(*star, delay);
    };
    auto toReady = [&](int level, float delay) {
        if (auto* star = Star(nModeNumber, level)) LevelStarChangeToReady(*star, delay);
    };
    const int* levels = LevelArray(nModeNumber);
    if (nClickLevel == 1) {
        toClear(1, 0.0f);
        toReady(2, 0.05f);
        if (reading) toReady(3, 0.1f);
        *SelectLevel(nModeNumber) = 1;
    } else if (nClickLevel == 2) {
        if (levels[1] != 1) {
            ShowRefusal(Text("hituyouKanjiPractice_Text1") + std::to_string(kLevel2UnlockCount) +
                        Text("hituyouKanjiPractice_Text2"));
        } else if (BestScore(nModeNumber, 1) != kPerfectScore) {
            ShowRefusal(Text("hituyouClearLevel1_Text"));
        } else {
            toClear(1, 0.0f);
            toClear(2, 0.05f);
            if (reading) toReady(3, 0.1f);
            *SelectLevel(nModeNumber) = 2;
        }
    } else {
        if (levels[2] != 1) {
            ShowRefusal(Text("hituyouKanjiPractice_Text3"));
        } else if (BestScore(nModeNumber, 2) != kPerfectScore) {
            ShowRefusal(Text("hituyouClearLevel2_Text"));
        } else {
            toClear(1, 0.0f);
            toClear(2, 0.05f);
            toClear(3, 0.1f);
            *SelectLevel(nModeNumber) = 3;
        }
    }
    ShowChosenLevel(nModeNumber);
}

void CTestMenuManager::ShowRefusal(const std::string& strBody) {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) return;  // Instance() has logged the missing dialog box
    dialog->ShowDialogBox(Text("Message_Text"), strBody, Text("Close_Text"), kDialogAlpha);
}

void CTestMenuManager::onGui(const engine::GuiEvent& event) {
    if (!event.backKeyDown) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if ((dialog && dialog->m_IsAnimation) || m_bAnimation || button_press::AnyPressPending()) return;
    if (dialog && dialog->IsOpen()) {
        dialog->ClosePanel();
        return;
    }
    CSoundManager::Instance().PlayClickSound();
    m_nClickNumber = 1;
    OutAnimation();
}

namespace {

// Where leaving the test menu goes: 2 the chosen test, 1 the main menu (none for another number).
const char* SceneAfterLeaving(int nClickNumber) {
    return nClickNumber == 2 ? "Test" : nClickNumber == 1 ? "MainMenu" : nullptr;
}

} // namespace

void CTestMenuManager::LeaveTo(int nClickNumber) {
    m_nClickNumber = nClickNumber;
    OutAnimation();
}

void CTestMenuManager::OutAnimation() {
    m_bAnimation = true;
    if (const char* next = SceneAfterLeaving(m_nClickNumber)) engine::Engine::get().prepareScene(next);
    if (auto* back = FindSceneObject("ModoruButton", kWho))
        engine::tween::scale(*back, {0.0f, 0.0f, 0.0f}, 0.3f).setEase(engine::Ease::OutBack);
    if (auto* title = TitleText()) engine::tween::fade(*title, 0.0f, 0.3f);
    if (auto* bar = FindSceneObject("BottomBar", kWho)) {
        const float targets[] = {-742.0f, -740.0f, -740.0f};
        for (std::size_t i = 0; i < 3; ++i)
            if (auto* part = ChildAt(bar, i, kWho)) engine::tween::moveY(*part, targets[i], 0.3f);
    }
    if (auto* panel = FindSceneObject("KakusuuObjects", kWho))
        engine::tween::moveY(*panel, -800.0f, 0.3f).setEase(engine::Ease::OutBack);
    if (auto* panel = FindSceneObject("BushuObjects", kWho))
        engine::tween::moveY(*panel, -800.0f, 0.3f).setDelay(0.05f).setEase(engine::Ease::OutBack);
    if (auto* panel = FindSceneObject("YomiObjects", kWho)) {
        engine::tween::moveY(*panel, -800.0f, 0.3f)
            .setDelay(0.1f)
            .setEase(engine::Ease::OutBack)
            .onComplete(WhileAlive(*this, [this] { OutAnimationComplete(); }));
    } else {
        OutAnimationComplete();
    }
}

void CTestMenuManager::OutAnimationComplete() {
    m_bAnimation = false;
    if (const char* next = SceneAfterLeaving(m_nClickNumber)) engine::Engine::get().loadScene(next);
}

void CTestMenuManager::ReviewOnegai() {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog || dialog->IsOpen()) return;
    if (Prefs().getInt("ReviewOnegai", 0) != 0) return;

    const std::int64_t now = LocalNowTicks();
    std::int64_t lastRefusal = now - 2 * CTestMenuReviewTime::kTicksPerDay;
    const std::string stored = Prefs().getString("ReviewOnegaiTime", "");
    if (!stored.empty()) {
        std::string problem;
        if (const auto utcTicks = CTestMenuReviewTime::FromStoredText(stored, problem)) {
            lastRefusal = LocalTicksOf(*utcTicks);
            if (lastRefusal > now)
                engine::Log::info(std::string(kWho) + ": the last review refusal lies ahead of the clock; "
                                                      "waiting a day after it");
        } else {
            // Only this menu writes the key; anything else counts as no refusal, and the next refusal
            // writes a good value over it.
            engine::Log::warning(std::string(kWho) + ": ReviewOnegaiTime \"" + stored + "\" is " + problem +
                                 "; treated as no refusal");
        }
    }
    if ((now - lastRefusal) / CTestMenuReviewTime::kTicksPerDay < 1) return;

    CSoundManager::Instance().PlayKotoriSound();
    dialog->ShowDialogBox(Text("Message_Text"), Text("ReviewOnegae_Text"), Text("ReviewOnegaeYesButton_Text"),
                          Text("ReviewOnegaeNoButton_Text"), WhileAlive(*this, [this] { ReviewYesButtonCallback(); }),
                          WhileAlive(*this, [this] { ReviewNoButtonCallback(); }), kDialogAlpha);
}

void CTestMenuManager::ReviewYesButtonCallback() {
    // Yes is the child's answer, whatever the desktop does with the store page: it is kept, so the request never
    // comes again. A store page that cannot open is only logged.
    Prefs().setInt("ReviewOnegai", 1);
    const std::string package = engine::Settings::instance().getString("StorePackageIdentifier");
    if (package.empty()) {
        engine::Log::error(std::string(kWho) + ": the setting StorePackageIdentifier is empty; no store page opened");
        return;
    }
    engine::Engine::get().platform().openUrl("market://details?id=" + package, [](bool bOpened) {
        if (!bOpened)
            engine::Log::warning(std::string(kWho) + ": the store page for the review did not open; the request "
                                 "is not asked again");
    });
}

void CTestMenuManager::ReviewNoButtonCallback() {
    const std::int64_t utcTicks =
        CTestMenuReviewTime::TicksFromUnixSeconds(engine::Engine::get().wallClock().nowUtcSeconds());
    Prefs().setString("ReviewOnegaiTime", CTestMenuReviewTime::ToStoredText(utcTicks));
}

void CTestMenuManager::ChallengeModeOkMessageShow() {
    if (m_nYomiClearCount != 3 || m_nBushuClearCount != 2 || m_nKakusuClearCount != 2) return;
    if (Prefs().getInt("ChallengeModeOkMessageShow", 0) != 0) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog || dialog->IsOpen()) return;
    CSoundManager::Instance().PlayNextStageSound();
    dialog->ShowDialogBox(Text("Message_Text"), Text("challengedekimasu_Text"), Text("Close_Text"),
                          WhileAlive(*this, [this] { ChallengeModeOKMessageShowComplete(); }), kDialogAlpha);
}

void CTestMenuManager::ChallengeModeOKMessageShowComplete() { Prefs().setInt("ChallengeModeOkMessageShow", 1); }
