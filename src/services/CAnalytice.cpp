#include "services/CAnalytice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

void CAnalytice::start() { fit(); }

void CAnalytice::update() {
    // A desktop window can change shape while the scene runs: fit again, so a window that stops being
    // taller than 2:1 gets the scene's own fit back and one that becomes taller gets the tall-screen match.
    const engine::Platform& platform = engine::Engine::get().platform();
    if (platform.screenWidth != fittedWidth_ || platform.screenHeight != fittedHeight_) fit();
}

void CAnalytice::fit() {
    engine::Engine& engine = engine::Engine::get();
    const engine::Platform& platform = engine.platform();
    fittedWidth_ = platform.screenWidth;
    fittedHeight_ = platform.screenHeight;
    if (platform.screenWidth <= 0) {
        engine::Log::warning("CAnalytice: screen width " + std::to_string(platform.screenWidth) +
                             " is not positive; the canvas is left as the scene sets it");
        return;
    }
    const double ratio = static_cast<double>(platform.screenHeight) / static_cast<double>(platform.screenWidth);
    const bool tall = ratio > kTallScreenRatio;
    if (!tall && !adjusted_) return;

    engine::GameObject* canvas = engine.find("Canvas");
    auto* scaler = canvas ? canvas->getComponent<engine::CanvasScaler>() : nullptr;
    if (!scaler) {
        if (tall)
            engine::Log::warning("CAnalytice: the scene " + engine.activeSceneName() +
                                 " has no active Canvas with a CanvasScaler; nothing to fit");
        return;
    }
    if (!tall) {
        scaler->restoreSceneFit();
        adjusted_ = false;
        return;
    }
    scaler->setMatchWidthOrHeight(engine.activeSceneName() == "WritePractice" ? kWritePracticeMatch
                                                                               : kOtherSceneMatch);
    adjusted_ = true;
}

void CAnalytice::GALogEvent(const std::string&, const std::string&, const std::string&, std::int64_t) {}
