#pragma once

// The stored progress of a child who has written every kanji three times and cleared every test, so that every
// menu button leads on, with no review request, no first-challenge message and no full-screen advert between
// two screens (the caller holds a ScopedSetting of "AdvertNoFill" to "1" for that). The whole-app tour tests and
// the scene benchmarks start from it.

#include "engine/PreferenceStore.h"
#include "menu/CMainMenuManager.h"

#include <string>

namespace testing_support {

// Writes that progress into the store; a kanji whose practice count is already stored keeps its own.
inline void SeedPractisedChild(engine::PreferenceStore& prefs) {
    for (int id = 4001; id <= 4202; ++id) {
        const std::string key = "KanjiId_" + std::to_string(id);
        if (prefs.getInt(key + "_Renshu", -1) >= 0) continue;
        prefs.setInt(key, 1);
        prefs.setInt(key + "_Renshu", 3);
    }
    for (const char* key : CMainMenuManager::kBestScoreKeys) prefs.setInt(key, 100);
    prefs.setInt("ReviewOnegai", 1);
    prefs.setInt("ChallengeModeOkMessageShow", 1);
}

} // namespace testing_support
