#include "challenge/CChallengeMenuButtonScript.h"

#include "challenge/CChallengeMenuManager.h"
#include "data/TestKinds.h"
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
    if (dialog && dialog->IsOpen()) return true;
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
    int nTestMode = 0;
    if (strName == "KanjiYomiButton") {
        nTestMode = ChallengeKindYomi;
    } else if (strName == "KanjiKakusuuButton") {
        nTestMode = ChallengeKindKakusuu;
    }
    if (nTestMode != 0) engine::Engine::get().preferences().setInt(CChallengeMenuManager::kChallengeModeKey, nTestMode);
    manager->LeaveTo(nTestMode);
}
