#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// Every button of the challenge scene: the back button "ModoruButton", the result screen's "MainModoruButton"
// and "RankingButton", and the choice buttons of the two grids. Presses are refused during a press animation,
// while a dialog is open and while the screen animates.
class CChallengeButtonScript : public ButtonPressScript<CChallengeButtonScript> {
protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;

private:
    void ChoicePressed();
};
