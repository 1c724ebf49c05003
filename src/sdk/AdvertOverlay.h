#pragma once

#include "sdk/AdvertSdk.h"

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Draws the SDK's test adverts with engine objects: a strip labelled "Test advert" at the bottom
// of the screen for a banner, and a full-screen panel labelled as a test advert with a close
// button for an interstitial. It lives on the SDK's own object, kept across scene loads and
// drawn over the scene, and hands the SDK its per-frame hook. The back key closes a full-screen advert as its
// close button does, and the app beneath does not hear it.
class AdvertOverlay final : public engine::Component {
public:
    void awake() override;
    void update() override;
    void onGui(const engine::GuiEvent& event) override;

    // Shows what the SDK has on the screen; called on the main thread.
    void present(const AdvertScreenState& state);

private:
    engine::GameObject* banner_ = nullptr;
    engine::GameObject* interstitial_ = nullptr;
    engine::GameObject* closeEdge_ = nullptr;
    engine::GameObject* closeButton_ = nullptr;
};
