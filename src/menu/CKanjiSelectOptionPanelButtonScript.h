#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The option panel's buttons: the three order choices, the sort-apply button and the quick-move button.
// They act only while the panel is open and still.
class CKanjiSelectOptionPanelButtonScript : public ButtonPressScript<CKanjiSelectOptionPanelButtonScript> {
protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;
};
