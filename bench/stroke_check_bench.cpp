// The stroke checker's cost over every stroke set: each stroke traced along its centre line about 10 units
// a sample (as a finger sampled once a frame), the first touch tested, then every further sample.
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Shapes.h"
#include "practice/CKanjiKakijunChecker.h"
#include "support/Polyline.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Traced {
    std::string id;
    std::vector<std::vector<engine::Vec2>> strokes;
};

// Every stroke set of the app's resources with its strokes' sample points.
std::vector<Traced> traceAll(engine::Harness& harness, CKanjiKakijunChecker& checker) {
    std::vector<Traced> all;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KANJI_RESOURCE_DIR) / "Kakijun")) {
        const std::string name = entry.path().stem().string();
        const auto cut = name.find("_KakijunList");
        if (cut == std::string::npos) continue;
        Traced traced{name.substr(0, cut), {}};
        checker.LoadKakijunCollider(traced.id);
        harness.step();  // the previous set's removal is deferred to the frame's end
        engine::GameObject* list = checker.KakijunListObject();
        if (!list) continue;
        for (std::size_t s = 0; s < list->childCount(); ++s) {
            engine::GameObject* stroke = list->child(s);
            std::vector<engine::Vec2> world;
            if (auto* path = stroke->getComponent<engine::StrokePath>())
                for (engine::Vec2 p : path->points()) world.push_back(stroke->localToWorld(p));
            traced.strokes.push_back(testing_support::resample(world, 10.0f));
        }
        all.push_back(std::move(traced));
    }
    return all;
}

void BM_StrokeCheckAllSets(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    engine::Harness harness(KANJI_RESOURCE_DIR);
    engine::GameObject::create("WritePracticePanel");
    CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
    const auto all = traceAll(harness, *checker);
    std::size_t samples = 0;
    std::size_t strokes = 0;
    std::size_t complete = 0;
    for (const auto& t : all)
        for (const auto& points : t.strokes) {
            samples += points.size();
            ++strokes;
        }
    // Each set is loaded again before its checks, outside the timing (the pause itself costs a little per
    // set); only the checks are timed.
    for (auto _ : state) {
        complete = 0;
        for (const auto& t : all) {
            state.PauseTiming();
            checker->LoadKakijunCollider(t.id);
            harness.step();
            state.ResumeTiming();
            for (std::size_t s = 0; s < t.strokes.size(); ++s) {
                const int k = static_cast<int>(s);
                const auto& points = t.strokes[s];
                if (points.empty() || !checker->FirstCheck(k, {points[0].x, points[0].y, 0.0f})) continue;
                checker->m_nNowTuukaPointNumber = 0;
                int result = 1;
                for (const auto& p : points) {
                    result = checker->CheckTuukaPoint(k, {p.x, p.y, 0.0f});
                    if (result != 1) break;
                }
                complete += result == 2 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(complete);
    }
    state.counters["sets"] = static_cast<double>(all.size());
    state.counters["strokes_complete"] = static_cast<double>(complete);
    state.counters["us_per_sample"] = benchmark::Counter(
        static_cast<double>(samples) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["us_per_stroke"] = benchmark::Counter(
        static_cast<double>(strokes) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeCheckAllSets)->Unit(benchmark::kMillisecond);

} // namespace
