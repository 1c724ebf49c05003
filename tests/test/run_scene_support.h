#pragma once

// What the headless test-run and challenge-run fixtures have alike: a temporary resource folder with the app's
// resources, the run's real scene and a stub menu scene; the scripted random source; and the lookups of the
// scene, its texts, sounds and scene changes.

#include "data/CKanjiData.h"
#include "engine/Harness.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"

#include "support/StubSceneResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace testrun_tests {

// The app's resources with the run's menu scene replaced by an empty scene, so a test sees its load without
// running it.
class RunSceneResources : public testing_support::StubSceneResources {
public:
    RunSceneResources(const std::string& strRunScene, const std::string& strMenuScene, const std::string& strPrefix)
        : StubSceneResources({strRunScene}, {strMenuScene}, strPrefix) {}
};

// Queued values first (held to the range asked for), then a seeded sequence.
struct ScriptedRandom {
    std::deque<int> queue;
    std::mt19937 generator{20240601u};
    int draw(int lo, int hi) {
        if (hi <= lo) {
            ADD_FAILURE() << "random draw from an empty range [" << lo << ", " << hi << ")";
            return lo;
        }
        if (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            return std::clamp(v, lo, hi - 1);
        }
        return std::uniform_int_distribution<int>(lo, hi - 1)(generator);
    }
};

// A new scripted source, made the engine's random source for as long as it lives.
inline std::shared_ptr<ScriptedRandom> InstallScriptedRandom() {
    auto random = std::make_shared<ScriptedRandom>();
    std::weak_ptr<ScriptedRandom> source = random;
    engine::Random::setSource([source](int lo, int hi) {
        auto live = source.lock();
        return live ? live->draw(lo, hi) : lo;
    });
    return random;
}

// The lookups of a run fixture (Run) with a member harness and the run's grid(), answerOf() and rightAnswer().
template <class Run> struct RunSceneLookups {
    engine::PreferenceStore& prefs() { return fixture().harness.prefs(); }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = fixture().harness.find(name);
        if (!found) ADD_FAILURE() << "no object " << name;
        return found ? *found : fixture().harness.engine().createObject("missing " + name);
    }
    CCommonDialgoBox& dialog() {
        engine::GameObject& box = object("CommonDialogBox");
        return *box.getComponent<CCommonDialgoBox>();
    }
    static std::string text(const std::string& id) { return CTextManager::Instance().GetTextObject(id); }
    std::string textOf(const std::string& name) { return fixture().harness.textOf(name); }
    int soundCount(const std::string& path) const { return fixture().harness.soundCount(path); }
    std::string lastScene() const { return fixture().harness.lastSceneLoaded(); }
    static std::shared_ptr<CKanjiDataList> table() { return CKanjiData::m_KanjiDataList(); }

    // The name of a choice button that is right (or wrong) for the question on screen.
    std::string choiceName(bool right) {
        const int wanted = fixture().rightAnswer();
        for (const auto& button : fixture().grid().children())
            if ((fixture().answerOf(*button) == wanted) == right) return button->name();
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " choice on screen";
        return {};
    }

private:
    Run& fixture() { return static_cast<Run&>(*this); }
    const Run& fixture() const { return static_cast<const Run&>(*this); }
};

} // namespace testrun_tests
