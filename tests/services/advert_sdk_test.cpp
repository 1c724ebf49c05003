#include "services/advert_support.h"

#include "sdk/AdvertBanner.h"
#include "sdk/AdvertInterstitial.h"
#include "sdk/AdvertSdk.h"

#include "engine/Settings.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using advert_support::ScriptedAdverts;
using advert_support::stepUntil;
using advert_support::waitUntil;

namespace {

// Counts the events a test listens to and notes the thread they arrived on.
struct Listener {
    std::atomic<int> failed{0};
    std::atomic<int> closed{0};
    std::atomic<int> failedToShow{0};
    std::atomic<bool> onCallerThread{false};
    std::thread::id caller = std::this_thread::get_id();

    void note(std::atomic<int>& counter) {
        if (std::this_thread::get_id() == caller) onCallerThread = true;
        ++counter;
    }
    void listenTo(AdvertUnit& advert, const std::shared_ptr<Listener>& self) {
        advert.failedToLoad().attach(self, [this](const AdvertError&) { note(failed); });
        advert.closed().attach(self, [this] { note(closed); });
        if (auto* interstitial = dynamic_cast<AdvertInterstitial*>(&advert))
            interstitial->failedToShow().attach(self, [this](const AdvertError&) { note(failedToShow); });
    }
};

std::shared_ptr<AdvertBanner> makeBanner() {
    return AdvertBanner::create("banner-unit", AdvertSize::anchoredAdaptive(AdvertOrientation::Portrait, 720.0f),
                                AdvertPosition::Bottom);
}

class AdvertSdkTest : public ::testing::Test, public ScriptedAdverts {};

} // namespace

TEST_F(AdvertSdkTest, BannerAppearsAtTheBottomOnceLoadedAndHideTakesItOffAtOnce) {
    auto banner = makeBanner();
    banner->load();
    harness.step(3);
    EXPECT_FALSE(onScreen("TestAdvertBanner"));

    sdk().answerLoads(AdvertKind::Banner, true);
    harness.step();
    const engine::GameObject* view = harness.find("TestAdvertBanner");
    ASSERT_NE(view, nullptr);
    const auto* strip = view->getComponent<engine::Image>();
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->size().x, 720.0f);
    EXPECT_GT(strip->size().y, 0.0f);
    EXPECT_FLOAT_EQ(view->worldPosition().y - strip->size().y * 0.5f, -640.0f);  // on the bottom edge
    EXPECT_FALSE(strip->raycastTarget());
    EXPECT_EQ(harness.textOf("TestAdvertBannerLabel"), "Test advert");

    banner->hide();
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
    harness.step(5);
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
    EXPECT_TRUE(banner->isLoaded());

    banner->show();
    EXPECT_TRUE(onScreen("TestAdvertBanner"));
    banner->destroy();
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
    EXPECT_EQ(sdk().liveAdverts(), 0u);
}

TEST_F(AdvertSdkTest, AdaptiveBannerHeightFollowsWidthAndOrientation) {
    const AdvertSize portrait = AdvertSize::anchoredAdaptive(AdvertOrientation::Portrait, 720.0f);
    const AdvertSize landscape = AdvertSize::anchoredAdaptive(AdvertOrientation::Landscape, 720.0f);
    const AdvertSize narrow = AdvertSize::anchoredAdaptive(AdvertOrientation::Portrait, 100.0f);
    EXPECT_FLOAT_EQ(portrait.width, 720.0f);
    EXPECT_LT(landscape.height, portrait.height);
    EXPECT_GT(narrow.height, 0.0f);
    EXPECT_LE(narrow.height, portrait.height);
}

TEST_F(AdvertSdkTest, FailedLoadsArriveLaterOnTheEventThread) {
    for (const AdvertKind kind : {AdvertKind::Banner, AdvertKind::Interstitial}) {
        SCOPED_TRACE(kind == AdvertKind::Banner ? "banner" : "interstitial");
        auto listener = std::make_shared<Listener>();
        std::shared_ptr<AdvertUnit> advert;
        if (kind == AdvertKind::Banner)
            advert = makeBanner();
        else
            advert = AdvertInterstitial::create("interstitial-unit");
        listener->listenTo(*advert, listener);
        advert->load();

        sdk().holdEvents(true);
        sdk().answerLoads(kind, false);
        EXPECT_EQ(listener->failed, 0);  // queued, not raised inside the call
        sdk().holdEvents(false);
        ASSERT_TRUE(stepUntil(harness, [&] { return listener->failed == 1; }));
        EXPECT_FALSE(listener->onCallerThread);
        advert->destroy();
    }
}

