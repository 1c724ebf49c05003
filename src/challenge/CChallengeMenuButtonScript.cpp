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
    if (manager->m_bAnimation) return true;
    // The start buttons lead on only once both boards are in: before that the stored best times and ranks
    // are not those of this visit. The scene keeps the boards out of view until then; this holds also where
    // a very tall screen shows more than the scene expects.
    const std::string& strName = gameObject().name();
    return manager->m_nState != 1 && (strName == "KanjiYomiButton" || strName == "KanjiKakusuuButton");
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
