#include "challenge/CChallengeButtonScript.h"

#include "challenge/CChallengeManager.h"
#include "data/TestKinds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "questionrun/QuestionRunDispatch.h"
#include "questionrun/QuestionRunSteps.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/SceneAccess.h"

namespace {

constexpr const char* kWho = "challenge buttons";

CChallengeManager* Manager() { return scene_access::FindComponentOn<CChallengeManager>("ChallengeManager"); }

} // namespace

bool CChallengeButtonScript::IsPressRefused() const {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) return true;
    CChallengeManager* manager = Manager();
    if (!manager) {
        engine::Log::error(std::string(kWho) + ": no CChallengeManager on ChallengeManager; press ignored");
        return true;
    }
    if (question_run_dispatch::ChoiceOffItsQuestion(*manager, gameObject().name())) return true;
    return manager->m_IsAnimation;
}

void CChallengeButtonScript::PlayPressSound() { CSoundManager::Instance().PlayClickSound(); }

void CChallengeButtonScript::Dispatch(const std::string& strName) {
    CChallengeManager* manager = Manager();
    if (!manager) return;
    if (question_run_dispatch::BackButton(*manager, strName)) return;
    if (strName == "RankingButton") {
        manager->ShowLeaderBoard();
    } else {
        ChoicePressed();
    }
}

void CChallengeButtonScript::ChoicePressed() {
    CChallengeManager* manager = Manager();
    if (!manager || manager->m_IsAnimation) return;
    // Only a question on screen takes an answer (the grids wait off screen before the first one and after the
    // last).
    if (manager->m_nScreenNumber != CChallengeManager::ScreenIsTest) return;
    const std::size_t labelChild = manager->m_nTestModeNumber == ChallengeKindKakusuu ? 0 : 1;
    int answer = 0;
    if (!question_run_steps::ChoiceAnswer(gameObject(), labelChild, answer, kWho)) return;
    manager->OutQuestionAnimation(answer);
}
