#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the writing practice's component types by the type names scene files use.
void registerPracticeComponents(engine::ComponentRegistry& registry);
