// Content test of the built-in example sentences src/data/content/sentences.tsv, read straight
// from the source tree together with the kanji file (for each row's kanji and its table readings).
// The file is parsed here, independently of the question bank classes, so that a content fault
// shows up whatever those classes do with it. Rule checks name the rows that break them; figure
// checks name the figure, its target and the count found.

#include "support/ContentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using content_text::readAll;
using content_text::split;
using content_text::utf32;
using content_text::utf8;

// ------------------------------------------------------------------ text helpers

constexpr char32_t kIterationMark = U'\u3005';  // 々

bool isIdeograph(char32_t c) { return c >= U'\u4E00' && c <= U'\u9FFF'; }
bool isKanjiChar(char32_t c) { return isIdeograph(c) || c == kIterationMark; }
bool isHiragana(char32_t c) { return c >= U'\u3041' && c <= U'\u3096'; }
bool isKatakana(char32_t c) { return (c >= U'\u30A1' && c <= U'\u30FA') || c == U'\u30FC'; }
bool isKanjiPiece(const std::u32string& p) { return p.size() == 1 && isKanjiChar(p[0]); }

std::u32string toHiragana(std::u32string s) {
    for (char32_t& c : s)
        if (c >= U'\u30A1' && c <= U'\u30F6') c -= 0x60;
    return s;
}

// The sentence cut before and after every kanji and every 々.
std::vector<std::u32string> cut(const std::u32string& sentence) {
    std::vector<std::u32string> pieces;
    for (char32_t c : sentence) {
        if (isKanjiChar(c) || pieces.empty() || isKanjiPiece(pieces.back()))
            pieces.emplace_back(1, c);
        else
            pieces.back() += c;
    }
    return pieces;
}

// ------------------------------------------------------------------ the two files

struct SentenceRow {
    int line = 0;
    int id = 0;
    std::u32string sentence;
    std::vector<std::u32string> pieces;
    std::vector<std::u32string> readings;

    std::string name() const {
        return "line " + std::to_string(line) + " (" + std::to_string(id) + " " + utf8(sentence) + ")";
    }
};

struct KanjiEntry {
    std::u32string kanji;
    std::set<std::u32string> readings;  // on readings in hiragana, kun readings whole and up to "_"
};

struct Content {
    bool opened = false;
    std::string bytes;
    std::vector<std::string> formErrors;
    std::vector<SentenceRow> rows;
    std::map<int, KanjiEntry> kanji;
};

