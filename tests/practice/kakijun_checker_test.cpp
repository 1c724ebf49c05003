#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Shapes.h"
#include "practice/CKanjiKakijunChecker.h"
#include "support/Polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        if (r == CKanjiKakijunChecker::TuukaComplete) return true;
        if (r == CKanjiKakijunChecker::TuukaBreak) break;
    }
    checker.ResetTuukaPoint();  // lifted or broken: refused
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
    ASSERT_EQ(table->m_nIDlist.size(), 202u);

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

// A finger held still at one point passes a checkpoint a frame for as long as the point lies in the area and
// in the due circle; so on a stroke of 60 units or longer no point of the area may lie in every circle, or a
// tap there completes it. Every point of a 2-unit grid over each such stroke's area where a touch can start (the
// part of the area's bounding box that checkpoint 0's square covers) is held for as many frames as the stroke
// has checkpoints. Dots keep a fingertip's room.
TEST_F(BuiltInSets, ATouchHeldStillCompletesNoStrokeOfSixtyUnitsOrLonger) {
    const auto table = CKanjiData::m_KanjiDataList();
    ASSERT_EQ(table->m_nIDlist.size(), 202u);

    constexpr float kGrid = 2.0f;
    std::ostringstream failures;
    int strokesChecked = 0;
    long pointsInAreas = 0;
    for (const int kanji : table->m_nIDlist) {
        checker->LoadKakijunCollider(std::to_string(kanji));
        engine::GameObject* set = checker->KakijunListObject();
        ASSERT_NE(set, nullptr) << kanji;
        for (int s = 0; s < static_cast<int>(set->childCount()); ++s) {
            const auto* path = set->child(static_cast<std::size_t>(s))->getComponent<engine::StrokePath>();
            const auto* area = checker->GetKakuhaniCollider(s);
            ASSERT_TRUE(path && area) << kanji << " stroke " << s + 1;
            if (testing_support::length(path->points()) < 60.0f) continue;
            ++strokesChecked;
            const engine::GameObject* start = checker->GetTuukaPointObject(s, 0);
            const auto* circle = start ? start->getComponent<engine::CircleShape>() : nullptr;
            ASSERT_NE(circle, nullptr) << kanji << " stroke " << s + 1;
            const Vec2 c = circle->worldCentre();
            Vec2 lo = c - Vec2{circle->radius(), circle->radius()}, hi = c + Vec2{circle->radius(), circle->radius()};
            Vec2 areaLo = area->points().front(), areaHi = areaLo;
            for (const Vec2 p : area->points()) {
                areaLo = {std::min(areaLo.x, p.x), std::min(areaLo.y, p.y)};
                areaHi = {std::max(areaHi.x, p.x), std::max(areaHi.y, p.y)};
            }
            lo = {std::max(lo.x, areaLo.x), std::max(lo.y, areaLo.y)};
            hi = {std::min(hi.x, areaHi.x), std::min(hi.y, areaHi.y)};
            const auto frames = static_cast<std::size_t>(checker->GetMaxTuukaPoint(s));
            int completing = 0;
            Vec2 first;
            for (float y = std::floor(lo.y); y <= hi.y; y += kGrid)
                for (float x = std::floor(lo.x); x <= hi.x; x += kGrid) {
                    const Vec2 p{x, y};
                    if (!area->overlapPoint(p)) continue;
                    ++pointsInAreas;
                    if (traceAccepted(*checker, s, std::vector<Vec2>(frames, p)) && completing++ == 0) first = p;
                }
            if (completing > 0)
                failures << kanji << " stroke " << s + 1 << ": a touch held still completes it at " << completing
                         << " points, e.g. (" << first.x << ", " << first.y << ")\n";
        }
        harness.step();
    }
    std::cout << "touches held still: " << pointsInAreas << " points in the start squares of " << strokesChecked
              << " strokes of 60 units or longer\n";
    EXPECT_GT(strokesChecked, 1500);
    EXPECT_EQ(failures.str(), "");
}

