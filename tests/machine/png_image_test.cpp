// PNG files written and read back through libpng.
#include <gtest/gtest.h>

#include <fstream>

#include "machine/host/capture/png_image.h"
#include "tests/support/scratch_folder.h"

namespace {

using host::Picture;
using host::ReadPng;
using host::WritePng;

// The tests write pictures as PNG files into a scratch folder, read them back and compare size and
// dots. They also check that a failure is reported through the return value: no picture from
// ReadPng, false from WritePng. Each test gets its own folder, which is removed afterwards.
class PngImageTest : public ::testing::Test {
protected:
    void SetUp() override { Folder = test::MakeTestScratchFolder(); }
    void TearDown() override { std::filesystem::remove_all(Folder); }
    std::filesystem::path Folder;
};

TEST_F(PngImageTest, RoundTripKeepsSizeAndEveryDot)
{
    const struct {
        int Width;
        int Height;
    } sizes[] = {{720, 400}, {640, 400}, {1, 1}, {3, 2}};
    for (const auto& size : sizes) {
        Picture picture;
        picture.Width = size.Width;
        picture.Height = size.Height;
        for (int i = 0; i < size.Width * size.Height; ++i) {
            // every channel value, in each channel, and the extremes
            const auto n = static_cast<uint32_t>(i);
            // The mask keeps the 24 colour bits, as the sum outgrows them in the larger pictures.
            // Dot 1, for example, is 0x010305 + 0x3F0000 = 0x400305.
            picture.Dots.push_back((n * 0x010305u + (n % 7) * 0x3F0000u) & 0xFFFFFFu);
        }
        picture.Dots[0] = 0xFFFFFF;
        // Every size uses the same path, so a write also has to replace the longer file of the
        // size before.
        const std::filesystem::path path = Folder / "picture.png";
        ASSERT_TRUE(WritePng(picture, path));
        const std::optional<Picture> read = ReadPng(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Width, size.Width);
        EXPECT_EQ(read->Height, size.Height);
        EXPECT_EQ(read->Dots, picture.Dots) << size.Width << "x" << size.Height;
    }
}

TEST_F(PngImageTest, MissingOrBrokenFilesReadAsNothing)
{
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before ReadPng opens it.
    std::ofstream(Folder / "text.png") << "not a PNG\n";
    EXPECT_FALSE(ReadPng(Folder / "missing.png").has_value());
    EXPECT_FALSE(ReadPng(Folder / "text.png").has_value());
}

TEST_F(PngImageTest, UnwritablePathFails)
{
    // The picture itself is valid, so only the missing folder can make the write fail.
    Picture picture{1, 1, {0}};
    EXPECT_FALSE(WritePng(picture, Folder / "no-such-folder" / "picture.png"));
}

}  // namespace
