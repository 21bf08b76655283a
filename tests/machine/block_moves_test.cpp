// Block moves and fills (REP MOVSW, REP STOSW, near<->far copies) against the
// same work done one access at a time through PeekWord/PokeWord and
// PeekByte/PokeByte: the same memory, the same machine time, and the same
// frames, drawn while the move is under way. The far compare (REPE CMPSB)
// likewise against PeekByte up to the first byte that differs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host/pc/render/picture.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/support/test_pc.h"

namespace {

enum class Move { CopyWords, FillWords, CopyToFar, CopyFromFar };

struct BlockCase {
    std::string Name;
    uint8_t Mode;  // 3: odd/even text memory, 0x13: chain-4
    Move What;
    FarPointer Destination;
    FarPointer Source;
    uint16_t Count;             // words, or bytes for the near<->far copies
    uint32_t Start = 4700;      // microseconds into a frame: a third of its 14.27 ms
    uint8_t PlanesWritten = 0;  // the map mask the move runs with; 0: the mode's own
    // Every byte of the planes written first, unchained, so that a chain-4
    // move must leave the three bytes of each plane beside those it writes.
    bool PlanarBytesFirst = false;
};

constexpr uint16_t Value = 0x5AC3;

void MoveOneAtATime(const BlockCase& c, std::vector<uint8_t>& near)
{
    for (uint16_t i = 0; i < c.Count; ++i) {
        const auto word = static_cast<uint16_t>(i * 2);
        switch (c.What) {
        case Move::CopyWords:
            PokeWord(FarAdd(c.Destination, word), PeekWord(FarAdd(c.Source, word)));
            break;
        case Move::FillWords:
            PokeWord(FarAdd(c.Destination, word), Value);
            break;
        case Move::CopyToFar:
            PokeByte(FarAdd(c.Destination, i), near[i]);
            break;
        case Move::CopyFromFar:
            near[i] = PeekByte(FarAdd(c.Source, i));
            break;
        }
    }
}

void MoveAsBlock(const BlockCase& c, std::vector<uint8_t>& near)
{
    switch (c.What) {
    case Move::CopyWords:
        CopyWords(c.Destination, c.Source, c.Count);
        break;
    case Move::FillWords:
        FillWords(c.Destination, Value, c.Count);
        break;
    case Move::CopyToFar:
        CopyToFar(c.Destination, near.data(), c.Count);
        break;
    case Move::CopyFromFar:
        CopyFromFar(near.data(), c.Source, c.Count);
        break;
    }
}

struct Outcome {
    uint64_t Ticks = 0;
    std::vector<uint32_t> FrameDuringMove;
    std::vector<uint32_t> FrameAfterMove;
    std::vector<uint8_t> Near;
    std::vector<uint8_t> Planes;
    std::vector<uint8_t> Ram;
};

// A source pattern in RAM and video memory, then the move starting some way
// into a frame, while every frame is drawn; the frame in which
// the move ends shows it half done.
Outcome RunMove(const BlockCase& c, bool asBlock)
{
    test::TestPc pc;
    BiosSetVideoMode(c.Mode);
    for (uint32_t i = 0; i < 0x400; ++i) {
        PokeByte(FarPointer{0x2000, static_cast<uint16_t>(i)}, static_cast<uint8_t>(i * 7 + 1));
    }
    for (uint16_t i = 0; i < 0x4000; ++i) {
        PokeByte(FarPointer{0xA000, i}, static_cast<uint8_t>(i * 13 + 5));
    }
    if (c.PlanarBytesFirst) {
        Out8(VgaPort::SequencerIndex, SequencerRegister::MemoryMode);
        const uint8_t memoryMode = In8(VgaPort::SequencerData);
        Out8(VgaPort::SequencerData, memoryMode & ~0x08);  // chain-4 off
        for (uint16_t i = 0; i < 0x4000; ++i) {
            PokeByte(FarPointer{0xA000, i}, static_cast<uint8_t>(i * 11 + 3));
        }
        Out8(VgaPort::SequencerData, memoryMode);
    }
    std::vector<uint8_t> near(c.Count);
    for (size_t i = 0; i < near.size(); ++i) {
        near[i] = static_cast<uint8_t>(i * 3 + 2);
    }
    pc.CaptureEveryFrame(true);
    (void)pc.RenderNextFrame();
    pc.PassTime(c.Start);
    if (c.PlanesWritten != 0) {
        Out8(VgaPort::SequencerIndex, SequencerRegister::MapMask);
        Out8(VgaPort::SequencerData, c.PlanesWritten);
    }
    asBlock ? MoveAsBlock(c, near) : MoveOneAtATime(c, near);
    Outcome outcome;
    outcome.Ticks = pc.MachineTicks();
    const uint64_t framesAtEnd = pc.FramesCompleted();
    while (pc.FramesCompleted() == framesAtEnd) {
        pc.PassTime(100);
    }
    outcome.FrameDuringMove = pc.LastFrame().Dots;
    outcome.FrameAfterMove = pc.RenderNextFrame().Dots;
    outcome.Near = near;
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t offset = 0; offset < 0x10000; offset += c.PlanarBytesFirst ? 1 : 61) {
            outcome.Planes.push_back(pc.PlaneByte(plane, static_cast<uint16_t>(offset)));
        }
    }
    for (const FarPointer at : {c.Destination, c.Source, FarPointer{0x9FF0, 0xFF00}, FarPointer{0xFFFF, 0}}) {
        for (uint16_t i = 0; i < 0x120; ++i) {
            outcome.Ram.push_back(PeekByte(FarAdd(at, i)));
        }
    }
    return outcome;
}

