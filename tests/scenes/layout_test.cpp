// Every screen on every supported window shape: each scene is loaded at each shape and driven to the moments a
// child sees (panels, dialogs, count-downs, results); then every drawn part must lie wholly inside the visible
// rectangle or wholly outside it, in world coordinates, and it must be inside exactly when it is inside at the
// 720 x 1280 reference shape. So nothing meant to be seen is cut, and nothing parked out of view peeks in.
// At the reference shape every part that takes presses is also at least a finger high and wide.

#include "app/AppComponents.h"
#include "challenge/CChallengeManager.h"
#include "data/CKanjiData.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "practice/CKanjiKakijunChecker.h"
#include "sdk/AdvertSdk.h"
#include "sdk/GamesServices.h"
#include "services/CCommonDialgoBox.h"
#include "support/CheckpointStroke.h"
#include "support/DrawnParts.h"
#include "support/ScopedSetting.h"
#include "support/WindowShapes.h"
#include "test/CTestManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using window_shapes::CanvasOf;
using window_shapes::kReference;
using window_shapes::kWindows;
using window_shapes::Shape;

using drawn_parts::Box;
using drawn_parts::Describe;
using Drawn = drawn_parts::Part;

// The smallest height and width a child's finger can hit reliably, in UI units.
constexpr float kTouchTarget = 88.0f;
// The least room between two buttons, so that a slip of the finger does not press the neighbour, and between a
// button and the edge of the screen, where a case or a bezel gets in the way; in UI units (pixels at 720 x 1280).
constexpr float kButtonGap = 24.0f;
constexpr float kEdgeMargin = 16.0f;

// Parts a scene draws on purpose across the screen's edges: the backdrop with its dots, the hills at the foot of
// the test menu.
bool bleedsOnPurpose(const engine::GameObject& object) {
    return object.name() == "Background" || object.name().find("Hill") != std::string::npos;
}

std::map<std::string, Drawn> drawnParts(engine::Engine& engine) {
    std::map<std::string, Drawn> out;
    for (Drawn& part : drawn_parts::Collect(engine, bleedsOnPurpose))
        if (!part.acrossBoth) out.emplace(part.path, std::move(part));
    return out;
}

class LayoutTest;
using Step = std::function<void(LayoutTest&)>;
struct Moment {
    const char* label;
    Step reach;  // from the previous moment
};
struct SceneCase {
    const char* scene;
    std::vector<Moment> moments;
};

class LayoutTest : public ::testing::TestWithParam<SceneCase> {
public:
    LayoutTest() : harness(KANJI_RESOURCE_DIR) {
        engine::Log::setEchoToStderr(false);
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
        GamesServices::instance().reset();
        registerAppComponents(harness.engine().registry());
        harness.engine().platform().deviceLanguage = "English";
    }
    ~LayoutTest() override {
        engine::Random::setSource({});
        AdvertSdk::instance().reset();
        GamesServices::instance().reset();
        engine::Log::setEchoToStderr(true);
    }

    engine::PreferenceStore& prefs() { return harness.prefs(); }
    void wait(double seconds) { harness.stepSeconds(seconds); }
    void tap(const std::string& name) { ASSERT_TRUE(harness.tap(name)) << name; }

    // A question-and-answer run (test or challenge): presses the right choice of the question on screen.
    template <class Manager> void answerRight(Manager& m, int kakusuMode) {
        const int p = m.m_nKanjiNumberList[static_cast<std::size_t>(m.m_nQustionCount)] - 4001;
        const int wanted = m.m_nTestModeNumber == kakusuMode
                               ? CKanjiData::m_KanjiDataList()->m_nKakusu[static_cast<std::size_t>(p)]
                               : p;
        engine::GameObject* grid = harness.find("Level" + std::to_string(m.m_nTestLevelNumber) + "Selecter");
        ASSERT_NE(grid, nullptr);
        const std::size_t label = m.m_nTestModeNumber == kakusuMode ? 0 : 1;
        for (const auto& button : grid->children())
            if (std::stoi(button->child(label)->template getComponent<engine::Text>()->text()) == wanted) {
                tap(button->name());
                return;
            }
        FAIL() << "no right choice on screen";
    }
    // The manager component on the named object; a missing one fails this test alone (gtest reports the
    // exception) instead of taking the whole test binary down.
    template <class Manager> Manager& manager(const std::string& name) {
        engine::GameObject* object = harness.find(name);
        Manager* found = object ? object->getComponent<Manager>() : nullptr;
        if (!found) throw std::runtime_error("no manager on " + name);
        return *found;
    }
    void openDialog() {
        engine::GameObject* box = harness.find("CommonDialogBox");
        ASSERT_NE(box, nullptr);
        box->getComponent<CCommonDialgoBox>()->ShowDialogBox("Message", "A question for the child?", "Yes", "No",
                                                             CCommonDialgoBox::Event{}, 0.8f);
        wait(0.6);
    }

