#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the app's own component types (the screens' managers and their helpers) by the type names
// the scene files use. The engine's own types are registered by the engine.
void registerAppComponents(engine::ComponentRegistry& registry);
