// Scene and template files from any bytes: parsed as a scene that may place itself as a template, then built
// into objects and run for two frames. Promise checked: what one file makes stays within its bounds.

#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"

namespace {

std::size_t countObjects(const engine::ObjectBlueprint& blueprint) {
    std::size_t count = 1;
    for (const auto& child : blueprint.children) count += countObjects(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("scene");
    const std::string bytes = fuzz::bytesOf(data, size);
    // The same bytes as the scene and as the template "Prefabs/Fuzz", so template="Prefabs/Fuzz" places itself.
    fuzz::writeFile(folder / "Prefabs" / "Fuzz.xml", bytes);
    fuzz::writeFile(folder / "Scenes" / "Fuzz.xml", bytes);
    engine::Paths::setResourceFolder(folder);
    engine::Resources::clearCache();

    engine::Engine& engine = engine::Engine::reset();
    if (auto scene = engine::SceneFile::parseScene(bytes, "Scenes/Fuzz")) {
        std::size_t made = 0;
        for (const auto& root : scene->roots) made += countObjects(root);
        fuzz::require(made <= 5000, "a scene file makes at most 5000 objects");
    }
    if (auto blueprint = engine::Resources::loadTemplate("Prefabs/Fuzz"))
        fuzz::require(countObjects(*blueprint) <= 5000, "a template makes at most 5000 objects");
    if (engine.loadSceneNow("Fuzz")) {
        engine.step(engine::FrameInput{});
        engine.step(engine::FrameInput{});
    }
    engine::Engine::reset();
    return 0;
}