class BlockMoves : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockMoves, MatchOneAccessAtATime)
{
    const Outcome slow = RunMove(GetParam(), false);
    const Outcome fast = RunMove(GetParam(), true);
    EXPECT_EQ(fast.Ticks, slow.Ticks);
    EXPECT_EQ(fast.FrameDuringMove, slow.FrameDuringMove);
    EXPECT_EQ(fast.FrameAfterMove, slow.FrameAfterMove);
    EXPECT_EQ(fast.Near, slow.Near);
    EXPECT_EQ(fast.Planes, slow.Planes);
    EXPECT_EQ(fast.Ram, slow.Ram);
}

// Each case long enough to cross several scanlines (a line is 31.8 us; a
// word access costs well under a microsecond), some crossing what the fast
// path must not run over: a segment's end, the 640 KiB line, the end of video
// memory at C0000h, the end of the address space, and source and destination
// overlapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockMoves,
    testing::Values(
        BlockCase{"RamToChain4", 0x13, Move::CopyWords, {0xA000, 0x1234}, {0x2000, 0}, 3000},
        BlockCase{
            "RamToChain4OverPlanarBytes", 0x13, Move::CopyWords, {0xA000, 0x0040}, {0x2000, 0}, 3000, 4700, 0, true},
        BlockCase{"RamToChain4InPlanes0And2", 0x13, Move::CopyWords, {0xA000, 0x0101}, {0x2000, 0}, 3000, 4700, 0x05},
        BlockCase{"RamToTextMemory", 3, Move::CopyWords, {0xB800, 0x0101}, {0x2000, 0}, 2000},
        BlockCase{"VideoToRam", 0x13, Move::CopyWords, {0x3000, 0}, {0xA000, 0x0100}, 2000},
        BlockCase{"OverlappingForward", 3, Move::CopyWords, {0x2000, 0x0040}, {0x2000, 0}, 2000},
        BlockCase{"WrappingItsSegment", 0x13, Move::CopyWords, {0xA000, 0xFF01}, {0x2000, 0xFFF0}, 600},
        BlockCase{"AcrossTheVideoLine", 0x13, Move::CopyWords, {0x9FF0, 0xFF01}, {0x2000, 0}, 600},
        BlockCase{"AtTheEndOfTheAddressSpace", 3, Move::CopyWords, {0xFFFF, 0x0007}, {0x2000, 0}, 100},
        // Text memory ends at BFFFFh, where the ROM's cheaper accesses begin.
        BlockCase{"TextMemoryIntoTheRom", 3, Move::CopyWords, {0xB800, 0x7F01}, {0x2000, 0}, 600},
        BlockCase{"TextMemoryAndRomToRam", 3, Move::CopyWords, {0x3000, 0}, {0xB800, 0x7F01}, 600},
        BlockCase{"FillAcrossTheRomLine", 3, Move::FillWords, {0xB800, 0x7F01}, {}, 400},
        BlockCase{"NearAcrossTheRomLine", 3, Move::CopyToFar, {0xB800, 0x7F00}, {}, 3000},
        BlockCase{"FarAcrossTheRomLineToNear", 3, Move::CopyFromFar, {}, {0xB800, 0x7F00}, 3000},
        BlockCase{"FillChain4", 0x13, Move::FillWords, {0xA000, 0x0003}, {}, 32000},
        BlockCase{"FillTextMemory", 3, Move::FillWords, {0xB800, 0}, {}, 2000},
        // 4720 us are 4720 x 402.8 = 59413 x 32 ticks after the frame's end,
        // which leaves the move 288 ticks into line 112; and the beam draws that line at character
        // clock 80 (tick 10240), 9952 = 311 x 32 ticks later. At 32 ticks a
        // video access (the 486's 80 ns), access 311 ends exactly on that
        // event, and it lands on row 7 (cells 560-639), which line 112 shows
        // in the background colours of its first scanline: word 256 + 310, and
        // byte 0x361 + 310 = 1175, the attribute of cell 587.
        BlockCase{"FillEndingOnTheDrawnLine", 3, Move::FillWords, {0xB800, 0x0200}, {}, 2000, 4720},
        BlockCase{"NearEndingOnTheDrawnLine", 3, Move::CopyToFar, {0xB800, 0x0361}, {}, 2000, 4720},
        BlockCase{"FillRam", 3, Move::FillWords, {0x3000, 0x0001}, {}, 3000},
        BlockCase{"FillRamAcrossTheVideoLine", 3, Move::FillWords, {0x9FFF, 0x0001}, {}, 400},
        BlockCase{"NearToChain4", 0x13, Move::CopyToFar, {0xA000, 0xFFA0}, {}, 3000},
        BlockCase{"NearToRam", 3, Move::CopyToFar, {0x9FFF, 0x0002}, {}, 3000},
        BlockCase{"FarToNear", 0x13, Move::CopyFromFar, {}, {0xA000, 0x0200}, 3000}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.Name; });