bool isDecimal(const std::string& s) {
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Content load() {
    Content c;
    bool kanjiOpened = false;
    const std::string root = KANJI_SOURCE_DIR;
    const std::string kanjiBytes = readAll(root + "/src/data/content/kanji.tsv", kanjiOpened);
    c.bytes = readAll(root + "/src/data/content/sentences.tsv", c.opened);
    c.opened = c.opened && kanjiOpened;
    for (const std::string& line : split(kanjiBytes, '\n')) {
        const auto f = split(line, '\t');
        if (f.size() < 9 || !isDecimal(f[0]) || !isDecimal(f[7]) || !isDecimal(f[8])) continue;
        const std::size_t on = std::stoul(f[7]);
        const std::size_t kun = std::stoul(f[8]);
        KanjiEntry e;
        e.kanji = utf32(f[1]);
        for (std::size_t i = 0; i < on + kun && 9 + i < f.size(); ++i) {
            const std::u32string r = utf32(f[9 + i]);
            if (i < on) {
                e.readings.insert(toHiragana(r));
            } else {
                std::u32string whole;
                for (char32_t ch : r)
                    if (ch != U'_') whole += ch;
                e.readings.insert(whole);
                e.readings.insert(r.substr(0, r.find(U'_')));
            }
        }
        c.kanji[std::stoi(f[0])] = e;
    }
    std::vector<std::string> lines = split(c.bytes, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        const auto f = split(lines[n], '\t');
        if (lines[n].empty()) {
            c.formErrors.push_back(where + "empty line");
            continue;
        }
        if (f.size() < 4 || f.size() % 2 != 0) {
            c.formErrors.push_back(where + std::to_string(f.size()) + " fields (an even number, at least 4, needed)");
            continue;
        }
        if (!isDecimal(f[0])) {
            c.formErrors.push_back(where + "identifier is not a decimal integer");
            continue;
        }
        SentenceRow r;
        r.line = static_cast<int>(n + 1);
        r.id = std::stoi(f[0]);
        r.sentence = utf32(f[1]);
        for (std::size_t i = 2; i < f.size(); i += 2) {
            r.pieces.push_back(utf32(f[i]));
            r.readings.push_back(utf32(f[i + 1]));
        }
        c.rows.push_back(std::move(r));
    }
    return c;
}

const Content& content() {
    static const Content c = load();
    return c;
}

std::u32string rowKanji(const SentenceRow& r) {
    const auto it = content().kanji.find(r.id);
    return it == content().kanji.end() ? std::u32string() : it->second.kanji;
}

// How a reading of a row's kanji relates to the kanji table: one of the table's readings, a
// voiced or semi-voiced form of one (first kana changed), one ending in a small っ instead of its
// last kana, or a reading the table does not list.
std::string readingKind(const std::u32string& reading, const std::set<std::u32string>& table) {
    static const std::u32string plain = U"かきくけこさしすせそたちつてとはひふへほ";
    static const std::u32string voiced = U"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    static const std::u32string semiFrom = U"はひふへほ";
    static const std::u32string semi = U"ぱぴぷぺぽ";
    if (table.count(reading)) return "table";
    const auto changedFirst = [&](const std::u32string& from, const std::u32string& to) {
        for (const auto& t : table) {
            const auto k = t.empty() ? std::u32string::npos : from.find(t[0]);
            if (k != std::u32string::npos && to[k] + t.substr(1) == reading) return true;
        }
        return false;
    };
    if (changedFirst(plain, voiced)) return "voiced";
    if (changedFirst(semiFrom, semi)) return "semi-voiced";
    for (const auto& t : table)
        if (t.size() >= 2 && t.substr(0, t.size() - 1) + U"っ" == reading) return "small tsu";
    return "not listed";
}

// Places named in the sentences: prefectures, cities, regions, sights, regional products and a
// regional mascot. A row holding one of them names a real place.
const char* const kPlaceWords[] = {
    "茨城", "愛媛", "岡山", "静岡", "福岡", "新潟", "岐阜", "熊本", "香川", "佐賀", "埼玉", "長崎", "宮崎",
    "滋賀", "鹿児島", "沖縄", "栃木", "奈良", "山梨", "大阪", "福井", "群馬", "徳島", "富山", "富士山", "愛知",
    "京都", "東京", "鎌倉", "浅草", "札幌", "日光東照宮", "兵庫", "神奈川", "川崎", "浜松", "姫路", "関西", "関東",
    "成田", "松山", "金沢", "九州", "北海道", "名古屋", "くまモン", "横浜", "広島", "仙台", "首里", "琵琶湖",
    "びわ湖", "山手線", "伊勢", "大宮", "上野", "出雲", "阿蘇", "有田", "宇都宮", "秋田", "青森",
};

// Kanji written only or mainly in place names; the first sentence of 17 of them is an outing there.
const std::u32string kPlaceKanji = U"茨媛岡潟岐熊香佐埼崎滋鹿縄井沖栃奈梨阪阜";
const std::u32string kOutingTail = U"へ遠足に行く";

bool namesPlace(const SentenceRow& r) {
    const std::string s = utf8(r.sentence);
    return std::any_of(std::begin(kPlaceWords), std::end(kPlaceWords),
                       [&](const char* w) { return s.find(w) != std::string::npos; });
}

bool isOuting(const SentenceRow& r) {
    const auto& s = r.sentence;
    return s.size() > kOutingTail.size() && s.compare(s.size() - kOutingTail.size(), kOutingTail.size(), kOutingTail) == 0;
}

std::string listNames(const std::vector<std::string>& names) {
    std::string out;
    const std::size_t shown = std::min<std::size_t>(names.size(), 30);
    for (std::size_t i = 0; i < shown; ++i) out += "\n  " + names[i];
    if (names.size() > shown) out += "\n  ... and " + std::to_string(names.size() - shown) + " more";
    return out;
}

template <class Pred>
std::vector<std::string> rowsWhere(Pred pred) {
    std::vector<std::string> names;
    for (const SentenceRow& r : content().rows)
        if (pred(r)) names.push_back(r.name());
    return names;
}

class SentenceContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(content().opened) << "cannot read src/data/content/sentences.tsv or kanji.tsv";
        ASSERT_EQ(content().kanji.size(), 202u) << "the kanji file does not give 202 kanji";
    }
    static const std::vector<SentenceRow>& rows() { return content().rows; }
};