    // The practice screen's first stroke, written through its checkpoints one frame each.
    void writeFirstStroke() {
        CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
        ASSERT_NE(checker, nullptr);
        testing_support::WriteStrokeByCheckpoints(harness, *checker, 0);
    }

    // A child who has practised and passed enough for every level and both challenges to open, and who has
    // not yet taken this test (the same dialogs open at every shape).
    void freshChild() {
        prefs().deleteAll();
        for (int id = 4001; id <= 4202; ++id) {
            prefs().setInt("KanjiId_" + std::to_string(id), 1);
            prefs().setInt("KanjiId_" + std::to_string(id) + "_Renshu", 3);
        }
        prefs().setInt("TestMode", 1);
        prefs().setInt("TestLevel", 2);
        prefs().setInt("ChallengeMode", 1);
    }

    // Loads the scene at a shape and records what is drawn at each moment.
    void setShape(Shape shape) {
        harness.engine().platform().screenWidth = shape.width;
        harness.engine().platform().screenHeight = shape.height;
    }
    std::vector<std::map<std::string, Drawn>> run(const SceneCase& c, Shape shape) {
        freshChild();
        setShape(shape);
        std::vector<std::map<std::string, Drawn>> seen;
        // The same draws at every shape, so every run asks the same questions.
        auto generator = std::make_shared<std::mt19937>(20240601u);
        engine::Random::setSource([generator](int lo, int hi) {
            return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi - 1)(*generator);
        });
        if (!harness.loadScene(c.scene)) {
            ADD_FAILURE() << "no scene " << c.scene;
            return seen;
        }
        harness.step();
        for (const auto& moment : c.moments) {
            moment.reach(*this);
            seen.push_back(drawnParts(harness.engine()));
        }
        return seen;
    }

    engine::Harness harness;
    // A service that takes its time, so that the challenge menu's loading screen is seen.
    testing_support::ScopedSetting answerDelay{"GamesAnswerDelayMs", "600"};
};

using Layout = std::map<std::string, Drawn>;

// What is seen at the reference shape is wholly seen, and what is not is wholly out of view.
void ExpectLayoutAsAtTheReference(const std::string& where, const Layout& reference, const Layout& seen) {
    for (const auto& [path, part] : seen) {
        const auto ref = reference.find(path);
        const bool meantToShow = ref != reference.end() && ref->second.overlaps;
        if (meantToShow)
            EXPECT_TRUE(part.inside) << where << path << " is cut at " << Describe(part.box);
        else
            EXPECT_FALSE(part.overlaps) << where << path << " is seen at " << Describe(part.box);
    }
    for (const auto& [path, part] : reference)
        if (part.overlaps && !seen.count(path)) ADD_FAILURE() << where << path << " is not drawn";
}

// Every button a press can reach keeps its distance from the screen's edge and from every other such button.
void ExpectButtonsSpacedOut(const std::string& where, const Layout& seen) {
    std::vector<const Drawn*> buttons;
    for (const auto& [path, part] : seen)
        if (part.pressable && part.overlaps) buttons.push_back(&part);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Drawn& a = *buttons[i];
        EXPECT_GE(a.edgeMargin, kEdgeMargin - 0.01f)
            << where << a.path << " stands " << a.edgeMargin << " from the screen's edge at " << Describe(a.box);
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const Drawn& b = *buttons[j];
            const float gap = std::max(std::max(b.box.left - a.box.right, a.box.left - b.box.right),
                                       std::max(b.box.bottom - a.box.top, a.box.bottom - b.box.top));
            EXPECT_GE(gap, kButtonGap - 0.01f) << where << a.path << " and " << b.path << " stand " << gap
                                                << " apart at " << Describe(a.box) << " and " << Describe(b.box);
        }
    }
}

std::string At(const SceneCase& c, Shape window, const Moment& moment) {
    return std::string(c.scene) + " at " + std::to_string(window.width) + "x" + std::to_string(window.height) + ", " +
           moment.label + ": ";
}

TEST_P(LayoutTest, EveryPartIsWhollySeenOrWhollyOutOfViewAsAtTheReferenceShape) {
    const SceneCase& c = GetParam();
    const auto reference = run(c, kReference);
    ASSERT_EQ(reference.size(), c.moments.size());
    for (std::size_t m = 0; m < reference.size(); ++m)
        for (const auto& [path, part] : reference[m]) {
            EXPECT_TRUE(part.inside || !part.overlaps)
                << At(c, kReference, c.moments[m]) << path << " is cut at " << Describe(part.box);
            if (part.touchTarget && part.overlaps) {
                EXPECT_GE(std::min(part.box.right - part.box.left, part.box.top - part.box.bottom), kTouchTarget)
                    << At(c, kReference, c.moments[m]) << path << " is a small touch target at "
                    << Describe(part.box);
            }
        }
    for (std::size_t m = 0; m < reference.size(); ++m) ExpectButtonsSpacedOut(At(c, kReference, c.moments[m]), reference[m]);
    for (const Shape window : kWindows) {
        const auto seen = run(c, CanvasOf(window));
        ASSERT_EQ(seen.size(), c.moments.size());
        for (std::size_t m = 0; m < seen.size(); ++m) {
            ExpectLayoutAsAtTheReference(At(c, window, c.moments[m]), reference[m], seen[m]);
            ExpectButtonsSpacedOut(At(c, window, c.moments[m]), seen[m]);
        }
    }
}

