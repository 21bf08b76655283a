// Whole headless runs of the advert executable, read from its snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/memory/rom_font.h"
#include "machine/host/pc/keys/utf8.h"
#include "tests/e2e/program_process.h"

namespace {

constexpr int FirstBandRow = 39;  // rows from 1
constexpr int BandRows = 8;
constexpr uint8_t Dot = 0xFA;
constexpr uint8_t Lit = 0xFE;

ProgramRun RunAdvert(const std::string& name, const ProgramSettings& settings)
{
    return RunProgram(ADVERT_EXECUTABLE, "advert-" + name, settings);
}

// A text snapshot's row back in code page 437.
std::vector<int> Cp437Row(const std::string& utf8)
{
    std::vector<int> row;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = std::min(host::Utf8SequenceLength(static_cast<uint8_t>(utf8[i])), utf8.size() - i);
        row.push_back(host::UnicodeToCp437(host::DecodeUtf8(std::string_view(utf8).substr(i, length))));
        i += length;
    }
    return row;
}

// Rows 39-46 of a frame, 80 characters each; empty without a 50-row snapshot.
std::vector<std::vector<int>> Band(const ProgramRun& run, int frame)
{
    const std::vector<std::string> rows = run.TextRows(frame);
    if (rows.size() != 50) {
        return {};
    }
    std::vector<std::vector<int>> band;
    for (int row = FirstBandRow; row < FirstBandRow + BandRows; ++row) {
        band.push_back(Cp437Row(rows[static_cast<size_t>(row - 1)]));
    }
    return band;
}

bool HoldsDots(const std::vector<std::vector<int>>& band)
{
    for (const auto& row : band) {
        if (std::count(row.begin(), row.end(), Dot) > 0) {
            return true;
        }
    }
    return false;
}

// The frame that shows the decoded picture before the scroller's first
// erase: the frame after it still does, the one after that no longer.
int PictureFrame(const ProgramRun& run, int lastFrame)
{
    for (int frame = 2; frame <= lastFrame; ++frame) {
        const auto band = Band(run, frame);
        if (!band.empty() && !HoldsDots(band)) {
            return frame - 2;
        }
    }
    return -1;
}

// The scroll text as the design gives it: 233 characters, one blank first and
// nine last.
constexpr char DesignScrollText[] =
    " CaLL : +999 55/501-234  for  - NORVIK -   EverY FridaY & SaturdaY from 22h  \\ SYSoP  :    .oO TorNeX Oo."
    "       - NORVIK -    AfTer a HarD disK CraSh we Have Even MorE FiLes oNLiNe, NiCer ANSi, BeTTer PPEs.   "
    "So CaLL So0n!!!         ";
constexpr int DesignScrollTextLength = sizeof DesignScrollText - 1;
static_assert(DesignScrollTextLength == 233);

// What scroller step `step` (from 1) leaves in the band: dot column 79 - k
// holds pixel column (t - 1) mod 8 of character (t - 1) div 8, t = step - k.
std::vector<std::vector<int>> ExpectedBand(int step)
{
    std::vector<std::vector<int>> band(BandRows, std::vector<int>(80, ' '));
    for (int column = 0; column < 80; ++column) {
        const int t = step - (79 - column);
        if (t < 1) {
            continue;
        }
        const auto character = static_cast<uint8_t>(DesignScrollText[((t - 1) / 8) % DesignScrollTextLength]);
        const int pixel = (t - 1) % 8;
        for (int row = 0; row < BandRows; ++row) {
            if ((RomFont8x8[character * 8 + row] >> (7 - pixel)) & 1) {
                band[static_cast<size_t>(row)][static_cast<size_t>(column)] = Lit;
            }
        }
    }
    return band;
}

