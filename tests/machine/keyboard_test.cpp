// The BIOS keyboard, scripted keys and DOS memory blocks.
#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/dos.h"
#include "tests/support/test_pc.h"
#include "machine/keyboard.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/support/case_name.h"

namespace {

// The tests cover the path of a key from a press or a PC_KEYS script into the BIOS buffer and out
// through the read calls, and then the DOS memory blocks. Machine time moves only as a test or a
// call passes it, so scripted keys arrive at exact frames. WaitFrames passes time in small steps
// until the given number of further frames is complete.
void WaitFrames(test::TestPc& pc, uint64_t frames)
{
    uint64_t until = pc.FramesCompleted() + frames;
    while (pc.FramesCompleted() < until) {
        pc.PassTime(1000);
    }
}

// Seventeen keys, a to q, are pressed without a read. The buffer keeps the oldest sixteen, a to p,
// in order and drops q.
TEST(BiosKeyboard, HoldsSixteenKeysAndLosesTheNext)
{
    test::TestPc pc;
    for (char key = 'a'; key < 'a' + 17; ++key) {
        pc.PressKey(std::string(1, key));
    }
    for (char key = 'a'; key < 'a' + 16; ++key) {
        ASSERT_TRUE(BiosKeyAvailable());
        EXPECT_EQ(BiosReadKey() & 0xFF, key);
    }
    EXPECT_FALSE(BiosKeyAvailable());
}

// The high byte of a key is its scan code and the low byte its character: 0x1E61 is scan code 0x1E
// with 'a'. F1 has no character, so its low byte is 0.
TEST(BiosKeyboard, KeysCarryTheirScanCodes)
{
    test::TestPc pc;
    const std::pair<const char*, uint16_t> keys[] = {
        {"a", 0x1E61},  {"A", 0x1E41},   {"Enter", 0x1C0D}, {"Esc", 0x011B},    {"Space", 0x3920},
        {"F1", 0x3B00}, {"F12", 0x8600}, {"Del", 0x5300},   {"Ctrl-C", 0x2E03}, {"Ctrl-Break", 0x0000},
    };
    for (const auto& [name, code] : keys) {
        pc.PressKey(name);
        EXPECT_EQ(BiosReadKey(), code) << name;
        (void)TakeCtrlBreak();
    }
}

// A plain key name is a press and a release, so the port ends with 0x1E + 0x80 = 0x9E. With
// "-down" no release follows and the press code 0x48 stays.
TEST(BiosKeyboard, APlainKeyLeavesItsReleaseCodeAtPort60h)
{
    test::TestPc pc;
    pc.PressKey("a");
    EXPECT_EQ(In8(KeyboardDataPort), 0x9E);
    pc.PressKey("Up-down");
    EXPECT_EQ(In8(KeyboardDataPort), 0x48);
}

TEST(BiosKeyboard, FlushEmptiesTheBuffer)
{
    test::TestPc pc;
    pc.PressKey("a");
    pc.PressKey("b");
    BiosFlushKeyboard();
    EXPECT_FALSE(BiosKeyAvailable());
}

// Each script entry is a frame number and a key. Two frames after the start the keys of frame 3
// must still be absent, and at frame 3 both arrive in the order of the script.
TEST(ScriptedKeys, ArriveAtTheRetraceThatStartsTheirFrame)
{
    test::TestPc pc({{"PC_KEYS", "0:a,3:b,3:c"}});
    EXPECT_TRUE(KeyAvailable()) << "frame 0's key is there before the program starts";
    EXPECT_EQ(ReadKey(), 'a');
    WaitFrames(pc, 2);
    EXPECT_FALSE(KeyAvailable());
    while (pc.FramesCompleted() < 3) {
        (void)In8(VgaPort::InputStatus1);
    }
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(ReadKey(), 'c');
}

// The key falls due at frame 1 while interrupts are off. It is held, not lost, and is there as
// soon as they are enabled, without another frame.
TEST(ScriptedKeys, WaitWhileInterruptsAreDisabled)
{
    test::TestPc pc({{"PC_KEYS", "1:z"}});
    DisableInterrupts();
    WaitFrames(pc, 2);
    EXPECT_FALSE(BiosKeyAvailable());
    EnableInterrupts();
    EXPECT_TRUE(BiosKeyAvailable());
}

// The read itself lets machine time pass, and it returns in the very frame that brings the key.
TEST(ScriptedKeys, AKeyReadWaitsForTheNextOne)
{
    test::TestPc pc({{"PC_KEYS", "40:k"}});
    EXPECT_EQ(ReadKey(), 'k');
    EXPECT_EQ(pc.FramesCompleted(), 40u);
}

TEST(ScriptedKeysDeathTest, AKeyReadWithNoKeyLeftEndsTheRunWithCode3)
{
    EXPECT_EXIT(
        {
            test::TestPc pc({{"PC_KEYS", "1:a"}});
            (void)ReadKey();
            (void)ReadKey();
        },
        testing::ExitedWithCode(3), "no scripted key is left");
}

TEST(ScriptedKeysDeathTest, StopAfterEndsTheRunWithCode4)
{
    EXPECT_EXIT(
        {
            test::TestPc pc({{"PC_STOP_AFTER", "5"}});
            WaitMilliseconds(1000);
        },
        testing::ExitedWithCode(4), "stopped after 5 frames");
}

TEST(DosMemory, BlocksComeFromConventionalMemoryAndGoBack)
{
    test::TestPc pc;
    uint16_t first = 0;
    uint16_t second = 0;
    // Sizes are in paragraphs of 16 bytes, so 4000 of them are 64000 bytes and 63999 is the last
    // offset of the block.
    ASSERT_EQ(DosAllocate(4000, first), DosError::None);
    ASSERT_EQ(DosAllocate(4000, second), DosError::None);
    EXPECT_GE(second, first + 4000);
    PokeByte({first, 63999}, 0xAB);
    EXPECT_EQ(PeekByte({first, 63999}), 0xAB);
    EXPECT_EQ(DosFree(first), DosError::None);
    EXPECT_EQ(DosFree(first), DosError::InvalidBlock) << "freed twice";
    EXPECT_EQ(DosFree(first + 1), DosError::InvalidBlock) << "not a block";
    EXPECT_EQ(DosFree(second), DosError::None);
    uint16_t whole = 0;
    // The two blocks give 8000 paragraphs, and the header between them becomes free as well, which
    // makes 8001.
    EXPECT_EQ(DosAllocate(8001, whole), DosError::None) << "the freed blocks join again";
    EXPECT_EQ(whole, first);
}

TEST(DosMemory, AHeaderThatAProgramOverwroteKeepsTheArenaInConventionalMemory)
{
    test::TestPc pc;
    uint16_t block = 0;
    ASSERT_EQ(DosAllocate(16, block), DosError::None);
    // The header is the paragraph just before the block. With a size of 0xFFFF the next header
    // would lie beyond conventional memory, so allocation must refuse, yet the block itself can
    // still be freed.
    PokeWord({static_cast<uint16_t>(block - 1), 3}, 0xFFFF);  // the block's size, as a stray write leaves it
    uint16_t other = 0;
    EXPECT_EQ(DosAllocate(16, other), DosError::InsufficientMemory);
    EXPECT_EQ(DosFree(0x9000), DosError::InvalidBlock);
    EXPECT_EQ(DosFree(block), DosError::None);
}

struct MemoryCase {
    const char* Kib;
    uint16_t Paragraphs;
    uint8_t Result;
};

class DosMemoryLimit : public testing::TestWithParam<MemoryCase> {};

// 640 KiB are 0xA000 paragraphs. Less 0x1000 for the first 64 KiB and one for the header, the
// largest block is 0x8FFF, and one paragraph more must fail.
TEST_P(DosMemoryLimit, FollowsPcMemory)
{
    test::TestPc pc({{"PC_MEMORY", GetParam().Kib}});
    uint16_t segment = 0;
    EXPECT_EQ(DosAllocate(GetParam().Paragraphs, segment), GetParam().Result);
}

// The first 64 KiB are DOS's and the program's; a block has a 16-byte header.
INSTANTIATE_TEST_SUITE_P(Sizes, DosMemoryLimit,
                         testing::Values(MemoryCase{"640", 0x8FFF, DosError::None},
                                         MemoryCase{"640", 0x9000, DosError::InsufficientMemory},
                                         MemoryCase{"128", 4000, DosError::None},
                                         MemoryCase{"100", 4000, DosError::InsufficientMemory},
                                         MemoryCase{"64", 1, DosError::InsufficientMemory}),
                         [](const testing::TestParamInfo<MemoryCase>& info) {
                             return std::string(info.param.Kib) + "KiB_" + test::Hex(info.param.Paragraphs);
                         });

}  // namespace
