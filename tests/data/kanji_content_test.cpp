// Content test of the built-in kanji file src/data/content/kanji.tsv, read straight from
// the source tree. It parses the file itself (tab-separated, one row per kanji) so that a
// content fault shows up here whatever the table classes do with it, and names the rows
// that break a rule.

#include "support/ContentText.h"
#include "support/KanjiDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using content_text::readAll;
using content_text::split;
using content_text::utf32;

// ------------------------------------------------------------------ parsing helpers

bool isDecimal(const std::string& s) {
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allOf(const std::u32string& s, char32_t lo, char32_t hi) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char32_t c) { return c >= lo && c <= hi; });
}
bool isKatakana(const std::u32string& s) { return allOf(s, U'\u30A1', U'\u30F6'); }
bool isHiragana(const std::u32string& s) { return allOf(s, U'\u3041', U'\u3096'); }
bool isHangul(const std::u32string& s) { return allOf(s, U'\uAC00', U'\uD7A3'); }
bool isIdeograph(const std::u32string& s) {
    return s.size() == 1 && ((s[0] >= U'\u4E00' && s[0] <= U'\u9FFF') || (s[0] >= U'\u3400' && s[0] <= U'\u4DBF'));
}

struct Row {
    int line = 0;
    std::vector<std::string> fields;
    int id = 0;
    std::string kanji, korean, english, radical, radicalName;
    int strokes = 0;
    std::vector<std::string> on, kun;
};

struct ContentFile {
    std::string bytes;
    bool opened = false;
    std::vector<std::string> formErrors;  // "line N: reason"
    std::vector<Row> rows;
};

ContentFile parseContent(const std::string& path) {
    ContentFile file;
    file.bytes = readAll(path, file.opened);
    if (!file.opened) return file;
    std::vector<std::string> lines = split(file.bytes, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        const auto fields = split(lines[n], '\t');
        if (lines[n].empty()) {
            file.formErrors.push_back(where + "empty line");
            continue;
        }
        if (fields.size() < 9) {
            file.formErrors.push_back(where + "fewer than 9 fields");
            continue;
        }
        if (!isDecimal(fields[0]) || !isDecimal(fields[6]) || !isDecimal(fields[7]) || !isDecimal(fields[8])) {
            file.formErrors.push_back(where + "field 1, 7, 8 or 9 is not a non-negative decimal integer");
            continue;
        }
        const std::size_t onCount = std::stoul(fields[7]);
        const std::size_t kunCount = std::stoul(fields[8]);
        if (fields.size() != 9 + onCount + kunCount) {
            file.formErrors.push_back(where + std::to_string(fields.size() - 9) + " readings for counts " +
                                      std::to_string(onCount) + " + " + std::to_string(kunCount));
            if (fields.size() < 9 + onCount + kunCount) continue;
        }
        Row r;
        r.line = static_cast<int>(n + 1);
        r.fields = fields;
        r.id = std::stoi(fields[0]);
        r.kanji = fields[1];
        r.korean = fields[2];
        r.english = fields[3];
        r.radical = fields[4];
        r.radicalName = fields[5];
        r.strokes = std::stoi(fields[6]);
        r.on.assign(fields.begin() + 9, fields.begin() + 9 + static_cast<long>(onCount));
        r.kun.assign(fields.begin() + 9 + static_cast<long>(onCount),
                     fields.begin() + 9 + static_cast<long>(onCount + kunCount));
        file.rows.push_back(std::move(r));
    }
    return file;
}

const ContentFile& content() {
    static const ContentFile file = parseContent(std::string(KANJI_SOURCE_DIR) + "/src/data/content/kanji.tsv");
    return file;
}

std::string display(const std::vector<std::string>& readings) {
    std::string out;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        std::string r = readings[i];
        if (r.find('_') != std::string::npos) {
            for (std::size_t p; (p = r.find('_')) != std::string::npos;) r.replace(p, 1, "(");
            r += ")";
        }
        out += (i ? "," : "") + r;
    }
    return out;
}

std::vector<std::string> words(const std::string& s) { return split(s, ' '); }

