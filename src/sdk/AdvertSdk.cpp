#include "sdk/AdvertSdk.h"

#include "sdk/AdvertBanner.h"
#include "sdk/AdvertInterstitial.h"
#include "sdk/AdvertOverlay.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <algorithm>

namespace {

const char* kindName(AdvertKind kind) { return kind == AdvertKind::Banner ? "banner" : "interstitial"; }

AdvertError noFill() { return {AdvertError::kNoFill, "No fill"}; }

} // namespace

AdvertSize AdvertSize::anchoredAdaptive(AdvertOrientation orientation, float width) {
    // A strip about a seventh of the width high in portrait, a flatter one in landscape.
    const bool portrait = orientation == AdvertOrientation::Portrait;
    const float height = std::clamp(width * (portrait ? 0.15f : 0.07f), portrait ? 64.0f : 40.0f,
                                    portrait ? 120.0f : 90.0f);
    return {width, height};
}

AdvertSdk& AdvertSdk::instance() {
    static AdvertSdk sdk;
    return sdk;
}

AdvertSdk::~AdvertSdk() = default;

void AdvertSdk::initialize() {
    events_.start();
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = !initialized_;
        initialized_ = true;
    }
    if (!AdvertEventThread::onEventThread()) ensureOverlay();
    if (first) {
        const bool fill = !engine::Settings::instance().getBool("AdvertNoFill", false);
        engine::Log::info(std::string("advertising SDK ready: ") +
                          (fill ? "serving test adverts" : "every load fails with no fill"));
    }
}

bool AdvertSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

AdvertOrientation AdvertSdk::screenOrientation() {
    const auto& platform = engine::Engine::get().platform();
    return platform.screenWidth > platform.screenHeight ? AdvertOrientation::Landscape : AdvertOrientation::Portrait;
}

float AdvertSdk::screenWidth() {
    auto& engine = engine::Engine::get();
    return static_cast<float>(engine.platform().screenWidth) / engine.uiScale();
}

// ---- adverts ---------------------------------------------------------------------------------------------

void AdvertSdk::registerUnit(const std::shared_ptr<AdvertUnit>& unit) {
    events_.start();
    {
        std::lock_guard lock(mutex_);
        std::erase_if(units_, [](const auto& weak) { return weak.expired(); });
        units_.push_back(unit);
    }
    if (!AdvertEventThread::onEventThread()) ensureOverlay();
}

void AdvertSdk::load(AdvertUnit& unit) {
    const bool onMain = !AdvertEventThread::onEventThread();
    bool fill = true;
    if (onMain) {
        // Settings are read on the main thread only; a load from the event thread uses the last values.
        const int delay = engine::Settings::instance().getInt("AdvertLoadDelayMs", 800);
        fill = !engine::Settings::instance().getBool("AdvertNoFill", false);
        std::lock_guard lock(mutex_);
        loadDelayMs_ = std::max(0, delay);
        lastFrameTime_ = engine::Engine::get().time();
    }
    bool ignored = false;
    {
        std::lock_guard lock(mutex_);
        if (unit.destroyed_) {
            ignored = true;
        } else {
            unit.loading_ = true;
            unit.loaded_ = false;
            unit.willFill_ = fill;
            unit.loadDue_ = manualAnswers_ ? -1.0 : lastFrameTime_ + loadDelayMs_ / 1000.0;
        }
    }
    if (onMain) {
        if (ignored)
            engine::Log::warning(std::string("load of a destroyed ") + kindName(unit.kind()) + " advert ignored");
        else
            ensureOverlay();
    }
}

void AdvertSdk::destroy(AdvertUnit& unit) {
    {
        // Waits for an event of any advert being delivered on the event thread; inside a handler
        // the event thread holds this lock already.
        std::lock_guard delivery(deliveryMutex_);
        std::lock_guard lock(mutex_);
        if (unit.destroyed_) return;
        unit.destroyed_ = true;
        unit.loading_ = false;
        unit.loaded_ = false;
        unit.showing_ = false;
        std::erase_if(units_, [&](const auto& weak) {
            const auto live = weak.lock();
            return !live || live.get() == &unit;
        });
    }
    unit.failedToLoad().detachAll();
    unit.closed().detachAll();
    if (auto* interstitial = dynamic_cast<AdvertInterstitial*>(&unit)) interstitial->failedToShow().detachAll();
    if (!AdvertEventThread::onEventThread()) present();
}

void AdvertSdk::setBannerHidden(AdvertBanner& banner, bool hidden) {
    {
        std::lock_guard lock(mutex_);
        if (banner.destroyed_) return;
        banner.hidden_ = hidden;
    }
    if (!AdvertEventThread::onEventThread()) present();
}

void AdvertSdk::show(AdvertInterstitial& interstitial) {
    std::shared_ptr<AdvertUnit> unit;
    AdvertError error;
    bool shown = false;
    {
        std::lock_guard lock(mutex_);
        if (interstitial.destroyed_) return;
        if (showFails_) {
            error = {AdvertError::kInternal, "the interstitial could not be shown"};
        } else if (!interstitial.loaded_ || interstitial.showing_) {
            error = {AdvertError::kNotReady, "the interstitial is not ready"};
        } else {
            interstitial.loaded_ = false;  // one showing per load
            interstitial.showing_ = true;
            shown = true;
        }
        unit = interstitial.shared_from_this();
    }
    const bool onMain = !AdvertEventThread::onEventThread();
    if (shown) {
        if (onMain) {
            ensureOverlay();
            present();
        }
        return;
    }
    if (onMain) engine::Log::warning("test interstitial not shown: " + error.message);
    AdvertInterstitial* raw = &interstitial;  // kept alive by the queued task's hold on the unit
    post(unit, [raw, error] { raw->failedToShow().raise(error); });
}

