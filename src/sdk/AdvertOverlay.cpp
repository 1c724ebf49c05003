#include "sdk/AdvertOverlay.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "sdk/OverlayParts.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using namespace overlay_parts;  // the palette and the building blocks
constexpr Color kPanel{0.945f, 0.953f, 0.965f, 1.0f};  // #F1F3F6

constexpr float kCloseSize = 104.0f;
constexpr float kCloseMargin = 40.0f;


Vec2 visibleArea() {
    auto& engine = engine::Engine::get();
    const float scale = engine.uiScale();
    return {static_cast<float>(engine.platform().screenWidth) / scale,
            static_cast<float>(engine.platform().screenHeight) / scale};
}

} // namespace

void AdvertOverlay::awake() {
    GameObject& root = gameObject();
    const Vec2 area = visibleArea();

    // The banner: a strip with a rule along its top edge. It takes no taps: a test banner
    // leads nowhere, and the screen's own buttons under it keep working.
    banner_ = &child(root, "TestAdvertBanner");
    rectangle(*banner_, {area.x, 100.0f}, kSurface, false);
    rectangle(child(*banner_, "TestAdvertBannerRule"), {area.x, 2.0f}, kRule, false);
    label(child(*banner_, "TestAdvertBannerLabel"), "Test advert", 30, kQuiet, {area.x, 60.0f});
    banner_->setActive(false);

    // The interstitial: a panel over the whole screen that takes every tap, with a close button.
    interstitial_ = &child(root, "TestAdvertInterstitial");
    interstitial_->setDrawLayer(engine::DrawLayer::Cover);  // over a dialog too, as another app's window
    rectangle(*interstitial_, area, kPanel, true);
    label(child(*interstitial_, "TestAdvertInterstitialTitle", {0.0f, 80.0f}), "Test advert", 64, kLettering,
          {area.x, 100.0f});
    label(child(*interstitial_, "TestAdvertInterstitialNote", {0.0f, -20.0f}),
          "This full-screen advert is a test advert.", 30, kQuiet, {area.x, 60.0f});
    closeEdge_ = &child(*interstitial_, "TestAdvertInterstitialCloseEdge");
    rectangle(*closeEdge_, {kCloseSize + 4.0f, kCloseSize + 4.0f}, kRule, false);
    closeButton_ = &child(*interstitial_, "TestAdvertInterstitialClose");
    rectangle(*closeButton_, {kCloseSize, kCloseSize}, kButton, true);
    closeButton_->addComponent<engine::Button>().addClickListener([] { AdvertSdk::instance().closeInterstitial(); });
    label(child(*closeButton_, "TestAdvertInterstitialCloseLabel"), "\u00d7", 60, kLettering,
          {kCloseSize, kCloseSize});
    interstitial_->setActive(false);
}

void AdvertOverlay::update() { AdvertSdk::instance().onFrame(engine::Engine::get().time()); }

void AdvertOverlay::onGui(const engine::GuiEvent& event) {
    // The overlay is kept across scenes and hears the back key before the scene's screens do.
    if (!event.backKeyDown || !interstitial_ || !interstitial_->activeSelf()) return;
    engine::Engine::get().input().takeBackKey();
    AdvertSdk::instance().closeInterstitial();
}

void AdvertOverlay::present(const AdvertScreenState& state) {
    if (!banner_ || !interstitial_) return;
    const Vec2 area = visibleArea();

    if (state.banner) {
        const Vec2 size{state.bannerSize.width, state.bannerSize.height};
        banner_->setLocalPosition({0.0f, -area.y * 0.5f + size.y * 0.5f, 0.0f});
        if (auto* image = banner_->getComponent<engine::Image>()) image->setSize(size);
        if (auto* rule = banner_->findChild("TestAdvertBannerRule")) {
            rule->setLocalPosition({0.0f, size.y * 0.5f - 1.0f, 0.0f});
            if (auto* image = rule->getComponent<engine::Image>()) image->setSize({size.x, 2.0f});
        }
    }
    banner_->setActive(state.banner);

    if (state.interstitial) {
        if (auto* image = interstitial_->getComponent<engine::Image>()) image->setSize(area);
        const engine::Vec3 corner{area.x * 0.5f - kCloseMargin - kCloseSize * 0.5f,
                                  area.y * 0.5f - kCloseMargin - kCloseSize * 0.5f, 0.0f};
        closeEdge_->setLocalPosition(corner);
        closeButton_->setLocalPosition(corner);
    }
    interstitial_->setActive(state.interstitial);
}
