#pragma once

#include "engine/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// A run of text in one colour.
struct TextSpan {
    std::string text;
    Color color;
};

using TextLine = std::vector<TextSpan>;

// Cuts text into spans by its <color=#RRGGBB[AA]>...</color> tags; a nested tag restores the outer colour
// when it closes. Text outside any tag takes the base colour; a tag's colour carries the base alpha times
// its own. A tag whose colour does not parse stays in the text as written, as does a stray </color>.
// Without rich text the whole string is one span. Newlines stay inside the spans.
std::vector<TextSpan> splitRichText(std::string_view text, Color base, bool rich);

// Spans broken into lines: at each newline, and where a line would grow wider than maxWidth. Breaks fall
// after a space or next to a wide character (kanji, kana, Hangul need no spaces), never before closing
// punctuation such as "。" or ")" nor after opening punctuation such as "(" or "「". Where the line holds a
// space or a comma, it breaks there rather than between wide characters, so a list ("さ(ます),つめ(たい)") or
// a spaced text (a Korean sentence) keeps its items and words whole; a single word wider than maxWidth stays
// whole. Spaces at a wrapped
// line's ends are dropped, the text's own spaces at its ends and around newlines are kept. measure gives a
// piece's width; maxWidth <= 0 breaks only at newlines.
std::vector<TextLine> breakLines(const std::vector<TextSpan>& spans, float maxWidth,
                                 const std::function<float(const std::string&)>& measure);

} // namespace engine::sdl
