#include "engine/Audio.h"
#include "engine/Effects.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Resources.h"
#include "engine/Shapes.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Recorder;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KANJI_SOURCE_DIR) / "tests/engine/fixtures";

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : harness(kFixtures) {
        harness.engine().registry().add<Recorder>("Recorder");
        Recorder::journal().clear();
    }
    Harness harness;
};

std::vector<std::string> without(const std::vector<std::string>& entries, const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.find(fragment) == std::string::npos) out.push_back(e);
    return out;
}

} // namespace

TEST_F(EngineTest, FrameRunsGuiThenStartsUpdatesDelayedCallsTweensDestroysAndSceneLoadInOrder) {
    ASSERT_TRUE(harness.loadScene("First"));
    auto* recorder = harness.find("Receiver")->getComponent<Recorder>();
    harness.step();  // starts
    Recorder::journal().clear();

    recorder->logUpdates = true;
    recorder->invoke("Later", 0.0f);
    tween::value(&recorder->gameObject(), 0.0f, 1.0f, 0.0f, nullptr).onComplete([&] {
        recorder->note("tween");
        harness.engine().loadScene("Second");
        harness.engine().loadScene("First");  // a second request in the same frame is ignored
    });
    auto& added = GameObject::create("Added").addComponent<Recorder>();
    added.logUpdates = true;
    harness.pressBack();

    const std::vector<std::string> expected = {"Receiver:back",   "Added:start",  "Receiver:update",
                                               "Added:update",    "Receiver:delayed", "Receiver:tween",
                                               "Receiver:destroy", "Added:destroy", "Only:awake"};
    // "Added" was created after the scene's objects, so it awoke at once and starts first in this frame.
    EXPECT_EQ(without(Recorder::journal(), "Added:awake"), expected);
    EXPECT_EQ(harness.engine().activeSceneName(), "Second");
}

TEST_F(EngineTest, SampleSceneObjectsAreFoundByNameAndChildIndex) {
    Harness sample(std::filesystem::path(KANJI_RESOURCE_DIR));
    ASSERT_TRUE(sample.loadScene("Sample"));
    GameObject* panel = sample.find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->child(0)->name(), "StartButton");
    EXPECT_EQ(panel->child(1)->name(), "Volume");
    EXPECT_EQ(panel->findChild("StartButton")->child(0)->getComponent<Text>()->text(), "スタート");
    EXPECT_EQ(sample.find("Canvas")->findPath("Panel/StartButton/Label")->name(), "Label");
}

