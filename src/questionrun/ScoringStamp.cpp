#include "questionrun/ScoringStamp.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "services/SceneAccess.h"

namespace scoring_stamp {

void Start(engine::GameObject& scoring, const char* strWho, std::function<void()> onHidden) {
    for (std::size_t i = 0; i < 4; ++i) {
        engine::GameObject* piece = scene_access::ChildAt(&scoring, i, strWho);
        if (!piece) continue;
        const float k = static_cast<float>(i);
        engine::tween::scale(*piece, {1.0f, 1.0f, 1.0f}, 0.3f).setDelay(0.1f * k);
        if (engine::GameObject* inner = scene_access::ChildAt(piece, 0, strWho))
            engine::tween::scale(*inner, {1.0f, 1.0f, 1.0f}, 0.3f)
                .setDelay(0.7f + 0.15f * k)
                .setEase(engine::Ease::OutBack);
        engine::Tween& shrink = engine::tween::scale(*piece, {0.0f, 0.0f, 0.0f}, 0.12f).setDelay(1.7f + 0.05f * k);
        if (i == 3 && onHidden) shrink.onComplete(onHidden);
    }
}

} // namespace scoring_stamp
