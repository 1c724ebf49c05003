#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Small UTF-8 helpers. Strings in the app are UTF-8; where a length is shown to matter
// (font sizes chosen by sentence length) it is counted in UTF-16 code units, never in bytes.
// A byte that does not start a well-formed sequence counts as one character of its own
// (as a replacement character would), so no input makes these helpers fail.

// Number of UTF-16 code units the text takes: 1 per character of the Basic Multilingual
// Plane, 2 per character above it.
std::size_t utf16Length(std::string_view utf8);

// True when the text is well-formed UTF-8 (no stray continuation bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view utf8);

// The text cut into its characters, each a UTF-8 string of 1 to 4 bytes.
std::vector<std::string> splitCharacters(std::string_view utf8);

// The text without its last whole character ("" stays "").
std::string removeLastCharacter(std::string_view utf8);

// The text with every occurrence of what, from left to right and not overlapping, replaced by with; the text
// unchanged when what is empty.
std::string replaceEvery(std::string_view text, std::string_view what, std::string_view with);

} // namespace engine
