#include "data/ContentFormat.h"

#include "engine/Utf.h"

#include <charconv>

namespace content {
namespace {

std::string quoted(std::string_view field) { return "\"" + std::string(field) + "\""; }

std::string countProblem(const std::vector<std::string_view>& fields, std::size_t index,
                         std::string_view what) {
    if (parseCount(fields[index])) return {};
    return "field " + std::to_string(index + 1) + " (" + std::string(what) +
           ") is not a non-negative decimal integer: " + quoted(fields[index]);
}

} // namespace

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::optional<std::int32_t> parseCount(std::string_view field) {
    if (field.empty()) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::string checkKanjiFields(const std::vector<std::string_view>& fields) {
    if (fields.size() < kKanjiFixedFields)
        return "too few fields: " + std::to_string(fields.size()) + ", at least " +
               std::to_string(kKanjiFixedFields) + " needed";
    for (auto [index, what] : {std::pair<std::size_t, std::string_view>{0, "identifier"},
                               {6, "stroke count"},
                               {7, "on-reading count"},
                               {8, "kun-reading count"}}) {
        if (auto problem = countProblem(fields, index, what); !problem.empty()) return problem;
    }
    const std::size_t counted = static_cast<std::size_t>(*parseCount(fields[7])) +
                                static_cast<std::size_t>(*parseCount(fields[8]));
    const std::size_t readings = fields.size() - kKanjiFixedFields;
    if (readings < counted)
        return "fewer readings than the counts: " + std::to_string(readings) + " given, " +
               std::to_string(counted) + " counted";
    return {};
}

std::string checkSentenceFields(const std::vector<std::string_view>& fields) {
    if (fields.size() < kSentenceFixedFields + 2)
        return "too few fields: " + std::to_string(fields.size()) +
               ", at least 4 needed (identifier, sentence, one piece and its reading)";
    if (fields.size() % 2 != 0)
        return "odd number of fields: " + std::to_string(fields.size()) +
               " (every piece needs its reading)";
    return countProblem(fields, 0, "identifier");
}

std::vector<Problem> checkFile(std::string_view text, FileKind kind) {
    std::vector<Problem> problems;
    std::size_t lineNumber = 0;
    forEachLine(text, [&](std::string_view line) {
        ++lineNumber;
        const auto report = [&](std::string reason) {
            problems.push_back({lineNumber, std::move(reason)});
        };
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
            report("the file starts with a byte-order mark");
            return;
        }
        if (!engine::isValidUtf8(line)) {
            report("not valid UTF-8");
            return;
        }
        if (line.find('\r') != std::string_view::npos) {
            report("carriage return in the line (lines end in LF only)");
            return;
        }
        if (line.empty()) {
            report("empty line");
            return;
        }
        const auto fields = splitFields(line);
        std::string reason =
            kind == FileKind::Kanji ? checkKanjiFields(fields) : checkSentenceFields(fields);
        if (!reason.empty()) report(std::move(reason));
    });
    if (!text.empty() && text.back() != '\n')
        problems.push_back({lineNumber, "the last line does not end in a line feed"});
    return problems;
}

} // namespace content
