#pragma once

// The dictionary's entries of the 202 kanji (tools/sources/kanjidic2-202.tsv: a heading, then per kanji its
// identifier, the kanji, its stroke count, its classical radical number, its on and kun readings and more),
// read apart from the app's own tables to check them against.

#include "support/ContentText.h"

#include <map>
#include <string>
#include <utility>

namespace kanji_dictionary {

struct Entry {
    std::string kanji;
    int strokes = 0;
    int radical = 0;  // the classical radical number
    std::string on;   // the on readings, space-separated, as written
    std::string kun;  // the kun readings, space-separated, as written ('.' before the okurigana, '-' for affixes)
};

struct Dictionary {
    std::map<int, Entry> entries;  // by identifier
    // Empty when the file was read whole: else one line per fault ("cannot be read", "line N: ..."), so that a
    // damaged file fails the test that reads it with a message.
    std::string problems;
};

inline Dictionary Read() {
    const std::string path = std::string(KANJI_SOURCES_DIR) + "/kanjidic2-202.tsv";
    Dictionary dictionary;
    bool opened = false;
    const std::string text = content_text::readAll(path, opened);
    if (!opened) {
        dictionary.problems = path + " cannot be read\n";
        return dictionary;
    }
    const auto lines = content_text::split(text, '\n');
    for (std::size_t n = 1; n < lines.size(); ++n) {  // line 1 is the heading
        if (lines[n].empty()) continue;
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        const auto fields = content_text::split(lines[n], '\t');
        if (fields.size() < 6) {
            dictionary.problems += where + "fewer than six fields\n";
            continue;
        }
        int id = 0;
        Entry entry{fields[1], 0, 0, fields[4], fields[5]};
        if (!content_text::positiveNumber(fields[0], id) || !content_text::positiveNumber(fields[2], entry.strokes) ||
            !content_text::positiveNumber(fields[3], entry.radical)) {
            dictionary.problems += where + "identifier, stroke count or radical number is not a number\n";
            continue;
        }
        if (!dictionary.entries.emplace(id, std::move(entry)).second)
            dictionary.problems += where + "identifier " + std::to_string(id) + " again\n";
    }
    return dictionary;
}

} // namespace kanji_dictionary