void AdvertSdk::settle(AdvertUnit& unit, bool filled) {
    unit.loading_ = false;
    unit.loadDue_ = -1.0;
    unit.loaded_ = filled;
}

void AdvertSdk::reportAnswers(const std::vector<Answer>& answers) {
    const bool onMain = !AdvertEventThread::onEventThread();
    for (const auto& answer : answers) {
        if (answer.filled) continue;
        if (onMain)
            engine::Log::info(std::string("test ") + kindName(answer.unit->kind()) + " advert for " +
                              answer.unit->unitId() + " failed to load: No fill");
        AdvertUnit* unit = answer.unit.get();
        post(answer.unit, [unit] { unit->failedToLoad().raise(noFill()); });
    }
}

void AdvertSdk::post(const std::shared_ptr<AdvertUnit>& unit, std::function<void()> raise) {
    // The task holds the advert, so the advert outlives the delivery even when the app lets it go.
    events_.post([this, unit, raise = std::move(raise)] {
        std::lock_guard delivery(deliveryMutex_);
        {
            std::lock_guard lock(mutex_);
            if (unit->destroyed_) return;
        }
        raise();
    });
}

std::vector<std::shared_ptr<AdvertUnit>> AdvertSdk::liveUnitsLocked() const {
    std::vector<std::shared_ptr<AdvertUnit>> live;
    for (const auto& weak : units_)
        if (auto unit = weak.lock(); unit && !unit->destroyed_) live.push_back(std::move(unit));
    return live;
}

void AdvertSdk::onFrame(double now) {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(mutex_);
        lastFrameTime_ = now;
        for (auto& unit : liveUnitsLocked()) {
            if (!unit->loading_ || unit->loadDue_ < 0.0 || unit->loadDue_ > now + 1e-9) continue;
            settle(*unit, unit->willFill_);
            answers.push_back({unit, unit->willFill_});
        }
    }
    reportAnswers(answers);
    present();
}

// ---- controls ---------------------------------------------------------------------------------------------

void AdvertSdk::setManualAnswers(bool manual) {
    std::lock_guard lock(mutex_);
    manualAnswers_ = manual;
}

void AdvertSdk::answerLoads(AdvertKind kind, bool fill) {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(mutex_);
        for (auto& unit : liveUnitsLocked()) {
            if (unit->kind() != kind || !unit->loading_) continue;
            settle(*unit, fill);
            answers.push_back({unit, fill});
        }
    }
    reportAnswers(answers);
    // A filled banner appears with the next frame, as after a load that came due.
}

void AdvertSdk::closeInterstitial() {
    std::vector<std::shared_ptr<AdvertUnit>> closed;
    {
        std::lock_guard lock(mutex_);
        for (auto& unit : liveUnitsLocked()) {
            if (unit->kind() != AdvertKind::Interstitial || !unit->showing_) continue;
            unit->showing_ = false;
            closed.push_back(unit);
        }
    }
    if (!AdvertEventThread::onEventThread()) present();
    for (const auto& unit : closed) {
        AdvertUnit* raw = unit.get();
        post(unit, [raw] { raw->closed().raise(); });
    }
}

void AdvertSdk::closeBanners() {
    std::vector<std::shared_ptr<AdvertUnit>> banners;
    {
        std::lock_guard lock(mutex_);
        for (auto& unit : liveUnitsLocked())
            if (unit->kind() == AdvertKind::Banner && unit->loaded_) banners.push_back(unit);
    }
    for (const auto& unit : banners) {
        AdvertUnit* raw = unit.get();
        post(unit, [raw] { raw->closed().raise(); });
    }
}

void AdvertSdk::setShowFails(bool fails) {
    std::lock_guard lock(mutex_);
    showFails_ = fails;
}

void AdvertSdk::holdEvents(bool hold) { events_.setHeld(hold); }

std::size_t AdvertSdk::pendingEvents() const { return events_.pending(); }

std::size_t AdvertSdk::liveAdverts() const {
    std::lock_guard lock(mutex_);
    return liveUnitsLocked().size();
}

AdvertScreenState AdvertSdk::screenState() const {
    AdvertScreenState state;
    std::lock_guard lock(mutex_);
    for (const auto& unit : liveUnitsLocked()) {
        if (auto* banner = dynamic_cast<const AdvertBanner*>(unit.get())) {
            if (!state.banner && banner->loaded_ && !banner->hidden_) {
                state.banner = true;
                state.bannerSize = banner->size();
            }
        } else if (unit->showing_) {
            state.interstitial = true;
        }
    }
    return state;
}

void AdvertSdk::reset() {
    std::vector<std::shared_ptr<AdvertUnit>> live;
    {
        std::lock_guard lock(mutex_);
        live = liveUnitsLocked();
    }
    events_.clear();
    for (const auto& unit : live) destroy(*unit);
    events_.setHeld(false);
    std::lock_guard lock(mutex_);
    units_.clear();
    manualAnswers_ = false;
    showFails_ = false;
}

// ---- the screen ---------------------------------------------------------------------------------------------

void AdvertSdk::ensureOverlay() {
    const auto object = overlay_.lock();
    if (object && !object->destroyed()) return;
    auto& engine = engine::Engine::get();
    engine::GameObject& created = engine.createObject("AdvertOverlay");
    engine.makePersistent(created);
    created.addComponent<AdvertOverlay>();
    overlay_ = created.weak();
}

void AdvertSdk::present() {
    const auto object = overlay_.lock();
    if (!object || object->destroyed()) return;
    if (auto* overlay = object->getComponent<AdvertOverlay>()) overlay->present(screenState());
}
