#include "services/advert_support.h"

#include "services/AdvertComponents.h"
#include "services/CAdmobManeger.h"

#include "sdk/AdvertBanner.h"
#include "sdk/AdvertInterstitial.h"
#include "sdk/AdvertSdk.h"

#include <gtest/gtest.h>

#include <algorithm>

using advert_support::ScriptedAdverts;
using advert_support::stepUntil;
using advert_support::waitUntil;

namespace {

struct Mode {
    const char* scene;
    const char* menu;
};
const Mode kModes[] = {{"WritePractice", "KanjiSelect"}, {"Test", "TestMenu"}, {"Challenge", "ChallengeMenu"}};

class AdvertManagerTest : public ::testing::Test, public ScriptedAdverts {
protected:
    AdvertManagerTest() { registerAdvertComponents(harness.engine().registry()); }

    // Loads a scene file (its scene name may differ from the file name) and finds its manager.
    CAdmobManeger* enter(const std::string& sceneFile) {
        const std::size_t loads = harness.scenesLoaded().size();
        harness.loadScene(sceneFile);
        if (harness.scenesLoaded().size() != loads + 1) return nullptr;
        auto* object = harness.find("AdmobManeger");
        return object ? object->getComponent<CAdmobManeger>() : nullptr;
    }
    std::string scene() { return harness.engine().activeSceneName(); }
    long loadsOf(const std::string& name) const {
        const auto& loaded = harness.scenesLoaded();
        return std::count(loaded.begin(), loaded.end(), name);
    }
    // Both adverts of the scene answered; waits until the SDK's answer has reached the manager.
    // The SDK's event thread has delivered every event and finished its handlers (which may still be
    // releasing an advert after the manager dropped its handle).
    bool eventsSettled() { return waitUntil([] { return sdk().pendingEvents() == 0; }); }

    void answer(CAdmobManeger& manager, bool bannerFills, bool interstitialFills) {
        sdk().answerLoads(AdvertKind::Banner, bannerFills);
        sdk().answerLoads(AdvertKind::Interstitial, interstitialFills);
        ASSERT_TRUE(stepUntil(harness, [&] {
            return (bannerFills || manager.bannerView() == nullptr) &&
                   (interstitialFills || manager.interstitial() == nullptr);
        }));
    }
};

} // namespace

TEST_F(AdvertManagerTest, LoadedInterstitialIsShownAndTheModeMenuLoadsAfterItCloses) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.scene);
        CAdmobManeger* manager = enter(mode.scene);
        ASSERT_NE(manager, nullptr);
        // Requested as the scene loads, with the unit identifiers from the settings.
        ASSERT_NE(manager->bannerView(), nullptr);
        ASSERT_NE(manager->interstitial(), nullptr);
        EXPECT_EQ(manager->bannerView()->unitId(), "fixture-unit-0000000000000001/1000000001");
        EXPECT_EQ(manager->interstitial()->unitId(), "fixture-unit-0000000000000001/1000000002");
        answer(*manager, true, true);
        harness.step();
        ASSERT_TRUE(onScreen("TestAdvertBanner"));

        manager->InterstitialShow();
        EXPECT_FALSE(onScreen("TestAdvertBanner"));  // released at once
        EXPECT_EQ(manager->bannerView(), nullptr);
        EXPECT_TRUE(onScreen("TestAdvertInterstitial"));
        harness.step(30);
        EXPECT_EQ(scene(), mode.scene);

        ASSERT_TRUE(harness.tap("TestAdvertInterstitialClose"));
        ASSERT_TRUE(stepUntil(harness, [&] { return scene() == mode.menu; }));
        harness.step(5);
        EXPECT_EQ(loadsOf(mode.menu), 1);
        EXPECT_FALSE(onScreen("TestAdvertInterstitial"));
    }
}

