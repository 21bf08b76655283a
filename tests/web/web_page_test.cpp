// ADVERT and INTRO in their pages, in headless Chromium: the page's picture
// against the host's headless snapshots of the same frames, what the screen
// shows of it against the window's sharp scaling, real key presses and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "machine/host/capture/png_image.h"
#include "tests/displays/area_scaled.h"
#include "tests/e2e/program_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/web/browser_page.h"

namespace {

constexpr const char* IntroCredit = "TREM intro for NORVIK BBS  -  CaLL +999 55 501234";
constexpr int Seconds = 30;  // for anything a page does; frames come 70 a second

// A browser's page: CSS pixels, and device pixels to one (a phone's 2 or 3,
// a laptop's 1.5 at 150%).
struct View {
    int Width;
    int Height;
    double Ratio;
};

struct Size {
    int Width;
    int Height;
};

// The window's rule: the largest 4:3 rectangle in `across` x `down` pixels
// (height min(down, 3/4 across) rounded down, width 4/3 of it rounded).
Size PictureRectangle(int across, int down)
{
    const int height = std::min(down, across * 3 / 4);
    return {std::min(across, (height * 4 + 1) / 3), height};
}

// The `size` rectangle of `picture` from `left`, `top`; black outside it.
host::Picture Cut(const host::Picture& picture, int left, int top, Size size)
{
    host::Picture cut{size.Width, size.Height, std::vector<uint32_t>(static_cast<size_t>(size.Width) * size.Height)};
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            const bool inside = left + x >= 0 && left + x < picture.Width && top + y >= 0 && top + y < picture.Height;
            cut.Dots[static_cast<size_t>(y) * size.Width + x] = inside ? picture.At(left + x, top + y) : 0;
        }
    }
    return cut;
}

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

    // What the page scales onto its canvas, or what the screen shows of the canvas.
    std::optional<host::Picture> Capture(const std::string& what, const std::string& name)
    {
        const std::filesystem::path png = Folder / (name + ".png");
        EXPECT_EQ(Page.Send(what + " " + png.string()), "ok");
        return host::ReadPng(png);
    }

    bool SetView(const View& view)
    {
        return Page.Send("size " + std::to_string(view.Width) + " " + std::to_string(view.Height) + " " +
                         std::to_string(view.Ratio)) == "ok";
    }

    // Whether the screen shows `dots` scaled by area (area_scaled.h) to the
    // rectangle the window's rule gives in the view's CSS pixels, less the
    // lines under the picture, at the view's device pixels to one; what
    // differs when it does not. The browser puts the canvas on whole device
    // pixels, within one of its layout's place.
    testing::AssertionResult ShowsScaledByArea(const host::Picture& dots, const View& view)
    {
        const int lines = std::stoi(Page.Eval("document.getElementById('below').offsetHeight"));
        const Size css = PictureRectangle(view.Width, view.Height - lines);
        // The canvas's pixels: its CSS size times the ratio, to the nearest device pixel.
        const Size size{static_cast<int>(std::lround(css.Width * view.Ratio)),
                        static_cast<int>(std::lround(css.Height * view.Ratio))};
        const std::string canvas = Page.Eval("(c => [c.width, c.height, c.getBoundingClientRect().x, "
                                             "c.getBoundingClientRect().y])(document.getElementById('screen'))");
        Size pixels{};
        double left = 0;
        double top = 0;
        if (std::sscanf(canvas.c_str(), "[%d, %d, %lf, %lf]", &pixels.Width, &pixels.Height, &left, &top) != 4 ||
            pixels.Width != size.Width || pixels.Height != size.Height) {
            return testing::AssertionFailure()
                   << "the canvas is " << canvas << ", the rule gives " << size.Width << "x" << size.Height;
        }
        const std::optional<host::Picture> shown = Capture("screenshot", "shown");
        if (!shown) {
            return testing::AssertionFailure() << "no screenshot";
        }
        const host::Picture expected = test::AreaScaled(dots, size.Width, size.Height);
        int closest = 255;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = static_cast<int>(std::lround(left * view.Ratio)) + dx;
                const int y = static_cast<int>(std::lround(top * view.Ratio)) + dy;
                closest = std::min(closest, test::LargestChannelDifference(Cut(*shown, x, y, size), expected));
            }
        }
        // 8-bit shares, rounded once across and once down: at most 2 apart.
        if (closest > 2) {
            return testing::AssertionFailure() << "a colour channel " << closest << " away from the area rule";
        }
        return testing::AssertionSuccess();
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
    View View_;
};

