#include "menu/CMainMenuManager.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "menu/MenuSceneAccess.h"
#include "services/ButtonPressScript.h"
#include "services/CAdmobManeger.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"

namespace {

constexpr const char* kWho = "main menu";

} // namespace

CMainMenuManager::CMainMenuManager() { registerMethod("goNextScene", [this] { goNextScene(); }); }

void CMainMenuManager::start() {
    InitialiseAdvertising();
    engine::Platform& platform = engine::Engine::get().platform();
    platform.targetFrameRate = 60;
    platform.fullScreen = false;

    m_IsAnimation = false;
    m_nButtonNumber = 0;
    m_nKanjiUnLockCount = 0;
    m_nTestUnLockCount = 0;

    Locallize();
    KanjiDataLoad();

    m_KanjiLockStateObj = {};
    m_TestLockStateObj = {};
    if (auto* bar = menu::FindSceneObject("KanjiLockState", kWho)) m_KanjiLockStateObj = bar->weak();
    if (auto* bar = menu::FindSceneObject("TestLockState", kWho)) m_TestLockStateObj = bar->weak();

    MenuIn();
}

void CMainMenuManager::Locallize() {
    CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("AppTitle", "TitleText");
    texts.SetTextObject("PracticeButtonText", "PracticeButtonText");
    texts.SetTextObject("TestButtonText", "TestButtonText");
    texts.SetTextObject("ChallengeButtonText", "ChallengeButtonText");
    texts.SetTextObject("KanjiLockStateText", "KanjiLockStateText");
    texts.SetTextObject("TestLockStateText", "TestLockStateText");
}

void CMainMenuManager::KanjiDataLoad() {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    for (int id = CKanjiData::m_nStartIdNumber; id < CKanjiData::m_nStartIdNumber + CKanjiData::m_nMaxKanjiCount;
         ++id)
        if (prefs.getInt("KanjiId_" + std::to_string(id) + "_Renshu", 0) > 2) ++m_nKanjiUnLockCount;
    for (const char* key : kBestScoreKeys)
        if (prefs.getInt(key, 0) == 100) ++m_nTestUnLockCount;

    if (m_nKanjiUnLockCount < CKanjiData::m_n30PercentCount) return;
    for (const char* key : kLevel1Flags) prefs.setInt(key, 1);
    if (m_nKanjiUnLockCount < CKanjiData::m_n70PercentCount) return;
    for (const char* key : kLevel2Flags) prefs.setInt(key, 1);
    if (m_nKanjiUnLockCount == CKanjiData::m_nMaxKanjiCount) prefs.setInt(kLevel3Flag, 1);
}

void CMainMenuManager::MenuIn() {
    m_IsAnimation = true;
    if (auto* contents = menu::FindSceneObject("Contents", kWho)) {
        contents->setLocalPosition({0.0f, 1200.0f, 0.0f});
        engine::tween::moveY(*contents, 0.0f, 0.8f).setEase(engine::Ease::OutBack);
    }
    if (auto* title = menu::ComponentOf<engine::Text>(menu::FindSceneObject("AppTitle", kWho), kWho))
        engine::tween::fade(*title, 0.8f, 0.5f).setEase(engine::Ease::Linear);
    if (auto bar = m_KanjiLockStateObj.lock())
        engine::tween::moveY(*bar, kBarShownY, 0.3f).setDelay(0.7f);
    if (auto bar = m_TestLockStateObj.lock()) {
        engine::tween::moveY(*bar, kBarShownY, 0.3f)
            .setDelay(0.75f)
            .onComplete(menu::WhileAlive(*this, [this] { ProgressBarAnimationStart(); }));
    } else {
        // Without the bar nothing would end the in-animation; the screen still has to take presses.
        ProgressBarAnimationStart();
    }
}

void CMainMenuManager::ProgressBarAnimationStart() {
    const float kanjiTotal = static_cast<float>(CKanjiData::m_nMaxKanjiCount);
    const float levelTotal = static_cast<float>(kTestLevelCount);
    engine::tween::value(&gameObject(), kanjiTotal, kanjiTotal - static_cast<float>(m_nKanjiUnLockCount), 0.4f,
                         [this](float value) { UpdateProgressBarState(value); })
        .setEase(engine::Ease::Linear)
        .onComplete(menu::WhileAlive(*this, [this] { ProgressBarAnimationEnd(); }));
    engine::tween::value(&gameObject(), levelTotal, levelTotal - static_cast<float>(m_nTestUnLockCount), 0.4f,
                         [this](float value) { UpdateTestProgressBarState(value); })
        .setEase(engine::Ease::Linear)
        .onComplete(menu::WhileAlive(*this, [this] { TestProgressBarAnimationEnd(); }));
    m_IsAnimation = false;
}

void CMainMenuManager::ShowBarCount(const engine::ObjectRef& barRef, const std::string& strText) {
    if (auto bar = barRef.lock()) menu::SetText(menu::ChildAt(bar.get(), 3, kWho), strText, kWho);
}

