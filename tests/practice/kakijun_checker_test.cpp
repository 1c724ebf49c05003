#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Shapes.h"
#include "practice/CKanjiKakijunChecker.h"
#include "support/Polyline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <type_traits>

using engine::Vec2;
using engine::Vec3;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KANJI_SOURCE_DIR) / "tests/practice/fixtures";

struct CheckerFixture : ::testing::Test {
    explicit CheckerFixture(const std::filesystem::path& resources = kFixtures) : harness(resources) {
        engine::GameObject::create("WritePracticePanel");
        checker = CKanjiKakijunChecker::Instance();
    }
    engine::Harness harness;
    CKanjiKakijunChecker* checker = nullptr;
};

Vec3 at(float x, float y = 0.0f) { return {x, y, 0.0f}; }

} // namespace

TEST_F(CheckerFixture, AStrokeOfOneCheckpointIsCompleteAtItsStartingTouch) {
    checker->LoadKakijunCollider("9001");
    EXPECT_TRUE(checker->FirstCheck(0, at(0)));
    EXPECT_FALSE(checker->FirstCheck(0, at(15)));  // in the area, outside the start circle
    EXPECT_EQ(checker->CheckTuukaPoint(0, at(0)), 2);
    EXPECT_EQ(checker->m_nNowTuukaPointNumber, 0);
}

TEST_F(CheckerFixture, CheckpointsPassInOrderOnePerCallAndSkippingOrLeavingBreaks) {
    checker->LoadKakijunCollider("9001");
    ASSERT_EQ(checker->GetMaxTuukaPoint(1), 3);
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(0)), 1);    // passes checkpoint 0
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(50)), 1);   // between circles
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(0)), 1);    // back in a passed circle goes on
    EXPECT_EQ(checker->m_nNowTuukaPointNumber, 1);
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(200)), 0);  // circle 2 before circle 1
    EXPECT_EQ(checker->m_nNowTuukaPointNumber, 1);        // a break leaves the counter to the capture
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(100)), 1);
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(100, 15)), 0);  // left the area
    EXPECT_EQ(checker->CheckTuukaPoint(1, at(200)), 2);
    EXPECT_EQ(checker->m_nNowTuukaPointNumber, 0);
}

TEST_F(CheckerFixture, ReloadingReplacesTheSetAndAMissingSetRefusesEveryTouch) {
    checker->LoadKakijunCollider("9001");
    checker->LoadKakijunCollider("9001");
    harness.step();
    engine::GameObject* panel = harness.find("WritePracticePanel");
    ASSERT_EQ(panel->childCount(), 1u);
    EXPECT_EQ(panel->child(0)->name(), "KakijunList");

    checker->m_nNowTuukaPointNumber = 2;
    checker->LoadKakijunCollider("9999");
    EXPECT_EQ(checker->m_nNowTuukaPointNumber, 0);
    EXPECT_TRUE(harness.log().contains("stroke set of kanji 9999 is missing"));
    EXPECT_FALSE(checker->FirstCheck(0, at(0)));
    EXPECT_EQ(checker->CheckTuukaPoint(0, at(0)), 0);
    EXPECT_EQ(checker->GetMaxTuukaPoint(0), 0);
    EXPECT_FALSE(checker->FirstCheck(-1, at(0)));
}

TEST_F(CheckerFixture, EachSceneGetsItsOwnChecker) {
    auto first = CKanjiKakijunChecker::m_KakijunChecker;
    EXPECT_EQ(CKanjiKakijunChecker::Instance(), checker);
    engine::GameObject::destroy(checker->gameObject());
    harness.step();
    EXPECT_TRUE(first.expired());
    EXPECT_NE(CKanjiKakijunChecker::Instance(), nullptr);
}

// ---- the 202 built-in stroke sets ------------------------------------------------------------------------

