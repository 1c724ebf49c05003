// What a test run or a challenge run pays for its data when it starts: the hub's rebuild
// (a kanji table in table order and a question bank) plus the run's private question bank.
#include "data/CKanjiData.h"
#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RunStartData(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    for (auto _ : state) {
        CKanjiData::InitData();
        CKanjiYomiQuestionList privateBank;
        benchmark::DoNotOptimize(privateBank.m_nKanjiId.data());
    }
    state.counters["sentences"] = static_cast<double>(CKanjiData::m_KanjiYomiQuestionList()->m_nKanjiId.size());
    state.counters["kanji"] = static_cast<double>(CKanjiData::m_KanjiDataList()->m_nIDlist.size());
}
BENCHMARK(BM_RunStartData);

void BM_KanjiTableInitData(benchmark::State& state) {
    CKanjiDataList table;
    for (auto _ : state) {
        table.InitData();
        benchmark::DoNotOptimize(table.m_nIDlist.data());
    }
}
BENCHMARK(BM_KanjiTableInitData);

void BM_QuestionBank(benchmark::State& state) {
    for (auto _ : state) {
        CKanjiYomiQuestionList bank;
        benchmark::DoNotOptimize(bank.m_nKanjiId.data());
    }
}
BENCHMARK(BM_QuestionBank);

} // namespace
