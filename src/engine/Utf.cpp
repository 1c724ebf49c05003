#include "engine/Utf.h"

namespace engine {
namespace {

// Length in bytes of the well-formed sequence starting at `pos`, or 0 when the bytes there
// do not form one. Also yields the code point so callers can weigh it.
std::size_t sequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

} // namespace

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t codePoint = 0;
        const std::size_t length = sequenceAt(utf8, pos, codePoint);
        if (length == 0) {
            ++units; // a stray byte stands for one replacement character
            ++pos;
            continue;
        }
        units += codePoint >= 0x10000 ? 2 : 1;
        pos += length;
    }
    return units;
}

bool isValidUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t codePoint = 0;
        const std::size_t length = sequenceAt(utf8, pos, codePoint);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::vector<std::string> splitCharacters(std::string_view utf8) {
    std::vector<std::string> characters;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t codePoint = 0;
        std::size_t length = sequenceAt(utf8, pos, codePoint);
        if (length == 0) length = 1;
        characters.emplace_back(utf8.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::string removeLastCharacter(std::string_view utf8) {
    std::size_t lastStart = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t codePoint = 0;
        std::size_t length = sequenceAt(utf8, pos, codePoint);
        if (length == 0) length = 1;
        lastStart = pos;
        pos += length;
    }
    return std::string(utf8.substr(0, lastStart));
}

std::string replaceEvery(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out.append(with);
        from = at + what.size();
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

} // namespace engine
