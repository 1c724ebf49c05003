#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// Every button of the test scene: the back button, the choice buttons of the three grids, and the result
// screen's back button, detail close button and ten result entries ("Toi_Hante_1" to "Toi_Hante_10"). Presses
// are refused during a press animation, while a dialog is open, while the screen animates and once the current
// question has run out of time.
class CTestButtonScript : public ButtonPressScript<CTestButtonScript> {
public:
    // The result entries' names: this prefix, one more character, then the question number 1 to 10.
    static constexpr const char* kResultEntryPrefix = "Toi_Hante";

protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;
    void PressFinished() override;

private:
    void ChoicePressed();
};
