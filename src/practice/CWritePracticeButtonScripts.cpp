#include "practice/CWritePracticeButtonScripts.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "practice/CArrowManeger.h"
#include "practice/CWritePracticeLine.h"
#include "practice/CWritePracticeManager.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

namespace {

constexpr const char* kWho = "practice buttons";
constexpr float kDialogAlpha = 0.8f;
constexpr int kKanjiPerWorksheetPage = 9;

CWritePracticeManager* Manager() { return scene_access::FindComponentOn<CWritePracticeManager>("WritePracticeManager"); }
CWritePracticeLine* Capture() { return scene_access::FindComponentOn<CWritePracticeLine>("WriteView"); }

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }

void HideArrow() {
    if (CArrowManeger* arrow = CArrowManeger::Instance()) arrow->HideArrow();
}

void ShowArrowAtStart() {
    if (CArrowManeger* arrow = CArrowManeger::Instance()) arrow->SetDefaultAndAnimationStart();
}

void Erase(CWritePracticeLine* capture) {
    if (capture) capture->ReleaseAllLine();
}

} // namespace

std::string CWritePracticeButtonScripts::WorksheetPage(const std::string& strSite, int nKanjiId) {
    const int k = nKanjiId - CKanjiData::m_nStartIdNumber;
    const int page = k / kKanjiPerWorksheetPage + 1;
    std::string site = strSite;
    if (!site.empty() && site.back() != '/') site += '/';
    return site + "kanji/kanji_zarv.php?page=" + std::to_string(page) + "#" + std::to_string(k);
}

bool CWritePracticeButtonScripts::IsPressRefused() const {
    CWritePracticeManager* manager = Manager();
    CWritePracticeLine* capture = Capture();
    if (!manager || !capture) {
        engine::Log::error(std::string(kWho) + ": WritePracticeManager or WriteView is missing; press ignored");
        return true;
    }
    return manager->m_bAnimation || capture->m_isMousePressed;
}

void CWritePracticeButtonScripts::PlayPressSound() { CSoundManager::Instance().PlayKotoriSound(); }

void CWritePracticeButtonScripts::Dispatch(const std::string& strName) {
    CWritePracticeManager* manager = Manager();
    CWritePracticeLine* capture = Capture();
    if (!manager || !capture) return;
    if (strName == "ModoruButton") {
        HideArrow();
        manager->ShowPanal(CWritePracticeManager::kPanelNone);
        Erase(capture);
        manager->OutAnimation();
    } else if (strName == "ShousaiButton") {
        PanelButton(CWritePracticeManager::kPanelShousai);
    } else if (strName == "ReibunButton") {
        PanelButton(CWritePracticeManager::kPanelReibun);
    } else if (strName == "KirokuButton") {
        PanelButton(CWritePracticeManager::kPanelKiroku);
    } else if (strName == "PrevButton" || strName == "NextButton") {
        capture->SetShow(true);
        Erase(capture);
        manager->KanjiChange(strName == "NextButton");
    } else if (strName == "KeshigomuButton") {
        Erase(capture);
        ShowArrowAtStart();
    } else if (strName == "PrintButton") {
        Erase(capture);
        ShowWorksheetDialog();
    }
}

void CWritePracticeButtonScripts::PanelButton(int nPanel) {
    CWritePracticeManager* manager = Manager();
    CWritePracticeLine* capture = Capture();
    if (manager->m_nPanelOpenNumber == nPanel) {
        ShowArrowAtStart();
        capture->SetShow(true);
        manager->ShowPanal(CWritePracticeManager::kPanelNone);
    } else {
        HideArrow();
        Erase(capture);
        capture->SetShow(false);
        manager->ShowPanal(nPanel);
    }
}

void CWritePracticeButtonScripts::ShowWorksheetDialog() {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog || dialog->m_IsAnimation) {
        // The dialog cannot open now; the arrow stays in view over the first stroke instead of vanishing.
        engine::Log::warning(std::string(kWho) + ": the worksheet dialog cannot open now");
        ShowArrowAtStart();
        return;
    }
    HideArrow();
    dialog->ShowDialogBox(Text("MessageText"), Text("PageMoveText"), Text("PageMoveButtonYesText"),
                          Text("YameruButtonNoText"), scene_access::WhileAlive(*this, [this] { PageMoveButtonClicked(); }),
                          scene_access::WhileAlive(*this, [this] { CancelButtonClicked(); }), kDialogAlpha);
}

void CWritePracticeButtonScripts::PageMoveButtonClicked() {
    CWritePracticeManager* manager = Manager();
    const int nId = manager ? manager->CurrentKanjiId() : 0;
    if (nId == 0) {
        engine::Log::error(std::string(kWho) + ": no kanji is shown; no worksheet page opened");
        return;
    }
    const std::string site = engine::Settings::instance().getString("WorksheetSiteAddress");
    if (site.empty()) {
        engine::Log::error(std::string(kWho) + ": the setting WorksheetSiteAddress is empty; no page opened");
        return;
    }
    engine::Engine::get().platform().openUrl(WorksheetPage(site, nId));
}

void CWritePracticeButtonScripts::CancelButtonClicked() { ShowArrowAtStart(); }
