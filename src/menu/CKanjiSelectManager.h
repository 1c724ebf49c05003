#pragma once

#include "data/CKanjiDataList.h"
#include "engine/Component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The kanji browser: the 202 kanji four to a page in the stored order, each with its identifier, readings,
// stroke count and a lock mark until it is unlocked. Pages turn with the previous and next buttons or the
// option panel's quick move; a tapped kanji goes to the writing practice as its table position ("kanjiid")
// together with the page ("KanjiSelectPageNumber"). The browser sorts the data hub's shared table in place.
class CKanjiSelectManager : public engine::Component {
public:
    static constexpr int kItemCount = 4;

    bool m_bAnimation = false;
    int m_nPageNumber = 0;
    int m_nMaxPageNumber = 0;
    std::vector<int> m_nKanjiLockList;  // by identifier - 4001: 1 unlocked, 0 not
    std::shared_ptr<CKanjiDataList> mKanjiDataList;
    int m_nSelectItemNumber = 0;
    // The identifier each item shows, 0 for a hidden item; the choice reads it instead of a displayed text.
    std::array<int, kItemCount> m_nItemKanjiId{};

    CKanjiSelectManager();
    void start() override;
    void onGui(const engine::GuiEvent& event) override;

    void Localize();
    void InAnimation();
    void ItemPanelIn();
    // Shows page nPage (the items animate out and back in with it).
    void MoveToPage(int nPage);
    // Chooses item nItem of the page (the items animate out, then the practice loads).
    void SelectItem(int nItem);
    void ItemPanelOut(int nFlag);  // 0 turn the page, 1 go to the writing practice, 2 go to the main menu
    void OutAnimation();
    void AnimationComplete();
    void CheckFirstOrEnd();
    void ChangePageNumberText();
    void SetSliderValue(float fValue);
    void SliderValueChange(float fValue);
    int GetSelectKanjiId() const;
    void GotoWritePractice();
    void GotoMainMenu();
    void PageNumberChange(bool IsAdd);
    void SetSelectNumber(int nSelectNumber);

    // Whether item k shows a kanji that can be chosen (a hidden item cannot).
    bool IsItemSelectable(int nItem) const;
    // The page for a value, held to the pages there are.
    int ClampPage(int nPage) const;
    int KanjiCount() const;

    static constexpr float kItemShownY[kItemCount] = {390.0f, 140.0f, -110.0f, -360.0f};
    static constexpr float kItemOutY = 800.0f;

private:
    bool IsUnlockedAt(int nPosition) const;
};
