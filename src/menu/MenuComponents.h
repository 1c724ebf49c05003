#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the main menu's and the kanji browser's component types under the names the scene files use.
void registerMenuComponents(engine::ComponentRegistry& registry);
