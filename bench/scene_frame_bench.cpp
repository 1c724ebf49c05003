// Frame cost of the app's own screens on the offscreen driver and its software renderer, the path of every
// machine without GPU acceleration, at 720x1280 and at twice the density (1440x3200). Each frame is one
// engine step (update, drawing, presenting); the counters split it into update, draw and present and give
// the median and 99th percentile of whole frames in milliseconds, as wall time and as CPU time over all
// threads (the CPU figures stay steady on a loaded machine). The scene changes give their longest frame,
// from the tap that leaves a screen (or opens the dialog it is left from) to the next screen come in.
//
//   build/bench/bench_scene_frame_bench --benchmark_filter='SceneFrame|SceneChange'
#include "app/AppComponents.h"
#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "engine/Shapes.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/DrawListRenderer.h"
#include "practice/CKanjiKakijunChecker.h"
#include "support/Polyline.h"
#include "support/PractisedChild.h"
#include "support/ScopedSetting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process (every thread), in milliseconds.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Draws through the SDL renderer and keeps how long drawing and presenting took in the last frame.
class TimedRenderer final : public engine::Renderer {
public:
    explicit TimedRenderer(engine::sdl::DrawListRenderer& inner) : inner_(inner) {}
    void render(const engine::DrawList& list) override {
        const auto start = Clock::now();
        const bool drawn = inner_.draw(list);
        drawMs = msSince(start);
        const auto presentStart = Clock::now();
        if (drawn) inner_.present();
        presentMs = msSince(presentStart);
    }
    void prepare(const engine::DrawList& coming) override { inner_.prepare(coming); }
    double drawMs = 0.0;
    double presentMs = 0.0;

private:
    engine::sdl::DrawListRenderer& inner_;
};

// The app's resources in a headless engine with the SDL backend installed on the offscreen driver.
struct Screen {
    engine::Harness harness{KANJI_RESOURCE_DIR};
    testing_support::ScopedSetting noAdverts{"AdvertNoFill", "1"};  // no full-screen advert between screens
    std::unique_ptr<engine::sdl::Backend> backend;
    std::shared_ptr<TimedRenderer> timed;
    engine::FrameInput input;

    bool start(const std::string& scene, int width = 720, int height = 1280) {
        engine::Log::setEchoToStderr(false);
        engine::sdl::Backend::Options options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        backend = std::make_unique<engine::sdl::Backend>(options);
        if (!backend->ok()) return false;
        engine::Engine& engine = harness.engine();
        backend->install(engine);
        // A child who has written every kanji and cleared every test (where a benchmark has not set its own
        // progress), so every menu button leads on.
        testing_support::SeedPractisedChild(harness.prefs());
        timed = std::make_shared<TimedRenderer>(static_cast<engine::sdl::DrawListRenderer&>(backend->renderer()));
        engine.setRenderer(timed);
        registerAppComponents(engine.registry());
        CKanjiData::InitData();
        return harness.loadScene(scene);
    }
    // One frame with the pointer as given; returns its whole time in milliseconds (its CPU time goes to
    // lastCpuMs).
    double frame() {
        harness.clock().advance(engine::Harness::kFrame);
        const double cpuStart = cpuMs();
        const auto start = Clock::now();
        engine::Engine::get().step(input);
        input.backKeyPressed = false;
        const double ms = msSince(start);
        lastCpuMs = cpuMs() - cpuStart;
        return ms;
    }
    double lastCpuMs = 0.0;
    void idle(double seconds) {
        for (double t = 0.0; t < seconds; t += engine::Harness::kFrame) frame();
    }
    ~Screen() { backend.reset(); }
};

// Per-frame figures of a run, reported as counters.
struct FrameStats {
    std::vector<double> whole;
    std::vector<double> cpu;
    double draw = 0.0;
    double present = 0.0;

    void add(double ms, const Screen& screen) {
        const TimedRenderer& r = *screen.timed;
        whole.push_back(ms);
        cpu.push_back(screen.lastCpuMs);
        draw += r.drawMs;
        present += r.presentMs;
    }
    void report(benchmark::State& state) {
        if (whole.empty()) return;
        std::sort(whole.begin(), whole.end());
        std::sort(cpu.begin(), cpu.end());
        const double n = static_cast<double>(whole.size());
        double total = 0.0;
        for (double ms : whole) total += ms;
        auto at = [&](const std::vector<double>& v, double q) {
            return v[std::min(v.size() - 1, static_cast<std::size_t>(q * n))];
        };
        state.counters["p50_ms"] = at(whole, 0.50);
        state.counters["p99_ms"] = at(whole, 0.99);
        state.counters["cpu_p50_ms"] = at(cpu, 0.50);
        state.counters["cpu_p99_ms"] = at(cpu, 0.99);
        state.counters["draw_ms"] = draw / n;
        state.counters["present_ms"] = present / n;
        state.counters["update_ms"] = (total - draw - present) / n;
    }
};

// The sizes every screen is measured at: the phone screen and one of twice its density.
struct ScreenSize {
    int width;
    int height;
};
constexpr ScreenSize kSizes[] = {{720, 1280}, {1440, 3200}};