// A desktop window changed to each shape at each moment, for one frame, and back.
TEST_P(LayoutTest, AResizeKeepsEveryPartSeenOrOutOfViewAsItWas) {
    const SceneCase& c = GetParam();
    freshChild();
    setShape(kReference);
    ASSERT_TRUE(harness.loadScene(c.scene));
    harness.step();
    for (const auto& moment : c.moments) {
        moment.reach(*this);
        const Layout reference = drawnParts(harness.engine());
        for (const Shape window : kWindows) {
            setShape(CanvasOf(window));
            harness.step();
            ExpectLayoutAsAtTheReference("resized to " + At(c, window, moment), reference,
                                         drawnParts(harness.engine()));
            setShape(kReference);
            harness.step();
        }
    }
}

void settle(LayoutTest& t) { t.wait(2.0); }
void dialog(LayoutTest& t) { t.openDialog(); }

// The moments of a question run (a test or a challenge): the count-down, the first question, the quit dialog,
// and the result once answerAll has answered every question right.
std::vector<Moment> runMoments(Step answerAll) {
    return {{"count-down", [](LayoutTest& t) { t.wait(1.0); }},
            {"question", [](LayoutTest& t) { t.wait(6.2); }},
            {"quit dialog", [](LayoutTest& t) { t.harness.pressBack(); t.wait(0.6); }},
            {"result", [answerAll](LayoutTest& t) {
                 t.harness.pressBack();  // closes the dialog
                 t.wait(0.6);
                 answerAll(t);
             }}};
}
std::vector<Moment> withMore(std::vector<Moment> moments, const std::vector<Moment>& more) {
    moments.insert(moments.end(), more.begin(), more.end());
    return moments;
}

const SceneCase kScenes[] = {
    {"MainMenu", {{"entered", settle}, {"dialog", dialog}}},
    {"KanjiSelect",
     {{"entered", settle},
      {"option panel open", [](LayoutTest& t) { t.tap("SortButton"); t.wait(1.0); }},
      {"option panel closed", [](LayoutTest& t) { t.tap("SortButton"); t.wait(1.0); }}}},
    {"WritePractice",
     {{"entered", settle},
      {"a stroke written, the eraser shown", [](LayoutTest& t) { t.writeFirstStroke(); t.wait(0.8); }},
      {"details", [](LayoutTest& t) { t.tap("ShousaiButton"); t.wait(0.8); }},
      {"examples", [](LayoutTest& t) { t.tap("ReibunButton"); t.wait(0.8); }},
      {"record", [](LayoutTest& t) { t.tap("KirokuButton"); t.wait(0.8); }},
      {"panels closed", [](LayoutTest& t) { t.tap("KirokuButton"); t.wait(0.8); }},
      {"dialog", dialog}}},
    {"TestMenu", {{"entered", settle}, {"dialog", dialog}}},
    {"Test", withMore(runMoments([](LayoutTest& t) {
                          for (int i = 0; i < 10; ++i) {
                              t.answerRight(t.manager<CTestManager>("TestManager"), 3);
                              t.wait(1.05);
                          }
                          t.wait(3.0);
                          EXPECT_EQ(t.manager<CTestManager>("TestManager").m_nScreenNumber,
                                    CTestManager::ScreenIsResult);
                      }),
                      {{"question details", [](LayoutTest& t) { t.tap("Toi_Hante_1"); t.wait(0.8); }},
                       {"details closed",
                        [](LayoutTest& t) { t.tap("ResultShousaiPanelTojiruButton"); t.wait(0.8); }}})},
    {"ChallengeMenu",
     {{"loading", [](LayoutTest& t) { t.wait(0.6); }},
      {"boards", [](LayoutTest& t) { t.wait(3.0); }},
      {"dialog", dialog}}},
    {"Challenge", withMore(runMoments([](LayoutTest& t) {
                               for (int i = 0; i < CChallengeManager::QUESTIONCOUNT; ++i) {
                                   t.answerRight(t.manager<CChallengeManager>("ChallengeManager"), 2);
                                   t.wait(0.35);
                               }
                               t.wait(5.0);
                               EXPECT_EQ(t.manager<CChallengeManager>("ChallengeManager").m_nScreenNumber,
                                         CChallengeManager::ScreenIsResult);
                           }),
                           {{"dialog", dialog}})},
};

INSTANTIATE_TEST_SUITE_P(AllScreens, LayoutTest, ::testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<SceneCase>& param) { return std::string(param.param.scene); });

} // namespace