void PrintTo(const HeldFrame& held, std::ostream* out)
{
    *out << held.Name;
}

class HeldFrames : public WebPage, public testing::WithParamInterface<HeldFrame> {};

// The page held at frame N has the dots of the host's snapshot of frame N,
// dot for dot: the same machine, the same program, the same beam. The screen
// shows them as the window would: every dot column there and equally wide.
TEST_P(HeldFrames, PictureEqualsTheHostSnapshotAndShowsSharp)
{
    const HeldFrame& held = GetParam();
    const std::string frame = std::to_string(held.Frame);
    ASSERT_TRUE(SetView(held.View_));
    ASSERT_TRUE(Page.Open(std::string(held.Program) + ".html?PC_KEYS=" + held.Keys + "&PC_HOLD_FRAME=" + frame));
    ASSERT_TRUE(Page.WaitFor("pc.held", Seconds)) << Page.Eval("[pc.frame, document.body.innerText]");
    EXPECT_EQ(Page.Eval("pc.frame"), frame);

    const std::optional<host::Picture> page = Capture("picture", "page");
    const std::optional<host::Picture> host = HostSnapshot(held.Executable, held.Keys, frame);
    ASSERT_TRUE(page && host);
    EXPECT_EQ(page->Width, held.Width);
    EXPECT_EQ(Difference(*page, *host), "");
    EXPECT_TRUE(ShowsScaledByArea(*host, held.View_));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, HeldFrames,
    testing::Values(
        // 991x743 above the 57 pixels of the lines under it: 1.376 pixels a dot across, 1.858 down.
        HeldFrame{"AdvertScroller",      "advert", ADVERT_EXECUTABLE, "5000:Space",           140, 720, {1280, 800, 1}},
        // Mid fade-in: every title line in its own brightness, set between scanlines.
        HeldFrame{"AdvertTitleGradient", "advert", ADVERT_EXECUTABLE, "200:Space,5000:Space", 330, 720, {1024, 768, 1}},
        HeldFrame{"IntroSwing",          "intro",  INTRO_EXECUTABLE,  "5000:Space",           100, 640, {1280, 800, 1}},
        // Phones: 1236 device pixels across a portrait 412, 4 lines of text under it; a landscape one.
        HeldFrame{"AdvertScrollerPhone", "advert", ADVERT_EXECUTABLE, "5000:Space",           140, 720, {412, 915, 3}},
        HeldFrame{"IntroSwingPhone",     "intro",  INTRO_EXECUTABLE,  "5000:Space",           100, 640, {915, 412, 2}},
        // A laptop at 150%: 991x743 CSS pixels are 1486.5x1114.5 device pixels, the canvas 1487x1115.
        HeldFrame{"AdvertScrollerAt150", "advert", ADVERT_EXECUTABLE, "5000:Space",           140, 720, {1280, 800, 1.5}},
        // Fewer pixels than dots both ways: a pixel mixes two or three of them.
        HeldFrame{"AdvertScrollerSmall", "advert", ADVERT_EXECUTABLE, "5000:Space",           140, 720, {600, 400, 1}}),
    [](const testing::TestParamInfo<HeldFrame>& info) { return std::string(info.param.Name); });
// clang-format on

