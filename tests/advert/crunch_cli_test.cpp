// The crunch executable on real files, as the build and a person use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/host/capture/png_image.h"
#include "tests/support/scratch_folder.h"
#include "tools/crunch_ansi.h"
#include "tools/crunch_decoder.h"
#include "tools/crunch_encoder.h"
#include "tools/crunch_image.h"
#include "tests/support/file_contents.h"

namespace {

const std::filesystem::path Art = NOXP_SOURCE_DIR "/advert/picture.ans";

int Crunch(const std::string& arguments)
{
    const int status = std::system((std::string(CRUNCH_EXECUTABLE) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrunchCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Crunch("encode '" + Art.string() + "' '" + StreamPath.string() + "'"), 0);
        const std::string bytes = test::FileContents(StreamPath);
        Stream.assign(bytes.begin(), bytes.end());
    }

    const std::filesystem::path Folder = test::MakeTestScratchFolder();
    const std::filesystem::path StreamPath = Folder / "picture.crunched";
    std::vector<uint8_t> Stream;
};

TEST_F(CrunchCliTest, EncodesTheArtAsTheEncoderDoes)
{
    EXPECT_EQ(Stream, crunch::EncodeScreen(crunch::ParseAnsi(test::FileContents(Art))));
}

TEST_F(CrunchCliTest, SourceHoldsTheStreamAndItsLength)
{
    const std::filesystem::path source = Folder / "picture.cpp";
    ASSERT_EQ(Crunch("encode '" + Art.string() + "' '" + source.string() + "'"), 0);
    const std::string text = test::FileContents(source);
    EXPECT_NE(text.find("#include \"advert/advert_picture.h\""), std::string::npos);
    EXPECT_NE(text.find("const uint16_t AdvertPictureLength = " + std::to_string(Stream.size()) + ";"), std::string::npos);
}

TEST_F(CrunchCliTest, DecodesToRawCells)
{
    const std::filesystem::path bin = Folder / "picture.bin";
    ASSERT_EQ(Crunch("decode '" + StreamPath.string() + "' '" + bin.string() + "'"), 0);
    const std::string cells = test::FileContents(bin);
    ASSERT_EQ(cells.size(), 8000u);
    const crunch::Screen screen = crunch::DecodeStream(Stream);
    for (size_t i = 0; i < screen.Cells.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(cells[2 * i]), screen.Cells[i].Character) << i;
        ASSERT_EQ(static_cast<uint8_t>(cells[2 * i + 1]), screen.Cells[i].Attribute) << i;
    }
    EXPECT_EQ(cells.substr(160 * 49), std::string(160, '\0'));  // row 50: untouched zero cells
}

TEST_F(CrunchCliTest, DecodesToAnsiThatReadsBack)
{
    const std::filesystem::path ans = Folder / "picture.ans";
    ASSERT_EQ(Crunch("decode '" + StreamPath.string() + "' '" + ans.string() + "'"), 0);
    const crunch::Screen back = crunch::ParseAnsi(test::FileContents(ans));
    const crunch::Screen decoded = crunch::DecodeStream(Stream);
    for (size_t i = 0; i < decoded.Cells.size(); ++i) {
        ASSERT_EQ(back.Cells[i].Written, decoded.Cells[i].Written) << i;
        if (decoded.Cells[i].Written) {
            ASSERT_EQ(back.Cells[i], decoded.Cells[i]) << i;
        }
    }
}

TEST_F(CrunchCliTest, DecodesToAPicture)
{
    const std::filesystem::path png = Folder / "picture.png";
    ASSERT_EQ(Crunch("decode '" + StreamPath.string() + "' '" + png.string() + "'"), 0);
    const auto picture = host::ReadPng(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 720);
    EXPECT_EQ(picture->Height, 400);
    EXPECT_EQ(picture->Dots, crunch::RenderScreen(crunch::DecodeStream(Stream)).Dots);
}

struct FailureCase {
    std::string Name;
    std::string Arguments;
    int ExitCode;
};

class CrunchFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CrunchFailureTest, ExitCode)
{
    EXPECT_EQ(Crunch(GetParam().Arguments), GetParam().ExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Crunch, CrunchFailureTest,
    testing::Values(FailureCase{"NoArguments", "", 2}, FailureCase{"UnknownVerb", "pack a b", 2},
                    FailureCase{"MissingArt", "encode /nonexistent/art.ans /nonexistent/x", 1},
                    FailureCase{"UnknownEnding", "decode '" + Art.string() + "' /nonexistent/x.gif", 1},
                    FailureCase{"UnwritableOutput", "encode '" + Art.string() + "' /nonexistent/folder/x", 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

}  // namespace
