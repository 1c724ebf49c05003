#include "test/CTestMenuButtonScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/SceneAccess.h"
#include "test/CTestMenuManager.h"

#include <array>

namespace {

constexpr const char* kWho = "test menu buttons";

CTestMenuManager* Manager() { return scene_access::FindComponentOn<CTestMenuManager>("TestMenuManager"); }

bool IsKindButton(const std::string& strName) {
    return strName == "yomi_button" || strName == "bushu_button" || strName == "kakusuu_button";
}

struct StarButton {
    const char* name;
    int mode;
    int level;
};

constexpr std::array<StarButton, 7> kStars = {{{"Yomi_Level1_Image", 1, 1},
                                               {"Yomi_Level2_Image", 1, 2},
                                               {"Yomi_Level3_Image", 1, 3},
                                               {"bushu_Level1_Image", 2, 1},
                                               {"bushu_Level2_Image", 2, 2},
                                               {"kakusuu_Level1_Image", 3, 1},
                                               {"kakusuu_Level2_Image", 3, 2}}};

void StartTest(CTestMenuManager& manager, int nMode, int nLevel) {
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    prefs.setInt("TestMode", nMode);
    prefs.setInt("TestLevel", nLevel);
    manager.LeaveTo(2);
}

} // namespace

bool CTestMenuButtonScript::IsPressRefused() const {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (dialog && dialog->IsOpen()) return true;
    CTestMenuManager* manager = Manager();
    if (!manager) {
        engine::Log::error(std::string(kWho) + ": no CTestMenuManager on TestMenuManager; press ignored");
        return true;
    }
    return manager->m_bAnimation;
}

void CTestMenuButtonScript::PlayPressSound() {
    const std::string& name = gameObject().name();
    if (IsKindButton(name))
        CSoundManager::Instance().PlayKotoriSound();
    else if (name == "ModoruButton")
        CSoundManager::Instance().PlayClickSound();
    else
        CSoundManager::Instance().PlayKiraSound();
}

void CTestMenuButtonScript::Dispatch(const std::string& strName) {
    CTestMenuManager* manager = Manager();
    if (!manager) return;
    if (strName == "ModoruButton") {
        manager->LeaveTo(1);
    } else if (strName == "yomi_button") {
        StartTest(*manager, 1, manager->m_nYomiSelectLevel);
    } else if (strName == "bushu_button") {
        StartTest(*manager, 2, manager->m_nBushuSelectLevel);
    } else if (strName == "kakusuu_button") {
        StartTest(*manager, 3, manager->m_nKakusuuSelectLevel);
    } else {
        for (const StarButton& star : kStars)
            if (strName == star.name) manager->LevelStarChange(star.mode, star.level);
    }
}
