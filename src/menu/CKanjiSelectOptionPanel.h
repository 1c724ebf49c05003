#pragma once

#include "engine/Component.h"

#include <memory>

namespace engine {
struct Sprite;
}

// The kanji browser's option panel: a choice of order (table order, stroke count ascending, descending),
// applied with its sort button, and a quick move to any page with the slider, applied with its move
// button. Closing it any other way (the browser's sort button, back button or back key) discards both.
class CKanjiSelectOptionPanel : public engine::Component {
public:
    bool m_bOptionPanelOpen = false;
    bool m_bOptionPanelAnimation = false;
    std::shared_ptr<const engine::Sprite> m_sprSortIcon;
    std::shared_ptr<const engine::Sprite> m_sprCloseIcon;
    int m_nButtonNumber = 0;  // close reason: 1 cancel, 2 quick move, 3 apply the order
    int m_nSortNumber = 1;    // highlighted order: 1 table order, 2 strokes ascending, 3 descending

    // Highlight colours of the order choices.
    static constexpr unsigned char kChosenColour[4] = {103, 189, 11, 255};
    static constexpr unsigned char kOtherColour[4] = {255, 255, 255, 255};

    void start() override;

    void SetSortNumber(int nNumber);
    void OpenAnimation();
    void OpenAnimationComplete();
    void CloseAnimation();
    // Closes the panel for a reason (1 cancel, 2 quick move, 3 apply the order), acted on when it has closed.
    void CloseFor(int nButtonNumber);
    void CloseAnimationComplete();
    void BottomBarButtonShow(bool bShow);

    // "SortNumber" as stored (default 1); a value outside 1 to 3 is read as table order, with a log line.
    static int StoredSortNumber();

private:
    void ShowSortButtonSprite(const std::shared_ptr<const engine::Sprite>& sprite);
};
