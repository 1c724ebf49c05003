#pragma once

namespace engine {
class ComponentRegistry;
}

// The challenge run's component types, by their scene-file names.
void registerChallengeRunComponents(engine::ComponentRegistry& registry);
