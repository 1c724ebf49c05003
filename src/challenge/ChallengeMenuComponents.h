#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the challenge menu's component types and the games-services wrapper to the registry.
void registerChallengeMenuComponents(engine::ComponentRegistry& registry);