namespace {

using testing_support::resample;

// Feeds the points as the stroke capture does, one per frame; true when the stroke is accepted.
bool traceAccepted(CKanjiKakijunChecker& checker, int stroke, const std::vector<Vec2>& points) {
    if (points.empty() || !checker.FirstCheck(stroke, {points[0].x, points[0].y, 0.0f})) return false;
    for (const Vec2 p : points) {
        const int r = checker.CheckTuukaPoint(stroke, {p.x, p.y, 0.0f});
        if (r == 2) return true;
        if (r == 0) break;
    }
    checker.m_nNowTuukaPointNumber = 0;  // lifted or broken: refused
    return false;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto cross = [](Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    const float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool isSimple(const std::vector<Vec2>& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    return n >= 3;
}

struct BuiltInSets : CheckerFixture {
    BuiltInSets() : CheckerFixture(KANJI_RESOURCE_DIR) {}
};

} // namespace

TEST_F(BuiltInSets, EveryKanjiHasAStrokeSetThatAcceptsItsCentreLines) {
    const auto table = CKanjiData::m_KanjiDataList();
    if (table->m_nIDlist.size() < 202) GTEST_SKIP() << "the kanji content is not complete yet";

    std::ostringstream failures;
    for (std::size_t position = 0; position < table->m_nIDlist.size(); ++position) {
        const std::string id = std::to_string(table->m_nIDlist[position]);
        checker->LoadKakijunCollider(id);
        engine::GameObject* set = checker->KakijunListObject();
        if (!set) {
            failures << id << ": no stroke set\n";
            continue;
        }
        const int strokes = static_cast<int>(set->childCount());
        if (strokes != table->m_nKakusu[position])
            failures << id << ": " << strokes << " strokes, the table says " << table->m_nKakusu[position] << "\n";

        for (int s = 0; s < strokes; ++s) {
            const auto* path = set->child(static_cast<std::size_t>(s))->getComponent<engine::StrokePath>();
            const auto* area = checker->GetKakuhaniCollider(s);
            if (!path || !area) {
                failures << id << " stroke " << s + 1 << ": no centre line or area\n";
                continue;
            }
            if (checker->GetMaxTuukaPoint(s) < 2) failures << id << " stroke " << s + 1 << ": fewer than 2 checkpoints\n";
            if (!isSimple(area->points())) failures << id << " stroke " << s + 1 << ": area is not a simple polygon\n";
            for (float speed : {4.0f, 12.0f, 25.0f})
                for (float offset : {0.0f, -12.0f, 12.0f})
                    if (!traceAccepted(*checker, s, resample(path->points(), speed, offset)))
                        failures << id << " stroke " << s + 1 << ": refused at speed " << speed << " offset " << offset
                                 << "\n";
        }
        harness.step();  // the replaced set goes at the end of the frame
    }
    EXPECT_EQ(failures.str(), "");
}

// The handwriting model's traces (tools/kakijun/handwriting.py, written at build time): correct strokes
// as children draw them, whole kanji written within half of every limit, and the wrong strokes
// (backwards, lifted before half, the previous or the next stroke instead). Each goes through the
// app's own checker.
namespace {

enum TraceKind : std::uint8_t { Correct, Writing, Backwards, Lifted, Previous, Next };

struct Trace {
    std::uint32_t kanji = 0;
    std::uint16_t stroke = 0;
    std::uint8_t kind = 0;
    std::uint16_t trial = 0;
    std::vector<Vec2> frames;
};

template <typename T> T readLittle(std::istream& in) {
    unsigned char b[sizeof(T)] = {};
    in.read(reinterpret_cast<char*>(b), sizeof(T));
    std::uint32_t v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<float>(v);
    else return static_cast<T>(v);
}

// Reads the trace file; an empty result with `error` set when it is missing or damaged.
std::vector<Trace> readTraces(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    if (!in || std::string(magic, 4) != "KTRC" || readLittle<std::uint32_t>(in) != 1) {
        error = "no trace file of version 1 at " + file.string();
        return {};
    }
    const std::uint32_t count = readLittle<std::uint32_t>(in);
    std::vector<Trace> traces(count);
    for (Trace& t : traces) {
        t.kanji = readLittle<std::uint32_t>(in);
        t.stroke = readLittle<std::uint16_t>(in);
        t.kind = readLittle<std::uint8_t>(in);
        readLittle<std::uint8_t>(in);
        t.trial = readLittle<std::uint16_t>(in);
        const std::uint32_t n = readLittle<std::uint32_t>(in);
        if (!in || n > 100000) {
            error = "the trace file " + file.string() + " is damaged";
            return {};
        }
        t.frames.resize(n);
        for (Vec2& p : t.frames) {
            p.x = readLittle<float>(in);
            p.y = readLittle<float>(in);
        }
    }
    if (!in) error = "the trace file " + file.string() + " is cut short";
    return traces;
}

struct Share {
    int good = 0, all = 0;
    void add(bool ok) { good += ok, ++all; }
    double percent() const { return all ? 100.0 * good / all : 100.0; }
};

} // namespace

TEST_F(BuiltInSets, ChildrensHandwritingIsAcceptedAndWrongStrokesAreRefused) {
#ifndef KANJI_HANDWRITING_TRACES
    FAIL() << "built without the handwriting model's traces (python3 was not found when configuring)";
#else
    std::string error;
    const std::vector<Trace> traces = readTraces(KANJI_HANDWRITING_TRACES, error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(traces.empty());

    Share correct, writings, wrong;
    std::ostringstream perKanji, below;
    perKanji << std::fixed << std::setprecision(1);
    below << std::fixed << std::setprecision(1);
    std::size_t i = 0;
    while (i < traces.size()) {
        const std::uint32_t kanji = traces[i].kanji;
        checker->LoadKakijunCollider(std::to_string(kanji));
        std::map<int, Share> strokeCorrect, strokeWrong;
        std::map<int, bool> writtenThrough;
        Share kanjiCorrect, kanjiWrong;
        for (; i < traces.size() && traces[i].kanji == kanji; ++i) {
            const Trace& t = traces[i];
            const bool ok = traceAccepted(*checker, t.stroke, t.frames);
            if (t.kind == Correct) {
                correct.add(ok), kanjiCorrect.add(ok), strokeCorrect[t.stroke].add(ok);
            } else if (t.kind == Writing) {
                auto [it, fresh] = writtenThrough.try_emplace(t.trial, true);
                it->second = it->second && ok;
            } else {
                wrong.add(!ok), kanjiWrong.add(!ok), strokeWrong[t.stroke].add(!ok);
            }
        }
        Share kanjiWritings;
        for (const auto& [trial, through] : writtenThrough) writings.add(through), kanjiWritings.add(through);
        perKanji << kanji << ": correct " << kanjiCorrect.percent() << " % accepted, written through "
                 << kanjiWritings.percent() << " %, wrong " << kanjiWrong.percent() << " % refused\n";
        for (const auto& [stroke, share] : strokeCorrect)
            if (share.percent() < 99.0 || strokeWrong[stroke].percent() < 99.0)
                below << "  " << kanji << " stroke " << stroke + 1 << ": correct " << share.percent()
                      << " % accepted, wrong " << strokeWrong[stroke].percent() << " % refused\n";
        harness.step();
    }
    std::cout << std::fixed << perKanji.str() << "strokes below the bar:\n" << below.str()
              << std::setprecision(2) << "correct strokes accepted: " << correct.percent() << " % of " << correct.all
              << "\nkanji written through with no refusal (half limits): " << writings.percent() << " % of "
              << writings.all << " writings\nwrong strokes refused: " << wrong.percent() << " % of " << wrong.all
              << "\n";
    // An empty class would clear its bar by itself.
    ASSERT_GT(correct.all, 0);
    ASSERT_GT(writings.all, 0);
    ASSERT_GT(wrong.all, 0);
    EXPECT_GE(correct.percent(), 99.0);
    EXPECT_GE(writings.percent(), 98.0);
    EXPECT_GE(wrong.percent(), 99.0);
#endif
}
