#include "menu/CKanjiSelectManager.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "menu/CKanjiSelectOptionPanel.h"
#include "menu/MenuSceneAccess.h"
#include "services/ButtonPressScript.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr const char* kWho = "kanji browser";

// The scene the browser leaves for: the practice screen (1) or the main menu (2).
const char* SceneAfterLeaving(int nFlag) { return nFlag == 1 ? "WritePractice" : "MainMenu"; }

CKanjiSelectOptionPanel* OptionPanel() { return menu::FindComponentOn<CKanjiSelectOptionPanel>("OptionPanel"); }

// A number as the general format shows it: whole values without decimals, others with up to six digits.
std::string FormatGeneral(float value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out << value;
    return out.str();
}

void ScaleTo(engine::GameObject* object, float scale, float duration) {
    if (object) engine::tween::scale(*object, {scale, scale, scale}, duration);
}

// The title, the bottom bar's buttons and the top buttons move in or out together: the title fades to
// fTitleAlpha, the bar's buttons move to fBarY (the page button to fPageY) one after another, the top buttons
// scale to fButtonScale.
void MoveChrome(float fTitleAlpha, float fBarY, float fPageY, float fButtonScale, float fSeconds) {
    if (auto* title = menu::ComponentOf<engine::Text>(menu::FindSceneObject("TitleText", kWho), kWho))
        engine::tween::fade(*title, fTitleAlpha, 0.5f);
    if (auto* prev = menu::FindSceneObject("PrevButton", kWho)) engine::tween::moveY(*prev, fBarY, fSeconds);
    if (auto* page = menu::FindSceneObject("PageNumberButton", kWho))
        engine::tween::moveY(*page, fPageY, fSeconds).setDelay(0.05f);
    if (auto* next = menu::FindSceneObject("NextButton", kWho))
        engine::tween::moveY(*next, fBarY, fSeconds).setDelay(0.1f);
    ScaleTo(menu::FindSceneObject("ModoruButton", kWho), fButtonScale, fSeconds);
    ScaleTo(menu::FindSceneObject("SortButton", kWho), fButtonScale, fSeconds);
}

} // namespace

CKanjiSelectManager::CKanjiSelectManager() {
    registerMethod("SliderValueChange", [this](float value) { SliderValueChange(value); });
}

void CKanjiSelectManager::start() {
    m_bAnimation = false;
    m_nItemKanjiId.fill(0);

    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    m_nKanjiLockList.assign(CKanjiData::m_nMaxKanjiCount, 0);
    for (int i = 0; i < CKanjiData::m_nMaxKanjiCount; ++i)
        if (prefs.getInt("KanjiId_" + std::to_string(CKanjiData::m_nStartIdNumber + i) + "_Renshu", 0) > 2)
            m_nKanjiLockList[static_cast<std::size_t>(i)] = 1;

    Localize();

    mKanjiDataList = CKanjiData::m_KanjiDataList();
    mKanjiDataList->Sort(CKanjiSelectOptionPanel::StoredSortNumber());

    m_nMaxPageNumber = KanjiCount() / kItemCount + 1;
    const int stored = prefs.getInt("KanjiSelectPageNumber", 0);
    m_nPageNumber = ClampPage(stored);
    if (m_nPageNumber != stored)
        engine::Log::warning(std::string(kWho) + ": stored page " + std::to_string(stored) + " is outside pages 0 to " +
                             std::to_string(m_nMaxPageNumber - 1) + "; showing page " + std::to_string(m_nPageNumber));

    if (m_nPageNumber == 0) {
        if (auto* prev = menu::FindSceneObject("PrevButton", kWho)) prev->setLocalScale({0.0f, 0.0f, 0.0f});
    } else if (m_nPageNumber == m_nMaxPageNumber - 1) {
        if (auto* next = menu::FindSceneObject("NextButton", kWho)) next->setLocalScale({0.0f, 0.0f, 0.0f});
    }

    SetSliderValue(static_cast<float>(m_nPageNumber));
    ChangePageNumberText();
    InAnimation();
}

