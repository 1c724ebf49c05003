// Scripted input (--script) from any bytes: parsed, then played for up to a thousand frames on an empty engine.

#include "FuzzSupport.h"

#include "app/ScriptRunner.h"
#include "engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::ScriptRunner runner(app::ScriptRunner::parse(fuzz::bytesOf(data, size), "fuzz"));
    engine::Engine& engine = engine::Engine::reset();
    for (int frame = 0; frame < 1000 && !runner.finished(); ++frame) engine.step(runner.nextFrame(engine));
    engine::Engine::reset();
    return 0;
}
