#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the app services' component types by the type names scene files use.
void registerServiceComponents(engine::ComponentRegistry& registry);
