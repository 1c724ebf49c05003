#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The test menu's buttons: the back button, the three kind buttons that start a test and the seven level
// stars. Presses are refused while a press is running, while a dialog is open and while the menu animates.
class CTestMenuButtonScript : public ButtonPressScript<CTestMenuButtonScript> {
protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;
};
