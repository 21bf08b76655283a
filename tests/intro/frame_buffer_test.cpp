/*
 * Checks pixel writes, fills and copies on pictures of 320 by 200 one-byte dots, with the same
 * tests run on the back buffer and on display memory. The fixture prepares the surfaces and Target
 * picks the one under test. Besides the picture, the tests compare the rest of its 64 KB segment
 * before and after, so a stray write there shows. A separate test covers allocating and releasing
 * the buffer.
 */
#include "intro/frame_buffer.h"

#include <gtest/gtest.h>

#include <optional>

#include "intro/vga_routines.h"
#include "tests/support/test_pc.h"
#include "surface_probe.h"

namespace {

enum class Surface { BackBuffer, DisplayMemory };

class Surfaces : public testing::TestWithParam<Surface> {
protected:
    test::TestPc Pc;

    void SetUp() override
    {
        SetVideoMode(IntroMode::Graphics);
        // Allocated for both parameters, because the copy test needs the other surface as its
        // source.
        AllocBackBuffer();
        FillFrame(Target(), 0);
    }
    void TearDown() override { FreeBackBuffer(); }

    FarPointer Target() const { return GetParam() == Surface::BackBuffer ? BackBuffer : DisplayMemory; }
    // The 1536 offsets of the segment past the picture.
    std::vector<uint8_t> BeyondThePicture() const
    {
        std::vector<uint8_t> bytes;
        for (uint32_t offset = FrameBytes; offset < 65536; ++offset) {
            bytes.push_back(PeekByte(FarAdd(Target(), static_cast<uint16_t>(offset))));
        }
        return bytes;
    }
};

struct PixelCase {
    uint16_t X;
    uint16_t Y;
    std::optional<uint16_t> Offset;  // none: nothing is stored
};

// The offset is y * 320 + x cut to 16 bits, and a dot is stored only below 64000: y = 205 gives
// 65600, which wraps to 64, while y = 204 gives 65280, past the picture.
const PixelCase PixelCases[] = {
    {0, 0, 0},
    {319, 0, 319},
    {320, 0, 320},    // pixel (0, 1)
    {65535, 1, 319},  // x = -1: pixel (319, 0)
    {0, 199, 63680},
    {319, 199, 63999},         // the last pixel
    {320, 199, std::nullopt},  // offset 64000
    {0, 200, std::nullopt},
    {65535, 0, std::nullopt},    // offset 65535
    {0, 204, std::nullopt},      // offset 65280
    {0, 205, 64},                // 65600 wraps to 64
    {400, 65535, 80},            // y = -1: 400 - 320
    {100, 65535, std::nullopt},  // 100 - 320 wraps to 65316
    {1000, 1000, 320000 % 65536 + 1000},
};

TEST_P(Surfaces, PutPixelStoresAtTheWrapped16BitOffsetOrNowhere)
{
    std::vector<uint8_t> beyond = BeyondThePicture();
    for (const PixelCase& c : PixelCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.X << " y " << c.Y);
        // Clearing removes the dot of the case before, which would otherwise count as lit in this
        // one.
        FillFrame(Target(), 0);
        PutPixel(c.X, c.Y, 0x2A, Target());
        std::vector<uint16_t> expected;
        if (c.Offset) {
            expected.push_back(*c.Offset);
        }
        EXPECT_EQ(LitOffsets(Target()), expected);
        EXPECT_EQ(BeyondThePicture(), beyond);
    }
}

TEST_P(Surfaces, FillFrameCoversExactlyThePicture)
{
    std::vector<uint8_t> beyond = BeyondThePicture();
    FillFrame(Target(), 0xC3);
    EXPECT_EQ(ReadSurface(Target()), std::vector<uint8_t>(FrameBytes, 0xC3));
    EXPECT_EQ(BeyondThePicture(), beyond);
}

TEST_P(Surfaces, CopyFrameCarriesEveryByteInPlace)
{
    FarPointer other = GetParam() == Surface::BackBuffer ? DisplayMemory : BackBuffer;
    std::vector<uint8_t> pattern(FrameBytes);
    for (uint32_t i = 0; i < FrameBytes; ++i) {
        // i * 7 alone repeats every 256 bytes; adding i / 256 makes byte 256 hold 1 where byte 0
        // holds 0, so a copy shifted by 256 bytes fails.
        pattern[i] = static_cast<uint8_t>(i * 7 + i / 256);
        PokeByte(FarAdd(other, static_cast<uint16_t>(i)), pattern[i]);
    }
    std::vector<uint8_t> beyond = BeyondThePicture();
    CopyFrame(other, Target());
    EXPECT_EQ(ReadSurface(Target()), pattern);
    EXPECT_EQ(BeyondThePicture(), beyond);
}

INSTANTIATE_TEST_SUITE_P(BothSurfaces, Surfaces, testing::Values(Surface::BackBuffer, Surface::DisplayMemory),
                         [](const testing::TestParamInfo<Surface>& info) {
                             return info.param == Surface::BackBuffer ? "BackBuffer" : "DisplayMemory";
                         });

TEST(BackBuffer, IsADosBlockGivenBackOnRelease)
{
    test::TestPc pc;
    AllocBackBuffer();
    uint16_t first = BackBuffer.Segment;
    EXPECT_EQ(BackBuffer.Offset, 0);
    FreeBackBuffer();
    AllocBackBuffer();
    // Getting the same segment again shows that the first block was released, since DOS does not
    // hand out a block still held.
    EXPECT_EQ(BackBuffer.Segment, first);
    FreeBackBuffer();
}

}  // namespace
