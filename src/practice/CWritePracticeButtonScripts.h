#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The practice screen's buttons: back, the three information-panel buttons, previous and next kanji, the
// eraser and the worksheet (print) button. Presses are refused while a press is running, while the screen
// animates and while a stroke is being drawn; the dialog box is not consulted.
class CWritePracticeButtonScripts : public ButtonPressScript<CWritePracticeButtonScripts> {
public:
    // Yes of the worksheet dialog: open the practised kanji's worksheet page.
    void PageMoveButtonClicked();
    // No of the worksheet dialog: the arrow comes back over the first stroke.
    void CancelButtonClicked();

    // The worksheet page of a kanji under the site's address (ending with a slash): nine kanji to a page,
    // pages from 1, the fragment the kanji's index in identifier order.
    static std::string WorksheetPage(const std::string& strSite, int nKanjiId);

protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;

private:
    void PanelButton(int nPanel);
    void ShowWorksheetDialog();
};
