// Text from outside shown in a message: one line, and no byte of it a
// terminal command.
#include "machine/host/pc/one_line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cases check that OneLineText leaves printable text alone, including valid UTF-8, and turns
// the rest into visible escapes. Line ends and tabs get their short names, and other bytes are
// written as \x with two hex digits.
struct TextCase {
    const char* Name;
    // A std::string, so that a case can hold a zero byte by giving its length.
    std::string Text;
    std::string Shown;
};

class OneLine : public testing::TestWithParam<TextCase> {};

// A backslash in the input is doubled, so text that merely spells \x1b cannot be mistaken for an
// escaped Esc. Malformed UTF-8 is escaped byte by byte: in "a" followed by E2 82 the a stays and
// both bytes of the cut sequence are shown.
TEST_P(OneLine, ShowsTheTextEscaped)
{
    EXPECT_EQ(host::OneLineText(GetParam().Text), GetParam().Shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, OneLine,
    testing::Values(TextCase{"PlainStays", "/tmp/out 2", "/tmp/out 2"},
                    TextCase{"LineEnds", "a\nb\r\tc", "a\\nb\\r\\tc"},
                    TextCase{"EscOfAClearScreen", "\x1b[2J", "\\x1b[2J"},
                    TextCase{"BellAndDelete", "\a\x7f", "\\x07\\x7f"},
                    TextCase{"NulInside", std::string("a\0b", 3), "a\\x00b"},
                    TextCase{"BackslashAndQuoteCannotForgeAnEscape", "\\x1b\"", "\\\\x1b\\\""},
                    TextCase{"Utf8Letters", "J\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x98\x80", "J\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x98\x80"},
                    // U+009B is the one-character CSI of eight-bit terminals.
                    TextCase{"C1ControlInUtf8", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
                    TextCase{"NoBreakSpaceIsPrintable", "\xc2\xa0", "\xc2\xa0"},
                    TextCase{"LoneHighByte", "\x9b" "2J", "\\x9b2J"},
                    TextCase{"OverlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
                    TextCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    TextCase{"CutAtTheEnd", "a\xe2\x82", "a\\xe2\\x82"},
                    TextCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.Name; });
// clang-format on

}  // namespace