struct CompareCase {
    std::string Name;
    FarPointer Far;
    uint16_t Count;
    int Differing;  // the near byte made to differ, or -1
};

struct CompareOutcome {
    bool Equal;
    uint64_t Ticks;
};

// Far memory as RunMove fills it, and near bytes that copy it but for one;
// the compare starting a third into a frame.
CompareOutcome RunCompare(const CompareCase& c, bool asBlock)
{
    test::TestPc pc;
    BiosSetVideoMode(3);
    for (uint32_t i = 0; i < 0x10000; i += 0x100) {
        for (uint32_t j = 0; j < 0x100; ++j) {
            PokeByte(FarPointer{c.Far.Segment, static_cast<uint16_t>(i + j)}, static_cast<uint8_t>(j * 7 + 1));
        }
    }
    std::vector<uint8_t> near(c.Count + 1u);  // never empty: data() no null pointer
    for (uint16_t i = 0; i < c.Count; ++i) {
        near[i] = PeekByte(FarAdd(c.Far, i));
    }
    if (c.Differing >= 0) {
        near[c.Differing] ^= 0x10;
    }
    (void)pc.RenderNextFrame();
    pc.PassTime(4700);
    const uint64_t start = pc.MachineTicks();
    bool equal = true;
    if (asBlock) {
        equal = FarBytesEqual(c.Far, near.data(), c.Count);
    } else {
        for (uint16_t i = 0; i < c.Count && equal; ++i) {
            equal = PeekByte(FarAdd(c.Far, i)) == near[i];
        }
    }
    return {equal, pc.MachineTicks() - start};
}

class FarCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(FarCompare, MatchesOneByteAtATimeToTheFirstDifference)
{
    const CompareOutcome slow = RunCompare(GetParam(), false);
    const CompareOutcome fast = RunCompare(GetParam(), true);
    EXPECT_EQ(fast.Equal, GetParam().Differing < 0);
    EXPECT_EQ(fast.Equal, slow.Equal);
    EXPECT_EQ(fast.Ticks, slow.Ticks);
}

// Short compares within a scanline, long ones across many (a byte of RAM
// costs 15 ns, a line 31.8 us), and those the fast path must not take: in
// video memory, over a segment's end, across the 640 KiB line.
INSTANTIATE_TEST_SUITE_P(Cases, FarCompare,
                         testing::Values(CompareCase{"EqualInRam", {0x2000, 0x0010}, 258, -1},
                                         CompareCase{"FirstByteDiffers", {0x2000, 0x0010}, 258, 0},
                                         CompareCase{"LastByteDiffers", {0x2000, 0x0010}, 258, 257},
                                         CompareCase{"NoBytes", {0x2000, 0x0010}, 0, -1},
                                         CompareCase{"EqualAcrossLines", {0x2000, 0x0000}, 60000, -1},
                                         CompareCase{"DiffersLateAcrossLines", {0x2000, 0x0000}, 60000, 59000},
                                         CompareCase{"InTextMemory", {0xB800, 0x0100}, 300, 200},
                                         CompareCase{"OverTheSegmentsEnd", {0x3000, 0xFFF0}, 64, 40},
                                         CompareCase{"AcrossTheVideoLine", {0x9FFF, 0x0000}, 64, -1}),
                         [](const testing::TestParamInfo<CompareCase>& info) { return info.param.Name; });

// A mode 13h program copies its whole back buffer to the screen each frame,
// mostly the bytes already there: the copy counts as written only the blocks
// it changes, and the picture drawn over the last one must still show a
// single changed byte wherever it falls among the 64-byte write blocks, as
// a picture drawn afresh shows it.
struct ChangedByteCase {
    std::string Name;
    uint16_t Offset;     // of the changed byte in the screen
    uint16_t CopyStart;  // the copy begins this many bytes into the screen
};

class ScreenCopiedAgain : public testing::TestWithParam<ChangedByteCase> {};

TEST_P(ScreenCopiedAgain, ShowsTheOneByteThatChanged)
{
    const ChangedByteCase& c = GetParam();
    test::TestPc pc;
    BiosSetVideoMode(0x13);
    const FarPointer buffer{0x2000, 0};
    for (uint16_t i = 0; i < 64000; ++i) {
        PokeByte(FarAdd(buffer, i), static_cast<uint8_t>(i * 7 + i / 320));
    }
    const auto copy = [&] {
        CopyWords(FarPointer{0xA000, c.CopyStart}, FarAdd(buffer, c.CopyStart),
                  static_cast<uint16_t>((64000 - c.CopyStart) / 2));
    };
    copy();
    pc.CaptureEveryFrame(true);
    const std::vector<uint32_t> before = pc.RenderNextFrame().Dots;
    PokeByte(FarAdd(buffer, c.Offset), static_cast<uint8_t>(PeekByte(FarAdd(buffer, c.Offset)) + 1));
    copy();
    const host::Picture redrawn = pc.RenderNextFrame();
    EXPECT_NE(redrawn.Dots, before);
    EXPECT_EQ(redrawn.Dots, pc.RenderNow().Dots);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ScreenCopiedAgain,
                         testing::Values(ChangedByteCase{"FirstOfTheScreen", 0, 0},
                                         ChangedByteCase{"LastOfABlock", 63, 0},
                                         ChangedByteCase{"FirstOfABlock", 64, 0},
                                         ChangedByteCase{"InTheMiddle", 31999, 0},
                                         ChangedByteCase{"LastOfTheScreen", 63999, 0},
                                         ChangedByteCase{"FirstOfACopyStartingInABlock", 35, 35},
                                         ChangedByteCase{"BlockAfterACopyStartingInABlock", 64, 35}),
                         [](const testing::TestParamInfo<ChangedByteCase>& info) { return info.param.Name; });

}  // namespace
