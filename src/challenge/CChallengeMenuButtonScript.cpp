#include "challenge/CChallengeMenuButtonScript.h"

#include "challenge/CChallengeMenuManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/SceneAccess.h"

namespace {

CChallengeMenuManager* Manager() {
    return scene_access::FindComponentOn<CChallengeMenuManager>("ChallengeMenuManager");
}

} // namespace

bool CChallengeMenuButtonScript::IsPressRefused() const {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->m_nDialogType != 0) return true;
    CChallengeMenuManager* manager = Manager();
    if (!manager) {
        engine::Log::error("challenge menu buttons: no CChallengeMenuManager on ChallengeMenuManager; press ignored");
        return true;
    }
    return manager->m_bAnimation;
}

void CChallengeMenuButtonScript::PlayPressSound() { CSoundManager::Instance().PlayClickSound(); }

void CChallengeMenuButtonScript::Dispatch(const std::string& strName) {
    CChallengeMenuManager* manager = Manager();
    if (!manager) return;
    if (strName == "ModoruButton") {
        manager->m_nTestMode = 0;
    } else if (strName == "KanjiYomiButton") {
        engine::Engine::get().preferences().setInt(CChallengeMenuManager::kChallengeModeKey, 1);
        manager->m_nTestMode = 1;
    } else if (strName == "KanjiKakusuuButton") {
        engine::Engine::get().preferences().setInt(CChallengeMenuManager::kChallengeModeKey, 2);
        manager->m_nTestMode = 2;
    }
    manager->OutAnimation();
}