std::string sizeName(ScreenSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// A screen after its opening animations, nothing pressed: the menus after they have come in, the challenge
// menu once its figures are in, a test and a challenge at their first question after the count-down. The same
// times as settle() of tools/tour_figures.sh: a change to one is made to both.
double settleSeconds(const std::string& scene) {
    if (scene == "ChallengeMenu") return 5.0;
    if (scene == "Test" || scene == "Challenge") return 8.0;
    return 2.5;
}

void BM_SceneFrame(benchmark::State& state, const std::string& scene, ScreenSize size) {
    Screen screen;
    if (!screen.start(scene, size.width, size.height)) {
        state.SkipWithError("the scene does not start");
        return;
    }
    screen.idle(settleSeconds(scene));
    FrameStats stats;
    for (auto _ : state) stats.add(screen.frame(), screen);
    stats.report(state);
}

// Leaving one screen by a tap on one of its objects, until the next screen has come in: every frame from the
// tap on is timed, and the counters give the longest (wall and CPU) besides the usual figures.
struct SceneChange {
    const char* from;
    const char* button;
    const char* to;
    double settle;              // seconds the first screen needs before its button takes a tap
    const char* confirm = nullptr;  // a button of the dialog the first tap opens, tapped once it is open
};
constexpr SceneChange kChanges[] = {
    {"MainMenu", "PracticeButton", "KanjiSelect", 2.5},
    {"MainMenu", "TestButton", "TestMenu", 2.5},
    {"MainMenu", "ChallengeButton", "ChallengeMenu", 2.5},
    {"KanjiSelect", "KanjiSelectPanel1", "WritePractice", 2.5},
    {"WritePractice", "ModoruButton", "KanjiSelect", 2.5},
    {"KanjiSelect", "ModoruButton", "MainMenu", 2.5},
    {"TestMenu", "yomi_button", "Test", 3.0},
    {"ChallengeMenu", "KanjiYomiButton", "Challenge", 8.0},
    // Stopped from the dialog: it opens, and closes as the screen leaves.
    {"Challenge", "ModoruButton", "ChallengeMenu", 8.0, "DialogYesButton"},
    {"Test", "ModoruButton", "TestMenu", 8.0, "DialogYesButton"},
};

void BM_SceneChange(benchmark::State& state, SceneChange change, ScreenSize size) {
    std::vector<double> longest;
    std::vector<double> longestCpu;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        const bool started = screen.start(change.from, size.width, size.height);
        if (started) screen.idle(change.settle);
        engine::GameObject* button = started ? engine::Engine::get().find(change.button) : nullptr;
        state.ResumeTiming();
        if (!button) {
            state.SkipWithError("the first screen or its button is missing");
            return;
        }
        double worst = 0.0;
        double worstCpu = 0.0;
        auto timed = [&] {
            worst = std::max(worst, screen.frame());
            worstCpu = std::max(worstCpu, screen.lastCpuMs);
        };
        engine::Engine& engine = engine::Engine::get();
        auto tap = [&](const engine::GameObject& object) {
            screen.input.pointerPosition = engine.worldToScreen(engine::Harness::centreOf(object));
            screen.input.pointerDown = true;
            timed();
            screen.input.pointerDown = false;
            timed();
        };
        tap(*button);
        if (change.confirm) {
            for (int i = 0; i < 60; ++i) timed();  // the dialog opens
            engine::GameObject* confirm = engine.find(change.confirm);
            if (!confirm) {
                state.SkipWithError("the dialog or its button is missing");
                return;
            }
            tap(*confirm);
        }
        // Up to four seconds for the next screen to load, then two for its opening animations.
        for (int i = 0; i < 240 && engine.activeSceneName() != change.to; ++i) timed();
        if (engine.activeSceneName() != change.to) {
            state.SkipWithError("the next screen did not load");
            return;
        }
        for (int i = 0; i < 120; ++i) timed();
        longest.push_back(worst);
        longestCpu.push_back(worstCpu);
        state.PauseTiming();
        screen.backend.reset();
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    std::sort(longestCpu.begin(), longestCpu.end());
    state.counters["longest_ms"] = longest[longest.size() / 2];
    state.counters["longest_cpu_ms"] = longestCpu[longestCpu.size() / 2];
}

const bool kRegistered = [] {
    for (ScreenSize size : kSizes) {
        for (const char* scene :
             {"MainMenu", "KanjiSelect", "WritePractice", "TestMenu", "Test", "ChallengeMenu", "Challenge"})
            benchmark::RegisterBenchmark(("BM_SceneFrame/" + std::string(scene) + "/" + sizeName(size)).c_str(),
                                         BM_SceneFrame, std::string(scene), size)
                ->Unit(benchmark::kMillisecond);
        for (const SceneChange& change : kChanges)
            benchmark::RegisterBenchmark(("BM_SceneChange/" + std::string(change.from) + "_to_" + change.to +
                                          (change.confirm ? "_from_dialog/" : "/") + sizeName(size))
                                             .c_str(),
                                         BM_SceneChange, change, size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return true;
}();

// The first two seconds of a screen: every opening animation, new text sizes, first rasters.
void BM_SceneOpening(benchmark::State& state, const std::string& scene) {
    FrameStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        const bool started = screen.start(scene);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the scene does not start");
            return;
        }
        for (int i = 0; i < 120; ++i) stats.add(screen.frame(), screen);
        state.PauseTiming();
        screen.backend.reset();
        state.ResumeTiming();
    }
    stats.report(state);
}
BENCHMARK_CAPTURE(BM_SceneOpening, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneOpening, Test, std::string("Test"))->Unit(benchmark::kMillisecond)->Iterations(3);

// The practice screen on one kanji, its strokes traced along their centre lines about 10 units a frame.
struct Practice : Screen {
    bool open(int position, int practised) {
        harness.prefs().setInt("kanjiid", position);
        const int id = 4001 + position;
        harness.prefs().setInt("KanjiId_" + std::to_string(id) + "_Renshu", practised);
        if (!start("WritePractice")) return false;
        idle(1.0);
        return CKanjiKakijunChecker::Instance()->KakijunListObject() != nullptr;
    }
    int strokes() const {
        return static_cast<int>(CKanjiKakijunChecker::Instance()->KakijunListObject()->childCount());
    }
    std::vector<Vec2> trace(int stroke) const {
        engine::GameObject* s = CKanjiKakijunChecker::Instance()->KakijunListObject()->child(static_cast<std::size_t>(stroke));
        std::vector<Vec2> world;
        for (Vec2 p : s->getComponent<engine::StrokePath>()->points()) world.push_back(s->localToWorld(p));
        return testing_support::resample(world, 10.0f);
    }
    // The frames of writing one stroke: press, move along, release; each frame's time goes to the callback.
    template <class F> void write(int stroke, F&& perFrame) {
        const auto points = trace(stroke);
        engine::Engine& engine = engine::Engine::get();
        input.pointerDown = true;
        for (Vec2 p : points) {
            input.pointerPosition = engine.worldToScreen(p);
            perFrame(frame());
        }
        input.pointerDown = false;
        perFrame(frame());
    }
};

// A child writing: 愛 stroke by stroke, one stroke an iteration, every frame of it counted.
void BM_PracticeWriting(benchmark::State& state) {
    Practice practice;
    if (!practice.open(0, 0)) {
        state.SkipWithError("the practice screen does not start");
        return;
    }
    FrameStats stats;
    const int strokes = practice.strokes();
    int stroke = 0;
    for (auto _ : state) {
        practice.write(stroke, [&](double ms) { stats.add(ms, practice); });
        stroke = (stroke + 1) % strokes;
        if (stroke == 0) {
            state.PauseTiming();
            practice.idle(1.5);  // the finished kanji clears
            state.ResumeTiming();
        }
    }
    stats.report(state);
}
BENCHMARK(BM_PracticeWriting)->Unit(benchmark::kMillisecond)->Iterations(26);

// 議 (20 strokes): its last stroke written over the other nineteen, then frames with the whole kanji shown.
void BM_PracticeWholeKanji(benchmark::State& state) {
    Practice practice;
    if (!practice.open(38, 0) || practice.strokes() != 20) {
        state.SkipWithError("the practice screen does not show 20 strokes");
        return;
    }
    for (int s = 0; s < 19; ++s) practice.write(s, [](double) {});
    FrameStats stats;
    for (auto _ : state) {
        practice.write(19, [&](double ms) { stats.add(ms, practice); });
        for (int i = 0; i < 20; ++i) stats.add(practice.frame(), practice);
        state.PauseTiming();
        // Back to nineteen strokes: the screen clears a finished kanji; write them again untimed.
        practice.idle(1.5);
        for (int s = 0; s < 19; ++s) practice.write(s, [](double) {});
        state.ResumeTiming();
    }
    stats.report(state);
}
BENCHMARK(BM_PracticeWholeKanji)->Unit(benchmark::kMillisecond)->Iterations(3);

// The unlock: 愛 written the third time, then the frames of its particles.
void BM_PracticeUnlockParticles(benchmark::State& state) {
    FrameStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        Practice practice;
        if (!practice.open(0, 2)) {
            state.SkipWithError("the practice screen does not start");
            return;
        }
        for (int s = 0; s < practice.strokes(); ++s) practice.write(s, [](double) {});
        state.ResumeTiming();
        for (int i = 0; i < 90; ++i) stats.add(practice.frame(), practice);
        state.PauseTiming();
        practice.backend.reset();
        state.ResumeTiming();
    }
    stats.report(state);
}
BENCHMARK(BM_PracticeUnlockParticles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up to the first drawn main-menu frame inside the process: the window and renderer, the font,
// the scene and one frame.
void BM_StartUpToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto screen = std::make_unique<Screen>();
        if (!screen->start("MainMenu")) {
            state.SkipWithError("the main menu does not start");
            return;
        }
        screen->frame();
        benchmark::DoNotOptimize(screen->backend->framesPresented());
        state.PauseTiming();
        screen.reset();  // tearing down is not part of starting up
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
