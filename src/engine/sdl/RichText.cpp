#include "engine/sdl/RichText.h"

#include "engine/Utf.h"

#include <algorithm>
#include <array>

namespace engine::sdl {

std::vector<TextSpan> splitRichText(std::string_view text, Color base, bool rich) {
    std::vector<TextSpan> spans;
    auto append = [&](std::string_view piece, Color color) {
        if (piece.empty()) return;
        if (!spans.empty() && spans.back().color == color)
            spans.back().text += piece;
        else
            spans.push_back({std::string(piece), color});
    };
    if (!rich) {
        append(text, base);
        return spans;
    }
    std::vector<Color> stack{base};
    std::size_t i = 0;
    std::size_t runStart = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            const auto close = text.find('>', i);
            Color color;
            if (close != std::string_view::npos && Color::parse(text.substr(i + 7, close - i - 7), color)) {
                append(text.substr(runStart, i - runStart), stack.back());
                color.a *= base.a;
                stack.push_back(color);
                i = runStart = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            append(text.substr(runStart, i - runStart), stack.back());
            stack.pop_back();
            i = runStart = i + 8;
            continue;
        }
        ++i;
    }
    append(text.substr(runStart), stack.back());
    return spans;
}

namespace {

struct Atom {
    std::string text;
    Color color;
    enum Kind { Word, Space, Wide, Newline } kind;
    bool breakBefore;
    bool atSeparator;  // the break before this atom is next to a space or just after a comma
};

bool isWide(const std::string& character) { return static_cast<unsigned char>(character[0]) >= 0xE0; }

// Characters that must not start a line.
bool isClosing(const std::string& character) {
    static const std::array<std::string_view, 22> closing{
        "。", "、", "，", "．", "」", "』", "）", "】", "〉", "》", "！", "？", "ー", "ぁ",
        "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ"};
    if (character.size() == 1) return std::string_view(".,!?:;)]}").find(character[0]) != std::string_view::npos;
    return std::find(closing.begin(), closing.end(), character) != closing.end();
}

// Commas that separate the items of a list ("さ(ます),つめ(たい)", "赤、青"); a line breaks after one rather
// than inside an item.
bool isComma(const std::string& character) { return character == "," || character == "、" || character == "，"; }

// Characters that must not end a line.
bool isOpening(const std::string& character) {
    static const std::array<std::string_view, 8> opening{"（", "「", "『", "【", "〈", "《", "〔", "［"};
    if (character.size() == 1) return std::string_view("([{").find(character[0]) != std::string_view::npos;
    return std::find(opening.begin(), opening.end(), character) != opening.end();
}

std::vector<Atom> atomsOf(const std::vector<TextSpan>& spans) {
    std::vector<Atom> atoms;
    for (const auto& span : spans) {
        for (auto& character : splitCharacters(span.text)) {
            const Atom::Kind kind = character == "\n"  ? Atom::Newline
                                    : character == " " ? Atom::Space
                                    : isWide(character) ? Atom::Wide
                                                        : Atom::Word;
            const Atom* previous = atoms.empty() ? nullptr : &atoms.back();
            if (kind == Atom::Word && previous && previous->kind == Atom::Word && previous->color == span.color &&
                !isClosing(character)) {
                atoms.back().text += character;
                continue;
            }
            const bool atSeparator =
                previous && (kind == Atom::Space || previous->kind == Atom::Space || isComma(previous->text));
            bool breakBefore = previous && previous->kind != Atom::Newline &&
                               (atSeparator || kind == Atom::Wide || previous->kind == Atom::Wide);
            if (isClosing(character) || (previous && isOpening(previous->text))) breakBefore = false;
            atoms.push_back({std::move(character), span.color, kind, breakBefore, atSeparator});
        }
    }
    return atoms;
}

// The atoms [begin, end) as one line; spaces are dropped at an end where the text was wrapped (a text's own
// spaces at its start, its end or next to a newline stay: "Level " keeps its gap before a number beside it).
TextLine merge(const std::vector<Atom>& atoms, std::size_t begin, std::size_t end, bool wrappedBefore,
               bool wrappedAfter) {
    while (wrappedBefore && begin < end && atoms[begin].kind == Atom::Space) ++begin;
    while (wrappedAfter && end > begin && atoms[end - 1].kind == Atom::Space) --end;
    TextLine line;
    for (std::size_t i = begin; i < end; ++i) {
        if (!line.empty() && line.back().color == atoms[i].color)
            line.back().text += atoms[i].text;
        else
            line.push_back({atoms[i].text, atoms[i].color});
    }
    return line;
}

} // namespace

std::vector<TextLine> breakLines(const std::vector<TextSpan>& spans, float maxWidth,
                                 const std::function<float(const std::string&)>& measure) {
    const auto atoms = atomsOf(spans);
    std::vector<TextLine> lines;
    std::size_t lineStart = 0;
    bool wrappedBefore = false;   // the current line starts where the text was wrapped
    std::size_t lastBreak = 0;    // the last break opportunity in the current line (0: none yet)
    std::size_t lastSeparatorBreak = 0;  // the last one next to a space or after a comma (0: none yet)
    float width = 0.0f;
    std::vector<float> widths(atoms.size(), 0.0f);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Atom& atom = atoms[i];
        if (atom.kind == Atom::Newline) {
            lines.push_back(merge(atoms, lineStart, i, wrappedBefore, false));
            lineStart = i + 1;
            wrappedBefore = false;
            lastBreak = lastSeparatorBreak = 0;
            width = 0.0f;
            continue;
        }
        widths[i] = measure(atom.text);
        if (atom.breakBefore && i > lineStart) {
            lastBreak = i;
            if (atom.atSeparator) lastSeparatorBreak = i;
        }
        while (maxWidth > 0.0f && width + widths[i] > maxWidth && atom.kind != Atom::Space && lastBreak > lineStart) {
            // Words and list items stay whole where the line has a separator; between wide characters only where
            // it has none.
            const std::size_t at = lastSeparatorBreak > lineStart ? lastSeparatorBreak : lastBreak;
            lines.push_back(merge(atoms, lineStart, at, wrappedBefore, true));
            lineStart = at;
            wrappedBefore = true;
            lastBreak = lastSeparatorBreak = 0;
            width = 0.0f;
            for (std::size_t j = lineStart; j < i; ++j) {
                width += widths[j];
                if (atoms[j].breakBefore && j > lineStart) {
                    lastBreak = j;
                    if (atoms[j].atSeparator) lastSeparatorBreak = j;
                }
            }
            // Leading spaces of the new line take no room.
            for (std::size_t j = lineStart; j < i && atoms[j].kind == Atom::Space; ++j) width -= widths[j];
        }
        width += widths[i];
    }
    lines.push_back(merge(atoms, lineStart, atoms.size(), wrappedBefore, false));
    return lines;
}

} // namespace engine::sdl
