#include "DataTestAccess.h"

#include "data/CKanjiDataList.h"
#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Points the app's data folder at a fresh temporary folder for one test.
class DataKanjiCsv : public ::testing::Test {
protected:
    void SetUp() override {
        previous = engine::Paths::dataFolder();
        folder = fs::temp_directory_path() /
                 ("kanji-csv-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        engine::Paths::setDataFolder(folder);
    }
    void TearDown() override {
        engine::Paths::setDataFolder(previous);
        fs::remove_all(folder);
    }
    fs::path previous;
    fs::path folder;
};

const char* const kThreeRows =
    "4012\t岡\t산등성이 강\thill\t山\tやま\t8\t0\t1\tおか\n"
    "4014\t加\t더할 가\taddition\t力\tちから\t5\t1\t2\tカ\tくわ_える\tくわ_わる\n"
    "4023\t街\t거리 가\ta street\t行\tゆきがまえ\t12\t2\t1\tガイ\tカイ\tまち\n";

const char* const kThreeLines =
    "4012,岡,山,8,산등성이 강,hill,,おか\r\n"
    "4014,加,力,5,더할 가,addition,カ,くわ(える)_くわ(わる)\r\n"
    "4023,街,行,12,거리 가,a street,ガイ_カイ,まち\r\n";

TEST_F(DataKanjiCsv, WritesEightFieldsPerRowCrLfAndAFinalLf) {
    CKanjiDataList t;
    CKanjiDataListTestAccess::fill(t, kThreeRows);
    t.CSVOuput();
    EXPECT_EQ(readBytes(folder / "4.csv"), std::string(kThreeLines) + "\n");
}

TEST_F(DataKanjiCsv, AppendsAfterWhatTheFileHeldInTheCurrentOrder) {
    fs::create_directories(folder);
    { std::ofstream(folder / "4.csv", std::ios::binary) << "earlier\n"; }
    CKanjiDataList t;
    CKanjiDataListTestAccess::fill(t, kThreeRows);
    t.CSVOuput();
    t.Sort(3); // 4023 (12 strokes), 4012 (8), 4014 (5)
    t.CSVOuput();
    const std::string sorted =
        "4023,街,行,12,거리 가,a street,ガイ_カイ,まち\r\n"
        "4012,岡,山,8,산등성이 강,hill,,おか\r\n"
        "4014,加,力,5,더할 가,addition,カ,くわ(える)_くわ(わる)\r\n";
    EXPECT_EQ(readBytes(folder / "4.csv"), "earlier\n" + std::string(kThreeLines) + "\n" + sorted + "\n");
}

TEST_F(DataKanjiCsv, FileIsNamedByTheFirstIdentifierOverAThousand) {
    CKanjiDataList t;
    CKanjiDataListTestAccess::fill(t, "12999\t字\t글 자\tletter\t子\tこ\t6\t1\t0\tジ\n");
    t.CSVOuput();
    EXPECT_EQ(readBytes(folder / "12.csv"), "12999,字,子,6,글 자,letter,ジ,\r\n\n");
}

TEST_F(DataKanjiCsv, EmptyTableThrowsOutOfRangeAndTouchesNoFile) {
    CKanjiDataList t;
    EXPECT_THROW(t.CSVOuput(), std::out_of_range);
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
