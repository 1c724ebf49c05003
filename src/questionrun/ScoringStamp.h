#pragma once

#include <functional>

namespace engine {
class GameObject;
} // namespace engine

// The scoring stamp shown when a test or a challenge ends: the four pieces of "Scoring" grow one after another
// (0.1 s apart), their inner marks pop in with an overshoot from 0.7 s, and the pieces shrink away from 1.7 s;
// onHidden runs when the last piece has shrunk (at 1.97 s).
namespace scoring_stamp {

void Start(engine::GameObject& scoring, const char* strWho, std::function<void()> onHidden);

} // namespace scoring_stamp
