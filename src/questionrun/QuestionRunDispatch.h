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

// Leaves the screen on show: the count-down (QuitInCount), a question (QuitInTest, which asks first) or the
// result screen (ResultOutAnimation); true when the screen is one of them.
template <class Run> bool LeaveScreen(Run& run) {
    switch (run.m_nScreenNumber) {
    case Run::ScreenIsCount: run.QuitInCount(); return true;
    case Run::ScreenIsTest: run.QuitInTest(); return true;
    case Run::ScreenIsResult: run.ResultOutAnimation(); return true;
    default: return false;
    }
}

// The back key: refused while the run or the dialog animates; on the count-down the run is left, on a question
// the quit dialog opens (or an open one closes, then afterDialogClosedInQuestion runs), on the result screen an
// open dialog closes or the run is left.
template <class Run, class AfterClose>
void BackKey(Run& run, const engine::GuiEvent& event, AfterClose afterDialogClosedInQuestion) {
    if (!event.backKeyDown) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    // A button's press whose action is still due decides first: the key would change the screen under it.
    if (run.m_IsAnimation || (dialog && dialog->m_IsAnimation) || button_press::AnyPressPending()) return;
    const int screen = run.m_nScreenNumber;
    if (screen != Run::ScreenIsCount && screen != Run::ScreenIsTest && screen != Run::ScreenIsResult) return;
    // The count-down is left whether or not a dialog is open; elsewhere the key closes an open dialog first.
    if (screen != Run::ScreenIsCount && dialog && dialog->IsOpen()) {
        dialog->ClosePanel();
        if (screen == Run::ScreenIsTest) afterDialogClosedInQuestion();
        return;
    }
    CSoundManager::Instance().PlayClickSound();
    LeaveScreen(run);
}

// The presses of "ModoruButton" (leaves the count-down, asks to quit a question, leaves the result screen) and
// "MainModoruButton" (leaves the result screen); false for any other name.
template <class Run> bool BackButton(Run& run, const std::string& strName) {
    if (strName == "ModoruButton") {
        LeaveScreen(run);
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
