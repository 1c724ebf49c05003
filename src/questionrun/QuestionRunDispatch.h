#pragma once

#include "engine/Component.h"
#include "services/ButtonPressScript.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"

#include <string>

// The back key and the back buttons of the test run and the challenge run, which share their screen numbers
// (ScreenIsCount, ScreenIsTest, ScreenIsResult) and their leaving steps (QuitInCount, QuitInTest,
// ResultOutAnimation).
namespace question_run_dispatch {

// The back key: refused while the run or the dialog animates; on the count-down the run is left, on a question
// the quit dialog opens (or an open one closes, then afterDialogClosedInQuestion runs), on the result screen an
// open dialog closes or the run is left.
template <class Run, class AfterClose>
void BackKey(Run& run, const engine::GuiEvent& event, AfterClose afterDialogClosedInQuestion) {
    if (!event.backKeyDown) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    // A button's press whose action is still due decides first: the key would change the screen under it.
    if (run.m_IsAnimation || (dialog && dialog->m_IsAnimation) || button_press::AnyPressPending()) return;
    const bool dialogOpen = dialog && dialog->IsOpen();
    switch (run.m_nScreenNumber) {
    case Run::ScreenIsCount:
        CSoundManager::Instance().PlayClickSound();
        run.QuitInCount();
        break;
    case Run::ScreenIsTest:
        if (dialogOpen) {
            dialog->ClosePanel();
            afterDialogClosedInQuestion();
        } else {
            CSoundManager::Instance().PlayClickSound();
            run.QuitInTest();
        }
        break;
    case Run::ScreenIsResult:
        if (dialogOpen) {
            dialog->ClosePanel();
        } else {
            CSoundManager::Instance().PlayClickSound();
            run.ResultOutAnimation();
        }
        break;
    default: break;
    }
}

// The presses of "ModoruButton" (leaves the count-down, asks to quit a question, leaves the result screen) and
// "MainModoruButton" (leaves the result screen); false for any other name.
template <class Run> bool BackButton(Run& run, const std::string& strName) {
    if (strName == "ModoruButton") {
        switch (run.m_nScreenNumber) {
        case Run::ScreenIsResult: run.ResultOutAnimation(); break;
        case Run::ScreenIsTest: run.QuitInTest(); break;
        case Run::ScreenIsCount: run.QuitInCount(); break;
        default: break;
        }
        return true;
    }
    if (strName == "MainModoruButton") {
        run.ResultOutAnimation();
        return true;
    }
    return false;
}

// True for a press on a choice of the grids while no question is on screen (the count-down, the result): such a
// press could answer nothing, so it is refused before it sounds.
template <class Run> bool ChoiceOffItsQuestion(const Run& run, const std::string& strName) {
    const bool choice = strName.rfind("Level", 0) == 0 && strName.find("Selecter") != std::string::npos;
    return choice && run.m_nScreenNumber != Run::ScreenIsTest;
}

} // namespace question_run_dispatch