std::string idList(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

std::string distribution(const std::map<int, int>& counts) {
    std::string out;
    for (auto [k, n] : counts) out += (out.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(n);
    return out;
}

template <class Pred>
std::vector<int> idsWhere(const std::vector<Row>& rows, Pred pred) {
    std::vector<int> ids;
    for (const Row& r : rows)
        if (pred(r)) ids.push_back(r.id);
    return ids;
}

template <class Key>
std::string distributionOf(const std::vector<Row>& rows, Key key) {
    std::map<int, int> counts;
    for (const Row& r : rows) ++counts[key(r)];
    return distribution(counts);
}

// The kanji of identifiers 4001..4202 in table order.
const char* const kKanjiInOrder =
    "愛案以衣位茨印英栄媛塩岡億加果貨課芽賀改械害街各覚潟完官管関観願岐希季旗器機議求"
    "泣給挙漁共協鏡競極熊訓軍郡群径景芸欠結建健験固功好香候康佐差菜最埼材崎昨札刷察参"
    "産散残氏司試児治滋辞鹿失借種周祝順初松笑唱焼照城縄臣信井成省清静席積折節説浅戦選"
    "然争倉巣束側続卒孫帯隊達単置仲沖兆低底的典伝徒努灯働特徳栃奈梨熱念敗梅博阪飯飛必"
    "票標不夫付府阜富副兵別辺変便包法望牧未満末民無約勇要養浴利陸良料量輪類令冷例連老"
    "労録";

class KanjiContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(content().opened) << "cannot read src/data/content/kanji.tsv";
        ASSERT_TRUE(content().formErrors.empty());
        ASSERT_EQ(content().rows.size(), 202u);
    }
    const std::vector<Row>& rows() const { return content().rows; }
    const Row& row(int id) const { return rows()[static_cast<std::size_t>(id - 4001)]; }
};

// ------------------------------------------------------------------ form of the file

