#include "engine/SceneFile.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// How deep templates may place templates; deeper is taken for a template that places itself.
constexpr int kMaxTemplateNesting = 8;
thread_local int templateNesting = 0;

std::optional<ObjectSpec> readObject(const pugi::xml_node& node, const std::string& source) {
    ObjectSpec blueprint;
    // <object template="Prefabs/X">: starts from the template's object; the element's own attributes,
    // components and children come on top (components and children after the template's).
    if (auto templatePath = node.attribute("template")) {
        const std::string path = templatePath.as_string();
        std::shared_ptr<const ObjectSpec> placed;
        if (templateNesting < kMaxTemplateNesting) {
            ++templateNesting;
            placed = Resources::loadTemplate(path);
            --templateNesting;
        } else {
            Log::error(source + ": template " + path + " is nested too deeply (does it place itself?)");
        }
        if (placed)
            blueprint = *placed;
        else
            Log::error(source + ": template " + path +
                       " could not be placed; the object keeps only its own content");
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
            ComponentSpec component;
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
            if (auto childSpec = readObject(child, source)) blueprint.children.push_back(std::move(*childSpec));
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

std::optional<SceneSpec> SceneFile::parseScene(const std::string& xml, const std::string& source) {
    pugi::xml_document document;
    if (!parseDocument(document, xml, source)) return std::nullopt;
    const auto root = document.child("scene");
    if (!root) {
        Log::error(source + ": no <scene> element");
        return std::nullopt;
    }
    SceneSpec scene;
    scene.name = root.attribute("name").as_string();
    for (auto node : root.children("object"))
        if (auto blueprint = readObject(node, source)) scene.roots.push_back(std::move(*blueprint));
    return scene;
}

std::optional<ObjectSpec> SceneFile::parseTemplate(const std::string& xml, const std::string& source) {
    pugi::xml_document document;
    if (!parseDocument(document, xml, source)) return std::nullopt;
    pugi::xml_node node = document.child("template").child("object");
    if (!node) node = document.child("object");
    if (!node) {
        Log::error(source + ": no template object");
        return std::nullopt;
    }
    return readObject(node, source);
}

} // namespace engine
