#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The main menu's buttons: practice, test, challenge and the worksheet (print) button. Presses are refused
// while a press is running, while a dialog is open and while the menu animates.
class CMainMenuButtonScript : public ButtonPressScript<CMainMenuButtonScript> {
public:
    // Yes of the worksheet dialog: open the first worksheet page, then hide the sample.
    void PageMoveButtonClicked();
    // No of the worksheet dialog: hide the sample.
    void YameruButtonClicked();

    // The worksheet page opened from the main menu, under the site's address (a setting).
    static constexpr const char* kWorksheetFirstPage = "kanji/kanji_zarv.php?page=1";

protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;

private:
    void ShowTestRefusal();
    void ShowChallengeRefusal();
    void ShowWorksheetDialog();
};
