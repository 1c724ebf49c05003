#include "menu/CKanjiSelectOptionPanelButtonScript.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "menu/CKanjiSelectOptionPanel.h"
#include "menu/MenuSceneAccess.h"
#include "services/CSoundManager.h"

namespace {

CKanjiSelectOptionPanel* Panel() { return menu::FindComponentOn<CKanjiSelectOptionPanel>("OptionPanel"); }

} // namespace

bool CKanjiSelectOptionPanelButtonScript::IsPressRefused() const {
    CKanjiSelectOptionPanel* panel = Panel();
    if (!panel) {
        engine::Log::error("option panel buttons: no CKanjiSelectOptionPanel on OptionPanel; press ignored");
        return true;
    }
    return panel->m_bOptionPanelAnimation || !panel->m_bOptionPanelOpen;
}

void CKanjiSelectOptionPanelButtonScript::PlayPressSound() { CSoundManager::Instance().PlayClickSound(); }

void CKanjiSelectOptionPanelButtonScript::Dispatch(const std::string& strName) {
    CKanjiSelectOptionPanel* panel = Panel();
    if (!panel) return;
    if (strName == "QuickMoveButton") {
        panel->CloseFor(2);
    } else if (strName == "NarabikaeButton") {
        panel->CloseFor(3);
    } else if (strName == "AIUEOSORT") {
        panel->SetSortNumber(1);
    } else if (strName == "KAKUJUN_1") {
        panel->SetSortNumber(2);
    } else if (strName == "KAKUJUN_2") {
        panel->SetSortNumber(3);
    }
}
