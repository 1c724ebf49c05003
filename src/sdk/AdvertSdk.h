#pragma once

#include "sdk/AdvertEventThread.h"
#include "sdk/AdvertTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AdvertBanner;
class AdvertInterstitial;
class AdvertOverlay;
class AdvertUnit;

namespace engine {
class GameObject;
}

// What the SDK has on the screen at a moment.
struct AdvertScreenState {
    bool banner = false;
    AdvertSize bannerSize;
    bool interstitial = false;
};

// The advertising SDK of this build: it serves clearly labelled test adverts that the engine
// draws (a strip at the bottom for a banner, a full-screen panel with a close button for an
// interstitial).
//
// Settings: AdvertNoFill (1: every load fails with "No fill"), AdvertLoadDelayMs (how long a
// load takes, in the app's clock).
//
// Threads: the app calls the SDK on the main thread; the SDK raises the failed-to-load,
// failed-to-show and closed events on its own event thread, never inside the call that caused
// them. An event handler may call hide and destroy on its advert. Loads are answered by the
// SDK's per-frame hook on the main thread (or by the test controls below); the screen follows
// the SDK's state on the main thread only.
class AdvertSdk {
public:
    static AdvertSdk& instance();

    // Starts the SDK without waiting for anything; calling it again does nothing more.
    void initialize();
    bool initialized() const;

    // The current screen's orientation and full width in UI units, for sizing a banner.
    static AdvertOrientation screenOrientation();
    static float screenWidth();

    // ---- controls for tests; call them on the main thread ----
    // Manual answers: loads wait until answerLoads instead of answering after the delay.
    void setManualAnswers(bool manual);
    // Answers every pending load of one kind: filled, or failed with "No fill".
    void answerLoads(AdvertKind kind, bool fill);
    // Closes the interstitial on the screen, as its close button does.
    void closeInterstitial();
    // Raises the closed event of every loaded banner (the user came back from the advert).
    void closeBanners();
    // While set, showing an interstitial fails with the failed-to-show event.
    void setShowFails(bool fails);
    // Holds the event thread: events queue up until released.
    void holdEvents(bool hold);
    // Events queued or being delivered.
    std::size_t pendingEvents() const;
    // Adverts created and not yet destroyed.
    std::size_t liveAdverts() const;
    AdvertScreenState screenState() const;
    // Destroys every advert, drops queued events and clears the controls.
    void reset();

    // ---- used by the adverts and by the overlay ----
    void registerUnit(const std::shared_ptr<AdvertUnit>& unit);
    void load(AdvertUnit& unit);
    void destroy(AdvertUnit& unit);
    void setBannerHidden(AdvertBanner& banner, bool hidden);
    void show(AdvertInterstitial& interstitial);
    // The main thread's frame: answers loads that have come due and brings the screen up to date.
    void onFrame(double now);

private:
    friend class AdvertUnit;
    friend class AdvertBanner;
    friend class AdvertInterstitial;

    AdvertSdk() = default;
    ~AdvertSdk();
    AdvertSdk(const AdvertSdk&) = delete;
    AdvertSdk& operator=(const AdvertSdk&) = delete;

    struct Answer {
        std::shared_ptr<AdvertUnit> unit;
        bool filled;
    };
    // Under the state lock: settles a pending load.
    static void settle(AdvertUnit& unit, bool filled);
    void reportAnswers(const std::vector<Answer>& answers);
    // Queues an event of a unit; it is delivered only while the unit has not been destroyed.
    void post(const std::shared_ptr<AdvertUnit>& unit, std::function<void()> raise);
    std::vector<std::shared_ptr<AdvertUnit>> liveUnitsLocked() const;
    // Main thread only.
    void ensureOverlay();
    void present();

    // The state lock; held for every read or write of an advert's state and of the fields below.
    mutable std::mutex mutex_;
    // Held while an event is delivered; destroy takes it to wait for a delivery under way.
    // Recursive, so that a handler may destroy its own advert.
    std::recursive_mutex deliveryMutex_;
    std::vector<std::weak_ptr<AdvertUnit>> units_;
    bool initialized_ = false;
    bool manualAnswers_ = false;
    bool showFails_ = false;
    double lastFrameTime_ = 0.0;
    int loadDelayMs_ = 800;

    std::weak_ptr<engine::GameObject> overlay_;  // main thread only

    // Last, so that it stops before anything it uses goes away.
    AdvertEventThread events_;
};
