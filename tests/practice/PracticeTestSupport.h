#pragma once

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Shapes.h"
#include "engine/Ui.h"
#include "practice/CArrowManeger.h"
#include "practice/CKanjiKakijunChecker.h"
#include "practice/CWritePracticeLine.h"
#include "practice/CWritePracticeManager.h"
#include "practice/PracticeComponents.h"
#include "sdk/AdvertSdk.h"
#include "services/AdvertComponents.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"

#include "support/CheckpointStroke.h"
#include "support/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace practice_tests {

using engine::Vec2;

inline const std::filesystem::path kResources = KANJI_RESOURCE_DIR;

using testing_support::resample;

// The practice scene of the app's own resources, headless, with the adverts answered only when a test says so.
// The shared kanji table is rebuilt in table order first, so position p holds identifier 4001 + p.
class PracticeScreen : public ::testing::Test {
protected:
    PracticeScreen() : harness(kResources) {
        engine::Log::setEchoToStderr(false);
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
        registerServiceComponents(harness.engine().registry());
        registerAdvertComponents(harness.engine().registry());
        registerPracticeComponents(harness.engine().registry());
        CKanjiData::InitData();
    }
    ~PracticeScreen() override {
        AdvertSdk::instance().reset();
        engine::Log::setEchoToStderr(true);
    }

    // Opens the screen on a stored position (none: "kanjiid" absent) and waits until the in-animation is over
    // and the arrow has grown into view.
    void open(int kanjiid = -1) {
        if (kanjiid != -1) harness.prefs().setInt("kanjiid", kanjiid);
        ASSERT_TRUE(harness.loadScene("WritePractice"));
        harness.stepSeconds(0.9);
    }

    CWritePracticeManager& manager() {
        return *harness.find("WritePracticeManager")->getComponent<CWritePracticeManager>();
    }
    CWritePracticeLine& capture() { return *harness.find("WriteView")->getComponent<CWritePracticeLine>(); }
    CKanjiKakijunChecker& checker() { return *CKanjiKakijunChecker::Instance(); }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = harness.find(name);
        if (!found) ADD_FAILURE() << "no object " << name;
        return found ? *found : harness.engine().createObject("missing " + name);
    }
    engine::GameObject& arrow() { return CArrowManeger::Instance()->gameObject(); }
    std::size_t frozenStrokes() { return object("WriteView").childCount(); }
    int identifier() { return manager().CurrentKanjiId(); }
    std::string text(const std::string& id) { return CTextManager::Instance().GetTextObject(id); }

    // World positions of a stroke's centre line in the loaded set, as they are now.
    std::vector<Vec2> centreLine(int stroke) {
        engine::GameObject* s = checker().KakijunListObject()->child(static_cast<std::size_t>(stroke));
        std::vector<Vec2> world;
        for (Vec2 p : s->getComponent<engine::StrokePath>()->points()) world.push_back(s->localToWorld(p));
        return world;
    }
    // The stroke traced as a finger would, about 10 units a frame.
    std::vector<Vec2> tracePath(int stroke) { return resample(centreLine(stroke), 10.0f); }
    // Checkpoint centres of a stroke, as they are now.
    Vec2 checkpoint(int stroke, int point) {
        return checker().GetTuukaPointObject(stroke, point)->worldPosition().xy();
    }
    // Writes a stroke along its centre line. Once an attempt it started is over (the stroke taken, or
    // refused) the finger lifts, as a child's does; a touch that starts nothing follows the whole line.
    void writeStroke(int stroke) {
        const auto path = tracePath(stroke);
        if (path.empty()) return;
        harness.press(path.front());
        bool started = capture().m_isMousePressed;
        for (std::size_t i = 1; i < path.size() && !(started && !capture().m_isMousePressed); ++i) {
            harness.moveTo(path[i]);
            started = started || capture().m_isMousePressed;
        }
        harness.release();
    }
    void writeCharacter() {
        const int strokes = capture().m_nKakusuu;
        for (int s = 0; s < strokes; ++s) writeStroke(s);
    }
    // A stroke written in one frame per checkpoint, positions taken each frame, so it
    // can be written while the panel shrinks or grows.
    void writeStrokeByCheckpoints(int stroke) { testing_support::WriteStrokeByCheckpoints(harness, checker(), stroke); }

    engine::Harness harness;
};

} // namespace practice_tests
