#include "test/CTestButtonScript.h"

#include "data/TestKinds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "questionrun/QuestionRunDispatch.h"
#include "questionrun/QuestionRunSteps.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/SceneAccess.h"
#include "test/CTestManager.h"

#include <cstring>
#include <exception>

namespace {

constexpr const char* kWho = "test buttons";

CTestManager* Manager() { return scene_access::FindComponentOn<CTestManager>("TestManager"); }

} // namespace

bool CTestButtonScript::IsPressRefused() const {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) return true;
    CTestManager* manager = Manager();
    if (!manager) {
        engine::Log::error(std::string(kWho) + ": no CTestManager on TestManager; press ignored");
        return true;
    }
    if (question_run_dispatch::ChoiceOffItsQuestion(*manager, gameObject().name())) return true;
    return manager->m_IsAnimation || manager->m_bTimeOver;
}

void CTestButtonScript::PlayPressSound() { CSoundManager::Instance().PlayClickSound(); }

void CTestButtonScript::Dispatch(const std::string& strName) {
    CTestManager* manager = Manager();
    if (!manager) return;
    if (question_run_dispatch::BackButton(*manager, strName)) return;
    if (strName == "ResultShousaiPanelTojiruButton") {
        manager->ResultPanelQuestionOutAnimation(-1);
    } else if (strName.compare(0, std::strlen(kResultEntryPrefix), kResultEntryPrefix) == 0) {
        int q = 0;
        if (strName.size() <= 10 || !question_run_steps::ParseDecimal(strName.substr(10), q) || q < 1 || q > CTestManager::kQuestionCount) {
            engine::Log::error(std::string(kWho) + ": result entry " + strName + " names no question 1 to 10");
            return;
        }
        manager->ResultPanelQuestionOutAnimation(q - 1);
    } else {
        ChoicePressed();
    }
}

void CTestButtonScript::PressFinished() {
    if (CTestManager* manager = Manager()) manager->PressEnded();
}

void CTestButtonScript::ChoicePressed() {
    CTestManager* manager = Manager();
    if (!manager || manager->m_bTimeOver || manager->m_IsAnimation) return;
    // Only a question on screen takes an answer (the grids wait off screen before the first one).
    if (manager->m_nScreenNumber != CTestManager::ScreenIsTest) return;
    const std::size_t labelChild = manager->m_nTestModeNumber == TestKindKakusuu ? 0 : 1;
    int answer = 0;
    if (!question_run_steps::ChoiceAnswer(gameObject(), labelChild, answer, kWho)) return;
    manager->AnswerQuestion(answer);
}
