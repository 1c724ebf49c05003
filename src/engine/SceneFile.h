#pragma once

#include "engine/Math.h"
#include "engine/Properties.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ComponentBlueprint {
    std::string type;
    Properties properties;
};

// One <object> element of a scene file or template, before it is turned into a GameObject.
struct ObjectBlueprint {
    std::string name;
    Vec3 position{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float rotation = 0.0f;
    bool active = true;
    std::vector<ComponentBlueprint> components;
    std::vector<ObjectBlueprint> children;
};

struct SceneBlueprint {
    std::string name;
    std::vector<ObjectBlueprint> roots;
};

// Reads the XML scene/template format. Errors are logged with the source name; a broken
// object is skipped, a document that does not parse yields nothing.
class SceneFile {
public:
    static std::optional<SceneBlueprint> parseScene(const std::string& xml, const std::string& sourceName);
    // A template: <template> with one root <object> (a bare <object> root is accepted too).
    static std::optional<ObjectBlueprint> parseTemplate(const std::string& xml, const std::string& sourceName);
};

} // namespace engine
