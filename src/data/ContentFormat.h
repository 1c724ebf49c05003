#pragma once

// The form of the two built-in content files (the kanji table and the example sentences):
// UTF-8 without a byte-order mark, one row per line, every line ending in one LF, fields
// separated by one tab and taken verbatim (empty fields count, the last one included).
//
// The same rules serve the build-time checker (tools/content_check) and the app, which
// parses the checked text compiled into it. Nothing here depends on the engine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class FileKind { Kanji, Sentences };

// Fields of a kanji line before its readings: identifier, kanji, Korean gloss, English gloss,
// radical, radical name, stroke count, on-reading count, kun-reading count.
inline constexpr std::size_t kKanjiFixedFields = 9;
// Fields of a sentence line before its pieces: identifier, whole sentence.
inline constexpr std::size_t kSentenceFixedFields = 2;

struct Problem {
    std::size_t line = 0; // 1-based
    std::string reason;
};

// Splits one line (without its LF) at every tab, keeping empty fields, the last one included.
std::vector<std::string_view> splitFields(std::string_view line);

// A non-negative decimal integer that fits 32 bits: digits only, no sign, no blank.
std::optional<std::int32_t> parseCount(std::string_view field);

// Why the fields of one line do not form a row of that kind; empty when they do.
std::string checkKanjiFields(const std::vector<std::string_view>& fields);
std::string checkSentenceFields(const std::vector<std::string_view>& fields);

// Every problem of a whole file: byte-order mark, invalid UTF-8, carriage returns, a last
// line without LF, and each line that does not form a row of the kind.
std::vector<Problem> checkFile(std::string_view text, FileKind kind);

// Calls visit(line) for every line of the text, without its LF, in order. A last line
// that lacks its LF is visited too.
template <typename Visit>
void forEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace content