// ------------------------------------------------------------------ form and order

TEST_F(SentenceContent, FileFormAndRowOrder) {
    const std::string& bytes = content().bytes;
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "the file starts with a byte-order mark";
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "the file holds a carriage return";
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n') << "the last line does not end in a line feed";
    EXPECT_TRUE(content().formErrors.empty()) << listNames(content().formErrors);
    ASSERT_EQ(rows().size(), 606u);
    std::vector<std::string> misplaced;
    for (std::size_t r = 0; r < rows().size(); ++r)
        if (rows()[r].id != 4001 + static_cast<int>(r / 3)) misplaced.push_back(rows()[r].name());
    EXPECT_TRUE(misplaced.empty()) << "row r must hold identifier 4001 + r / 3:" << listNames(misplaced);
    EXPECT_EQ(rows().front().id, 4001);
    EXPECT_EQ(rows().back().id, 4202);
}

// ------------------------------------------------------------------ rules on every row

TEST_F(SentenceContent, EveryRowKeepsTheCuttingAndReadingRules) {
    struct Rule {
        const char* what;
        std::function<bool(const SentenceRow&)> broken;
    };
    const std::vector<Rule> rules = {
        {"sentence length is not 4 to 10 characters",
         [](const SentenceRow& r) { return r.sentence.size() < 4 || r.sentence.size() > 10; }},
        {"character other than kanji, hiragana, katakana, ー or 々",
         [](const SentenceRow& r) {
             return !std::all_of(r.sentence.begin(), r.sentence.end(),
                                 [](char32_t c) { return isKanjiChar(c) || isHiragana(c) || isKatakana(c); });
         }},
        {"pieces do not join to the sentence",
         [](const SentenceRow& r) {
             std::u32string joined;
             for (const auto& p : r.pieces) joined += p;
             return joined != r.sentence;
         }},
        {"pieces are not the cut before and after every kanji and 々",
         [](const SentenceRow& r) { return r.pieces != cut(r.sentence); }},
        {"kana piece with a non-empty reading",
         [](const SentenceRow& r) {
             for (std::size_t i = 0; i < r.pieces.size(); ++i)
                 if (!isKanjiPiece(r.pieces[i]) && !r.readings[i].empty()) return true;
             return false;
         }},
        {"kanji piece whose reading is not 1 to 4 hiragana",
         [](const SentenceRow& r) {
             for (std::size_t i = 0; i < r.pieces.size(); ++i) {
                 const auto& rd = r.readings[i];
                 if (isKanjiPiece(r.pieces[i]) &&
                     (rd.empty() || rd.size() > 4 || !std::all_of(rd.begin(), rd.end(), isHiragana)))
                     return true;
             }
             return false;
         }},
        {"々 not read as the kanji piece it repeats",
         [](const SentenceRow& r) {
             for (std::size_t i = 0; i < r.pieces.size(); ++i)
                 if (r.pieces[i] == std::u32string(1, kIterationMark) &&
                     (i == 0 || !isKanjiPiece(r.pieces[i - 1]) || r.readings[i] != r.readings[i - 1]))
                     return true;
             return false;
         }},
        {"row's kanji missing, or standing inside a longer piece",
         [](const SentenceRow& r) {
             const auto k = rowKanji(r);
             if (k.empty()) return true;
             bool own = false;
             for (const auto& p : r.pieces) {
                 if (p == k) own = true;
                 else if (p.find(k) != std::u32string::npos) return true;
             }
             return !own;
         }},
        {"boxing the row's kanji leaves the kanji or no piece that is exactly □",
         [](const SentenceRow& r) {
             const auto k = rowKanji(r);
             bool box = false;
             for (auto p : r.pieces) {
                 if (!k.empty()) {
                     // Box every occurrence; built anew because GCC 12 misreads replace() here as overlapping.
                     std::u32string boxed;
                     for (std::size_t from = 0;;) {
                         const std::size_t at = p.find(k, from);
                         boxed.append(p, from, at == std::u32string::npos ? std::u32string::npos : at - from);
                         if (at == std::u32string::npos) break;
                         boxed += U'□';
                         from = at + k.size();
                     }
                     p = std::move(boxed);
                 }
                 if (!k.empty() && p.find(k) != std::u32string::npos) return true;
                 if (p == U"□") box = true;
             }
             return !box;
         }},
    };
    for (const Rule& rule : rules) {
        const auto broken = rowsWhere(rule.broken);
        EXPECT_TRUE(broken.empty()) << rule.what << ":" << listNames(broken);
    }
}

