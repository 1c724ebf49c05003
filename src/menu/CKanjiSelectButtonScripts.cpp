#include "menu/CKanjiSelectButtonScripts.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "menu/CKanjiSelectManager.h"
#include "menu/CKanjiSelectOptionPanel.h"
#include "menu/MenuSceneAccess.h"
#include "services/CSoundManager.h"

namespace {

constexpr const char* kWho = "kanji browser buttons";
constexpr const char* kItemPrefix = "KanjiSelectPanel";

CKanjiSelectManager* Browser() { return menu::FindComponentOn<CKanjiSelectManager>("KanjiSelectManager"); }
CKanjiSelectOptionPanel* Panel() { return menu::FindComponentOn<CKanjiSelectOptionPanel>("OptionPanel"); }

// 0 to 3 for "KanjiSelectPanel1" to "KanjiSelectPanel4", -1 for any other name.
int ItemIndexOf(const std::string& strName) {
    for (int k = 0; k < CKanjiSelectManager::kItemCount; ++k)
        if (strName == kItemPrefix + std::to_string(k + 1)) return k;
    return -1;
}

} // namespace

bool CKanjiSelectButtonScripts::IsPressRefused() const {
    CKanjiSelectManager* browser = Browser();
    if (!browser) {
        engine::Log::error(std::string(kWho) + ": no CKanjiSelectManager on KanjiSelectManager; press ignored");
        return true;
    }
    if (browser->m_bAnimation) return true;
    CKanjiSelectOptionPanel* panel = Panel();
    if (!panel) return false;
    if (panel->m_bOptionPanelAnimation) return true;
    const std::string& name = gameObject().name();
    return panel->m_bOptionPanelOpen && name != "ModoruButton" && name != "SortButton";
}

void CKanjiSelectButtonScripts::PlayPressSound() {
    CKanjiSelectOptionPanel* panel = Panel();
    const bool panelOpen = panel && panel->m_bOptionPanelOpen;
    if (!panelOpen && ItemIndexOf(gameObject().name()) >= 0)
        CSoundManager::Instance().PlayKotoriSound();
    else
        CSoundManager::Instance().PlayClickSound();
}

void CKanjiSelectButtonScripts::Dispatch(const std::string& strName) {
    CKanjiSelectManager* browser = Browser();
    if (!browser) return;
    CKanjiSelectOptionPanel* panel = Panel();
    if (strName == "ModoruButton") {
        if (panel) {
            panel->CloseFor(1);
        }
        browser->ItemPanelOut(2);
    } else if (strName == "PrevButton") {
        if (browser->m_nPageNumber - 1 >= 0) {
            browser->MoveToPage(browser->m_nPageNumber - 1);
        }
    } else if (strName == "NextButton") {
        if (browser->m_nPageNumber + 1 < browser->m_nMaxPageNumber) {
            browser->MoveToPage(browser->m_nPageNumber + 1);
        }
    } else if (const int item = ItemIndexOf(strName); item >= 0) {
        if (!browser->IsItemSelectable(item)) {
            engine::Log::warning(std::string(kWho) + ": " + strName + " shows no kanji; nothing chosen");
            return;
        }
        browser->SelectItem(item);
    } else if (strName == "SortButton") {
        if (!panel) return;
        if (panel->m_bOptionPanelOpen) {
            panel->CloseFor(1);
        } else {
            panel->OpenAnimation();
        }
    } else if (strName == "PageNumberButton") {
        if (panel) panel->OpenAnimation();
    }
}
