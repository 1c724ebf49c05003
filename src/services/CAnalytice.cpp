#include "services/CAnalytice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

void CAnalytice::start() {
    engine::Engine& engine = engine::Engine::get();
    const engine::Platform& platform = engine.platform();
    if (platform.screenWidth <= 0) {
        engine::Log::warning("CAnalytice: screen width " + std::to_string(platform.screenWidth) +
                             " is not positive; the canvas is left as the scene sets it");
        return;
    }
    const double ratio = static_cast<double>(platform.screenHeight) / static_cast<double>(platform.screenWidth);
    if (!(ratio > kTallScreenRatio)) return;

    engine::GameObject* canvas = engine.find("Canvas");
    auto* scaler = canvas ? canvas->getComponent<engine::CanvasScaler>() : nullptr;
    if (!scaler) {
        engine::Log::warning("CAnalytice: the scene " + engine.activeSceneName() +
                             " has no active Canvas with a CanvasScaler; nothing to fit");
        return;
    }
    scaler->setMatchWidthOrHeight(engine.activeSceneName() == "WritePractice" ? kWritePracticeMatch
                                                                               : kOtherSceneMatch);
}

void CAnalytice::GALogEvent(const std::string&, const std::string&, const std::string&, std::int64_t) {}