TEST_F(SentenceContent, SentencesDifferWithinAKanjiAndRepeatOnlyAsTwinRows) {
    std::map<int, std::set<std::u32string>> perKanji;
    std::map<std::u32string, std::vector<const SentenceRow*>> bySentence;
    for (const auto& r : rows()) {
        perKanji[r.id].insert(r.sentence);
        bySentence[r.sentence].push_back(&r);
    }
    std::vector<std::string> repeatedWithin;
    for (const auto& [id, set] : perKanji)
        if (set.size() != 3) repeatedWithin.push_back(std::to_string(id));
    EXPECT_TRUE(repeatedWithin.empty()) << "kanji whose three sentences are not all different:"
                                        << listNames(repeatedWithin);

    std::vector<std::string> badTwins;
    int twins = 0;
    for (const auto& [sentence, uses] : bySentence) {
        if (uses.size() == 1) continue;
        ++twins;
        const bool ok = uses.size() == 2 && uses[0]->id != uses[1]->id && uses[0]->pieces == uses[1]->pieces &&
                        uses[0]->readings == uses[1]->readings;
        if (!ok) badTwins.push_back(uses[0]->name());
    }
    EXPECT_TRUE(badTwins.empty()) << "repeated sentences that are not two identical rows of two identifiers:"
                                  << listNames(badTwins);
    EXPECT_EQ(twins, 5) << "sentences under two identifiers";
    EXPECT_EQ(bySentence.size(), 601u) << "distinct sentences";
}

TEST_F(SentenceContent, ACompoundIsReadTheSameWayEverywhere) {
    // A compound is a maximal run of two or more kanji pieces.
    std::map<std::u32string, std::map<std::vector<std::u32string>, std::string>> readingsOf;
    for (const auto& r : rows()) {
        std::u32string run;
        std::vector<std::u32string> read;
        for (std::size_t i = 0; i <= r.pieces.size(); ++i) {
            if (i < r.pieces.size() && isKanjiPiece(r.pieces[i])) {
                run += r.pieces[i];
                read.push_back(r.readings[i]);
                continue;
            }
            if (run.size() >= 2) readingsOf[run].emplace(read, r.name());
            run.clear();
            read.clear();
        }
    }
    std::vector<std::string> inconsistent;
    for (const auto& [run, ways] : readingsOf)
        if (ways.size() > 1) {
            std::string line = utf8(run) + " read in " + std::to_string(ways.size()) + " ways:";
            for (const auto& [read, where] : ways) line += " [" + where + "]";
            inconsistent.push_back(line);
        }
    EXPECT_TRUE(inconsistent.empty()) << listNames(inconsistent);
}