namespace {

void ScaleFill(const engine::ObjectRef& barRef, float share) {
    if (auto bar = barRef.lock())
        if (auto* fill = menu::ChildAt(bar.get(), 1, kWho)) fill->setLocalScale({share, 1.0f, 1.0f});
}

void ShowCleared(const engine::ObjectRef& barRef) {
    auto bar = barRef.lock();
    if (!bar) return;
    menu::SetText(menu::ChildAt(bar.get(), 3, kWho), CTextManager::Instance().GetTextObject("ClearText"), kWho);
    if (auto* icon = menu::ComponentOf<engine::Image>(menu::ChildAt(bar.get(), 2, kWho), kWho))
        icon->setSpritePath("object/Unlocker");
}

} // namespace

void CMainMenuManager::UpdateProgressBarState(float value) {
    const int total = CKanjiData::m_nMaxKanjiCount;
    ShowBarCount(m_KanjiLockStateObj, std::to_string(static_cast<int>(value)) + "/" + std::to_string(total));
    ScaleFill(m_KanjiLockStateObj, 1.0f - value / static_cast<float>(total));
}

void CMainMenuManager::UpdateTestProgressBarState(float value) {
    ShowBarCount(m_TestLockStateObj, std::to_string(static_cast<int>(value)) + "/" + std::to_string(kTestLevelCount));
    ScaleFill(m_TestLockStateObj, 1.0f - value / static_cast<float>(kTestLevelCount));
}

void CMainMenuManager::ProgressBarAnimationEnd() {
    if (m_nKanjiUnLockCount >= CKanjiData::m_nMaxKanjiCount) ShowCleared(m_KanjiLockStateObj);
}

void CMainMenuManager::TestProgressBarAnimationEnd() {
    if (m_nTestUnLockCount >= kTestLevelCount) ShowCleared(m_TestLockStateObj);
}

namespace {

// The screen each of the menu's buttons leads to (none for another number).
const char* SceneForButton(int nButtonNumber) {
    switch (nButtonNumber) {
    case 1: return "KanjiSelect";
    case 2: return "TestMenu";
    case 3: return "ChallengeMenu";
    default: return nullptr;
    }
}

} // namespace

void CMainMenuManager::SetButtonNumber(int nNumber) {
    m_nButtonNumber = nNumber;
    if (const char* next = SceneForButton(nNumber)) engine::Engine::get().prepareScene(next);
    MenuOut();
}

void CMainMenuManager::MenuOut() {
    m_IsAnimation = true;
    if (auto* contents = menu::FindSceneObject("Contents", kWho))
        engine::tween::moveY(*contents, 1200.0f, 0.5f).setEase(engine::Ease::InBack);
    auto* title = menu::ComponentOf<engine::Text>(menu::FindSceneObject("AppTitle", kWho), kWho);
    if (title) {
        engine::tween::fade(*title, 0.0f, 0.5f)
            .setEase(engine::Ease::Linear)
            .onComplete(menu::WhileAlive(*this, [this] { goNextScene(); }));
    }
    if (auto bar = m_KanjiLockStateObj.lock()) engine::tween::moveY(*bar, kBarHiddenY, 0.3f);
    if (auto bar = m_TestLockStateObj.lock()) engine::tween::moveY(*bar, kBarHiddenY, 0.3f).setDelay(0.05f);
    if (!title) invoke("goNextScene", 0.5f);  // the title's fade carries the scene change; keep its timing
}

void CMainMenuManager::goNextScene() {
    if (const char* next = SceneForButton(m_nButtonNumber)) engine::Engine::get().loadScene(next);
}

void CMainMenuManager::onGui(const engine::GuiEvent& event) {
    if (!event.backKeyDown) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if ((dialog && dialog->m_IsAnimation) || m_IsAnimation || button_press::AnyPressPending()) return;
    if (dialog && dialog->IsOpen()) {
        dialog->ClosePanel();
        // The worksheet sample belongs to the worksheet dialog and leaves with it, however it closes.
        HideSampleImage();
        return;
    }
    CSoundManager::Instance().PlayKiraSound();
    if (!dialog) return;  // Instance() has logged the missing dialog box
    CTextManager& texts = CTextManager::Instance();
    dialog->ShowDialogBox(texts.GetTextObject("MessageText"), texts.GetTextObject("ExitDialogNaiyouText"),
                          texts.GetTextObject("ExitDialogButtonYesText"), texts.GetTextObject("ExitDialogButtonNoText"),
                          menu::WhileAlive(*this, [this] { QuitDialogYesButton(); }), 0.8f);
}

void CMainMenuManager::QuitDialogYesButton() { engine::Engine::get().quit(); }

bool CMainMenuManager::PracticeIs30PercentClear() const {
    return m_nKanjiUnLockCount >= CKanjiData::m_n30PercentCount;
}

bool CMainMenuManager::TestIsAllClear() const { return m_nTestUnLockCount == kTestLevelCount; }

void CMainMenuManager::HideSampleImage() {
    engine::GameObject* sample = engine::Engine::get().find("SampleImage");
    if (!sample) return;
    engine::tween::kill(*sample);
    engine::tween::scale(*sample, {0.0f, 0.0f, 0.0f}, 0.1f);
}

void CMainMenuManager::InitialiseAdvertising() {
    CAdmobManeger::InitialiseSdk();
}
