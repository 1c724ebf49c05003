#include "data/CKanjiData.h"

#include "engine/Log.h"
#include "engine/Settings.h"

bool CKanjiData::s_bBuilt = false;
std::shared_ptr<CKanjiDataList> CKanjiData::s_KanjiDataList;
std::shared_ptr<const CKanjiYomiQuestionList> CKanjiData::s_KanjiYomiQuestionList;

namespace {

std::string advertUnit(const char* key) {
    std::string value = engine::Settings::instance().getString(key, {});
    if (value.empty()) engine::Log::warning(std::string("setting ") + key + " is missing: no advert unit");
    return value;
}

} // namespace

std::string CKanjiData::m_strAndroidBannerID() { return advertUnit("AndroidBannerID"); }
std::string CKanjiData::m_strAndroidInterstitialID() { return advertUnit("AndroidInterstitialID"); }
std::string CKanjiData::m_strIosBannerID() { return advertUnit("IosBannerID"); }
std::string CKanjiData::m_strIosInterstitialID() { return advertUnit("IosInterstitialID"); }

void CKanjiData::ensureBuilt() {
    if (!s_bBuilt) InitData();
}

std::shared_ptr<CKanjiDataList> CKanjiData::m_KanjiDataList() {
    ensureBuilt();
    return s_KanjiDataList;
}

std::shared_ptr<const CKanjiYomiQuestionList> CKanjiData::m_KanjiYomiQuestionList() {
    ensureBuilt();
    return s_KanjiYomiQuestionList;
}

void CKanjiData::InitData() {
    // When this call is the hub's first use, the first-use build and this rebuild would make
    // the same tables with no holder of the first pair in between, so one build serves both.
    auto table = std::make_shared<CKanjiDataList>();
    table->InitData();
    auto bank = std::make_shared<const CKanjiYomiQuestionList>();
    s_KanjiDataList = std::move(table);
    s_KanjiYomiQuestionList = std::move(bank);
    s_bBuilt = true;
    engine::Log::info("data hub: built " + std::to_string(s_KanjiDataList->m_nIDlist.size()) +
                      " kanji and " + std::to_string(s_KanjiYomiQuestionList->m_nKanjiId.size()) +
                      " sentences");
}