int CKanjiSelectManager::KanjiCount() const {
    return mKanjiDataList ? static_cast<int>(mKanjiDataList->m_strKanjilist.size()) : 0;
}

int CKanjiSelectManager::ClampPage(int nPage) const { return std::clamp(nPage, 0, std::max(0, m_nMaxPageNumber - 1)); }

void CKanjiSelectManager::Localize() {
    CTextManager& texts = CTextManager::Instance();
    for (const char* id : {"TitleText", "PrevButtonText", "NextButtonText", "SliderTitle", "AIUEOSORT_TitleName",
                           "KAKUJUN_1_Text", "NarabikaePanelTitleName"})
        texts.SetTextObject(id, id);
    texts.SetTextObject("NarabikaeButton_Text", "NarabikaeText");
    texts.SetTextObject("QuickMoveButtonText", "MoveText");

    engine::GameObject* contents = menu::FindSceneObject("Contents", kWho);
    const std::string reading = texts.GetTextObject("Yomikata_text");
    const std::string on = texts.GetTextObject("Onyomi_text");
    const std::string kun = texts.GetTextObject("Kunyomi_text");
    for (std::size_t k = 0; k < kItemCount; ++k) {
        engine::GameObject* item = menu::ChildAt(contents, k, kWho);
        menu::SetText(menu::ChildAt(item, 2, kWho), reading, kWho);
        menu::SetText(menu::ChildAt(menu::ChildAt(item, 3, kWho), 0, kWho), on, kWho);
        menu::SetText(menu::ChildAt(menu::ChildAt(item, 5, kWho), 0, kWho), kun, kWho);
    }
}

void CKanjiSelectManager::InAnimation() {
    MoveChrome(0.8f, -578.4f, -576.4f, 1.0f, 0.3f);
    ItemPanelIn();
}

bool CKanjiSelectManager::IsUnlockedAt(int nPosition) const {
    const int index = mKanjiDataList->m_nIDlist[static_cast<std::size_t>(nPosition)] - CKanjiData::m_nStartIdNumber;
    return index >= 0 && index < static_cast<int>(m_nKanjiLockList.size()) &&
           m_nKanjiLockList[static_cast<std::size_t>(index)] != 0;
}

void CKanjiSelectManager::ItemPanelIn() {
    m_bAnimation = true;
    CheckFirstOrEnd();
    engine::GameObject* contents = menu::FindSceneObject("Contents", kWho);
    const std::string strokeUnit = CTextManager::Instance().GetTextObject("Kakutext");
    bool completionSet = false;
    for (int k = 0; k < kItemCount; ++k) {
        engine::GameObject* item = menu::ChildAt(contents, static_cast<std::size_t>(k), kWho);
        m_nItemKanjiId[static_cast<std::size_t>(k)] = 0;
        if (!item) continue;
        const int n = m_nPageNumber * kItemCount + k;
        if (n >= 0 && n < KanjiCount()) {
            const auto position = static_cast<std::size_t>(n);
            const int id = mKanjiDataList->m_nIDlist[position];
            m_nItemKanjiId[static_cast<std::size_t>(k)] = id;
            item->setLocalScale({1.0f, 1.0f, 1.0f});
            menu::SetText(menu::ChildAt(item, 0, kWho), std::to_string(id), kWho);
            menu::SetText(menu::ChildAt(item, 1, kWho), mKanjiDataList->m_strKanjilist[position], kWho);
            menu::SetText(menu::ChildAt(item, 4, kWho), mKanjiDataList->m_strOnyomiLIst[position], kWho);
            menu::SetText(menu::ChildAt(item, 6, kWho), mKanjiDataList->m_strKunyomiList[position], kWho);
            menu::SetText(menu::ChildAt(menu::ChildAt(item, 7, kWho), 0, kWho),
                          std::to_string(mKanjiDataList->m_nKakusu[position]) + strokeUnit, kWho);
            if (auto* lock = menu::ChildAt(item, 8, kWho)) {
                const float shown = IsUnlockedAt(n) ? 0.0f : 1.0f;
                lock->setLocalScale({shown, shown, shown});
            }
        } else {
            item->setLocalScale({0.0f, 0.0f, 0.0f});
        }
        auto& move = engine::tween::moveY(*item, kItemShownY[k], 0.5f)
                         .setDelay(static_cast<float>(kItemCount - 1 - k) * 0.05f)
                         .setEase(engine::Ease::OutBack);
        if (k == kItemCount - 1) {
            move.onComplete(menu::WhileAlive(*this, [this] { AnimationComplete(); }));
            completionSet = true;
        }
    }
    ChangePageNumberText();
    if (!completionSet) m_bAnimation = false;  // no item to wait for: the screen must not stay locked
}

