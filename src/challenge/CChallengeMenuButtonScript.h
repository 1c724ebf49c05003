#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The challenge menu's buttons: back, and the two start buttons on the boards. Presses are refused while a
// press is running, while a dialog is open and while the menu animates.
class CChallengeMenuButtonScript : public ButtonPressScript<CChallengeMenuButtonScript> {
protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;
};
