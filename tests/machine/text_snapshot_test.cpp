// The text screen as UTF-8 rows, and the snapshot files of a frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "machine/host/capture/png_image.h"
#include "machine/host/capture/snapshot_writer.h"
#include "machine/host/pc/text_snapshot.h"
#include "tests/machine/vga_fixture.h"
#include "tests/support/scratch_folder.h"

namespace host {
namespace {

using testing::Mode13State;
using testing::PutCell;
using testing::RenderFrame;
using testing::Text80x50State;
using testing::TextModeState;

void PutText(VgaState& vga, int cell, std::string_view text)
{
    for (char character : text) {
        PutCell(vga, cell++, static_cast<uint8_t>(character), 0x07);
    }
}

TEST(TextSnapshotTest, EveryCellOfEveryRowUntrimmed)
{
    const struct {
        const char* Name;
        VgaState Vga;
        size_t Rows;
    } cases[] = {{"80x25", TextModeState(), 25}, {"80x50", Text80x50State(), 50}};
    for (const auto& c : cases) {
        VgaState vga = c.Vga;
        for (int cell = 0; cell < 80 * 50; ++cell) {
            PutCell(vga, cell, ' ', 0x07);
        }
        PutText(vga, 0, "Hi");
        PutText(vga, 80 * (static_cast<int>(c.Rows) - 1) + 78, "ZZ");
        const std::vector<std::string> rows = TextScreenRows(vga);
        ASSERT_EQ(rows.size(), c.Rows) << c.Name;
        EXPECT_EQ(rows.front(), "Hi" + std::string(78, ' ')) << c.Name;
        EXPECT_EQ(rows.back(), std::string(78, ' ') + "ZZ") << c.Name;
    }
}

TEST(TextSnapshotTest, Cp437BecomesUtf8AndNulIsBlank)
{
    VgaState vga = TextModeState();
    PutText(vga, 0, std::string_view("\xC9\xCD\xBB\x01\x00\x7F\xE1\xFE", 8));
    const std::string row = TextScreenRows(vga).front();
    EXPECT_EQ(row.substr(0, 21), "╔═╗☺ ⌂ß■");
}

TEST(TextSnapshotTest, FollowsTheStartAddress)
{
    VgaState vga = TextModeState();
    PutText(vga, 160, "third");
    vga.Crtc[CrtcRegister::StartAddressLow] = 160;
    EXPECT_EQ(TextScreenRows(vga).front().substr(0, 5), "third");
}

TEST(TextSnapshotTest, TextEndsEachRowWithALineFeedAndGraphicsHasNone)
{
    VgaState vga = TextModeState();
    const std::string text = TextScreenText(vga);
    EXPECT_EQ(text.size(), 25u * 81u);
    EXPECT_EQ(text[80], '\n');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_TRUE(TextScreenRows(Mode13State()).empty());
    EXPECT_EQ(TextScreenText(Mode13State()), "");
}

class SnapshotWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = test::MakeTestScratchFolder();
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path Folder;
};

TEST(SnapshotNameTest, SixDigitFrameNumbers)
{
    const struct {
        uint64_t Frame;
        const char* Name;
    } cases[] = {{0, "frame-000000"}, {42, "frame-000042"}, {999999, "frame-999999"}, {1000000, "frame-1000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SnapshotBaseName(c.Frame), c.Name);
    }
}

TEST_F(SnapshotWriterTest, TextModeWritesPictureAndText)
{
    VgaState vga = TextModeState();
    PutText(vga, 0, "READY");
    const Picture picture = RenderFrame(vga);
    ASSERT_TRUE(WriteFrameSnapshot(Folder, 42, picture, vga));
    const std::optional<Picture> png = ReadPng(Folder / "frame-000042.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Dots, picture.Dots);
    EXPECT_EQ(ReadFile(Folder / "frame-000042.txt"), TextScreenText(vga));
}

TEST_F(SnapshotWriterTest, GraphicsModeWritesOnlyThePicture)
{
    VgaState vga = Mode13State();
    ASSERT_TRUE(WriteFrameSnapshot(Folder, 7, RenderFrame(vga), vga));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-000007.png"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "frame-000007.txt"));
}

TEST_F(SnapshotWriterTest, ExitSnapshotNames)
{
    VgaState vga = TextModeState();
    ASSERT_TRUE(WriteExitSnapshot(Folder, RenderFrame(vga), vga));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-exit.png"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-exit.txt"));
}

TEST_F(SnapshotWriterTest, MissingFolderFails)
{
    VgaState vga = TextModeState();
    EXPECT_FALSE(WriteFrameSnapshot(Folder / "missing", 1, RenderFrame(vga), vga));
}

}  // namespace
}  // namespace host