void CKanjiSelectManager::MoveToPage(int nPage) {
    m_nPageNumber = nPage;
    ItemPanelOut(0);
}

void CKanjiSelectManager::SelectItem(int nItem) {
    m_nSelectItemNumber = nItem;
    ItemPanelOut(1);
}

void CKanjiSelectManager::ItemPanelOut(int nFlag) {
    m_bAnimation = true;
    engine::GameObject* contents = menu::FindSceneObject("Contents", kWho);
    bool completionSet = false;
    for (int k = 0; k < kItemCount; ++k) {
        engine::GameObject* item = menu::ChildAt(contents, static_cast<std::size_t>(k), kWho);
        if (!item) continue;
        auto& move = engine::tween::moveY(*item, kItemOutY, 0.5f)
                         .setDelay(static_cast<float>(k) * 0.05f)
                         .setEase(engine::Ease::InOutBack);
        if (k == kItemCount - 1) {
            move.onComplete(menu::WhileAlive(*this, [this, nFlag] {
                if (nFlag == 0) ItemPanelIn();
                else if (nFlag == 1) GotoWritePractice();
                else if (nFlag == 2) GotoMainMenu();
            }));
            completionSet = true;
        }
    }
    if (nFlag == 1 || nFlag == 2) {
        engine::Engine::get().prepareScene(SceneAfterLeaving(nFlag));
        OutAnimation();
    }
    if (!completionSet) engine::Log::error(std::string(kWho) + ": item 4 is missing; the page cannot turn");
}

void CKanjiSelectManager::OutAnimation() { MoveChrome(0.0f, -800.0f, -800.0f, 0.0f, 0.5f); }

void CKanjiSelectManager::AnimationComplete() { m_bAnimation = false; }

void CKanjiSelectManager::CheckFirstOrEnd() {
    engine::GameObject* prev = menu::FindSceneObject("PrevButton", kWho);
    engine::GameObject* next = menu::FindSceneObject("NextButton", kWho);
    if (m_nPageNumber == 0) {
        ScaleTo(prev, 0.0f, 0.2f);
        ScaleTo(next, 1.0f, 0.3f);
    } else if (m_nPageNumber == m_nMaxPageNumber - 1) {
        ScaleTo(prev, 1.0f, 0.2f);
        ScaleTo(next, 0.0f, 0.3f);
    } else {
        ScaleTo(prev, 1.0f, 0.3f);
        ScaleTo(next, 1.0f, 0.3f);
    }
}

void CKanjiSelectManager::ChangePageNumberText() {
    // A real change of the slider's value refreshes the preview through SliderValueChange.
    if (auto* slider = menu::ComponentOf<engine::Slider>(menu::FindSceneObject("Slider", kWho), kWho))
        slider->setValue(static_cast<float>(m_nPageNumber));
    menu::SetText(menu::FindSceneObject("SliderHandleText", kWho), std::to_string(m_nPageNumber + 1), kWho);
    menu::SetText(menu::FindSceneObject("PageNumberButtonText", kWho),
                  std::to_string(m_nPageNumber + 1) + "/" + std::to_string(m_nMaxPageNumber), kWho);
}

