#pragma once

#include "services/ButtonPressScript.h"

#include <string>

// The kanji browser's own buttons: the four kanji items, previous and next page, the page number, the sort
// button and the back button. Refused while a press runs, while the items or the option panel animate and,
// with the panel open, for every button but the back and sort buttons.
class CKanjiSelectButtonScripts : public ButtonPressScript<CKanjiSelectButtonScripts> {
protected:
    bool IsPressRefused() const override;
    void PlayPressSound() override;
    void Dispatch(const std::string& strName) override;
};
