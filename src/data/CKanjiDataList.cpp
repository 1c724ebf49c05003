#include "data/CKanjiDataList.h"

#include "data/ContentFormat.h"
#include "data/EmbeddedContent.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// A reading with "_" at its okurigana boundary is shown as くわ(える): every "_" becomes "("
// and one ")" closes the reading.
std::string displayReading(const std::string& reading) {
    if (reading.find('_') == std::string::npos) return reading;
    std::string shown = reading;
    for (char& c : shown)
        if (c == '_') c = '(';
    shown += ')';
    return shown;
}

std::string commasToUnderscores(std::string text) {
    for (char& c : text)
        if (c == ',') c = '_';
    return text;
}

} // namespace

CKanjiDataList::CKanjiDataList() = default;

void CKanjiDataList::clear() {
    m_nIDlist.clear();
    m_strKanjilist.clear();
    m_strKoreanlist.clear();
    m_strEnglishlist.clear();
    m_strBushulist.clear();
    m_strBushuYomilist.clear();
    m_nKakusu.clear();
    m_nOnyomiCount.clear();
    m_strOnyomiLIst.clear();
    m_nKunyomiCount.clear();
    m_strKunyomiList.clear();
}

void CKanjiDataList::InitData() { fillFrom(content::kanjiText()); }

void CKanjiDataList::fillFrom(std::string_view contentText) {
    clear();
    std::size_t lineNumber = 0;
    std::vector<std::string> readings;
    content::forEachLine(contentText, [&](std::string_view line) {
        ++lineNumber;
        const auto fields = content::splitFields(line);
        // The build has checked the built-in content; a row that still does not parse is
        // left out whole so the eleven lists stay parallel.
        if (const std::string problem = content::checkKanjiFields(fields); !problem.empty()) {
            engine::Log::error("kanji content line " + std::to_string(lineNumber) +
                               " skipped: " + problem);
            return;
        }
        readings.assign(fields.begin() + content::kKanjiFixedFields, fields.end());
        putData(*content::parseCount(fields[0]), std::string(fields[1]), std::string(fields[2]),
                std::string(fields[3]), std::string(fields[4]), std::string(fields[5]),
                *content::parseCount(fields[6]), *content::parseCount(fields[7]),
                *content::parseCount(fields[8]), readings);
    });
}

void CKanjiDataList::putData(std::int32_t nId, std::string strKanji, std::string strkorean,
                             std::string strEnglish, std::string strBushu,
                             std::string strBushuyomi, std::int32_t nKakusu,
                             std::int32_t nOnyomiCount, std::int32_t nKunyomiCount,
                             const std::vector<std::string>& strList) {
    // The loop reads only the counted readings; a list shorter than the counts would give a
    // partial row, so such a row is refused before anything is appended.
    const std::int64_t counted = std::int64_t{nOnyomiCount} + std::int64_t{nKunyomiCount};
    if (nOnyomiCount < 0 || nKunyomiCount < 0 || counted > static_cast<std::int64_t>(strList.size())) {
        engine::Log::error("kanji " + std::to_string(nId) + " refused: " +
                           std::to_string(strList.size()) + " readings for counts " +
                           std::to_string(nOnyomiCount) + " and " + std::to_string(nKunyomiCount));
        return;
    }

    m_nIDlist.push_back(nId);
    m_strKanjilist.push_back(std::move(strKanji));
    m_strKoreanlist.push_back(std::move(strkorean));
    m_strEnglishlist.push_back(std::move(strEnglish));
    m_strBushulist.push_back(std::move(strBushu));
    m_strBushuYomilist.push_back(std::move(strBushuyomi));
    m_nKakusu.push_back(nKakusu);
    m_nOnyomiCount.push_back(nOnyomiCount);
    m_nKunyomiCount.push_back(nKunyomiCount);

    std::string on;
    std::string kun;
    const auto n = static_cast<std::size_t>(counted);
    const auto onCount = static_cast<std::size_t>(nOnyomiCount);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string reading = displayReading(strList[i]);
        if (i < onCount) {
            on += reading;
            if (i != onCount - 1) on += ',';
        } else {
            kun += reading;
            if (i != n - 1) kun += ',';
        }
    }
    m_strOnyomiLIst.push_back(std::move(on));
    m_strKunyomiList.push_back(std::move(kun));
}

void CKanjiDataList::swapRows(std::size_t a, std::size_t b) {
    std::swap(m_nIDlist[a], m_nIDlist[b]);
    std::swap(m_strKanjilist[a], m_strKanjilist[b]);
    std::swap(m_strKoreanlist[a], m_strKoreanlist[b]);
    std::swap(m_strEnglishlist[a], m_strEnglishlist[b]);
    std::swap(m_strBushulist[a], m_strBushulist[b]);
    std::swap(m_strBushuYomilist[a], m_strBushuYomilist[b]);
    std::swap(m_nKakusu[a], m_nKakusu[b]);
    std::swap(m_nOnyomiCount[a], m_nOnyomiCount[b]);
    std::swap(m_strOnyomiLIst[a], m_strOnyomiLIst[b]);
    std::swap(m_nKunyomiCount[a], m_nKunyomiCount[b]);
    std::swap(m_strKunyomiList[a], m_strKunyomiList[b]);
}

void CKanjiDataList::Sort(std::int32_t nSortNumber) {
    if (nSortNumber == 1) {
        InitData();
        return;
    }
    if (nSortNumber != 2 && nSortNumber != 3) return;

    // Exchange sort on the stroke count alone: position i is compared with every later
    // position k in turn, against the value at i as it stands after earlier exchanges.
    // Rows of equal count are never exchanged with each other, but the result depends on
    // the order before the call; the browser's pages rely on exactly this order.
    const bool ascending = nSortNumber == 2;
    const std::size_t n = m_nIDlist.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i + 1; k < n; ++k) {
            const bool exchange = ascending ? m_nKakusu[k] < m_nKakusu[i] : m_nKakusu[k] > m_nKakusu[i];
            if (exchange) swapRows(i, k);
        }
    }
}

void CKanjiDataList::CSVOuput() {
    if (m_nIDlist.empty()) throw std::out_of_range("CSVOuput: the kanji table is empty");

    const std::int32_t fileNumber = m_nIDlist.at(0) / 1000;
    std::string text;
    for (std::size_t p = 0; p < m_strKanjilist.size(); ++p) {
        text += std::to_string(m_nIDlist[p]);
        text += ',';
        text += m_strKanjilist[p];
        text += ',';
        text += m_strBushulist[p];
        text += ',';
        text += std::to_string(m_nKakusu[p]);
        text += ',';
        text += m_strKoreanlist[p];
        text += ',';
        text += m_strEnglishlist[p];
        text += ',';
        text += commasToUnderscores(m_strOnyomiLIst[p]);
        text += ',';
        text += commasToUnderscores(m_strKunyomiList[p]);
        text += "\r\n";
    }
    text += '\n';

    engine::Paths::ensureDataFolder();
    const auto path = engine::Paths::dataFolder() / (std::to_string(fileNumber) + ".csv");
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        engine::Log::error("CSV dump: cannot open " + path.string());
        throw std::runtime_error("CSVOuput: cannot open " + path.string());
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    out.close();
    if (out.fail()) {
        engine::Log::error("CSV dump: cannot write " + path.string());
        throw std::runtime_error("CSVOuput: cannot write " + path.string());
    }
    engine::Log::info("CSV dump: " + std::to_string(m_nIDlist.size()) + " kanji appended to " +
                      path.string());
}
