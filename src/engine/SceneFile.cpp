#include "engine/SceneFile.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// How deep templates may place templates.
constexpr int kMaxTemplateNesting = 8;
thread_local int templateNesting = 0;

// Bounds on what one scene or template file can make, so a damaged file can exhaust neither the stack nor
// memory: how deep its objects nest, and how many objects it makes, copies of placed templates included.
// The app's own files stay far below both (7 levels, a few hundred objects).
constexpr int kMaxObjectDepth = 32;
constexpr std::size_t kMaxObjectsPerFile = 5000;

// One file being read: what it has made so far, and which cuts were logged.
struct Reading {
    std::string source;
    std::size_t made = 0;
    bool depthCut = false;
    bool countCut = false;

    // False (and one log line per file) once the file has made all it may.
    bool mayMake(std::size_t count) {
        if (made + count <= kMaxObjectsPerFile) {
            made += count;
            return true;
        }
        if (!countCut)
            Log::error(source + ": makes more than " + std::to_string(kMaxObjectsPerFile) +
                       " objects (with the templates it places); the rest was cut");
        countCut = true;
        return false;
    }
};

std::size_t objectCount(const ObjectBlueprint& blueprint) {
    std::size_t count = 1;
    for (const auto& child : blueprint.children) count += objectCount(child);
    return count;
}

std::optional<ObjectBlueprint> readObject(const pugi::xml_node& node, Reading& reading, int depth) {
    const std::string& source = reading.source;
    ObjectBlueprint blueprint;
    // <object template="Prefabs/X">: starts from the template's object; the element's own attributes,
    // components and children come on top (components and children after the template's).
    if (auto templatePath = node.attribute("template")) {
        const std::string path = templatePath.as_string();
        std::shared_ptr<const ObjectBlueprint> placed;
        if (templateNesting < kMaxTemplateNesting) {
            ++templateNesting;
            placed = Resources::loadTemplate(path);
            --templateNesting;
        } else {
            Log::error(source + ": template " + path + " is nested too deeply");
        }
        if (placed && !reading.mayMake(objectCount(*placed))) return std::nullopt;
        if (placed)
            blueprint = *placed;
        else
            Log::error(source + ": template " + path +
                       " could not be placed; the object keeps only its own content");
        if (!placed && !reading.mayMake(1)) return std::nullopt;
    } else if (!reading.mayMake(1)) {
        return std::nullopt;
    }
    if (auto name = node.attribute("name")) blueprint.name = name.as_string();
    if (blueprint.name.empty()) {
        Log::error(source + ": an object without a name was skipped");
        return std::nullopt;
    }
    if (auto pos = node.attribute("pos"); pos && !Properties::parseVec3(pos.as_string(), blueprint.position, 0.0f))
        Log::error(source + ": object " + blueprint.name + " has a bad pos '" + pos.as_string() + "'");
    if (auto scale = node.attribute("scale");
        scale && !Properties::parseVec3(scale.as_string(), blueprint.scale, 1.0f))
        Log::error(source + ": object " + blueprint.name + " has a bad scale '" + scale.as_string() + "'");
    if (auto rot = node.attribute("rot"); rot && !Properties::parseFloat(rot.as_string(), blueprint.rotation))
        Log::error(source + ": object " + blueprint.name + " has a bad rot '" + rot.as_string() + "'");
    if (auto active = node.attribute("active")) blueprint.active = std::string(active.as_string()) != "0";

    for (auto child : node.children()) {
        const std::string tag = child.name();
        if (tag == "component") {
            ComponentBlueprint component;
            for (auto attribute : child.attributes()) {
                if (std::string(attribute.name()) == "type")
                    component.type = attribute.as_string();
                else
                    component.properties.set(attribute.name(), attribute.as_string());
            }
            if (component.type.empty()) {
                Log::error(source + ": a component without a type on " + blueprint.name + " was skipped");
                continue;
            }
            blueprint.components.push_back(std::move(component));
        } else if (tag == "object") {
            if (depth + 1 >= kMaxObjectDepth) {
                if (!reading.depthCut)
                    Log::error(source + ": objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                               " levels were cut");
                reading.depthCut = true;
                continue;
            }
            if (auto childBlueprint = readObject(child, reading, depth + 1))
                blueprint.children.push_back(std::move(*childBlueprint));
        }
    }
    return blueprint;
}

bool parseDocument(pugi::xml_document& document, const std::string& xml, const std::string& source) {
    const auto result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        Log::error(source + ": not a readable scene file (" + result.description() + " at byte " +
                   std::to_string(result.offset) + ")");
        return false;
    }
    return true;
}

} // namespace

std::optional<SceneBlueprint> SceneFile::parseScene(const std::string& xml, const std::string& source) {
    pugi::xml_document document;
    if (!parseDocument(document, xml, source)) return std::nullopt;
    const auto root = document.child("scene");
    if (!root) {
        Log::error(source + ": no <scene> element");
        return std::nullopt;
    }
    SceneBlueprint scene;
    scene.name = root.attribute("name").as_string();
    Reading reading{source};
    for (auto node : root.children("object"))
        if (auto blueprint = readObject(node, reading, 0)) scene.roots.push_back(std::move(*blueprint));
    return scene;
}

std::optional<ObjectBlueprint> SceneFile::parseTemplate(const std::string& xml, const std::string& source) {
    pugi::xml_document document;
    if (!parseDocument(document, xml, source)) return std::nullopt;
    pugi::xml_node node = document.child("template").child("object");
    if (!node) node = document.child("object");
    if (!node) {
        Log::error(source + ": no template object");
        return std::nullopt;
    }
    Reading reading{source};
    return readObject(node, reading, 0);
}

} // namespace engine
