#pragma once

namespace engine {
class ComponentRegistry;
}

// The test run's component types, by their scene-file names.
void registerTestRunComponents(engine::ComponentRegistry& registry);