TEST_F(AdvertSdkTest, LoadsAnswerAfterTheDelayAndTheNoFillSettingFailsThem) {
    struct Case {
        const char* noFill;
        bool loaded;
    };
    for (const Case c : {Case{"0", true}, Case{"1", false}}) {
        SCOPED_TRACE(std::string("AdvertNoFill=") + c.noFill);
        sdk().setManualAnswers(false);
        engine::Settings::instance().set("AdvertNoFill", c.noFill);  // the fixture's delay is 500 ms
        auto listener = std::make_shared<Listener>();
        auto interstitial = AdvertInterstitial::create("interstitial-unit");
        listener->listenTo(*interstitial, listener);
        interstitial->load();

        harness.stepSeconds(0.45);
        EXPECT_FALSE(interstitial->isLoaded());
        EXPECT_EQ(sdk().pendingEvents(), 0u);
        harness.stepSeconds(0.1);
        EXPECT_EQ(interstitial->isLoaded(), c.loaded);
        if (!c.loaded) {
            ASSERT_TRUE(stepUntil(harness, [&] { return listener->failed == 1; }));
        }
        interstitial->destroy();
    }
}

TEST_F(AdvertSdkTest, InterstitialCoversTheScreenUntilItsCloseButtonIsTappedOrTheBackKeyPressed) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        auto listener = std::make_shared<Listener>();
        auto interstitial = AdvertInterstitial::create("interstitial-unit");
        listener->listenTo(*interstitial, listener);
        interstitial->load();
        EXPECT_FALSE(interstitial->isLoaded());
        sdk().answerLoads(AdvertKind::Interstitial, true);
        ASSERT_TRUE(interstitial->isLoaded());

        interstitial->show();
        EXPECT_TRUE(onScreen("TestAdvertInterstitial"));
        EXPECT_EQ(harness.textOf("TestAdvertInterstitialTitle"), "Test advert");
        EXPECT_FALSE(interstitial->isLoaded());  // shown once per load
        harness.step(30);
        EXPECT_TRUE(onScreen("TestAdvertInterstitial"));
        EXPECT_EQ(listener->closed, 0);

        if (backKey)
            harness.pressBack();
        else
            ASSERT_TRUE(harness.tap("TestAdvertInterstitialClose"));
        EXPECT_FALSE(onScreen("TestAdvertInterstitial"));
        ASSERT_TRUE(stepUntil(harness, [&] { return listener->closed == 1; }));
        EXPECT_FALSE(listener->onCallerThread);
        EXPECT_EQ(listener->failedToShow, 0);
        interstitial->destroy();
    }
}

TEST_F(AdvertSdkTest, InterstitialThatCannotBeShownRaisesFailedToShow) {
    struct Case {
        const char* name;
        bool load;
        bool showFails;
    };
    for (const Case c : {Case{"not loaded", false, false}, Case{"show fails", true, true}}) {
        SCOPED_TRACE(c.name);
        auto listener = std::make_shared<Listener>();
        auto interstitial = AdvertInterstitial::create("interstitial-unit");
        listener->listenTo(*interstitial, listener);
        if (c.load) {
            interstitial->load();
            sdk().answerLoads(AdvertKind::Interstitial, true);
        }
        sdk().setShowFails(c.showFails);
        interstitial->show();
        EXPECT_FALSE(onScreen("TestAdvertInterstitial"));
        ASSERT_TRUE(stepUntil(harness, [&] { return listener->failedToShow == 1; }));
        EXPECT_EQ(listener->closed, 0);
        interstitial->destroy();
        sdk().setShowFails(false);
    }
}

TEST_F(AdvertSdkTest, NoEventReachesADestroyedAdvertOrAListenerThatIsGone) {
    auto kept = std::make_shared<Listener>();
    auto destroyedsListener = std::make_shared<Listener>();
    auto gone = std::make_shared<Listener>();
    const std::weak_ptr<Listener> goneWatch = gone;
    auto live = makeBanner();
    auto destroyed = makeBanner();
    auto orphaned = makeBanner();
    kept->listenTo(*live, kept);
    destroyedsListener->listenTo(*destroyed, destroyedsListener);
    gone->listenTo(*orphaned, gone);
    std::atomic<int> callsForGone{0};
    orphaned->failedToLoad().attach(gone, [&callsForGone](const AdvertError&) { ++callsForGone; });
    for (auto* banner : {live.get(), destroyed.get(), orphaned.get()}) banner->load();

    sdk().holdEvents(true);
    sdk().answerLoads(AdvertKind::Banner, false);  // three failures queued
    destroyed->destroy();
    gone.reset();
    ASSERT_TRUE(goneWatch.expired());
    sdk().holdEvents(false);

    ASSERT_TRUE(stepUntil(harness, [&] { return sdk().pendingEvents() == 0; }));
    EXPECT_EQ(kept->failed, 1);
    EXPECT_EQ(destroyedsListener->failed, 0);
    EXPECT_EQ(callsForGone, 0);
}