void CKanjiSelectManager::SetSliderValue(float fValue) {
    menu::SetText(menu::FindSceneObject("SliderHandleText", kWho), FormatGeneral(fValue + 1.0f), kWho);
    engine::GameObject* list = menu::FindSceneObject("QuickMovePanelKanjiList", kWho);
    // Values outside the pages (a negative one included) show nothing rather than index past the table.
    const float page = std::isfinite(fValue) ? std::trunc(fValue) : -1.0f;
    const bool onTable = page >= 0.0f && page < static_cast<float>(std::max(m_nMaxPageNumber, 1));
    const int first = onTable ? static_cast<int>(page) * kItemCount : -1;
    for (int k = 0; k < kItemCount; ++k) {
        engine::GameObject* cell = menu::ChildAt(list, static_cast<std::size_t>(k), kWho);
        if (!cell) continue;
        engine::GameObject* lock = menu::ChildAt(cell, 1, kWho);
        const int n = first + k;
        if (onTable && n < KanjiCount()) {
            menu::SetText(menu::ChildAt(cell, 0, kWho), mKanjiDataList->m_strKanjilist[static_cast<std::size_t>(n)],
                          kWho);
            const float shown = IsUnlockedAt(n) ? 0.0f : 1.0f;
            if (lock) lock->setLocalScale({shown, shown, shown});
        } else {
            menu::SetText(menu::ChildAt(cell, 0, kWho), "", kWho);
            if (lock) lock->setLocalScale({0.0f, 0.0f, 0.0f});
        }
    }
}

void CKanjiSelectManager::SliderValueChange(float fValue) { SetSliderValue(fValue); }

bool CKanjiSelectManager::IsItemSelectable(int nItem) const {
    if (nItem < 0 || nItem >= kItemCount || m_nItemKanjiId[static_cast<std::size_t>(nItem)] == 0) return false;
    engine::GameObject* item = menu::ChildAt(menu::FindSceneObject("Contents", kWho), static_cast<std::size_t>(nItem),
                                             kWho);
    return item && item->localScale().x != 0.0f && item->localScale().y != 0.0f;
}

int CKanjiSelectManager::GetSelectKanjiId() const {
    const int item = std::clamp(m_nSelectItemNumber, 0, kItemCount - 1);
    const int id = m_nItemKanjiId[static_cast<std::size_t>(item)];
    if (mKanjiDataList) {
        const auto& ids = mKanjiDataList->m_nIDlist;
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end()) return static_cast<int>(found - ids.begin());
    }
    engine::Log::error(std::string(kWho) + ": item " + std::to_string(item) + " shows no kanji of the table");
    return 0;
}

void CKanjiSelectManager::GotoWritePractice() {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    prefs.setInt("kanjiid", GetSelectKanjiId());
    prefs.setInt("KanjiSelectPageNumber", m_nPageNumber);
    engine::Engine::get().loadScene(SceneAfterLeaving(1));
}

void CKanjiSelectManager::GotoMainMenu() { engine::Engine::get().loadScene(SceneAfterLeaving(2)); }

void CKanjiSelectManager::PageNumberChange(bool IsAdd) {
    if (IsAdd) {
        if (m_nPageNumber + 1 < m_nMaxPageNumber) ++m_nPageNumber;
    } else {
        if (m_nPageNumber - 1 >= 0) --m_nPageNumber;
    }
    ItemPanelOut(0);
}

void CKanjiSelectManager::SetSelectNumber(int nSelectNumber) { m_nSelectItemNumber = nSelectNumber; }

void CKanjiSelectManager::onGui(const engine::GuiEvent& event) {
    if (!event.backKeyDown) return;
    CKanjiSelectOptionPanel* panel = OptionPanel();
    if ((panel && panel->m_bOptionPanelAnimation) || m_bAnimation || button_press::AnyPressPending()) return;
    if (!panel || !panel->m_bOptionPanelOpen) {
        ItemPanelOut(2);
        return;
    }
    CSoundManager::Instance().PlayClickSound();
    panel->CloseFor(1);
}
