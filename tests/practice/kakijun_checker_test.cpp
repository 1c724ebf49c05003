#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Shapes.h"
#include "practice/CKanjiKakijunChecker.h"
#include "support/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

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

TEST_F(BuiltInSets, EveryKanjiHasAStrokeSetThatAcceptsItsCentreLinesAndRefusesWrongStrokes) {
    const auto table = CKanjiData::m_KanjiDataList();
    if (table->m_nIDlist.size() < 202) GTEST_SKIP() << "the kanji content is not complete yet";

    int correctTraces = 0, acceptedTraces = 0;
    int wrongTraces = 0, refusedWrong = 0;
    std::ostringstream failures, exceptions;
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

            for (float speed : {4.0f, 12.0f, 25.0f}) {
                for (float offset : {0.0f, -12.0f, 12.0f}) {
                    ++correctTraces;
                    if (traceAccepted(*checker, s, resample(path->points(), speed, offset)))
                        ++acceptedTraces;
                    else
                        failures << id << " stroke " << s + 1 << ": refused at speed " << speed << " offset " << offset
                                 << "\n";
                }
            }

            // Wrong strokes: backwards, lifted at 70 %, and the next stroke drawn in place of this one.
            auto forward = resample(path->points(), 8.0f, 0.0f);
            std::vector<Vec2> backwards(forward.rbegin(), forward.rend());
            std::vector<Vec2> lifted(forward.begin(),
                                     forward.begin() + static_cast<std::ptrdiff_t>(forward.size() * 7 / 10));
            std::vector<std::pair<const char*, std::vector<Vec2>>> wrong = {{"backwards", backwards},
                                                                            {"lifted early", lifted}};
            if (s + 1 < strokes)
                if (const auto* next = set->child(static_cast<std::size_t>(s + 1))->getComponent<engine::StrokePath>())
                    wrong.emplace_back("next stroke instead", resample(next->points(), 8.0f, 0.0f));
            for (const auto& [what, points] : wrong) {
                ++wrongTraces;
                if (!traceAccepted(*checker, s, points))
                    ++refusedWrong;
                else
                    exceptions << id << " stroke " << s + 1 << ": " << what << " accepted\n";
            }
        }
        harness.step();  // the replaced set goes at the end of the frame
    }
    EXPECT_EQ(failures.str(), "");
    EXPECT_EQ(acceptedTraces, correctTraces);
    std::cout << "correct traces accepted: " << acceptedTraces << " of " << correctTraces << "\n"
              << "wrong strokes refused: " << refusedWrong << " of " << wrongTraces << "\n"
              << exceptions.str();
    // Nearly every wrong stroke must be refused; the exceptions are listed above.
    EXPECT_GE(refusedWrong * 100, wrongTraces * 97);
}