TEST(AdvertScrollerRun, BandFrameByFrame)
{
    const ProgramRun run = RunAdvert("scroller", {{"PC_KEYS", "60:a,600:b"}, {"PC_SNAPSHOTS", FrameRange(0, 40)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const int picture = PictureFrame(run, 40);
    ASSERT_GE(picture, 0);
    for (int frame : {picture, picture + 1}) {
        const auto band = Band(run, frame);
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(std::count(band[static_cast<size_t>(row)].begin(), band[static_cast<size_t>(row)].end(), Dot), 80)
                << "frame " << frame << " row " << row + FirstBandRow;
        }
        for (int column : {61, 71, 72}) {
            EXPECT_EQ(band[7][static_cast<size_t>(column - 1)], 0xDF) << "frame " << frame;
        }
    }
    // The text's leading blank lights nothing for 8 steps; the "C" enters
    // at column 80 on step 9.
    for (int step = 2; step <= 30; ++step) {
        EXPECT_EQ(Band(run, picture + step), ExpectedBand(step)) << "step " << step;
    }
    const auto ninth = Band(run, picture + 9);
    int litInColumn80 = 0;
    for (const auto& row : ninth) {
        litInColumn80 += row[79] == Lit;
        EXPECT_EQ(std::count(row.begin(), row.end() - 1, Lit), 0);
    }
    EXPECT_GT(litInColumn80, 0);
}

// Every character of the text in turn, and after the last the first again:
// each stays 80 steps in the band, so every eighth step shows them all.
TEST(AdvertScrollerRun, WholeTextScrollsInOrderAndStartsOver)
{
    constexpr int LastFrame = 233 * 8 + 200;
    std::string frames = FrameRange(0, 12);
    for (int frame = 16; frame <= LastFrame; frame += 8) {
        frames += "," + std::to_string(frame);
    }
    const ProgramRun run =
        RunAdvert("whole-text", {{"PC_KEYS", std::to_string(LastFrame + 8) + ":a,5000:b"}, {"PC_SNAPSHOTS", frames}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const int picture = PictureFrame(run, 12);
    ASSERT_GE(picture, 0);
    for (int frame = 16; frame <= LastFrame; frame += 8) {
        const auto band = Band(run, frame);
        ASSERT_FALSE(band.empty()) << "frame " << frame;
        EXPECT_EQ(band, ExpectedBand(frame - picture)) << "step " << frame - picture;
    }
}

TEST(AdvertScrollerRun, KeyInMidCharacterWaitsForItsEighthStep)
{
    const ProgramRun run = RunAdvert("mid-character", {{"PC_KEYS", "43:a,600:b"}, {"PC_SNAPSHOTS", FrameRange(0, 70)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const int picture = PictureFrame(run, 70);
    ASSERT_GE(picture, 0);
    int lastChange = -1;
    for (int frame = picture + 1; frame <= 70; ++frame) {
        if (Band(run, frame) != Band(run, frame - 1)) {
            lastChange = frame;
        }
    }
    const int lastStep = lastChange - picture;
    const int keyStep = 43 - picture;  // the step whose retrace brings the key
    ASSERT_GT(keyStep % 8, 0) << "the key must fall inside a character";
    EXPECT_EQ(lastStep % 8, 0);
    EXPECT_EQ(lastStep, (keyStep / 8 + 1) * 8);
}

uint32_t Rgb(int red, int green, int blue)
{
    const auto c = [](int v) {
        return static_cast<uint32_t>(host::DacTo8Bit(static_cast<uint8_t>(std::clamp(v, 0, 63))));
    };
    return (c(red) << 16) | (c(green) << 8) | c(blue);
}

// The brightest dot of a text row: its lit characters' colour, or black.
uint32_t RowColour(const host::Picture& picture, int row, int cellHeight)
{
    uint32_t brightest = 0;
    int best = -1;
    for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const uint32_t dot = picture.At(x, y);
            const int sum = static_cast<int>((dot >> 16) + ((dot >> 8) & 255) + (dot & 255));
            if (sum > best) {
                best = sum;
                brightest = dot;
            }
        }
    }
    return brightest;
}

TEST(AdvertPaletteRun, FirstFadeDimsEachComponentByOneAStep)
{
    const ProgramRun run = RunAdvert("first-fade", {{"PC_KEYS", "40:a,600:b"}, {"PC_SNAPSHOTS", FrameRange(30, 140)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    // Row 1 holds white (63, 63, 63) and light blue (21, 21, 63), row 36 blue (0, 0, 42).
    int first = -1;
    for (int frame = 30; frame <= 140 && first < 0; ++frame) {
        const auto picture = run.Frame(frame);
        ASSERT_TRUE(picture) << "no snapshot of frame " << frame;
        if (picture->At(27 * 9 + 3, 2) != Rgb(63, 63, 63)) {  // the "T" of "ThiZ"
            first = frame;
        }
    }
    ASSERT_GT(first, 30);
    for (int step : {1, 5, 21, 22, 42, 63, 64}) {
        const auto snapshot = run.Frame(first + step - 1);
        ASSERT_TRUE(snapshot) << "no snapshot of step " << step;
        const host::Picture& frame = *snapshot;
        EXPECT_EQ(frame.At(27 * 9 + 3, 2), Rgb(63 - step, 63 - step, 63 - step)) << "step " << step;
        uint32_t lightBlue = 0;
        for (int x = 29 * 9; x < 30 * 9; ++x) {
            for (int y = 0; y < 8; ++y) {
                lightBlue = std::max(lightBlue, frame.At(x, y));
            }
        }
        EXPECT_EQ(lightBlue, Rgb(21 - step, 21 - step, 63 - step)) << "step " << step;  // the "i" of "ThiZ"
    }
}

struct TitleRow {
    int Row;
    int Lag;  // red is frame - Lag, green and blue one less
};
constexpr TitleRow TitleRows[] = {{3, 2}, {7, 14}, {10, 23}, {12, 29}, {15, 38}};

TEST(AdvertTitleRun, EachRowFadesInUnderItsBand)
{
    const ProgramRun run = RunAdvert("title", {{"PC_KEYS", "40:a,600:b"}, {"PC_SNAPSHOTS", FrameRange(100, 260)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    int third = -1;  // the snapshot of fade-in frame 3, when row 3 first lights
    for (int frame = 100; frame <= 260 && third < 0; ++frame) {
        const auto picture = run.Frame(frame);
        if (picture && picture->Height == 400 && run.TextRows(frame).size() == 25 && RowColour(*picture, 3, 16) != 0) {
            third = frame;
        }
    }
    ASSERT_GT(third, 100);
    const auto before = run.Frame(third - 1);
    ASSERT_TRUE(before) << "no snapshot of frame " << third - 1;
    EXPECT_EQ(RowColour(*before, 3, 16), 0u);
    for (int n = 3; n <= 100; ++n) {
        const auto picture = run.Frame(third + n - 3);
        ASSERT_TRUE(picture) << "no snapshot of fade-in frame " << n;
        for (const TitleRow& title : TitleRows) {
            ASSERT_EQ(RowColour(*picture, title.Row, 16), Rgb(n - title.Lag, n - title.Lag - 1, n - title.Lag - 1))
                << "frame " << n << " row " << title.Row;
        }
    }
    // After the loop colour 1 is white on every row.
    const auto after = run.Frame(third + 98);
    ASSERT_TRUE(after) << "no snapshot after the loop";
    for (const TitleRow& title : TitleRows) {
        EXPECT_EQ(RowColour(*after, title.Row, 16), Rgb(63, 63, 63)) << title.Row;
    }
}

// The title lines as the design gives them, in UTF-8 (φ is code 0xED).
struct TitleText {
    int Row;
    const char* Text;
};
constexpr TitleText TitleTexts[] = {
    {3, "                                 N O r V I k "},
    {7, "                            Tha LeGenD ConTinues..."},
    {10, "                 φ   CaLL +999 55 501 234  /  055 501 234   φ "},
    {12, "     φ  EvEry FriDay & SaTuRdaY and every NonWorkinG Day except SunDay  φ"},
};

// Blanks to 80 characters; φ is two bytes and one character.
std::string PaddedRow(const std::string& text)
{
    const auto phis = static_cast<size_t>(std::count(text.begin(), text.end(), '\xCF'));
    return text + std::string(80 - (text.size() - phis), ' ');
}

// The held title: each line at the start of its row, the credit line on row
// 15, every other row blank, the cursor blinking on the "/" of row 10,
// column 44, and nothing else changing.
TEST(AdvertTitleRun, TitleLinesAndTheCursorOnTheTelephoneNumbersSlash)
{
    const ProgramRun run = RunAdvert("title-text", {{"PC_KEYS", "40:a,600:b"}, {"PC_SNAPSHOTS", FrameRange(400, 440)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const auto rows = run.TextRows(400);
    ASSERT_EQ(rows.size(), 25u);
    for (int row = 1; row <= 25; ++row) {
        const auto title = std::find_if(std::begin(TitleTexts), std::end(TitleTexts),
                                        [row](const TitleText& t) { return t.Row == row; });
        const std::string& shown = rows[static_cast<size_t>(row - 1)];
        if (title != std::end(TitleTexts)) {
            EXPECT_EQ(shown, PaddedRow(title->Text)) << "row " << row;
        } else if (row == 15) {
            EXPECT_NE(shown, std::string(80, ' ')) << "the credit line";
        } else {
            EXPECT_EQ(shown, std::string(80, ' ')) << "row " << row;
        }
    }
    EXPECT_EQ(rows[9].substr(43 + 1, 1), "/") << "column 44 of row 10, one two-byte φ before it";

    // Cells are 9 dots by 16 lines: column 44, row 10 is x 387-395, y 144-159.
    const auto first = run.Frame(400);
    ASSERT_TRUE(first);
    bool blinked = false;
    for (int frame = 401; frame <= 440; ++frame) {
        const auto picture = run.Frame(frame);
        ASSERT_TRUE(picture) << "frame " << frame;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 720; ++x) {
                if (picture->At(x, y) != first->At(x, y)) {
                    blinked = true;
                    ASSERT_TRUE(x >= 387 && x <= 395 && y >= 144 && y <= 159)
                        << "frame " << frame << " changed at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_TRUE(blinked) << "no cursor blinks";
}

TEST(AdvertWholeRun, EndsIn80x25Cleared)
{
    const ProgramRun run = RunAdvert("whole", {{"PC_KEYS", "40:a,300:b"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    const auto rows = run.TextRows("exit");
    ASSERT_EQ(rows.size(), 25u);
    for (const std::string& row : rows) {
        EXPECT_EQ(row, std::string(80, ' '));
    }
}

TEST(AdvertWholeRun, ExtendedKeyCutsTheTitleShort)
{
    const ProgramRun run = RunAdvert("extended-key", {{"PC_KEYS", "40:Up"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Errors.find("no scripted key"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.TextRows("exit").size(), 25u);
}

// Frame 0 is before the program has handlers of its own: the system acts on
// the break as the program starts, and the start-up screen stays.
TEST(AdvertWholeRun, CtrlBreakBeforeTheStartEndsItBeforeItsFirstStep)
{
    const ProgramRun run = RunAdvert("break-at-start", {{"PC_KEYS", "0:Ctrl-Break"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 255) << run.Errors;
    const auto rows = run.TextRows("exit");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "^C" + std::string(78, ' '));
    EXPECT_EQ(rows[1], std::string(80, ' '));
}

TEST(AdvertWholeRun, CtrlBreakDuringTheScrollerLeavesThePicture)
{
    const ProgramRun run = RunAdvert("ctrl-break", {{"PC_KEYS", "40:Ctrl-Break"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 255) << run.Errors;
    const auto rows = run.TextRows("exit");
    ASSERT_EQ(rows.size(), 50u);
    // "^C" and a line end on row 50, where the cursor is parked, scroll the
    // picture up by one row.
    EXPECT_EQ(rows[48].substr(2, 2), "^C");
    EXPECT_NE(rows[14].find("K-LabS"), std::string::npos);
    EXPECT_NE(rows[18].find("Get:"), std::string::npos);
    const auto last = host::ReadPng(run.Snapshot("exit", ".png"));
    ASSERT_TRUE(last);
    uint32_t brightest = 0;
    for (uint32_t dot : last->Dots) {
        brightest = std::max(brightest, dot);
    }
    EXPECT_EQ(brightest, Rgb(63, 63, 63)) << "no fade before the break";
}

}  // namespace
