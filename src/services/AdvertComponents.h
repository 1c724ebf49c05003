#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the advert manager's component type by the name the scene files use.
void registerAdvertComponents(engine::ComponentRegistry& registry);
