#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the test menu's component types under the names the scene file uses.
void registerTestMenuComponents(engine::ComponentRegistry& registry);
