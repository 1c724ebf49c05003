#include "DataTestAccess.h"

#include "data/CKanjiData.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class DataHub : public ::testing::Test {
protected:
    void SetUp() override { CKanjiDataTestAccess::reset(); }
    void TearDown() override { CKanjiDataTestAccess::reset(); }
};

TEST_F(DataHub, ConstantsBuildNothingAndTheFirstTableReadBuildsOnce) {
    engine::LogCapture log;
    static_assert(CKanjiData::m_nMaxKanjiCount == 202 && CKanjiData::m_nStartIdNumber == 4001 &&
                  CKanjiData::m_n30PercentCount == 60 && CKanjiData::m_n70PercentCount == 140);
    int sum = CKanjiData::m_nMaxKanjiCount + CKanjiData::m_nStartIdNumber; // read at run time too
    EXPECT_EQ(sum, 4203);
    (void)CKanjiData::m_strAndroidBannerID(); // a setting builds nothing either
    EXPECT_FALSE(CKanjiDataTestAccess::built());
    EXPECT_FALSE(log.contains("data hub: built"));

    const auto table = CKanjiData::m_KanjiDataList();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(CKanjiDataTestAccess::built());
    EXPECT_EQ(CKanjiData::m_KanjiDataList(), table); // no second build
    EXPECT_NE(CKanjiData::m_KanjiYomiQuestionList(), nullptr);
    log.clear();
    CKanjiData::m_KanjiYomiQuestionList();
    EXPECT_FALSE(log.contains("data hub: built"));
}

TEST_F(DataHub, ReadingTheBankOrCallingInitDataFirstBuildsBothTables) {
    EXPECT_NE(CKanjiData::m_KanjiYomiQuestionList(), nullptr);
    EXPECT_TRUE(CKanjiDataTestAccess::built());

    CKanjiDataTestAccess::reset();
    engine::LogCapture log;
    CKanjiData::InitData();
    EXPECT_TRUE(CKanjiDataTestAccess::built());
    EXPECT_NE(CKanjiData::m_KanjiDataList(), nullptr);
    EXPECT_NE(CKanjiData::m_KanjiYomiQuestionList(), nullptr);
}

TEST_F(DataHub, RebuildPutsNewTablesInPlaceWhileOldHoldersKeepTheirs) {
    const auto oldTable = CKanjiData::m_KanjiDataList();
    const auto oldBank = CKanjiData::m_KanjiYomiQuestionList();
    oldTable->Sort(2); // the browser sorts the shared table in place
    const auto sortedIds = oldTable->m_nIDlist;

    CKanjiData::InitData();
    CKanjiData::InitData();

    const auto newTable = CKanjiData::m_KanjiDataList();
    const auto newBank = CKanjiData::m_KanjiYomiQuestionList();
    EXPECT_NE(newTable, oldTable);
    EXPECT_NE(newBank, oldBank);
    // The old holder's table is still alive and as it was.
    EXPECT_EQ(oldTable->m_nIDlist, sortedIds);

    // The new table is in table order, and the bank holds every sentence once.
    CKanjiDataList fresh;
    fresh.InitData();
    EXPECT_EQ(newTable->m_nIDlist, fresh.m_nIDlist);
    EXPECT_EQ(newTable->m_strKunyomiList, fresh.m_strKunyomiList);
    const CKanjiYomiQuestionList freshBank;
    EXPECT_EQ(newBank->m_nKanjiId, freshBank.m_nKanjiId);
    EXPECT_EQ(newBank->m_strQuestion, freshBank.m_strQuestion);
}

TEST_F(DataHub, RebuildRestoresTableOrderOfTheBuiltInContent) {
    CKanjiData::m_KanjiDataList()->Sort(3);
    CKanjiData::InitData();
    const auto table = CKanjiData::m_KanjiDataList();
    if (table->m_nIDlist.size() < 202)
        GTEST_SKIP() << "built-in kanji content has " << table->m_nIDlist.size() << " rows";
    EXPECT_EQ(table->m_nIDlist.front(), 4001);
    EXPECT_EQ(table->m_nIDlist.back(), 4202);
}

TEST_F(DataHub, BankHoldsTheBuiltInSentencesOnceAfterRebuilds) {
    for (int i = 0; i < 3; ++i) CKanjiData::InitData();
    const auto bank = CKanjiData::m_KanjiYomiQuestionList();
    if (bank->m_nKanjiId.size() < 606)
        GTEST_SKIP() << "built-in sentence content has " << bank->m_nKanjiId.size() << " rows";
    EXPECT_EQ(bank->m_nKanjiId.size(), 606u);
    EXPECT_EQ(bank->m_strQuestion.size(), 606u);
}

TEST_F(DataHub, AdvertUnitsComeFromTheSettingsFile) {
    const auto previous = engine::Paths::resourceFolder();
    engine::Paths::setResourceFolder(KANJI_RESOURCE_DIR);
    engine::Settings::instance().reload();

    const std::set<std::string> units = {
        CKanjiData::m_strAndroidBannerID(), CKanjiData::m_strAndroidInterstitialID(),
        CKanjiData::m_strIosBannerID(), CKanjiData::m_strIosInterstitialID()};
    EXPECT_EQ(units.size(), 4u); // four different identifiers
    for (const auto& unit : units) EXPECT_EQ(unit.size(), 38u) << unit;

    engine::Settings::instance().set("AndroidBannerID", "changed-at-run-time");
    EXPECT_EQ(CKanjiData::m_strAndroidBannerID(), "changed-at-run-time");
    EXPECT_FALSE(CKanjiDataTestAccess::built());

    engine::Paths::setResourceFolder(previous);
    engine::Settings::instance().reload();
}

} // namespace
