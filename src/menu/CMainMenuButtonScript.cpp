#include "menu/CMainMenuButtonScript.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "engine/Tween.h"
#include "engine/Utf.h"
#include "menu/CMainMenuManager.h"
#include "menu/MenuSceneAccess.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"

namespace {

constexpr const char* kWho = "main menu buttons";
constexpr float kDialogAlpha = 0.8f;

CMainMenuManager* Manager() { return menu::FindComponentOn<CMainMenuManager>("MainMenuManager"); }

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }

} // namespace

bool CMainMenuButtonScript::IsPressRefused() const {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) return true;
    CMainMenuManager* manager = Manager();
    if (!manager) {
        engine::Log::error(std::string(kWho) + ": no CMainMenuManager on MainMenuManager; press ignored");
        return true;
    }
    return manager->m_IsAnimation;
}

void CMainMenuButtonScript::PlayPressSound() { CSoundManager::Instance().PlayKotoriSound(); }

void CMainMenuButtonScript::Dispatch(const std::string& strName) {
    CMainMenuManager* manager = Manager();
    if (!manager) return;
    if (strName == "PracticeButton") {
        manager->SetButtonNumber(1);
    } else if (strName == "TestButton") {
        if (manager->m_nKanjiUnLockCount < CKanjiData::m_n30PercentCount) {
            ShowTestRefusal();
            return;
        }
        manager->SetButtonNumber(2);
    } else if (strName == "ChallengeButton") {
        if (manager->m_nTestUnLockCount != CMainMenuManager::kTestLevelCount) {
            ShowChallengeRefusal();
            return;
        }
        manager->SetButtonNumber(3);
    } else if (strName == "PrintButton") {
        ShowWorksheetDialog();
    }
}

void CMainMenuButtonScript::ShowTestRefusal() {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) return;
    dialog->ShowDialogBox(Text("MessageText"),
                          Text("hituyouKanjiPractice_Text1") + std::to_string(CKanjiData::m_n30PercentCount) +
                              Text("hituyouKanjiPractice_Text2"),
                          Text("DialogCloseButtonText"), kDialogAlpha);
}

void CMainMenuButtonScript::ShowChallengeRefusal() {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    std::string body = Text("ChousenUnlockText1");
    if (prefs.getInt("KanjiYomiLevel3SaikoTensuu", 0) != 100) body += Text("ChousenUnlockText2");
    if (prefs.getInt("KanjiBushuLevel2SaikoTensuu", 0) != 100) body += Text("ChousenUnlockText3");
    if (prefs.getInt("KanjiKakusuuLevel2SaikoTensuu", 0) != 100) body += Text("ChousenUnlockText4");
    // Each appended part ends with a line break; the last one is dropped (a whole character, never a byte).
    body = engine::removeLastCharacter(body);
    body += Text("ChousenUnlockText5");
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) return;
    dialog->ShowDialogBox(Text("MessageText"), body, Text("DialogCloseButtonText"), kDialogAlpha);
}

void CMainMenuButtonScript::ShowWorksheetDialog() {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    // A dialog that is still animating drops the request; the sample then stays hidden.
    if (!dialog || dialog->m_IsAnimation) return;
    dialog->ShowDialogBox(Text("MessageText"), Text("PageMoveText"), Text("PageMoveButtonYesText"),
                          Text("YameruButtonNoText"), menu::WhileAlive(*this, [this] { PageMoveButtonClicked(); }),
                          menu::WhileAlive(*this, [this] { YameruButtonClicked(); }), kDialogAlpha);
    if (dialog->m_nDialogType != CCommonDialgoBox::DialogTwoButtons) return;
    if (auto* sample = menu::FindSceneObject("SampleImage", kWho)) {
        // It goes with the dialog: drawn in the dialog's layer, after it, so over its backdrop.
        sample->setDrawLayer(engine::DrawLayer::Modal);
        engine::tween::kill(*sample);
        engine::tween::scale(*sample, {1.0f, 1.0f, 1.0f}, 0.2f).setDelay(0.1f);
    }
}

void CMainMenuButtonScript::PageMoveButtonClicked() {
    const std::string site = engine::Settings::instance().getString("WorksheetSiteAddress");
    if (site.empty())
        engine::Log::error(std::string(kWho) + ": the setting WorksheetSiteAddress is empty; no page opened");
    else
        engine::Engine::get().platform().openUrl(site + kWorksheetFirstPage);
    CMainMenuManager::HideSampleImage();
}

void CMainMenuButtonScript::YameruButtonClicked() { CMainMenuManager::HideSampleImage(); }
