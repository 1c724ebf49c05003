// Frame cost of the sample scene with the SDL backend on the offscreen driver (software renderer):
// a whole frame (update and draw), drawing alone, and start-up to the first drawn frame.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdl/Backend.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The lead's sample scene when the app's resources have one, else the end-to-end test's.
std::filesystem::path sampleResources() {
    const std::filesystem::path app = KANJI_RESOURCE_DIR;
    if (std::filesystem::exists(app / "Scenes" / "Sample.xml")) return app;
    return app.parent_path() / "tests" / "e2e" / "resources";
}

struct Running {
    std::unique_ptr<engine::sdl::Backend> backend;
    std::shared_ptr<engine::ManualClock> clock;

    bool start() {
        engine::Log::setEchoToStderr(false);
        engine::Engine& engine = engine::Engine::reset();
        engine::Paths::setResourceFolder(sampleResources());
        engine::Resources::clearCache();
        engine::Settings::instance().reload();
        engine::sdl::Backend::Options options;
        options.offscreen = true;
        backend = std::make_unique<engine::sdl::Backend>(options);
        if (!backend->ok()) return false;
        backend->install(engine);
        clock = std::make_shared<engine::ManualClock>();
        engine.setClock(clock);
        return engine.loadSceneNow("Sample");
    }
    void frame() {
        clock->advance(1.0 / 60.0);
        engine::Engine::get().step({});
    }
    ~Running() {
        backend.reset();
        engine::Engine::reset();
    }
};

void BM_SampleSceneFrame(benchmark::State& state) {
    Running run;
    if (!run.start()) {
        state.SkipWithError("the sample scene does not start");
        return;
    }
    for (int i = 0; i < 10; ++i) run.frame();  // textures cached, as in a running app
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMillisecond);

void BM_SampleSceneDrawOnly(benchmark::State& state) {
    Running run;
    if (!run.start()) {
        state.SkipWithError("the sample scene does not start");
        return;
    }
    run.frame();
    const engine::DrawList list = engine::Engine::get().buildDrawList();
    state.counters["commands"] = static_cast<double>(list.commands.size());
    for (auto _ : state) run.backend->renderer().render(list);
}
BENCHMARK(BM_SampleSceneDrawOnly)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Running run;
        if (!run.start()) {
            state.SkipWithError("the sample scene does not start");
            return;
        }
        run.frame();
        benchmark::DoNotOptimize(run.backend->framesPresented());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
