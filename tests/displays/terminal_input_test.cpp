/*
 * Checks how bytes read from a terminal become PC key presses with scan codes. The table feeds
 * each byte string to a fresh decoder in a single read, while the later tests split the input over
 * several reads and pass made-up millisecond times. Feed takes bytes as they arrive and Flush lets
 * time pass, which settles an Esc that nothing followed. Both append to the caller's list, so
 * expectations made late in a test include the keys from its earlier steps.
 */
#include "machine/host/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/host/pc/keys/scan_codes.h"

namespace {

using host::HostKey;
namespace ScanCode = host::ScanCode;
using host::TerminalInput;

struct BytesCase {
    const char* Name;
    // A std::string rather than a C string, since the NUL case holds a zero byte that would end a
    // literal early.
    std::string Bytes;
    std::vector<HostKey> Keys;
};

// Never calls Flush, so the result holds just the keys that the bytes settle by themselves. A case
// ending in a lone Esc would come back without it; the tests with explicit times cover that.
std::vector<HostKey> Decode(const std::string& bytes)
{
    TerminalInput input;
    std::vector<HostKey> keys;
    input.Feed(bytes, 1000, keys);
    return keys;
}

class TerminalBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(TerminalBytes, BecomeTheseKeys)
{
    EXPECT_EQ(Decode(GetParam().Bytes), GetParam().Keys);
}

const HostKey Up = HostKey::Extended(ScanCode::Up);

// Names become test name suffixes, so they must be unique and use letters and digits alone.
// Function keys follow the tilde number with a hole at 16: 15 is F1 + 4, 17 is F1 + 5. C3 A9 is
// U+00E9, which code page 437 has at 82h, sent with scan code 0 as no single key stands for it; E2
// 82 AC is U+20AC, which that page lacks, so no key comes. In new cases, end the literal after
// \x1b if a hex digit follows, because the escape would swallow it.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalBytes,
    testing::Values(
        BytesCase{"Letter", "a", {HostKey::Press(0x1E, 'a')}},
        BytesCase{"ShiftedLetterSharesTheKey", "A", {HostKey::Press(0x1E, 'A')}},
        BytesCase{"Digit", "0", {HostKey::Press(0x0B, '0')}},
        BytesCase{"Space", " ", {HostKey::Press(ScanCode::Space, ' ')}},
        BytesCase{"ReturnIsEnter", "\r", {HostKey::Press(ScanCode::Enter, 0x0D)}},
        BytesCase{"LineFeedIsEnter", "\n", {HostKey::Press(ScanCode::Enter, 0x0D)}},
        BytesCase{"DeleteIsBackspace", "\x7f", {HostKey::Press(ScanCode::Backspace, 0x08)}},
        BytesCase{"Tab", "\t", {HostKey::Press(ScanCode::Tab, 0x09)}},
        BytesCase{"CtrlLetter", "\x01", {HostKey::Press(0x1E, 0x01)}},
        BytesCase{"CtrlCIsCtrlBreak", "\x03", {HostKey::Break()}}, BytesCase{"NulIsNothing", std::string(1, '\0'), {}},
        BytesCase{"ArrowUp", "\x1b[A", {Up}},
        BytesCase{"ArrowsInApplicationMode", "\x1bOD", {HostKey::Extended(ScanCode::Left)}},
        BytesCase{"ModifiedArrowIsTheArrow", "\x1b[1;5A", {Up}},
        BytesCase{"F1AsSs3", "\x1bOP", {HostKey::Extended(ScanCode::F1)}},
        BytesCase{"F5AsTilde", "\x1b[15~", {HostKey::Extended(ScanCode::F1 + 4)}},
        BytesCase{"F6SkipsSixteen", "\x1b[17~", {HostKey::Extended(ScanCode::F1 + 5)}},
        BytesCase{"F10", "\x1b[21~", {HostKey::Extended(ScanCode::F10)}},
        BytesCase{"F12ReportedAs86h", "\x1b[24~", {HostKey{HostKey::Kind::Key, ScanCode::F12, 0x8600}}},
        BytesCase{"LinuxConsoleF1", "\x1b[[A", {HostKey::Extended(ScanCode::F1)}},
        BytesCase{"DeleteKey", "\x1b[3~", {HostKey::Extended(ScanCode::Delete)}},
        BytesCase{
            "HomeBothWays", "\x1b[H\x1b[1~", {HostKey::Extended(ScanCode::Home), HostKey::Extended(ScanCode::Home)}},
        // 2^32 + 15: a 32-bit count wraps to 15, F5.
        BytesCase{"HugeTildeNumberIsNoKey", "\x1b[4294967311~", {}},
        BytesCase{"TenThousandDigitsAreNoKeyAndTheNextByteIsOne",
                  "\x1b[" + std::string(10000, '9') + "~a",
                  {HostKey::Press(0x1E, 'a')}},
        BytesCase{"LeadingZerosCountAsNothing", "\x1b[00000000015~", {HostKey::Extended(ScanCode::F1 + 4)}},
        BytesCase{"FocusReportIsNoKey", "\x1b[I", {}},
        BytesCase{"EscThenLetter", "\x1bx", {HostKey::Press(ScanCode::Esc, 0x1B), HostKey::Press(0x2D, 'x')}},
        BytesCase{"TwoEscsThenSequence", "\x1b\x1b[A", {HostKey::Press(ScanCode::Esc, 0x1B), Up}},
        BytesCase{"Utf8InCodePage437", "\xc3\xa9", {HostKey::Press(0, 0x82)}},
        BytesCase{"Utf8WithoutCodePage437", "\xe2\x82\xac", {}},
        BytesCase{"StrayContinuationByte", "\xa9z", {HostKey::Press(0x2C, 'z')}},
        BytesCase{"SeveralKeysInOneRead",
                  "hi\r",
                  {HostKey::Press(0x23, 'h'), HostKey::Press(0x17, 'i'), HostKey::Press(ScanCode::Enter, 0x0D)}}),
    [](const testing::TestParamInfo<BytesCase>& info) { return info.param.Name; });