TEST_F(SentenceContent, TellingRowsStandExactlyAsGiven) {
    struct Telling {
        int id;
        std::vector<std::pair<std::u32string, std::u32string>> pieces;  // piece, reading
    };
    const std::vector<Telling> telling = {
        {4197, {{U"冷", U"ひ"}, {U"えたジュース", U""}}},
        {4172, {{U"駅", U"えき"}, {U"の", U""}, {U"近", U"きん"}, {U"辺", U"ぺん"}}},
        {4042, {{U"給", U"きゅう"}, {U"食", U"しょく"}, {U"の", U""}, {U"今", U"きょ"}, {U"日", U"う"}, {U"のおかず", U""}}},
        {4084,
         {{U"源", U"げん"}, {U"氏", U"じ"}, {U"平", U"へい"}, {U"氏", U"し"}, {U"の", U""}, {U"戦", U"たたか"}, {U"い", U""}}},
        {4121,
         {{U"我", U"われ"}, {U"々", U"われ"}, {U"が", U""}, {U"断", U"だん"}, {U"然", U"ぜん"}, {U"有", U"ゆう"},
          {U"利", U"り"}, {U"だ", U""}}},
        {4039, {{U"会", U"かい"}, {U"議", U"ぎ"}, {U"に", U""}, {U"出", U"しゅっ"}, {U"席", U"せき"}, {U"する", U""}}},
        {4113, {{U"会", U"かい"}, {U"議", U"ぎ"}, {U"に", U""}, {U"出", U"しゅっ"}, {U"席", U"せき"}, {U"する", U""}}},
        {4007, {{U"印", U"いん"}, {U"かんをおす", U""}}},
    };
    for (const Telling& t : telling) {
        SentenceRow want;
        for (const auto& [p, r] : t.pieces) {
            want.sentence += p;
            want.pieces.push_back(p);
            want.readings.push_back(r);
        }
        const bool found = std::any_of(rows().begin(), rows().end(), [&](const SentenceRow& r) {
            return r.id == t.id && r.sentence == want.sentence && r.pieces == want.pieces && r.readings == want.readings;
        });
        EXPECT_TRUE(found) << t.id << " " << utf8(want.sentence) << " is missing or differs";
    }
}

TEST_F(SentenceContent, OutingsAreFirstSentencesOfPlaceNameKanji) {
    const auto misplaced = rowsWhere([](const SentenceRow& r) {
        if (!isOuting(r)) return false;
        const auto k = rowKanji(r);
        const bool first = &r == &rows()[static_cast<std::size_t>(r.id - 4001) * 3];
        const auto place = r.sentence.substr(0, r.sentence.size() - kOutingTail.size());
        return !first || kPlaceKanji.find(k) == std::u32string::npos || place.find(k) == std::u32string::npos;
    });
    EXPECT_TRUE(misplaced.empty()) << "outing rows that are not the first sentence of a place-name kanji:"
                                   << listNames(misplaced);
}

// ------------------------------------------------------------------ figures

std::string show(const std::map<std::string, int>& m) {
    std::string out;
    for (const auto& [k, n] : m) out += (out.empty() ? "" : ", ") + k + ": " + std::to_string(n);
    return "{" + out + "}";
}

std::map<std::string, int> numbered(std::initializer_list<std::pair<const int, int>> values) {
    std::map<std::string, int> out;
    for (const auto& [k, n] : values) out[std::to_string(k)] = n;
    return out;
}

