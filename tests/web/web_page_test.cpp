// ADVERT and INTRO in their pages, in headless Chromium: the canvas against
// the host's headless snapshots of the same frames, and real key presses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "machine/host/capture/png_image.h"
#include "tests/e2e/program_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/web/browser_page.h"

namespace {

constexpr const char* IntroCredit = "TREM intro for NORVIK BBS  -  CaLL +999 55 501234";
constexpr int Seconds = 30;  // for anything a page does; frames come 70 a second

class WebPage : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(Folder); }

    // The host's headless run with these keys, its snapshot of `frame` ("exit": the final screen).
    std::optional<host::Picture> HostSnapshot(const char* executable, const std::string& keys, const std::string& frame)
    {
        ProgramSettings settings{{"PC_KEYS", keys}, {"PC_SNAPSHOTS", frame}};
        if (frame != "exit") {
            settings.emplace_back("PC_STOP_AFTER", std::to_string(std::stoi(frame) + 1));
        }
        const ProgramRun run = RunProgram(executable, "web-host-" + frame, settings);
        std::optional<host::Picture> snapshot =
            host::ReadPng(run.Snapshot(frame == "exit" ? frame : ProgramRun::Number(std::stoi(frame)), ".png"));
        std::filesystem::remove_all(run.Folder);
        return snapshot;
    }

    std::optional<host::Picture> Canvas(const std::string& name)
    {
        const std::filesystem::path png = Folder / (name + ".png");
        EXPECT_EQ(Page.Send("canvas " + png.string()), "ok");
        return host::ReadPng(png);
    }

    const std::filesystem::path Folder = test::MakeTestScratchFolder();
    BrowserPage Page{WEB_SITE};
};