// The handwriting model's traces (tools/kakijun/handwriting.py, written at build time) in both its profiles,
// careful and freer hand: correct strokes as children draw them, whole kanji written (the careful profile within
// half of every limit), and the wrong strokes (backwards, lifted before half, a piece under half from any point,
// the previous or the next stroke instead, a tap and a touch held still). Each goes through the app's own
// checker.
namespace {

enum TraceKind : std::uint8_t {
    Correct, Writing, Backwards, Lifted, Previous, Next, Piece, Tap, Held, ShortPiece, KindCount
};
// A piece under half of a stroke so short that the profile's own correct strokes can cover as little of it:
// reported, but outside the bar, as no rule can tell it from a correct stroke. The kinds, their names and the
// wrong ones are those of tools/kakijun/handwriting.py (KIND_NAMES, WRONG_KINDS): a change to one is made to both.
constexpr bool countsAsWrong(std::uint8_t kind) { return kind >= Backwards && kind < ShortPiece; }
const char* const kKindNames[KindCount] = {"correct", "writing", "backwards", "lifted before half",
                                           "previous stroke", "next stroke", "piece under half", "tap",
                                           "touch held still", "piece of a short stroke"};

enum Profile : std::uint8_t { Careful, Freer, ProfileCount };
const char* const kProfileNames[ProfileCount] = {"careful", "freer hand"};

// Bars over all kanji, in %: correct strokes accepted, writings gone through with no refusal, wrong strokes
// refused. The freer hand's are floors at what the stroke sets reach, so that no change lowers them quietly.
// The same bars are BARS of tools/kakijun/validate.py: a change to one is made to both.
struct Bars {
    double correct, writing, wrong;
};
constexpr Bars kBars[ProfileCount] = {{99.5, 98.0, 99.0}, {97.4, 78.5, 99.1}};

struct Trace {
    std::uint32_t kanji = 0;
    std::uint16_t stroke = 0;
    std::uint8_t kind = 0;
    std::uint8_t profile = 0;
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
    if (!in || std::string(magic, 4) != "KTRC" || readLittle<std::uint32_t>(in) != 2) {
        error = "no trace file of version 2 at " + file.string();
        return {};
    }
    const std::uint32_t count = readLittle<std::uint32_t>(in);
    std::vector<Trace> traces(count);
    for (Trace& t : traces) {
        t.kanji = readLittle<std::uint32_t>(in);
        t.stroke = readLittle<std::uint16_t>(in);
        t.kind = readLittle<std::uint8_t>(in);
        t.profile = readLittle<std::uint8_t>(in);
        t.trial = readLittle<std::uint16_t>(in);
        const std::uint32_t n = readLittle<std::uint32_t>(in);
        if (!in || n > 100000 || t.kind >= KindCount || t.profile >= ProfileCount) {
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

struct ProfileFigures {
    Share correct, writings, wrong, firstWritings;
    Share kinds[KindCount];
    std::ostringstream perKanji, below;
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

    ProfileFigures figures[ProfileCount];
    for (ProfileFigures& f : figures) {
        f.perKanji << std::fixed << std::setprecision(1);
        f.below << std::fixed << std::setprecision(1);
    }
    std::size_t i = 0;
    while (i < traces.size()) {
        const std::uint32_t kanji = traces[i].kanji;
        checker->LoadKakijunCollider(std::to_string(kanji));
        std::map<int, Share> strokeCorrect[ProfileCount], strokeWrong[ProfileCount];
        std::map<int, bool> writtenThrough[ProfileCount];
        Share kanjiCorrect[ProfileCount], kanjiWrong[ProfileCount];
        for (; i < traces.size() && traces[i].kanji == kanji; ++i) {
            const Trace& t = traces[i];
            const bool ok = traceAccepted(*checker, t.stroke, t.frames);
            ProfileFigures& f = figures[t.profile];
            if (t.kind == Correct) {
                f.correct.add(ok), kanjiCorrect[t.profile].add(ok), strokeCorrect[t.profile][t.stroke].add(ok);
            } else if (t.kind == Writing) {
                auto [it, fresh] = writtenThrough[t.profile].try_emplace(t.trial, true);
                it->second = it->second && ok;
            } else {
                f.kinds[t.kind].add(!ok);
                if (countsAsWrong(t.kind))
                    f.wrong.add(!ok), kanjiWrong[t.profile].add(!ok), strokeWrong[t.profile][t.stroke].add(!ok);
            }
        }
        for (int p = 0; p < ProfileCount; ++p) {
            ProfileFigures& f = figures[p];
            Share kanjiWritings;
            for (const auto& [trial, through] : writtenThrough[p]) {
                f.writings.add(through), kanjiWritings.add(through);
                if (trial == 0) f.firstWritings.add(through);
            }
            f.perKanji << kanji << " " << kProfileNames[p] << ": correct " << kanjiCorrect[p].percent()
                       << " % accepted, written through " << kanjiWritings.percent() << " %, wrong "
                       << kanjiWrong[p].percent() << " % refused\n";
            for (const auto& [stroke, share] : strokeCorrect[p])
                if (share.percent() < 99.0 || strokeWrong[p][stroke].percent() < 99.0)
                    f.below << "  " << kanji << " stroke " << stroke + 1 << ", " << kProfileNames[p] << ": correct "
                            << share.percent() << " % accepted, wrong " << strokeWrong[p][stroke].percent()
                            << " % refused\n";
        }
        harness.step();
    }
    std::ostringstream report;
    report << std::fixed;
    for (const ProfileFigures& f : figures) report << f.perKanji.str();
    report << "strokes below 99 %:\n";
    for (const ProfileFigures& f : figures) report << f.below.str();
    for (int p = 0; p < ProfileCount; ++p) {
        const ProfileFigures& f = figures[p];
        report << std::setprecision(2) << kProfileNames[p] << ":\n  correct strokes accepted: " << f.correct.percent()
               << " % of " << f.correct.all << " (bar " << kBars[p].correct << " %)\n"
               << "  kanji written through with no refusal" << (p == Careful ? " (half limits)" : "") << ": "
               << f.writings.percent() << " % of " << f.writings.all << " writings (bar " << kBars[p].writing
               << " %); the first writing of " << f.firstWritings.good << " of " << f.firstWritings.all
               << " kanji\n  wrong strokes refused: " << f.wrong.percent() << " % of " << f.wrong.all << " (bar "
               << kBars[p].wrong << " %)\n";
        for (int k = Backwards; k < KindCount; ++k)
            report << "    " << kKindNames[k] << ": " << f.kinds[k].good << " of " << f.kinds[k].all << " refused ("
                   << f.kinds[k].percent() << " %)" << (countsAsWrong(static_cast<std::uint8_t>(k)) ? "" : ", not in the bar")
                   << "\n";
    }
    std::cout << report.str();
    for (int p = 0; p < ProfileCount; ++p) {
        const ProfileFigures& f = figures[p];
        SCOPED_TRACE(kProfileNames[p]);
        // An empty class would clear its bar by itself.
        ASSERT_GT(f.correct.all, 0);
        ASSERT_GT(f.writings.all, 0);
        ASSERT_GT(f.wrong.all, 0);
        for (int k = Backwards; k < KindCount; ++k) EXPECT_GT(f.kinds[k].all, 0) << kKindNames[k];
        EXPECT_GE(f.correct.percent(), kBars[p].correct);
        EXPECT_GE(f.writings.percent(), kBars[p].writing);
        EXPECT_GE(f.wrong.percent(), kBars[p].wrong);
    }
#endif
}