TEST_F(EngineTest, PersistentObjectsSurviveLoadsAndWeakHandlesEmpty) {
    ASSERT_TRUE(harness.loadScene("First"));
    GameObject& kept = GameObject::create("Kept");
    kept.addComponent<Recorder>();
    kept.markPersistent();
    ObjectRef sceneObject = harness.find("Back")->weak();
    ObjectRef keptRef = kept.weak();

    harness.engine().loadScene("Second");
    harness.step();
    EXPECT_TRUE(sceneObject.expired());
    ASSERT_FALSE(keptRef.expired());
    EXPECT_EQ(harness.find("Kept"), keptRef.lock().get());
    EXPECT_NE(harness.engine().findComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, DelayedCallsArePendingUntilDueCanBeCancelledAndEndWithTheirScene) {
    ASSERT_TRUE(harness.loadScene("First"));
    auto* recorder = harness.find("Receiver")->getComponent<Recorder>();
    harness.step();
    Recorder::journal().clear();

    recorder->invoke("Later", 0.5f);
    EXPECT_TRUE(recorder->isInvoking("Later"));
    harness.stepSeconds(0.45);
    EXPECT_TRUE(Recorder::journal().empty());
    harness.stepSeconds(0.1);
    EXPECT_EQ(Recorder::journal(), std::vector<std::string>{"Receiver:delayed"});
    EXPECT_FALSE(recorder->isInvoking("Later"));

    recorder->invoke("Later", 0.2f);
    recorder->cancelInvoke("Later");
    EXPECT_FALSE(recorder->isInvoking("Later"));
    harness.stepSeconds(0.5);
    EXPECT_EQ(Recorder::journal().size(), 1u);

    recorder->invoke("Later", 0.2f);
    harness.engine().loadScene("Second");
    harness.stepSeconds(0.5);
    EXPECT_EQ(without(Recorder::journal(), "Only"), (std::vector<std::string>{"Receiver:delayed", "Receiver:destroy"}));
}

TEST_F(EngineTest, TweenTakesItsStartValueWhenItStartsAfterItsDelay) {
    GameObject& object = GameObject::create("Mover");
    tween::moveLocalY(object, 100.0f, 1.0f).setDelay(0.5f).setEase(Ease::Linear);
    harness.stepSeconds(0.25);
    object.setLocalPosition({0.0f, 50.0f, 0.0f});  // moved before the tween starts
    harness.stepSeconds(0.25 + 0.5);
    EXPECT_NEAR(object.localPosition().y, 75.0f, 1.0f);
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(object.localPosition().y, 100.0f);
}

TEST_F(EngineTest, KillPausePlayAndDeathWithTarget) {
    GameObject& object = GameObject::create("Target");
    int completions = 0;
    tween::scaleX(object, 0.0f, 1.0f).onComplete([&] { ++completions; });
    tween::moveLocalX(object, 10.0f, 1.0f).setDelay(2.0f).onComplete([&] { ++completions; });
    harness.stepSeconds(0.5);
    tween::kill(object);  // without completion, delayed tween included
    harness.stepSeconds(3.0);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(object.localPosition().x, 0.0f);

    tween::moveLocalX(object, 10.0f, 1.0f).setDelay(2.0f).onComplete([&] { ++completions; });
    tween::kill(object, true);  // with completion: jumps to the end
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(object.localPosition().x, 10.0f);

    tween::moveLocalY(object, 60.0f, 1.0f).setEase(Ease::Linear);
    harness.stepSeconds(0.5);
    tween::pause(object);
    const float paused = object.localPosition().y;
    harness.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(object.localPosition().y, paused);
    tween::play(object);
    harness.stepSeconds(0.4);
    EXPECT_LT(object.localPosition().y, 60.0f);  // the remaining half second was kept
    harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(object.localPosition().y, 60.0f);

    bool called = false;
    tween::scale(object, {2.0f, 2.0f, 2.0f}, 0.5f).onComplete([&] { called = true; });
    GameObject::destroy(object);
    harness.stepSeconds(1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(harness.engine().tweens().count(), 0u);
}

TEST_F(EngineTest, ACompletionThatKillsOtherTweensNeitherSkipsNorHastensTheRestOfTheFrame) {
    GameObject& first = GameObject::create("First");
    GameObject& other = GameObject::create("Other");
    GameObject& last = GameObject::create("Last");
    GameObject& late = GameObject::create("Late");
    harness.step();
    // Ends in the first frame; its completion kills another object's tween and starts a new one.
    tween::scaleX(first, 0.0f, 0.0f).onComplete([&] {
        tween::kill(other);
        tween::moveLocalX(late, 60.0f, 1.0f).setEase(Ease::Linear);
    });
    tween::moveLocalX(other, 60.0f, 1.0f).setEase(Ease::Linear);
    tween::moveLocalX(last, 60.0f, 1.0f).setEase(Ease::Linear);
    harness.step();
    EXPECT_FLOAT_EQ(other.localPosition().x, 0.0f);
    // The tween after the killed one still has this frame; the new one waits for the next.
    EXPECT_NEAR(last.localPosition().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(late.localPosition().x, 0.0f);
    harness.step();
    EXPECT_NEAR(last.localPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(late.localPosition().x, 1.0f, 1e-3f);
}

TEST_F(EngineTest, EndlessYoyoLoopGoesBackAndForth) {
    GameObject& object = GameObject::create("Pulse");
    tween::scaleX(object, 2.0f, 0.5f).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
    harness.stepSeconds(0.5);
    EXPECT_NEAR(object.localScale().x, 2.0f, 0.01f);
    harness.stepSeconds(0.25);
    EXPECT_NEAR(object.localScale().x, 1.5f, 0.05f);
    harness.stepSeconds(0.25);
    EXPECT_NEAR(object.localScale().x, 1.0f, 0.01f);
    harness.stepSeconds(10.0);
    EXPECT_EQ(harness.engine().tweens().count(), 1u);
}

TEST_F(EngineTest, ValueTweenUpdatesEvenWithoutChangeAndGivesItsLastValueBeforeCompleting) {
    std::vector<std::string> events;
    tween::value(nullptr, 7.0f, 7.0f, 0.1f, [&](float v) { events.push_back(std::to_string(static_cast<int>(v))); })
        .onComplete([&] { events.push_back("done"); });
    harness.stepSeconds(0.2);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "7");
    EXPECT_EQ(events.back(), "done");

    float last = 0.0f;
    tween::value(nullptr, 0.0f, 3.0f, 0.25f, [&](float v) { last = v; }).setEase(Ease::OutBack);
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(last, 3.0f);
}

TEST_F(EngineTest, RotationGoesTheLongWayAndEasesHitTheirEnds) {
    GameObject& wheel = GameObject::create("Wheel");
    tween::rotateZ(wheel, 360.0f, 1.0f).setEase(Ease::Linear);
    harness.stepSeconds(0.5);
    EXPECT_NEAR(wheel.localRotation(), 180.0f, 2.0f);
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack, Ease::InOutBack}) {
        EXPECT_NEAR(evaluateEase(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(evaluateEase(ease, 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(EngineTest, PointerHitsTheTopMostObjectNeverAZeroScaleOneAndBubblesToAListener) {
    ASSERT_TRUE(harness.loadScene("First"));
    harness.step();
    std::vector<std::string> pressed;
    harness.find("Back")->addPointerDownListener([&](const PointerEvent&) { pressed.push_back("Back"); });
    harness.find("Front")->addPointerDownListener([&](const PointerEvent&) { pressed.push_back("Front"); });

    harness.tapAt({50.0f, 0.0f});      // Front lies above Back; Hidden (scale 0) covers both
    harness.tapAt({-150.0f, -150.0f});  // only Back
    harness.tapAt({0.0f, 150.0f});      // the label catches nothing: Back gets it
    EXPECT_EQ(pressed, (std::vector<std::string>{"Front", "Back", "Back"}));

    harness.find("Front")->clearPointerDownListeners();
    harness.tapAt({50.0f, 0.0f});  // bubbles from Front to its parent's listener
    EXPECT_EQ(pressed.back(), "Back");
    EXPECT_EQ(harness.engine().hitTest({300.0f, 300.0f}), nullptr);
}

TEST_F(EngineTest, ButtonClickNeedsPressAndReleaseOnItAndListenersRunOverASnapshot) {
    GameObject& object = GameObject::create("Button");
    object.addComponent<Image>().setSize({100.0f, 100.0f});
    auto& button = object.addComponent<Button>();
    int clicks = 0;
    button.addClickListener([&] {
        ++clicks;
        button.clearClickListeners();  // clearing inside a listener is safe
    });
    button.addClickListener([&] { ++clicks; });
    harness.tapAt({0.0f, 0.0f});
    EXPECT_EQ(clicks, 2);
    button.addClickListener([&] { ++clicks; });
    harness.press({0.0f, 0.0f});
    harness.moveTo({300.0f, 300.0f});
    harness.release();  // released elsewhere: no click
    EXPECT_EQ(clicks, 2);
}

TEST_F(EngineTest, BackKeyActsOncePerPress) {
    ASSERT_TRUE(harness.loadScene("First"));
    harness.step();
    Recorder::journal().clear();
    harness.pressBack();
    harness.step(5);
    harness.pressBack();
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Receiver:back", "Receiver:back"}));
}

TEST_F(EngineTest, SliderRaisesValueChangedAtOnceOnlyOnRealChangesAndCallsItsBoundMethod) {
    ASSERT_TRUE(harness.loadScene("First"));
    harness.step();
    Recorder::journal().clear();
    auto* slider = harness.find("Quick")->getComponent<Slider>();
    slider->setValue(12.4f);
    slider->setValue(12.0f);  // same whole number: no event
    slider->setValue(99.0f);  // clamped to 50
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Receiver:slide 12", "Receiver:slide 50"}));
    harness.tapAt({-250.0f, -400.0f});  // the left end of the track
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(EngineTest, ShapesTestWorldPointsThroughAMovedAndScaledParent) {
    ASSERT_TRUE(harness.loadScene("First"));
    GameObject* shape = harness.find("Shape");
    auto* polygon = shape->getComponent<PolygonShape>();
    auto* circle = shape->getComponent<CircleShape>();
    // Parent at (100,100) scaled 2: the shape's centre is at (120,100) and the square spans 40 units.
    EXPECT_TRUE(polygon->overlapPoint({120.0f, 100.0f}));
    EXPECT_TRUE(polygon->overlapPoint({139.0f, 119.0f}));
    EXPECT_FALSE(polygon->overlapPoint({141.0f, 100.0f}));
    EXPECT_FALSE(polygon->overlapPoint({10.0f, 0.0f}));  // the local coordinates, unmoved, are outside
    EXPECT_TRUE(circle->overlapPoint({160.0f, 109.0f}));
    EXPECT_FALSE(circle->overlapPoint({160.0f, 111.0f}));
}

TEST_F(EngineTest, TemplatesInstantiateUnderAParentKeepingTheirLocalPlacement) {
    ASSERT_TRUE(harness.loadScene("First"));
    auto blueprint = Resources::loadTemplate("prefabs/MARKER");  // case-insensitive paths
    ASSERT_NE(blueprint, nullptr);
    GameObject* parent = harness.find("Area");
    GameObject* marker = harness.engine().instantiate(*blueprint, parent);
    EXPECT_EQ(marker->parent(), parent);
    EXPECT_EQ(marker->localPosition(), (Vec3{5.0f, 6.0f, 0.0f}));
    EXPECT_EQ(marker->worldPosition(), (Vec3{110.0f, 112.0f, 0.0f}));
    EXPECT_EQ(marker->child(0)->name(), "Tip");
    EXPECT_NE(Resources::loadSprite("object/star"), nullptr);
    EXPECT_EQ(Resources::loadSprite("Object/../Scenes/First"), nullptr);
    EXPECT_EQ(Resources::loadSprite("Object/Missing"), nullptr);
    EXPECT_TRUE(harness.log().contains("sprite not found: Object/Missing"));
}

TEST_F(EngineTest, ActiveFlagHidesFromFindAndUpdatesAndStartWaitsUntilActive) {
    GameObject& object = GameObject::create("Sleeper");
    object.setActive(false);
    auto& recorder = object.addComponent<Recorder>();
    harness.step(2);
    EXPECT_EQ(harness.find("Sleeper"), nullptr);
    EXPECT_FALSE(recorder.started());
    object.setActive(true);
    harness.step();
    EXPECT_TRUE(recorder.started());
    EXPECT_EQ(harness.find("Sleeper"), &object);
}

TEST_F(EngineTest, ExpandFitShowsTheWholeCanvasAndPositionsBeyondItsEdgeStayBeyondTheVisibleEdge) {
    struct Case {
        int width;
        int height;
        Vec2 visibleHalf;  // in UI units
        Vec2 pushed;       // where (500, -800) goes; (100, 600) never moves
    };
    const Case cases[] = {
        {720, 1280, {360.0f, 640.0f}, {500.0f, -800.0f}},
        {1080, 2400, {360.0f, 800.0f}, {500.0f, -960.0f}},    // 20:9: taller, by the width
        {1080, 2160, {360.0f, 720.0f}, {500.0f, -880.0f}},    // 2:1
        {1536, 2048, {480.0f, 640.0f}, {620.0f, -800.0f}},    // 4:3: wider, by the height
        {540, 720, {480.0f, 640.0f}, {620.0f, -800.0f}},
    };
    ASSERT_TRUE(harness.loadScene("First"));
    harness.step();
    Engine& engine = harness.engine();
    for (const auto& c : cases) {
        engine.platform().screenWidth = c.width;
        engine.platform().screenHeight = c.height;
        engine.setCanvas({720.0f, 1280.0f}, 0.5f, true);
        const Vec2 half = engine.visibleHalfSize();
        EXPECT_NEAR(half.x, c.visibleHalf.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(half.y, c.visibleHalf.y, 0.01f) << c.width << "x" << c.height;
        const Vec2 pushed = engine.beyondVisibleEdge({500.0f, -800.0f});
        EXPECT_NEAR(pushed.x, c.pushed.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(pushed.y, c.pushed.y, 0.01f) << c.width << "x" << c.height;
        const Vec2 inside = engine.beyondVisibleEdge({100.0f, 600.0f});
        EXPECT_FLOAT_EQ(inside.x, 100.0f);
        EXPECT_FLOAT_EQ(inside.y, 600.0f);
    }
    // Without expand the match blends: 2:1 at 0.5 cuts the sides (the reason for expand).
    engine.platform().screenWidth = 1080;
    engine.platform().screenHeight = 2160;
    engine.setCanvas({720.0f, 1280.0f}, 0.5f, false);
    EXPECT_LT(engine.visibleHalfSize().x, 360.0f);
}

// The preference file follows the changes within a fraction of a second, is written only when something
// changed, and a scene load or quit saves what the frame schedule has not yet.
TEST_F(EngineTest, PreferencesReachTheDiskSoonAfterAChangeAndOnlyWhenSomethingChanged) {
    PreferenceStore& prefs = harness.prefs();
    const auto onDisk = [&](const std::string& key) {
        EXPECT_TRUE(prefs.waitForSaves());
        PreferenceStore disk(prefs.file());
        disk.load();
        return disk.getInt(key, -1);
    };
    ASSERT_TRUE(harness.loadScene("First"));
    harness.loadScene("Second");
    harness.step(10);
    EXPECT_FALSE(std::filesystem::exists(prefs.file())) << "nothing changed, nothing written";

    prefs.setInt("count", 1);
    harness.stepSeconds(PreferenceStore::kSaveDelay - 0.1);
    EXPECT_EQ(prefs.saveCount(), 0);
    harness.stepSeconds(0.2);
    EXPECT_EQ(onDisk("count"), 1);
    EXPECT_EQ(prefs.saveCount(), 1);

    harness.engine().loadScene("First");
    harness.step(10);
    EXPECT_EQ(prefs.saveCount(), 1) << "a scene load with nothing changed writes nothing";

    prefs.setInt("count", 2);
    harness.engine().loadScene("Second");
    harness.step();
    EXPECT_EQ(onDisk("count"), 2) << "a scene load hands the change over without the wait";

    prefs.setInt("count", 3);
    harness.engine().quit();
    EXPECT_EQ(onDisk("count"), 3);
    EXPECT_EQ(prefs.saveCount(), 3);
}

#include "engine/DataFolderLock.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

TEST(DataFolderLockTest, OneHolderPerFolderAndTheLockGoesWithItsHolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("data-folder-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::DataFolderLock first(folder);
        ASSERT_EQ(first.state(), engine::DataFolderLock::State::Held);
        engine::DataFolderLock second(folder);
        EXPECT_EQ(second.state(), engine::DataFolderLock::State::HeldByOther);
        EXPECT_NE(second.problem().find("process " + std::to_string(::getpid())), std::string::npos) << second.problem();
    }
    engine::DataFolderLock again(folder);
    EXPECT_EQ(again.state(), engine::DataFolderLock::State::Held) << "the lock ended with its holder";
    EXPECT_TRUE(std::filesystem::exists(folder / engine::DataFolderLock::kFileName));

    // A folder where no lock file can be made does not stop the app; it says so.
    engine::DataFolderLock missing(folder / "no-such-folder");
    EXPECT_EQ(missing.state(), engine::DataFolderLock::State::Unlockable);
    EXPECT_FALSE(missing.problem().empty());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

TEST(PlatformUrlTest, AnOpenerThatTakesItsTimeNeverHoldsUpAFrameAndItsAnswerComesOnTheMainThread) {
    engine::Harness harness(KANJI_RESOURCE_DIR);
    harness.setWaitForUrlOpeners(false);
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    std::thread::id openerThread;
    harness.engine().platform().urlOpener = [&](const std::string&) {
        std::unique_lock lock(mutex);
        openerThread = std::this_thread::get_id();
        changed.wait(lock, [&] { return release; });
        return false;
    };
    std::vector<std::thread::id> answeredOn;
    harness.engine().platform().openUrl("https://example.org/page", [&](bool bOpened) {
        EXPECT_FALSE(bOpened);
        answeredOn.push_back(std::this_thread::get_id());
    });
    harness.step(30);  // the opener is still waiting: the frames go on, nothing is answered
    EXPECT_TRUE(answeredOn.empty());
    EXPECT_EQ(harness.engine().platform().urlOpeningsPending(), 1u);
    {
        std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }
    harness.engine().platform().waitForUrlOpeners();
    EXPECT_TRUE(answeredOn.empty()) << "answers are handed over by a frame";
    harness.step();
    ASSERT_EQ(answeredOn.size(), 1u);
    EXPECT_EQ(answeredOn[0], std::this_thread::get_id());
    EXPECT_NE(openerThread, std::this_thread::get_id());
    EXPECT_TRUE(harness.log().contains("could not open address https://example.org/page"));
    EXPECT_EQ(harness.engine().platform().urlOpeningsPending(), 0u);
}

} // namespace
