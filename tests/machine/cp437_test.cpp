// Code page 437 and Unicode.
#include <gtest/gtest.h>

#include <set>

#include "machine/host/pc/render/cp437.h"

namespace {

using host::AppendCp437AsUtf8;
using host::Cp437AsUtf8;
using host::Cp437ToUnicode;
using host::UnicodeToCp437;

// The tests check the conversion between code page 437 and Unicode in both directions, and the
// UTF-8 form of each character. A table of known characters fixes the values, and two loops over
// the whole code page check the rules that hold for all of them.
TEST(Cp437Test, KnownCharacters)
{
    const struct {
        uint8_t Character;
        char32_t CodePoint;
        const char* Utf8;
    } cases[] = {
        {0x00, U' ', " "}, {0x01, U'☺', "☺"}, {0x0A, U'◙', "◙"},           {0x1F, U'▼', "▼"}, {0x20, U' ', " "},
        {0x41, U'A', "A"}, {0x7E, U'~', "~"}, {0x7F, U'⌂', "⌂"},           {0x80, U'Ç', "Ç"}, {0x9E, U'₧', "₧"},
        {0xB0, U'░', "░"}, {0xC4, U'─', "─"}, {0xDB, U'█', "█"},           {0xE1, U'ß', "ß"}, {0xF9, U'∙', "∙"},
        {0xFA, U'·', "·"}, {0xFE, U'■', "■"}, {0xFF, U'\u00A0', "\u00A0"},
    };
    for (const auto& c : cases) {
        // The cast to int makes the failure message show a number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(Cp437ToUnicode(c.Character), c.CodePoint) << std::hex << int{c.Character};
        EXPECT_EQ(Cp437AsUtf8(c.Character), c.Utf8) << std::hex << int{c.Character};
    }
}

TEST(Cp437Test, EveryCharacterHasItsOwnCodePointAndComesBack)
{
    std::set<char32_t> seen;
    // The loop starts at 1 because character 0 shows as a space, like 0x20, and would break the
    // rule that no code point occurs twice.
    for (int character = 1; character < 256; ++character) {
        const char32_t codePoint = Cp437ToUnicode(static_cast<uint8_t>(character));
        EXPECT_TRUE(seen.insert(codePoint).second) << std::hex << character;
        EXPECT_EQ(UnicodeToCp437(codePoint), character) << std::hex << character;
    }
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(0x07), -1);  // control characters are not glyphs
}

TEST(Cp437Test, Utf8LengthsFollowTheCodePoints)
{
    for (int character = 0; character < 256; ++character) {
        const char32_t codePoint = Cp437ToUnicode(static_cast<uint8_t>(character));
        // UTF-8 needs one byte below 0x80, two below 0x800 and three up to 0xFFFF: ß (U+00DF)
        // takes two, █ (U+2588) three.
        const size_t expected = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
        EXPECT_EQ(Cp437AsUtf8(static_cast<uint8_t>(character)).size(), expected) << std::hex << character;
    }
    std::string text;
    AppendCp437AsUtf8("\xC9=", text);
    EXPECT_EQ(text, "╔=");
}

}  // namespace