TEST_F(AdvertManagerTest, WithoutAReadyInterstitialTheMenuLoadsInTheNextFrame) {
    struct Case {
        const char* name;
        const char* sceneFile;
        int answers;  // 0: none yet, 1: banner filled and interstitial failed, 2: both failed
    };
    const Case cases[] = {{"interstitial failed to load", "Test", 1},
                          {"both failed to load", "Challenge", 2},
                          {"interstitial still loading", "WritePractice", 0},
                          {"nothing requested", "TestWithoutAdverts", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAdmobManeger* manager = enter(c.sceneFile);
        ASSERT_NE(manager, nullptr);
        const std::string modeScene = scene();
        const std::string menu = std::find_if(std::begin(kModes), std::end(kModes), [&](const Mode& m) {
                                     return modeScene == m.scene;
                                 })->menu;
        if (c.answers > 0) {
            answer(*manager, c.answers == 1, false);
            EXPECT_FALSE(manager->IsRequestInterstitial());
        }

        manager->InterstitialShow();
        EXPECT_TRUE(eventsSettled());
        EXPECT_EQ(sdk().liveAdverts(), 0u);  // the banner and any interstitial still loading are released
        EXPECT_FALSE(onScreen("TestAdvertBanner"));
        harness.step();
        EXPECT_EQ(scene(), menu);
        sdk().answerLoads(AdvertKind::Interstitial, true);  // a late answer finds nothing to show
        harness.step(3);
        EXPECT_FALSE(onScreen("TestAdvertInterstitial"));
    }
}

TEST_F(AdvertManagerTest, InterstitialThatFailsToShowStillLeadsToTheMenu) {
    CAdmobManeger* manager = enter("Test");
    ASSERT_NE(manager, nullptr);
    answer(*manager, true, true);
    sdk().setShowFails(true);

    manager->InterstitialShow();
    ASSERT_TRUE(stepUntil(harness, [&] { return scene() == "TestMenu"; }));
    EXPECT_TRUE(eventsSettled());
    EXPECT_EQ(sdk().liveAdverts(), 0u);
}

TEST_F(AdvertManagerTest, InAnotherSceneTheDueSceneChangeIsClearedAndNothingLoads) {
    CAdmobManeger* manager = enter("Other");
    ASSERT_NE(manager, nullptr);
    manager->InterstitialShow();
    EXPECT_TRUE(manager->IsLoadSceneDue());
    harness.step(3);
    EXPECT_FALSE(manager->IsLoadSceneDue());
    EXPECT_EQ(scene(), "Other");
    EXPECT_EQ(harness.scenesLoaded().size(), 1u);
}

TEST_F(AdvertManagerTest, InterstitialShowCalledAgainBeforeTheSceneChangesChangesItOnce) {
    {
        SCOPED_TRACE("after the first call set the scene change");
        CAdmobManeger* manager = enter("WritePractice");
        ASSERT_NE(manager, nullptr);
        manager->InterstitialShow();
        manager->InterstitialShow();
        harness.step(5);
        EXPECT_EQ(loadsOf("KanjiSelect"), 1);
    }
    {
        SCOPED_TRACE("after the interstitial closed");
        CAdmobManeger* manager = enter("Challenge");
        ASSERT_NE(manager, nullptr);
        answer(*manager, true, true);
        manager->InterstitialShow();
        ASSERT_TRUE(onScreen("TestAdvertInterstitial"));
        sdk().closeInterstitial();
        // Without a frame in between, so the second call comes before the per-frame check.
        ASSERT_TRUE(waitUntil([&] { return manager->IsLoadSceneDue(); }));
        manager->InterstitialShow();
        EXPECT_TRUE(eventsSettled());
        EXPECT_EQ(sdk().liveAdverts(), 0u);
        harness.step(5);
        EXPECT_EQ(loadsOf("ChallengeMenu"), 1);
    }
}

TEST_F(AdvertManagerTest, BannerHideKeepsTheBannerOffAndAFailedOrClosedBannerLeavesNothing) {
    CAdmobManeger* manager = enter("KanjiSelect");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->interstitial(), nullptr);
    answer(*manager, true, true);
    harness.step();
    ASSERT_TRUE(onScreen("TestAdvertBanner"));
    manager->BannerHide();
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
    harness.step(10);
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
    ASSERT_NE(manager->bannerView(), nullptr);
    EXPECT_TRUE(manager->bannerView()->isLoaded());

    sdk().closeBanners();
    ASSERT_TRUE(stepUntil(harness, [&] { return manager->bannerView() == nullptr; }));
    EXPECT_FALSE(manager->IsRequestBanner());
    EXPECT_TRUE(eventsSettled());
    EXPECT_EQ(sdk().liveAdverts(), 0u);

    manager = enter("KanjiSelect");
    ASSERT_NE(manager, nullptr);
    answer(*manager, false, true);
    EXPECT_FALSE(manager->IsRequestBanner());
    EXPECT_TRUE(eventsSettled());
    EXPECT_EQ(sdk().liveAdverts(), 0u);
    manager->BannerHide();  // nothing to hide
    manager->BannerShow();
    harness.step();
    EXPECT_FALSE(onScreen("TestAdvertBanner"));
}

TEST_F(AdvertManagerTest, SceneEndReleasesTheAdvertsAndTheirLateEventsReachNothing) {
    CAdmobManeger* manager = enter("WritePractice");
    ASSERT_NE(manager, nullptr);
    sdk().holdEvents(true);
    sdk().answerLoads(AdvertKind::Banner, false);
    sdk().answerLoads(AdvertKind::Interstitial, false);
    ASSERT_EQ(sdk().pendingEvents(), 2u);

    // The scene ends some other way than through InterstitialShow.
    CAdmobManeger* next = enter("KanjiSelect");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(sdk().liveAdverts(), 1u);  // only the new scene's banner
    sdk().holdEvents(false);
    ASSERT_TRUE(stepUntil(harness, [&] { return sdk().pendingEvents() == 0; }));
    EXPECT_NE(next->bannerView(), nullptr);
    EXPECT_TRUE(next->IsRequestBanner());
}

TEST_F(AdvertManagerTest, EventsFromTheSdkThreadRaceTheMainThreadWithoutHarm) {
    // Failed and closed events arrive on the SDK's thread while the main thread leaves the scene;
    // every round must end in exactly one load of the menu.
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const Mode& mode = kModes[round % 3];
        CAdmobManeger* manager = enter(mode.scene);
        ASSERT_NE(manager, nullptr);
        const long before = loadsOf(mode.menu);
        sdk().answerLoads(AdvertKind::Banner, round % 3 != 0);
        sdk().answerLoads(AdvertKind::Interstitial, round % 2 == 0);
        if (round % 4 == 0) sdk().closeBanners();
        manager->InterstitialShow();
        if (round % 5 == 0) manager->BannerHide();
        if (sdk().screenState().interstitial) sdk().closeInterstitial();
        if (round % 7 == 0) manager->InterstitialShow();
        ASSERT_TRUE(stepUntil(harness, [&] { return scene() == mode.menu; }));
        harness.step(2);
        EXPECT_EQ(loadsOf(mode.menu), before + 1);
    }
}