// Full screen leaves the picture alone on the screen: 1067x800 on 1280x800,
// two pixels a line.
TEST_F(WebPage, FullScreenShowsThePictureAloneAtTheScreensHeight)
{
    const View view{1280, 800, 1};
    ASSERT_TRUE(SetView(view));
    ASSERT_TRUE(Page.Open("advert.html?PC_KEYS=5000:Space&PC_HOLD_FRAME=140"));
    ASSERT_TRUE(Page.WaitFor("pc.held", Seconds));
    ASSERT_EQ(Page.Send("click #full"), "ok");
    ASSERT_TRUE(
        Page.WaitFor("document.fullscreenElement && document.getElementById('below').offsetHeight == 0", Seconds));
    ASSERT_TRUE(Page.WaitFor("document.getElementById('screen').height == 800", Seconds));
    const std::optional<host::Picture> host = HostSnapshot(ADVERT_EXECUTABLE, "5000:Space", "140");
    ASSERT_TRUE(host);
    EXPECT_TRUE(ShowsScaledByArea(*host, view));
}

// The page keeps the picture it shows: after the program has ended, a new
// size is drawn at once, as sharp.
TEST_F(WebPage, ANewSizeAfterTheEndIsDrawnSharp)
{
    const std::string keys = "150:Space";
    ASSERT_TRUE(SetView({1280, 800, 1}));
    ASSERT_TRUE(Page.Open("intro.html?PC_KEYS=" + keys));
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    const View smaller{800, 600, 1};
    ASSERT_TRUE(SetView(smaller));
    ASSERT_TRUE(Page.WaitFor("document.getElementById('screen').width < 800", Seconds));
    const std::optional<host::Picture> host = HostSnapshot(INTRO_EXECUTABLE, keys, "exit");
    ASSERT_TRUE(host);
    EXPECT_TRUE(ShowsScaledByArea(*host, smaller));
}

struct Pointer {
    const char* Name;
    const char* Command;  // the driver's: a finger's tap or a mouse click
    View View_;
};

void PrintTo(const Pointer& pointer, std::ostream* out)
{
    *out << pointer.Name;
}

class Pointers : public WebPage, public testing::WithParamInterface<Pointer> {};

// A tap or click on the picture is Space: one ends the scroller, the next
// the title, so a phone goes through the advert.
TEST_P(Pointers, OnThePictureMoveTheAdvertOn)
{
    const std::string press = std::string(GetParam().Command) + " #screen";
    ASSERT_TRUE(SetView(GetParam().View_));
    ASSERT_TRUE(Page.Open("advert.html"));
    ASSERT_TRUE(Page.WaitFor("pc.frame >= 100", Seconds));
    ASSERT_EQ(Page.Send(press), "ok");
    // Fade-out and fade-in take 164 frames; the title then waits for its own key.
    ASSERT_TRUE(Page.WaitFor("pc.frame >= 400", Seconds));
    EXPECT_EQ(Page.Eval("pc.ended"), "false");
    ASSERT_EQ(Page.Send(press), "ok");
    EXPECT_TRUE(Page.WaitFor("pc.ended", Seconds));
}

INSTANTIATE_TEST_SUITE_P(Pages, Pointers,
                         testing::Values(Pointer{"TapOnAPhone", "tap", {412, 915, 3}},
                                         Pointer{"ClickOnADesktop", "click", {1280, 800, 1}}),
                         [](const testing::TestParamInfo<Pointer>& info) { return std::string(info.param.Name); });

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
    const std::optional<host::Picture> first = Capture("picture", "first");
    ASSERT_EQ(Page.Send("click #again"), "ok");
    ASSERT_TRUE(Page.WaitFor("!pc.ended && pc.frame >= 0", Seconds));
    ASSERT_TRUE(Page.WaitFor("pc.ended", Seconds));
    const std::optional<host::Picture> second = Capture("picture", "second");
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