// Esc alone waits: it may start a sequence whose rest is still on its way.
TEST(TerminalEsc, AloneBecomesTheKeyOnlyAfterTheTimeout)
{
    TerminalInput input;
    std::vector<HostKey> keys;
    input.Feed("\x1b", 1000, keys);
    // One millisecond short of the limit, then exactly on it: the limit itself already counts as
    // expired.
    input.Flush(1000 + TerminalInput::EscTimeoutMs - 1, keys);
    EXPECT_TRUE(keys.empty());
    input.Flush(1000 + TerminalInput::EscTimeoutMs, keys);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::Press(ScanCode::Esc, 0x1B)}));
    // The Esc was used up by the flush before, so a later one must not send it twice.
    input.Flush(5000, keys);
    EXPECT_EQ(keys.size(), 1u);
}

TEST(TerminalEsc, SequenceSplitAcrossReadsIsOneKey)
{
    TerminalInput input;
    std::vector<HostKey> keys;
    input.Feed("\x1b", 1000, keys);
    // Only 10 ms after the Esc, so it must stay pending; turning it into a key here would leave
    // "[" and "B" to be read as plain letters.
    input.Flush(1010, keys);
    input.Feed("[", 1015, keys);
    input.Feed("B", 1020, keys);
    input.Flush(2000, keys);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::Extended(ScanCode::Down)}));
}

TEST(TerminalEsc, TimeoutCountsFromTheReadThatLeftTheEscWaiting)
{
    TerminalInput input;
    std::vector<HostKey> keys;
    input.Feed("a", 1000, keys);
    input.Feed("b\x1b", 5000, keys);
    // Counted from the first read at 1000, the wait would be long over and Esc would already be a
    // third key.
    input.Flush(5000 + TerminalInput::EscTimeoutMs - 1, keys);
    EXPECT_EQ(keys.size(), 2u);
    input.Flush(5000 + TerminalInput::EscTimeoutMs, keys);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[2], HostKey::Press(ScanCode::Esc, 0x1B));
}

TEST(TerminalUtf8, CharacterSplitAcrossReadsIsOneKeyAndACutOneIsDropped)
{
    TerminalInput input;
    std::vector<HostKey> keys;
    input.Feed("\xc3", 1000, keys);
    input.Feed("\xa9", 1001, keys);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::Press(0, 0x82)}));
    input.Feed("\xc3", 2000, keys);
    // The lone lead byte gives no key even a second later, and the q after it must arrive whole
    // instead of being taken as its second byte.
    input.Flush(3000, keys);
    input.Feed("q", 3001, keys);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::Press(0, 0x82), HostKey::Press(0x10, 'q')}));
}

}  // namespace
