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
#include "engine/Time.h"
#include "engine/Ui.h"
#include "engine/WindowShape.h"
#include "sdk/AdvertSdk.h"
#include "sdk/GamesServices.h"
#include "services/CCommonDialgoBox.h"
#include "test/CTestManager.h"

#include <gtest/gtest.h>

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

struct Shape {
    int width;
    int height;
};
// The reference first: the others are compared with it. The engine's screen is the part of the window the
// canvas is drawn in: all of a portrait window, the centred 3:4 part of a landscape one.
const Shape kReference{720, 1280};
const Shape kWindows[] = {{1080, 2400}, {1080, 2340}, {1080, 2160}, {1536, 2048}, {1280, 720}};

struct Box {
    float left, right, bottom, top;
};

// One drawn graphic: where it is and whether it overlaps the visible rectangle at all, or lies wholly in it.
struct Drawn {
    Box box;
    bool overlaps;
    bool inside;
    bool touchTarget;  // takes presses: a button, a slider, an object with a press listener
};

// The smallest height and width a child's finger can hit reliably, in UI units.
constexpr float kTouchTarget = 88.0f;

// Parts a scene draws on purpose across the screen's edges: the backdrop with its dots, the hills at the foot of
// the test menu.
bool bleedsOnPurpose(const engine::GameObject& object) {
    return object.name() == "Background" || object.name().find("Hill") != std::string::npos;
}

void collect(const engine::GameObject& object, const std::string& parentPath, Box visible,
             std::map<std::string, Drawn>& out) {
    if (!object.activeSelf() || object.destroyed() || bleedsOnPurpose(object)) return;
    std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    while (out.count(path + ":0")) path += "'";  // same-named siblings
    const engine::Vec2 scale = object.worldScale();
    if (scale.x != 0.0f && scale.y != 0.0f) {
        int index = 0;
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<const engine::Graphic*>(c.get());
            auto* slider = dynamic_cast<const engine::Slider*>(c.get());
            if (!c->enabled() || (!graphic && !slider)) continue;
            const engine::Color color = graphic ? graphic->color() : slider->color();
            if (color.a <= 0.01f) continue;
            if (auto* text = dynamic_cast<const engine::Text*>(c.get()); text && text->plainText().empty()) continue;
            const engine::Vec2 size = graphic ? graphic->size() : slider->size();
            const engine::Vec2 pivot = graphic ? graphic->pivot() : engine::Vec2{0.5f, 0.5f};
            const engine::Vec2 centre = object.localToWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
            const float boxHalf = size.x * std::abs(scale.x) * 0.5f;
            float left = centre.x - boxHalf;
            float right = centre.x + boxHalf;
            if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                // A text is seen where its letters are: a short one in a wide box only in part of it.
                const float ink = std::min(boxHalf * 2.0f, text->preferredWidth() * std::abs(scale.x));
                if (text->align() == engine::TextAlign::Left) right = left + ink;
                else if (text->align() == engine::TextAlign::Right) left = right - ink;
                else left = centre.x - ink * 0.5f, right = centre.x + ink * 0.5f;
            }
            const float h = size.y * std::abs(scale.y) * 0.5f;
            const Box box{left, right, centre.y - h, centre.y + h};
            // A band across the whole screen (a backdrop, a bar) is checked only along the other axis.
            const bool acrossX = box.left <= visible.left && box.right >= visible.right;
            const bool acrossY = box.bottom <= visible.bottom && box.top >= visible.top;
            if (acrossX && acrossY) continue;
            constexpr float kSlack = 0.5f;
            const bool overlaps = box.right > visible.left + kSlack && box.left < visible.right - kSlack &&
                                  box.top > visible.bottom + kSlack && box.bottom < visible.top - kSlack;
            const bool inside = (acrossX || (box.left >= visible.left - kSlack && box.right <= visible.right + kSlack)) &&
                                (acrossY || (box.bottom >= visible.bottom - kSlack && box.top <= visible.top + kSlack));
            const bool takesPresses = slider || object.getComponent<engine::Button>() ||
                                      object.hasPointerDownListeners();
            const bool touchTarget = takesPresses && (slider || graphic->raycastTarget());
            out[path + ":" + std::to_string(index++)] = {box, overlaps, inside, touchTarget};
        }
    }
    for (const auto& child : object.children()) collect(*child, path, visible, out);
}

std::map<std::string, Drawn> drawnParts(engine::Engine& engine) {
    const engine::Vec2 half = engine.visibleHalfSize();
    const Box visible{-half.x, half.x, -half.y, half.y};
    std::map<std::string, Drawn> out;
    for (const auto& root : engine.roots()) collect(*root, "", visible, out);
    return out;
}

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
    return s.str();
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
};

using Layout = std::map<std::string, Drawn>;

// What is seen at the reference shape is wholly seen, and what is not is wholly out of view.
void ExpectLayoutAsAtTheReference(const std::string& where, const Layout& reference, const Layout& seen) {
    for (const auto& [path, part] : seen) {
        const auto ref = reference.find(path);
        const bool meantToShow = ref != reference.end() && ref->second.overlaps;
        if (meantToShow)
            EXPECT_TRUE(part.inside) << where << path << " is cut at " << describe(part.box);
        else
            EXPECT_FALSE(part.overlaps) << where << path << " is seen at " << describe(part.box);
    }
    for (const auto& [path, part] : reference)
        if (part.overlaps && !seen.count(path)) ADD_FAILURE() << where << path << " is not drawn";
}

Shape CanvasOf(Shape window) {
    const engine::PixelRect canvas = engine::canvasViewport(window.width, window.height);
    return {canvas.width, canvas.height};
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
                << At(c, kReference, c.moments[m]) << path << " is cut at " << describe(part.box);
            if (part.touchTarget && part.overlaps) {
                EXPECT_GE(std::min(part.box.right - part.box.left, part.box.top - part.box.bottom), kTouchTarget)
                    << At(c, kReference, c.moments[m]) << path << " is a small touch target at "
                    << describe(part.box);
            }
        }
    for (const Shape window : kWindows) {
        const auto seen = run(c, CanvasOf(window));
        ASSERT_EQ(seen.size(), c.moments.size());
        for (std::size_t m = 0; m < seen.size(); ++m)
            ExpectLayoutAsAtTheReference(At(c, window, c.moments[m]), reference[m], seen[m]);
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
