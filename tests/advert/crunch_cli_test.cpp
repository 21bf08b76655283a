// The crunch executable on real files, as the build and a person use it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/host/capture/png_image.h"
#include "tests/support/scratch_folder.h"
#include "tools/crunch_ansi.h"
#include "tools/crunch_decoder.h"
#include "tools/crunch_encoder.h"
#include "tools/crunch_image.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"

namespace {

// Runs the built tool as a separate process and checks its exit code, its files and its messages.
// CrunchCliTest encodes the art into a scratch folder before each test, then compares what the
// tool writes with what the crunch library gives in-process. Crunch goes through the shell and
// returns just the exit code, while RunCrunch starts the tool directly and also keeps both output
// streams. The refusal tests tell two failures apart: code 2 for a command line that is not
// understood, code 1 for input or output that cannot be used.
const std::filesystem::path Art = NORVIK_SOURCE_DIR "/advert/picture.ans";

// The shell splits the arguments, so callers put real paths in single quotes. The tool's error
// text is dropped. The result is -1 when the shell could not be run or did not exit normally,
// which matches no code expected here.
int Crunch(const std::string& arguments)
{
    const int status = std::system((std::string(CRUNCH_EXECUTABLE) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrunchCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with a
        // missing stream.
        ASSERT_EQ(Crunch("encode '" + Art.string() + "' '" + StreamPath.string() + "'"), 0);
        const std::string bytes = test::FileContents(StreamPath);
        // Copied from char to uint8_t so that the bytes compare directly with the library's
        // vectors.
        Stream.assign(bytes.begin(), bytes.end());
    }

    // Must stay above StreamPath: members are initialized in declaration order, and StreamPath is
    // built from this one.
    const std::filesystem::path Folder = test::MakeTestScratchFolder();
    const std::filesystem::path StreamPath = Folder / "picture.crunched";
    std::vector<uint8_t> Stream;
};

TEST_F(CrunchCliTest, EncodesTheArtAsTheEncoderDoes)
{
    // The ending .crunched gets the bare stream bytes, with no header or length around them.
    EXPECT_EQ(Stream, crunch::EncodeScreen(crunch::ParseAnsi(test::FileContents(Art))));
}

TEST_F(CrunchCliTest, SourceHoldsTheStreamAndItsLength)
{
    // The ending of the output name selects the form: the same verb and art give C++ source here
    // and the raw stream in SetUp.
    const std::filesystem::path source = Folder / "picture.cpp";
    ASSERT_EQ(Crunch("encode '" + Art.string() + "' '" + source.string() + "'"), 0);
    const std::string text = test::FileContents(source);
    EXPECT_NE(text.find("#include \"advert/advert_picture.h\""), std::string::npos);
    // The text before the number and the semicolon after it make the match exact: a length of 238
    // would not be found in a source that says 2386.
    EXPECT_NE(text.find("const uint16_t AdvertPictureLength = " + std::to_string(Stream.size()) + ";"),
              std::string::npos);
}

TEST_F(CrunchCliTest, DecodesToRawCells)
{
    const std::filesystem::path bin = Folder / "picture.bin";
    ASSERT_EQ(Crunch("decode '" + StreamPath.string() + "' '" + bin.string() + "'"), 0);
    const std::string cells = test::FileContents(bin);
    // 80 columns by 50 rows by 2 bytes. It has to be an ASSERT, because the loop and substr below
    // index up to byte 7999.
    ASSERT_EQ(cells.size(), 8000u);
    const crunch::Screen screen = crunch::DecodeStream(Stream);
    for (size_t i = 0; i < screen.Cells.size(); ++i) {
        // Each cell is its character byte, then its attribute byte. Without the cast, a signed
        // char such as 0xC4 would compare as -60 instead of 196.
        ASSERT_EQ(static_cast<uint8_t>(cells[2 * i]), screen.Cells[i].Character) << i;
        ASSERT_EQ(static_cast<uint8_t>(cells[2 * i + 1]), screen.Cells[i].Attribute) << i;
    }
    // A row takes 160 bytes, so the last one starts at byte 7840 and runs to the end.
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
        // Character and attribute are compared just for written cells; for the others it is enough
        // that both sides call them unwritten.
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
    // Fatal on failure, because the lines below dereference the picture.
    ASSERT_TRUE(picture);
    // 80 columns of 9 dots give 720, and 50 rows of 8 lines give the 400 below.
    EXPECT_EQ(picture->Width, 720);
    EXPECT_EQ(picture->Height, 400);
    EXPECT_EQ(picture->Dots, crunch::RenderScreen(crunch::DecodeStream(Stream)).Dots);
}

struct FailureCase {
    std::string Name;
    // One string as the shell will see it, quotes included.
    std::string Arguments;
    int ExitCode;
};

class CrunchFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CrunchFailureTest, ExitCode)
{
    EXPECT_EQ(Crunch(GetParam().Arguments), GetParam().ExitCode);
}

// The first two cases fail on the command line itself and expect 2. The others have a known verb
// and two operands but name a file or an ending that cannot be used, so they expect 1. The names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Crunch, CrunchFailureTest,
    testing::Values(FailureCase{"NoArguments", "", 2}, FailureCase{"UnknownVerb", "pack a b", 2},
                    FailureCase{"MissingArt", "encode /nonexistent/art.ans /nonexistent/x", 1},
                    FailureCase{"UnknownEnding", "decode '" + Art.string() + "' /nonexistent/x.gif", 1},
                    FailureCase{"UnwritableOutput", "encode '" + Art.string() + "' /nonexistent/folder/x", 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

struct Answer {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs crunch with these arguments, no shell between: a name may hold any byte.
Answer RunCrunch(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{CRUNCH_EXECUTABLE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Both streams go to fixed names in the folder, so a second run in the same test uses the same
    // files. That is why the texts are copied into the Answer before returning.
    const test::ProcessSetup setup{{}, {}, folder / "crunch.out", folder / "crunch.err"};
    Answer answer;
    answer.ExitCode = test::RunProcess(command, setup).ExitCode;
    answer.Out = test::FileContents(setup.Output);
    answer.Err = test::FileContents(setup.Errors);
    return answer;
}

// Each test in a folder of its own process, removed after it.
class CrunchRun : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(Folder); }

    Answer Run(const std::vector<std::string>& arguments) const { return RunCrunch(Folder, arguments); }
    std::string In(const char* name) const { return (Folder / name).string(); }

    const std::filesystem::path Folder = test::MakeTestScratchFolder();
};

// Inputs crunch cannot take: refused with exit code 1 and one line that
// starts with the tool's name and says why.
struct RefusedInput {
    std::string Name;
    std::vector<std::string> Arguments;  // "@" stands for the test's folder
    // A part of the error line that gives the reason; the rest of the line is free to change.
    std::string Words;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test.
// TestWithParam would bring in a second Test base.
class CrunchRefusesInput : public CrunchRun, public testing::WithParamInterface<RefusedInput> {};

TEST_P(CrunchRefusesInput, WithOneLineAndExitCode1)
{
    std::vector<std::string> arguments = GetParam().Arguments;
    for (std::string& argument : arguments) {
        // The table is built before a fixture and its folder exist, so the path is filled in here:
        // "@/x.png" becomes the folder's path followed by "/x.png".
        if (argument[0] == '@') {
            argument = Folder.string() + argument.substr(1);
        }
    }
    const Answer answer = Run(arguments);
    EXPECT_EQ(answer.ExitCode, 1);
    EXPECT_EQ(answer.Err.rfind("norvik-crunch: ", 0), 0u) << answer.Err;
    // The first line end is also the last character, so there is exactly one line. For an empty
    // text both sides would be npos; the prefix check above fails in that case.
    EXPECT_EQ(answer.Err.find('\n'), answer.Err.size() - 1) << answer.Err;
    // A file name may hold an escape byte, and the message must not pass it on to the terminal.
    EXPECT_EQ(answer.Err.find('\x1b'), std::string::npos) << answer.Err;
    EXPECT_NE(answer.Err.find(GetParam().Words), std::string::npos) << answer.Err;
}

// HostileName puts a real line end and escape byte into the name and expects them back as the
// visible text \n and \x1b. The two size limits differ by verb: 65535 bytes for a stream, 1048576
// (2 to the power 20) for art.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CrunchRefusesInput,
    testing::Values(RefusedInput{"DecodeAFolder", {"decode", "@", "@/x.png"}, "(Is a directory)"},
                    RefusedInput{"EncodeAFolder", {"encode", "@", "@/x"}, "(Is a directory)"},
                    // Endless input: only a bounded read comes back at all.
                    RefusedInput{"DecodeEndlessInput", {"decode", "/dev/zero", "@/x.bin"}, "longer than 65535 bytes"},
                    RefusedInput{"EncodeEndlessInput", {"encode", "/dev/zero", "@/x"}, "longer than 1048576 bytes"},
                    RefusedInput{"HostileName", {"decode", "@/no\n\x1b[2Jsuch", "@/x.png"}, "no\\n\\x1b[2Jsuch"},
                    RefusedInput{"OutputIntoAFolder", {"encode", Art.string(), "@"}, "cannot write"}),
    [](const testing::TestParamInfo<RefusedInput>& info) { return info.param.Name; });

// A 16-bit length names at most 65535 bytes: a stream of that length decodes,
// one byte more is refused. 0xFF is a character code, so every byte is one.
TEST_F(CrunchRun, StreamOf65535BytesDecodesAndOneByteMoreIsRefused)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool runs.
    std::ofstream(Folder / "longest") << std::string(65535, '\xff');
    std::ofstream(Folder / "too-long") << std::string(65536, '\xff');
    EXPECT_EQ(Run({"decode", In("longest"), In("x.bin")}).ExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(Folder / "x.bin"));
    const Answer longer = Run({"decode", In("too-long"), In("y.bin")});
    EXPECT_EQ(longer.ExitCode, 1);
    EXPECT_NE(longer.Err.find("longer than 65535 bytes"), std::string::npos) << longer.Err;
    // A refused input must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(Folder / "y.bin"));
}

TEST_F(CrunchRun, GigabyteStreamIsRefused)
{
    // resize_file needs an existing file, so an empty one is made first.
    std::ofstream(Folder / "gigabyte").close();
    std::filesystem::resize_file(Folder / "gigabyte", 1ull << 30);  // sparse: no disk is used
    const Answer answer = Run({"decode", In("gigabyte"), In("x.png")});
    EXPECT_EQ(answer.ExitCode, 1);
    EXPECT_NE(answer.Err.find("longer than 65535 bytes"), std::string::npos) << answer.Err;
}

TEST_F(CrunchRun, HelpPrintsTheUsageOnStandardOutput)
{
    const Answer answer = Run({"--help"});
    EXPECT_EQ(answer.ExitCode, 0);
    EXPECT_EQ(answer.Out.rfind("usage: norvik-crunch encode ART.ans", 0), 0u) << answer.Out;
    EXPECT_NE(answer.Out.find("norvik-crunch decode STREAM"), std::string::npos);
    EXPECT_EQ(answer.Err, "");
}

TEST_F(CrunchRun, WrongArgumentsGetOneLineNamingTheTool)
{
    // In turn: no verb, an unknown verb, a missing operand, and an extra word after --help. The
    // first element is spelled out because it gives the list its element type.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"pack", "a", "b"}, {"decode", "one"}, {"--help", "more"}}) {
        const Answer answer = Run(arguments);
        EXPECT_EQ(answer.ExitCode, 2);
        EXPECT_EQ(answer.Err.rfind("norvik-crunch: ", 0), 0u) << answer.Err;
        EXPECT_EQ(answer.Err.find('\n'), answer.Err.size() - 1) << answer.Err;
    }
}

}  // namespace