TEST(KanjiContentFile, HasTheFileForm) {
    const ContentFile& file = content();
    ASSERT_TRUE(file.opened) << "cannot read src/data/content/kanji.tsv";
    EXPECT_NE(file.bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark at the start";
    EXPECT_EQ(file.bytes.find('\r'), std::string::npos) << "carriage return in the file";
    ASSERT_FALSE(file.bytes.empty());
    EXPECT_EQ(file.bytes.back(), '\n') << "last line does not end in a line feed";
    EXPECT_EQ(utf32(file.bytes).find(U'\uFFFD'), std::u32string::npos) << "not valid UTF-8";
    for (const std::string& e : file.formErrors) ADD_FAILURE() << e;
    EXPECT_EQ(file.rows.size(), 202u);
}

TEST_F(KanjiContent, IdentifiersAndKanjiStandInTableOrder) {
    const std::u32string expected = utf32(kKanjiInOrder);
    ASSERT_EQ(expected.size(), 202u);
    std::set<std::string> seen;
    for (std::size_t p = 0; p < rows().size(); ++p) {
        const Row& r = rows()[p];
        EXPECT_EQ(r.id, static_cast<int>(4001 + p)) << "line " << r.line;
        const std::u32string k = utf32(r.kanji);
        EXPECT_TRUE(isIdeograph(k)) << r.id << ": kanji is not one ideograph";
        EXPECT_EQ(k, expected.substr(p, 1)) << r.id << ": wrong kanji " << r.kanji;
        EXPECT_TRUE(seen.insert(r.kanji).second) << r.id << ": kanji repeats";
    }
}

// Rows whose every field is fixed, with the display forms the table shows for them.
TEST_F(KanjiContent, FixedRowsStandExactly) {
    struct Fixed {
        std::vector<std::string> fields;
        std::string onShown, kunShown;
    };
    const std::vector<Fixed> fixed = {
        {{"4001", "愛", "사랑 애", "love", "心", "こころ", "13", "1", "0", "アイ"}, "アイ", ""},
        {{"4012", "岡", "산등성이 강", "hill", "山", "やま", "8", "0", "1", "おか"}, "", "おか"},
        {{"4014", "加", "더할 가", "addition", "力", "ちから", "5", "1", "2", "カ", "くわ_える", "くわ_わる"},
         "カ",
         "くわ(える),くわ(わる)"},
        {{"4023", "街", "거리 가", "a street", "行", "ゆきがまえ", "12", "2", "1", "ガイ", "カイ", "まち"},
         "ガイ,カイ",
         "まち"},
        {{"4176", "法", "법 법", "law", "氵", "さんずい", "8", "3", "0", "ホウ", "ハッ", "ホッ"}, "ホウ,ハッ,ホッ", ""},
        {{"4197", "冷", "찰 랭", "cold", "冫", "にすい", "7", "1", "7", "レイ", "さ_ます", "さ_める", "つめ_たい",
          "ひ_える", "ひ_や", "ひ_やかす", "ひ_やす"},
         "レイ",
         "さ(ます),さ(める),つめ(たい),ひ(える),ひ(や),ひ(やかす),ひ(やす)"},
        {{"4202", "録", "기록할 록", "record", "金", "かねへん", "16", "1", "0", "ロク"}, "ロク", ""},
    };
    for (const Fixed& f : fixed) {
        const Row& r = row(std::stoi(f.fields[0]));
        EXPECT_EQ(r.fields, f.fields) << "row " << r.id;
        EXPECT_EQ(display(r.on), f.onShown) << "row " << r.id;
        EXPECT_EQ(display(r.kun), f.kunShown) << "row " << r.id;
    }
    // The reading example of the table's display rules.
    EXPECT_EQ(display(row(4049).on), "キョク,ゴク");
    EXPECT_EQ(display(row(4049).kun), "きわ(まる),きわ(み),きわ(める)");
}

// ------------------------------------------------------------------ forms of every column

TEST_F(KanjiContent, EveryColumnHasItsForm) {
    struct Rule {
        const char* name;
        std::function<bool(const Row&)> holds;
    };
    const auto readingOk = [](const std::string& kun) {
        const std::size_t mark = kun.find('_');
        if (mark != std::string::npos &&
            (mark == 0 || mark + 1 == kun.size() || kun.find('_', mark + 1) != std::string::npos))
            return false;
        std::string bare = kun;
        bare.erase(std::remove(bare.begin(), bare.end(), '_'), bare.end());
        const std::u32string k = utf32(bare);
        return isHiragana(k) && k.size() <= 5;
    };
    const std::vector<Rule> rules = {
        {"Korean gloss is a meaning word of 1-5 Hangul syllables, one blank, one sound syllable",
         [](const Row& r) {
             const auto w = words(r.korean);
             return w.size() == 2 && isHangul(utf32(w[0])) && utf32(w[0]).size() <= 5 && utf32(w[1]).size() == 1 &&
                    isHangul(utf32(w[1]));
         }},
        {"English gloss is one to three words of Latin letters separated by single blanks",
         [](const Row& r) {
             const auto w = words(r.english);
             return w.size() <= 3 && std::all_of(w.begin(), w.end(), [](const std::string& x) {
                        return !x.empty() && std::all_of(x.begin(), x.end(), [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                        });
                    });
         }},
        {"radical is one ideograph, or ツ in the rows named つかんむり",
         [](const Row& r) {
             return r.radicalName == "つかんむり" ? r.radical == "ツ" : isIdeograph(utf32(r.radical));
         }},
        {"radical name is 1-7 hiragana",
         [](const Row& r) {
             const auto n = utf32(r.radicalName);
             return isHiragana(n) && n.size() <= 7;
         }},
        {"stroke count is 4 to 20", [](const Row& r) { return r.strokes >= 4 && r.strokes <= 20; }},
        {"on readings are 1-3 katakana",
         [](const Row& r) {
             return r.on.size() <= 3 && std::all_of(r.on.begin(), r.on.end(), [](const std::string& s) {
                        return isKatakana(utf32(s)) && utf32(s).size() <= 3;
                    });
         }},
        {"kun readings are 1-5 hiragana with at most one inner '_'",
         [&](const Row& r) { return r.kun.size() <= 7 && std::all_of(r.kun.begin(), r.kun.end(), readingOk); }},
        {"row has at least one reading and none repeats",
         [](const Row& r) {
             std::set<std::string> all(r.on.begin(), r.on.end());
             all.insert(r.kun.begin(), r.kun.end());
             return !all.empty() && all.size() == r.on.size() + r.kun.size();
         }},
    };
    for (const Rule& rule : rules) {
        const auto broken = idsWhere(rows(), [&](const Row& r) { return !rule.holds(r); });
        EXPECT_TRUE(broken.empty()) << rule.name << ": rows " << idList(broken);
    }
}

// ------------------------------------------------------------------ counts and distributions

TEST_F(KanjiContent, FiguresHold) {
    const auto& rs = rows();
    const auto readingsTotal = [&](bool on) {
        int n = 0;
        for (const Row& r : rs) n += static_cast<int>(on ? r.on.size() : r.kun.size());
        return std::to_string(n);
    };
    const auto radicalCounts = [&] {
        std::map<std::string, int> counts;
        for (const Row& r : rs) ++counts[r.radical];
        return counts;
    };
    const auto rowsWithRadical = [&](const std::string& radical, const std::string& name) {
        return idList(idsWhere(rs, [&](const Row& r) { return r.radical == radical && r.radicalName == name; }));
    };
    const auto isArticle = [](const std::string& w) { return w == "a" || w == "an" || w == "the"; };

    struct Figure {
        const char* name;
        std::function<std::string()> found;
        std::string target;
    };
    const std::vector<Figure> figures = {
        {"stroke counts (strokes:rows)", [&] { return distributionOf(rs, [](const Row& r) { return r.strokes; }); },
         "4:5 5:14 6:12 7:24 8:26 9:19 10:20 11:19 12:22 13:11 14:10 15:10 16:3 18:3 19:2 20:2"},
        {"4-stroke rows", [&] { return idList(idsWhere(rs, [](const Row& r) { return r.strokes == 4; })); },
         "4058 4084 4108 4163 4164"},
        {"20-stroke rows", [&] { return idList(idsWhere(rs, [](const Row& r) { return r.strokes == 20; })); },
         "4039 4048"},
        {"on-reading counts",
         [&] { return distributionOf(rs, [](const Row& r) { return static_cast<int>(r.on.size()); }); },
         "0:11 1:161 2:29 3:1"},
        {"rows with three on readings",
         [&] { return idList(idsWhere(rs, [](const Row& r) { return r.on.size() == 3; })); }, "4176"},
        {"on readings in all", [&] { return readingsTotal(true); }, "222"},
        {"kun-reading counts",
         [&] { return distributionOf(rs, [](const Row& r) { return static_cast<int>(r.kun.size()); }); },
         "0:67 1:86 2:29 3:15 4:3 5:1 7:1"},
        {"rows with 4, 5 or 7 kun readings",
         [&] { return idList(idsWhere(rs, [](const Row& r) { return r.kun.size() >= 4; })); },
         "4082 4088 4098 4112 4197"},
        {"kun readings in all", [&] { return readingsTotal(false); }, "213"},
        {"kun readings holding '_'",
         [&] {
             int n = 0;
             for (const Row& r : rs)
                 for (const auto& k : r.kun) n += k.find('_') != std::string::npos;
             return std::to_string(n);
         },
         "148"},
        {"readings per row",
         [&] { return distributionOf(rs, [](const Row& r) { return static_cast<int>(r.on.size() + r.kun.size()); }); },
         "1:64 2:79 3:36 4:16 5:3 6:3 8:1"},
        {"rows without an on reading", [&] { return idList(idsWhere(rs, [](const Row& r) { return r.on.empty(); })); },
         "4006 4012 4026 4050 4066 4073 4075 4091 4136 4149 4151"},
        {"rows without a kun reading", [&] { return idList(idsWhere(rs, [](const Row& r) { return r.kun.empty(); })); },
         "4001 4002 4003 4008 4013 4016 4017 4019 4021 4022 4027 4028 4031 4033 4034 4035 4039 4042 4044 4046 "
         "4051 4052 4053 4055 4056 4057 4062 4064 4068 4069 4074 4076 4079 4085 4087 4089 4097 4106 4107 4113 "
         "4121 4128 4131 4132 4133 4141 4143 4147 4148 4150 4153 4156 4161 4162 4163 4166 4167 4169 4170 4176 "
         "4179 4184 4190 4192 4196 4201 4202"},
        {"rows with both kinds of reading",
         [&] {
             return std::to_string(idsWhere(rs, [](const Row& r) { return !r.on.empty() && !r.kun.empty(); }).size());
         },
         "124"},
        {"on readings ending in a small tsu",
         [&] {
             std::string out;
             for (const Row& r : rs)
                 for (const auto& o : r.on)
                     if (utf32(o).back() == U'ッ') out += (out.empty() ? "" : " ") + std::to_string(r.id) + o;
             return out;
         },
         "4176ハッ 4176ホッ"},
        {"longest display form (row, characters)",
         [&] {
             std::size_t longest = 0;
             std::vector<int> at;
             for (const Row& r : rs)
                 for (const auto& s : {display(r.on), display(r.kun)}) {
                     const std::size_t n = utf32(s).size();
                     if (n > longest) at.clear(), longest = n;
                     if (n == longest) at.push_back(r.id);
                 }
             return idList(at) + " " + std::to_string(longest);
         },
         "4197 42"},
        {"distinct radicals", [&] { return std::to_string(radicalCounts().size()); }, "81"},
        {"most shared radicals (rows)",
         [&] {
             std::string out;
             const auto counts = radicalCounts();
             for (const char* rad : {"人", "木", "氵", "火", "艹", "力", "言", "宀", "口", "糸", "刀", "阝"})
                 out += std::string(out.empty() ? "" : " ") + rad + ":" +
                        std::to_string(counts.count(rad) ? counts.at(rad) : 0);
             return out;
         },
         "人:18 木:16 氵:11 火:6 艹:5 力:5 言:5 宀:5 口:5 糸:5 刀:5 阝:4"},
        {"unlisted radicals in five rows or more",
         [&] {
             const std::set<std::string> listed = {"人", "木", "氵", "火", "艹", "力", "言", "宀", "口", "糸", "刀"};
             std::string out;
             for (const auto& [rad, n] : radicalCounts())
                 if (n >= 5 && !listed.count(rad)) out += rad + ":" + std::to_string(n) + " ";
             return out;
         },
         ""},
        {"radicals in one row only",
         [&] {
             int n = 0;
             for (const auto& [rad, c] : radicalCounts()) n += c == 1;
             return std::to_string(n);
         },
         "40"},
        {"氵 rows not named さんずい",
         [&] {
             return idList(idsWhere(rs, [](const Row& r) { return r.radical == "氵" && r.radicalName != "さんずい"; }));
         },
         ""},
        {"rows whose radical is 艹",
         [&] { return idList(idsWhere(rs, [](const Row& r) { return r.radical == "艹"; })); },
         "4006 4008 4018 4057 4071"},
        {"rows whose radical is ツ", [&] { return rowsWithRadical("ツ", "つかんむり"); }, "4124 4133"},
        {"kanji that are their own radical",
         [&] { return idList(idsWhere(rs, [](const Row& r) { return r.radical == r.kanji; })); },
         "4004 4058 4066 4084 4091 4106 4159 4167 4191 4200"},
        {"distinct radical names",
         [&] {
             std::set<std::string> names;
             for (const Row& r : rs) names.insert(r.radicalName);
             return std::to_string(names.size());
         },
         "93"},
        {"radicals with several names (radical name=rows, or a row count where many)",
         [&] {
             std::map<std::string, std::map<std::string, std::vector<int>>> byRadical;
             for (const Row& r : rs) byRadical[r.radical][r.radicalName].push_back(r.id);
             std::string out;
             for (const auto& [rad, names] : byRadical) {
                 if (names.size() < 2) continue;
                 for (const auto& [name, ids] : names)
                     out += (out.empty() ? "" : "; ") + rad + " " + name + "=" +
                            (ids.size() > 4 ? std::to_string(ids.size()) : idList(ids));
             }
             return out;
         },
         "人 にんべん=15; 人 ひと=4003; 人 ひとやね=4123 4196; "
         "刀 かたな=4098; 刀 りっとう=4078 4169 4171 4189; "
         "口 くち=4024 4037 4085 4095; 口 くちへん=4101; "
         "子 こ=4035; 子 こへん=4129; "
         "山 やま=4012; 山 やまへん=4033 4075; "
         "手 て=4043; 手 てへん=4115; "
         "日 ひ=4056; 日 ひへん=4076; "
         "木 き=7; 木 きへん=9; "
         "火 ひへん=4102 4145; 火 れっか=4050 4103 4121 4183; "
         "示 しめす=4161; 示 しめすへん=4096; "
         "車 くるま=4052; 車 くるまへん=4194; "
         "阝 おおざと=4053; 阝 こざとへん=4131 4157 4190; "
         "食 しょく=4187; 食 しょくへん=4158"},
        {"radical names that name several radicals",
         [&] {
             std::map<std::string, std::set<std::string>> radicalsOf;
             for (const Row& r : rs) radicalsOf[r.radicalName].insert(r.radical);
             std::string out;
             for (const auto& [name, rads] : radicalsOf) {
                 if (rads.size() < 2) continue;
                 out += (out.empty() ? "" : "; ") + name + "=";
                 for (const auto& rad : rads) out += rad;
             }
             return out;
         },
         "ひへん=日火; れっか=火灬"},
        {"English gloss word counts",
         [&] { return distributionOf(rs, [](const Row& r) { return static_cast<int>(words(r.english).size()); }); },
         "1:167 2:33 3:2"},
        {"English glosses beginning with an article",
         [&] {
             return std::to_string(idsWhere(rs, [&](const Row& r) { return isArticle(words(r.english)[0]); }).size());
         },
         "24"},
        {"English glosses that are not all lower case",
         [&] {
             std::string out;
             for (const Row& r : rs)
                 if (std::any_of(r.english.begin(), r.english.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
                     out += (out.empty() ? "" : " ") + std::to_string(r.id) + "=" + r.english;
             return out;
         },
         "4006=Thorn 4008=British 4066=Incense 4089=Si 4150=NA"},
        {"repeated English glosses",
         [&] {
             std::map<std::string, std::vector<int>> by;
             for (const Row& r : rs) by[r.english].push_back(r.id);
             std::string out;
             for (const auto& [g, ids] : by)
                 if (ids.size() > 1) out += (out.empty() ? "" : "; ") + g + "=" + idList(ids);
             return out;
         },
         "complete=4027 4132; government office=4028 4166; group=4054 4131; hill=4012 4157 4167"},
        {"Korean meaning words (syllables:rows), most often 2",
         [&] {
             std::map<int, int> counts;
             for (const Row& r : rs) ++counts[static_cast<int>(utf32(words(r.korean)[0]).size())];
             const auto most =
                 std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; });
             return std::to_string(most->first);
         },
         "2"},
    };
    for (const Figure& f : figures) EXPECT_EQ(f.found(), f.target) << f.name;
}

// ------------------------------------------------------------------ radical names and places

// The place a radical name claims for its radical: a name ending in へん claims the left, つくり
// the right, and so on; a few form names claim the place their form always takes (さんずい the
// left, れっか the bottom). Any other name is a plain name ("き", "こころ") and fits anywhere.
std::string placeClaimed(const std::string& name) {
    static const std::map<std::string, std::string> formNames = {
        {"さんずい", "left"}, {"にすい", "left"},   {"りっとう", "right"}, {"おおざと", "right"}, {"のぶん", "right"},
        {"おおがい", "right"}, {"れっか", "bottom"}, {"れんが", "bottom"},  {"したみず", "bottom"}};
    static const std::vector<std::pair<std::string, std::string>> endings = {
        {"へん", "left"},     {"べん", "left"},     {"つくり", "right"}, {"づくり", "right"}, {"かんむり", "top"},
        {"がんむり", "top"},  {"かしら", "top"},    {"がしら", "top"},   {"やね", "top"},     {"あし", "bottom"},
        {"たれ", "tare"},     {"だれ", "tare"},     {"にょう", "nyo"},   {"かまえ", "kamae"}, {"がまえ", "kamae"}};
    if (const auto it = formNames.find(name); it != formNames.end()) return it->second;
    for (const auto& [ending, place] : endings)
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return place;
    return "";
}

// A kanji that is its own radical has no place for the name to disagree with.
bool nameFitsPlace(const std::string& name, const std::string& place) {
    const std::string claimed = placeClaimed(name);
    return place == "whole" || claimed.empty() || claimed == place;
}

TEST(RadicalNamePlace, ANameFitsOnlyThePlaceItNames) {
    struct Case {
        const char* name;
        const char* place;
        bool fits;
    };
    const Case cases[] = {
        {"りっしんべん", "bottom", false}, {"こころ", "bottom", true},   {"きへん", "bottom", false},
        {"き", "other", true},             {"ひへん", "bottom", false}, {"れっか", "bottom", true},
        {"れっか", "left", false},         {"にんべん", "top", false},  {"ひとやね", "top", true},
        {"ほこづくり", "right", true},     {"りっとう", "left", false}, {"さんずい", "right", false},
        {"くさかんむり", "top", true},     {"あみがしら", "top", true}, {"ひとあし", "bottom", true},
        {"まだれ", "tare", true},          {"しんにょう", "nyo", true}, {"すいにょう", "bottom", false},
        {"くにがまえ", "kamae", true},     {"もんがまえ", "inside", false}, {"おいかんむり", "whole", true},
    };
    for (const Case& c : cases) EXPECT_EQ(nameFitsPlace(c.name, c.place), c.fits) << c.name << " at " << c.place;
}

// Every row's radical name fits where the radical stands in its kanji. The places come from
// tools/radical_positions.tsv (taken from KanjiVG); the table must hold each row's kanji and
// radical, and one form of a radical in one place carries one name throughout.
TEST_F(KanjiContent, RadicalNamesFitWhereTheRadicalStands) {
    struct Place {
        std::string kanji, radical, form, place;
    };
    const std::string path = std::string(KANJI_SOURCE_DIR) + "/tools/radical_positions.tsv";
    bool opened = false;
    const std::string text = readAll(path, opened);
    ASSERT_TRUE(opened) << "cannot read " << path;
    std::map<int, Place> places;
    for (const std::string& line : split(text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line, '\t');
        ASSERT_GE(f.size(), 5u) << line;
        ASSERT_TRUE(isDecimal(f[0])) << line;
        places[std::stoi(f[0])] = {f[1], f[2], f[3], f[4]};
    }
    EXPECT_EQ(places.size(), rows().size());

    std::vector<int> notInTable, misplaced;
    std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>> names;
    for (const Row& r : rows()) {
        const auto it = places.find(r.id);
        if (it == places.end() || it->second.kanji != r.kanji || it->second.radical != r.radical) {
            notInTable.push_back(r.id);
            continue;
        }
        const Place& p = it->second;
        if (!nameFitsPlace(r.radicalName, p.place)) misplaced.push_back(r.id);
        names[{r.radical, p.form, p.place}].insert(r.radicalName);
    }
    EXPECT_TRUE(notInTable.empty()) << "rows whose kanji and radical the place table lacks: " << idList(notInTable);
    EXPECT_TRUE(misplaced.empty()) << "radical names that claim another place: rows " << idList(misplaced);
    for (const auto& [key, set] : names)
        EXPECT_EQ(set.size(), 1u) << std::get<0>(key) << " (" << std::get<1>(key) << ") at " << std::get<2>(key)
                                  << " has several names";
}

// ------------------------------------------------------------------ row order

// Dictionary order of a reading: plain kana first (voiced and small kana read as their
// plain forms, katakana as hiragana), then voicing, then on (katakana) before kun.
struct OrderKey {
    std::u32string plain;
    std::vector<int> voicing;
    int kunAfterOn = 0;
    int strokes = 0;
    bool operator<=(const OrderKey& o) const {
        return std::tie(plain, voicing, kunAfterOn, strokes) <= std::tie(o.plain, o.voicing, o.kunAfterOn, o.strokes);
    }
};

OrderKey orderKey(const std::string& reading, int strokes) {
    static const std::u32string plainRow = U"かきくけこさしすせそたちつてとはひふへほ";
    static const std::u32string voicedRow = U"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    static const std::u32string semiRow = U"〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇ぱぴぷぺぽ";
    static const std::u32string small = U"ぁぃぅぇぉっゃゅょゎ";
    static const std::u32string large = U"あいうえおつやゆよわ";
    OrderKey key;
    const std::u32string r = utf32(reading);
    key.kunAfterOn = isKatakana(r) ? 0 : 1;
    key.strokes = strokes;
    for (char32_t c : r) {
        if (c == U'_') continue;
        if (c >= U'\u30A1' && c <= U'\u30F6') c -= 0x60;
        int voicing = 0;
        if (auto p = voicedRow.find(c); p != std::u32string::npos)
            c = plainRow[p], voicing = 1;
        else if (auto q = semiRow.find(c); q != std::u32string::npos)
            c = plainRow[q], voicing = 2;
        if (auto s = small.find(c); s != std::u32string::npos) c = large[s];
        key.plain.push_back(c);
        key.voicing.push_back(voicing);
    }
    return key;
}

TEST_F(KanjiContent, RowsFollowTheSyllabaryOrderOfTheMainReading) {
    const auto mainReading = [](const Row& r) { return r.on.empty() ? r.kun.front() : r.on.front(); };
    // Rows placed by their second on reading, and rows that stand apart from the order.
    const std::map<int, std::string> placedBy = {{4110, "セイ"}, {4174, "ベン"}, {4183, "ム"}};
    const std::set<int> apart = {4066, 4136, 4179, 4180, 4181};

    std::vector<std::pair<int, OrderKey>> ordered;
    for (const Row& r : rows()) {
        if (apart.count(r.id)) continue;
        const auto p = placedBy.find(r.id);
        ordered.emplace_back(r.id, orderKey(p != placedBy.end() ? p->second : mainReading(r), r.strokes));
    }
    for (std::size_t i = 1; i < ordered.size(); ++i)
        EXPECT_TRUE(ordered[i - 1].second <= ordered[i].second)
            << "rows " << ordered[i - 1].first << " and " << ordered[i].first << " out of order";

    // What the places apart hold, and that each one stands apart from its neighbours.
    struct Place {
        int id;
        std::vector<std::string> readings;  // the first readings of the row
        std::string before, after;          // main readings of the neighbours
    };
    const std::vector<Place> places = {
        {4066, {"か", "かお_り", "かお_る"}, "コウ", "コウ"},
        {4110, {"ショウ", "セイ"}, "セイ", "セイ"},
        {4136, {"おき"}, "チュウ", "チョウ"},
        {4174, {"ビン", "ベン"}, "ヘン", "ホウ"},
        {4183, {"ブ", "ム"}, "ミン", "ヤク"},
    };
    for (const Place& p : places) {
        const Row& r = row(p.id);
        std::vector<std::string> all = r.on;
        all.insert(all.end(), r.kun.begin(), r.kun.end());
        all.resize(std::min(all.size(), p.readings.size()));
        EXPECT_EQ(all, p.readings) << "row " << p.id;
        EXPECT_EQ(mainReading(row(p.id - 1)), p.before) << "row " << p.id - 1;
        EXPECT_EQ(mainReading(row(p.id + 1)), p.after) << "row " << p.id + 1;
        const bool inOrder =
            orderKey(mainReading(row(p.id - 1)), row(p.id - 1).strokes) <= orderKey(mainReading(r), r.strokes) &&
            orderKey(mainReading(r), r.strokes) <= orderKey(mainReading(row(p.id + 1)), row(p.id + 1).strokes);
        EXPECT_FALSE(inOrder) << "row " << p.id << " does not stand apart";
    }
    std::vector<std::string> mains;
    for (int id : {4179, 4180, 4181, 4016, 4017, 4018, 4019, 4020, 4071, 4072, 4073})
        mains.push_back(mainReading(row(id)));
    EXPECT_EQ(mains,
              (std::vector<std::string>{"ミ", "マン", "マツ", "カ", "カ", "ガ", "ガ", "カイ", "サイ", "サイ", "さい"}));
}

// ------------------------------------------------------------------ against the dictionary

TEST_F(KanjiContent, StrokesAndReadingsAgreeWithTheDictionary) {
    const kanji_dictionary::Dictionary file = kanji_dictionary::Read();
    ASSERT_EQ(file.problems, "");

    struct Entry {
        std::string kanji;
        int strokes = 0;
        std::set<std::string> readings;  // on as written, kun with '.' as '_' and no '-'
    };
    std::map<int, Entry> dict;
    for (const auto& [id, entry] : file.entries) {
        Entry e{entry.kanji, entry.strokes, {}};
        for (const auto& on : words(entry.on))
            if (!on.empty()) e.readings.insert(on);
        for (std::string kun : words(entry.kun)) {
            kun.erase(std::remove(kun.begin(), kun.end(), '-'), kun.end());
            std::replace(kun.begin(), kun.end(), '.', '_');
            if (!kun.empty()) e.readings.insert(kun);
        }
        dict[id] = std::move(e);
    }
    ASSERT_EQ(dict.size(), 202u);
    std::vector<int> strokesDiffer, unlisted;
    for (const Row& r : rows()) {
        const auto it = dict.find(r.id);
        ASSERT_NE(it, dict.end()) << "row " << r.id << " missing from the dictionary file";
        EXPECT_EQ(it->second.kanji, r.kanji) << "row " << r.id;
        if (it->second.strokes != r.strokes) strokesDiffer.push_back(r.id);
        for (const auto* group : {&r.on, &r.kun})
            for (const auto& reading : *group)
                if (!it->second.readings.count(reading)) unlisted.push_back(r.id);
    }
    EXPECT_TRUE(strokesDiffer.empty()) << "stroke counts differ: rows " << idList(strokesDiffer);
    EXPECT_TRUE(unlisted.empty()) << "readings not in the dictionary: rows " << idList(unlisted);
}

}  // namespace