// Dots that differ, and where the first one is.
std::string Difference(const host::Picture& page, const host::Picture& host)
{
    if (page.Width != host.Width || page.Height != host.Height) {
        return "page " + std::to_string(page.Width) + "x" + std::to_string(page.Height) + ", host " +
               std::to_string(host.Width) + "x" + std::to_string(host.Height);
    }
    size_t differing = 0;
    std::string first;
    for (int y = 0; y < page.Height; ++y) {
        for (int x = 0; x < page.Width; ++x) {
            if (page.At(x, y) != host.At(x, y) && differing++ == 0) {
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return differing == 0 ? "" : std::to_string(differing) + " dots differ," + first;
}

struct HeldFrame {
    const char* Name;
    const char* Program;
    const char* Executable;
    const char* Keys;
    int Frame;
    int Width;  // of the picture: 720 in text modes, 640 in mode 13h
};

void PrintTo(const HeldFrame& held, std::ostream* out)
{
    *out << held.Name;
}

class HeldFrames : public WebPage, public testing::WithParamInterface<HeldFrame> {};

// The page held at frame N shows what the host's snapshot of frame N shows,
// dot for dot: the same machine, the same program, the same beam.
TEST_P(HeldFrames, CanvasEqualsTheHostSnapshot)
{
    const HeldFrame& held = GetParam();
    const std::string frame = std::to_string(held.Frame);
    ASSERT_TRUE(Page.Open(std::string(held.Program) + ".html?PC_KEYS=" + held.Keys + "&PC_HOLD_FRAME=" + frame));
    ASSERT_TRUE(Page.WaitFor("pc.held", Seconds)) << Page.Eval("[pc.frame, document.body.innerText]");
    EXPECT_EQ(Page.Eval("pc.frame"), frame);

    const std::optional<host::Picture> page = Canvas("page");
    const std::optional<host::Picture> host = HostSnapshot(held.Executable, held.Keys, frame);
    ASSERT_TRUE(page && host);
    EXPECT_EQ(page->Width, held.Width);
    EXPECT_EQ(Difference(*page, *host), "");
    // Shown at 4:3 whatever the picture's width, with sharp dots.
    EXPECT_EQ(Page.Eval("(r => Math.abs(r.width * 3 - r.height * 4) <= "
                        "4)(document.getElementById('screen').getBoundingClientRect())"),
              "true");
    EXPECT_EQ(Page.Eval("getComputedStyle(document.getElementById('screen')).imageRendering"), "\"pixelated\"");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HeldFrames,
    testing::Values(HeldFrame{"AdvertScroller", "advert", ADVERT_EXECUTABLE, "5000:Space", 140, 720},
                    // Mid fade-in: every title line in its own brightness, set between scanlines.
                    HeldFrame{"AdvertTitleGradient", "advert", ADVERT_EXECUTABLE, "200:Space,5000:Space", 330, 720},
                    HeldFrame{"IntroSwing", "intro", INTRO_EXECUTABLE, "5000:Space", 100, 640}),
    [](const testing::TestParamInfo<HeldFrame>& info) { return std::string(info.param.Name); });

TEST_F(WebPage, RealKeysEndTheAdvertsScrollerAndThenItsTitle)
{
    ASSERT_TRUE(Page.Open("advert.html"));
    ASSERT_TRUE(Page.WaitFor("pc.frame >= 100", Seconds));
    ASSERT_EQ(Page.Send("press Space"), "ok");
    // Fade-out and fade-in take 164 frames; the title then waits for its own key.
    ASSERT_TRUE(Page.WaitFor("pc.frame >= 400", Seconds));
    EXPECT_EQ(Page.Eval("pc.ended"), "false");
    ASSERT_EQ(Page.Send("press Enter"), "ok");
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    // 80x25 cleared: 25 rows of 80 blanks.
    std::string blank;
    for (int row = 0; row < 25; ++row) {
        blank += std::string(80, ' ') + "\\n";
    }
    EXPECT_EQ(Page.Eval("pc.screenText"), "\"" + blank + "\"");
    EXPECT_EQ(Page.Eval("document.getElementById('again').hidden"), "false");
}

TEST_F(WebPage, ARealKeyEndsTheIntrosSwingWithItsCreditLine)
{
    ASSERT_TRUE(Page.Open("intro.html"));
    ASSERT_TRUE(Page.WaitFor("pc.frame >= 60", Seconds));
    EXPECT_EQ(Page.Eval("pc.ended"), "false");  // the swing goes on until a key
    ASSERT_EQ(Page.Send("press a"), "ok");
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    EXPECT_EQ(Page.Eval("pc.screenText.split('\\n')[0].trimEnd()"), "\"" + std::string(IntroCredit) + "\"");
}

// Every run starts from a fresh machine and zeroed program state: the second
// run of the same scripted keys ends on the same dots as the host's.
TEST_F(WebPage, RunAgainRunsTheProgramAfresh)
{
    const std::string keys = "150:Space";
    ASSERT_TRUE(Page.Open("intro.html?PC_KEYS=" + keys));
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    const std::optional<host::Picture> first = Canvas("first");
    ASSERT_EQ(Page.Send("click #again"), "ok");
    ASSERT_TRUE(Page.WaitFor("!pc.ended && pc.frame >= 0", Seconds));
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    const std::optional<host::Picture> second = Canvas("second");
    const std::optional<host::Picture> host = HostSnapshot(INTRO_EXECUTABLE, keys, "exit");
    ASSERT_TRUE(first && second && host);
    EXPECT_EQ(Difference(*first, *host), "");
    EXPECT_EQ(Difference(*second, *host), "");
}

struct BadSetting {
    const char* Name;
    const char* Query;
    const char* Line;
};

void PrintTo(const BadSetting& bad, std::ostream* out)
{
    *out << bad.Name;
}

class BadSettings : public WebPage, public testing::WithParamInterface<BadSetting> {};

// A bad setting stops the run before the program starts, with one line on the page.
TEST_P(BadSettings, AreRefusedWithOneLine)
{
    ASSERT_TRUE(Page.Open(std::string("advert.html?") + GetParam().Query));
    ASSERT_TRUE(Page.WaitFor("document.getElementById('status').textContent != ''", Seconds));
    EXPECT_EQ(Page.Eval("document.getElementById('status').textContent"), GetParam().Line);
    EXPECT_EQ(Page.Eval("pc.frame"), "-1");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BadSettings,
    testing::Values(
        BadSetting{"UnknownKey", "PC_KEYS=300:NoSuchKey",
                   R"x("pc: PC_KEYS: bad value \"300:NoSuchKey\" (expected FRAME:KEY items separated by commas)")x"},
        BadSetting{"MemoryTooSmall", "PC_MEMORY=63",
                   R"x("pc: PC_MEMORY: bad value \"63\" (expected KiB from 64 to 640)")x"},
        BadSetting{"HoldFrameNotANumber", "PC_HOLD_FRAME=12x",
                   R"x("pc: PC_HOLD_FRAME: bad value \"12x\" (expected a frame number)")x"},
        BadSetting{"HoldFrameEmpty",
                   "PC_HOLD_FRAME=", R"x("pc: PC_HOLD_FRAME: bad value \"\" (expected a frame number)")x"}),
    [](const testing::TestParamInfo<BadSetting>& info) { return std::string(info.param.Name); });

// Settings for a folder or a display mean nothing in a page and are not read;
// a value longer than the first buffer the page's setting is read into is
// read whole (here 200 scripted keys, 2,199 characters).
TEST_F(WebPage, HostOnlySettingsAreIgnoredAndLongOnesReadWhole)
{
    std::string keys;
    for (int frame = 9000; frame < 9200; ++frame) {
        keys += (keys.empty() ? "" : ",") + std::to_string(frame) + ":Space";
    }
    ASSERT_GT(keys.size(), 2000u);
    ASSERT_TRUE(Page.Open("advert.html?PC_DISPLAY=window&PC_OUT=/nonexistent&PC_SNAPSHOTS=bad&PC_KEYS=" + keys +
                          "&PC_HOLD_FRAME=5"));
    ASSERT_TRUE(Page.WaitFor("pc.held", Seconds)) << Page.Eval("document.getElementById('status').textContent");
    EXPECT_EQ(Page.Eval("pc.frame"), "5");
    EXPECT_EQ(Page.Eval("document.getElementById('status').textContent"), "\"\"");
}

}  // namespace
