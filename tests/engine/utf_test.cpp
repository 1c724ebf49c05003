#include "engine/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf, Utf16LengthCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"駅の近辺", 4},                 // kanji and hiragana: 3 bytes, 1 unit each
        {"我々が断然有利だ", 8},
        {"冷えたジュース", 7},            // katakana with the long-vowel mark
        {"사랑 애", 4},                   // Hangul and a blank
        {"\xF0\xA0\x80\x8B", 2},          // U+2000B, above the BMP: a surrogate pair
    };
    for (const auto& c : cases) EXPECT_EQ(engine::utf16Length(c.text), c.units) << c.text;
}

TEST(Utf, MalformedBytesCountAsOneCharacterEach) {
    EXPECT_EQ(engine::utf16Length("a\xE3\x81"), 3u);       // cut-off sequence
    EXPECT_EQ(engine::utf16Length("\xC0\xAF"), 2u);        // overlong form
    EXPECT_FALSE(engine::isValidUtf8("a\xE3\x81"));
    EXPECT_FALSE(engine::isValidUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_TRUE(engine::isValidUtf8("平和を愛する心"));
}

TEST(Utf, SplitsIntoWholeCharacters) {
    EXPECT_EQ(engine::splitCharacters("印かんをおす"),
              (std::vector<std::string>{"印", "か", "ん", "を", "お", "す"}));
    EXPECT_EQ(engine::splitCharacters("aー\xF0\xA0\x80\x8B"),
              (std::vector<std::string>{"a", "ー", "\xF0\xA0\x80\x8B"}));
    EXPECT_TRUE(engine::splitCharacters("").empty());
}

TEST(Utf, RemovesTheLastWholeCharacter) {
    EXPECT_EQ(engine::removeLastCharacter("くわえる"), "くわえ");
    EXPECT_EQ(engine::removeLastCharacter("愛"), "");
    EXPECT_EQ(engine::removeLastCharacter("a"), "");
    EXPECT_EQ(engine::removeLastCharacter(""), "");
    EXPECT_EQ(engine::removeLastCharacter("x\xF0\xA0\x80\x8B"), "x");
}

TEST(Utf, ReplacesEveryOccurrenceFromTheLeft) {
    EXPECT_EQ(engine::replaceEvery("人と人", "人", "□"), "□と□");
    EXPECT_EQ(engine::replaceEvery("aaa", "aa", "b"), "ba");          // occurrences do not overlap
    EXPECT_EQ(engine::replaceEvery("aba", "a", "[a]"), "[a]b[a]");    // a replacement is not searched again
    EXPECT_EQ(engine::replaceEvery("愛犬", "猫", "□"), "愛犬");
    EXPECT_EQ(engine::replaceEvery("愛", "", "□"), "愛");             // nothing to look for: unchanged
    EXPECT_EQ(engine::replaceEvery("", "愛", "□"), "");
}

} // namespace