TEST_F(SentenceContent, FiguresMatchTheirTargets) {
    std::map<std::string, std::map<std::string, int>> found;
    const auto count = [&](const std::string& figure, const std::string& key, int n = 1) { found[figure][key] += n; };
    for (const auto& r : rows()) {
        const auto k = rowKanji(r);
        int kanjiPieces = 0;
        for (std::size_t i = 0; i < r.pieces.size(); ++i) {
            if (isKanjiPiece(r.pieces[i])) {
                ++kanjiPieces;
                count("kanji piece reading length", std::to_string(r.readings[i].size()));
            } else {
                count("kana piece length", std::to_string(r.pieces[i].size()));
            }
        }
        const int kanaPieces = static_cast<int>(r.pieces.size()) - kanjiPieces;
        count("sentence length", std::to_string(r.sentence.size()));
        count("sentences shorter than 8", r.sentence.size() < 8 ? "shorter" : "8 or more");
        count("pieces per row", std::to_string(r.pieces.size()));
        count("kanji pieces per row", std::to_string(kanjiPieces));
        count("kana pieces per row", std::to_string(kanaPieces));
        count("first piece", isKanjiPiece(r.pieces.front()) ? "kanji" : "kana");
        count("last piece", isKanjiPiece(r.pieces.back()) ? "kanji" : "kana");
        count("totals", "pieces", static_cast<int>(r.pieces.size()));
        count("totals", "kanji pieces", kanjiPieces);
        count("totals", "kana pieces", kanaPieces);
        const auto hasChar = [&](auto pred) { return std::any_of(r.sentence.begin(), r.sentence.end(), pred); };
        count("rows holding", "katakana", hasChar(isKatakana) ? 1 : 0);
        count("rows holding", "々", hasChar([](char32_t c) { return c == kIterationMark; }) ? 1 : 0);
        count("rows holding", "a real place", namesPlace(r) ? 1 : 0);
        count("rows holding", "an outing", isOuting(r) ? 1 : 0);

        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < r.pieces.size(); ++i)
            if (r.pieces[i] == k) at.push_back(i);
        if (at.empty()) continue;  // reported by the rule test
        count("occurrences of the row's kanji", std::to_string(at.size()));
        count("place of the row's kanji", at[0] == 0 ? "first" : at[0] + 1 == r.pieces.size() ? "last" : "between");
        for (std::size_t i : at)
            count("row's kanji reading against the table", readingKind(r.readings[i], content().kanji.at(r.id).readings));
    }

    const std::map<std::string, std::map<std::string, int>> targets = {
        {"sentence length", numbered({{4, 11}, {5, 32}, {6, 71}, {7, 126}, {8, 180}, {9, 173}, {10, 13}})},
        {"sentences shorter than 8", {{"shorter", 240}, {"8 or more", 366}}},
        {"pieces per row", numbered({{2, 7}, {3, 35}, {4, 74}, {5, 139}, {6, 122}, {7, 109}, {8, 96}, {9, 24}})},
        {"kanji pieces per row", numbered({{1, 15}, {2, 73}, {3, 166}, {4, 165}, {5, 128}, {6, 49}, {7, 9}, {8, 1}})},
        {"kana pieces per row", numbered({{0, 3}, {1, 126}, {2, 302}, {3, 165}, {4, 10}})},
        {"kana piece length", numbered({{1, 732}, {2, 272}, {3, 109}, {4, 81}, {5, 44}, {6, 22}, {7, 4}, {8, 1}})},
        {"kanji piece reading length", numbered({{1, 577}, {2, 1487}, {3, 257}, {4, 3}})},
        {"first piece", {{"kanji", 539}, {"kana", 67}}},
        {"last piece", {{"kana", 471}, {"kanji", 135}}},
        {"totals", {{"pieces", 3589}, {"kanji pieces", 2324}, {"kana pieces", 1265}}},
        {"rows holding", {{"katakana", 28}, {"々", 1}, {"a real place", 58}, {"an outing", 17}}},
        {"occurrences of the row's kanji", numbered({{1, 603}, {2, 3}})},
        {"place of the row's kanji", {{"first", 183}, {"last", 27}, {"between", 396}}},
        {"row's kanji reading against the table",
         {{"table", 575}, {"voiced", 9}, {"semi-voiced", 3}, {"small tsu", 13}, {"not listed", 9}}},
    };
    for (const auto& [figure, target] : targets) {
        auto got = found[figure];
        for (auto it = got.begin(); it != got.end();) it = it->second == 0 && !target.count(it->first) ? got.erase(it) : ++it;
        for (const auto& [key, n] : target) got.emplace(key, 0);
        EXPECT_EQ(got, target) << figure << ": target " << show(target) << ", found " << show(got);
    }
}

}  // namespace
