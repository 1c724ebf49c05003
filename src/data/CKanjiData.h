#pragma once

#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"

#include <memory>
#include <string>

// The app's static data hub: shared constants, the advert unit identifier settings and the
// two shared tables. The tables are built on the first read of either of them or the first
// InitData; reading a constant or a setting builds nothing.
//
// The tables are handed out as shared pointers. A rebuild puts new tables in place, while
// a screen that still holds the old ones keeps them valid until it lets them go.
class CKanjiData {
public:
    CKanjiData() = delete;

    static constexpr int m_nMaxKanjiCount = 202;   // number of kanji, positions 0 to 201
    static constexpr int m_nStartIdNumber = 4001;  // identifier of the first kanji
    static constexpr int m_n30PercentCount = 60;   // unlocked kanji for the test menu and level 1
    static constexpr int m_n70PercentCount = 140;  // unlocked kanji for level 2

    // Advert unit identifiers, read from the settings on every call.
    static std::string m_strAndroidBannerID();
    static std::string m_strAndroidInterstitialID();
    static std::string m_strIosBannerID();
    static std::string m_strIosInterstitialID();

    // The shared kanji table (table order after a build; the browser may sort it in place).
    static std::shared_ptr<CKanjiDataList> m_KanjiDataList();
    // The hub's question bank; nobody changes a bank after it is built.
    static std::shared_ptr<const CKanjiYomiQuestionList> m_KanjiYomiQuestionList();

    // Builds both tables anew: a kanji table in table order and a full question bank.
    static void InitData();

private:
    friend struct CKanjiDataTestAccess;

    static void ensureBuilt();

    static bool s_bBuilt;
    static std::shared_ptr<CKanjiDataList> s_KanjiDataList;
    static std::shared_ptr<const CKanjiYomiQuestionList> s_KanjiYomiQuestionList;
};
