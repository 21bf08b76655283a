// The window on a real X server (the test runs under xvfb-run, at 1400x1000
// and at 1366x768): what it shows is the beam's picture scaled with sharp
// dots (area_scaled.h), keys typed into it reach the program, its title is
// the program's name, Alt+Pause and Ctrl+F5 do what they say, and closing it
// ends the program as Ctrl-Break does. Without a display server there is no
// window, at once. With PC_DISPLAY unset, the display a run takes: a window,
// the terminal, or none.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "machine/host/capture/png_image.h"
#include "tests/displays/area_scaled.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/displays/headless_reference.h"
#include "tests/displays/tmux_pane.h"
#include "tests/support/x_server.h"
#include "tests/support/scratch_folder.h"

namespace {

using host::Picture;
using host::ReadPng;

using namespace std::chrono_literals;

std::map<std::string, std::string> Settings(const std::filesystem::path& folder)
{
    return {{"LSAN_OPTIONS", "print_suppressions=0:suppressions=" SDL_LEAK_SUPPRESSIONS}, {"PC_OUT", folder.string()}};
}

// The settings as a child's setup (an empty value removes the variable), its
// standard output and error into files.
test::ProcessSetup ChildSetup(const std::map<std::string, std::string>& settings, const std::filesystem::path& output,
                              const std::filesystem::path& errors)
{
    test::ProcessSetup setup;
    for (const auto& [name, value] : settings) {
        setup.Environment[name] = value.empty() ? std::nullopt : std::optional<std::string>(value);
    }
    setup.Output = output;
    setup.Errors = errors;
    return setup;
}

class WindowRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Connected()) {
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        }
        folder = test::MakeTestScratchFolder();
    }
    void TearDown() override
    {
        program.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    // Starts `executable` in a window and waits until its first screen shows.
    void Start(const std::string& display = "window", const std::filesystem::path& executable = KEY_ECHO_PROGRAM,
               const std::filesystem::path& out = {})
    {
        auto settings = Settings(out.empty() ? folder : out);
        settings["PC_DISPLAY"] = display;  // empty: unset
        program.emplace(std::vector<std::string>{executable.string()},
                        ChildSetup(settings, folder / "stdout.txt", folder / "stderr.txt"));
        const std::string title = executable.filename().string();
        ASSERT_TRUE(test::WaitUntil([&] { return server.FindWindow(title, program->Id()); }, 10s))
            << "no window titled " << title;
        ASSERT_TRUE(test::WaitUntil(
            [this] {
                const Picture shown = server.Grab();
                return std::any_of(shown.Dots.begin(), shown.Dots.end(), [](uint32_t dot) { return dot != 0; });
            },
            10s))
            << "the window stays black";
    }

    // Whether the window comes to show `reference` as the area rule scales
    // it to the window's size; what differs when it does not.
    testing::AssertionResult Shows(const Picture& reference)
    {
        Picture shown;
        Picture expected;
        const bool same = test::WaitUntil(
            [&] {
                shown = server.Grab();
                expected = test::InWindow(reference, shown.Width, shown.Height);
                return test::LargestChannelDifference(shown, expected) <= 2;
            },
            5s);
        if (same) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "a " << shown.Width << "x" << shown.Height << " window, a colour channel "
               << test::LargestChannelDifference(shown, expected) << " away from the picture scaled by area";
    }

    std::string Errors() const { return test::FileContents(folder / "stderr.txt"); }

    test::XServer server;
    std::filesystem::path folder;
    std::optional<test::ChildProcess> program;
};

// The largest 4:3 window in four fifths of the screen: on 1400x1000, 800
// lines (exactly 2 a dot) and 1067 across (1.48 a dot); on 1366x768, 614 lines
// (1.535 a dot) and 819 across (1.1375 a dot), where no whole multiple fits.
TEST_F(WindowRun, DefaultSizeShowsEveryDotEquallyWideAndKeysReachTheProgram)
{
    const test::Reference reference =
        test::HeadlessReference(KEY_ECHO_PROGRAM, "1:h,2:i,3:Up,4:Enter,5:!", folder / "headless");
    ASSERT_EQ(reference.Dots.Width, 720);
    Start();
    const int height = std::min(server.ScreenHeight() * 4 / 5, server.ScreenWidth() * 4 / 5 * 3 / 4);
    const Picture first = server.Grab();
    EXPECT_EQ(first.Height, height);
    EXPECT_EQ(first.Width, (height * 4 + 1) / 3);
    server.Type({"h", "i", "Up", "Return"});
    server.Type({"Shift_L", "1"}, true);
    EXPECT_TRUE(Shows(reference.Dots));
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

// Mode 13h after text, then frames that change a few pixels in a few rows
// (each row drawn twice, pixels on both sides of a 64-pixel boundary), and a
// resize between them: the window shows each picture as the area rule scales it.
TEST_F(WindowRun, DefaultSizeShowsMode13hAsFewPixelsChangeAndAfterAResize)
{
    Start("window", PIXEL_STEPS_PROGRAM);
    const struct {
        std::vector<std::string> Typed;
        const char* Keys;  // all typed so far, as PC_KEYS
        bool Resize;
    } steps[] = {
        {{"Return"}, "1:Enter", false},
        {{"a"}, "1:Enter,2:a", false},
        {{"b", "c"}, "1:Enter,2:a,3:b,4:c", false},
        {{}, "1:Enter,2:a,3:b,4:c", true},
        {{"d"}, "1:Enter,2:a,3:b,4:c,5:d", false},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Keys);
        if (s.Resize) {
            server.FillScreen();
            ASSERT_TRUE(test::WaitUntil([this] { return server.Grab().Height == server.ScreenHeight(); }, 5s));
        }
        server.Type(s.Typed);
        const test::Reference reference =
            test::HeadlessReference(PIXEL_STEPS_PROGRAM, s.Keys, folder / ("headless-" + std::to_string(step++)));
        ASSERT_EQ(reference.Dots.Width, 640);
        EXPECT_TRUE(Shows(reference.Dots));
    }
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

// Xvfb has no window manager to obey Alt+Enter; the test does what one would.
TEST_F(WindowRun, FullScreenFillsTheScreensHeight)
{
    const test::Reference reference = test::HeadlessReference(KEY_ECHO_PROGRAM, "", folder / "headless");
    Start();
    server.FillScreen();
    ASSERT_TRUE(test::WaitUntil([this] { return server.Grab().Height == server.ScreenHeight(); }, 5s))
        << "not full screen";
    EXPECT_TRUE(Shows(reference.Dots));
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

// Paused, keys typed are dropped and the picture stands; Ctrl+F5 writes the
// picture as the snapshots would, under a name no snapshot has.
TEST_F(WindowRun, AltPausePausesAndCtrlF5WritesTheScreen)
{
    const test::Reference reference = test::HeadlessReference(KEY_ECHO_PROGRAM, "1:a,2:c", folder / "headless");
    Start();
    server.Type({"a"});
    server.Type({"Alt_L", "Pause"}, true);
    ASSERT_TRUE(test::WaitUntil([this] { return Errors().find("pc: paused") != std::string::npos; }, 5s)) << Errors();
    server.Type({"b"});
    server.Type({"Control_L", "F5"}, true);
    ASSERT_TRUE(test::WaitUntil([this] { return Errors().find("pc: screenshot: ") != std::string::npos; }, 5s))
        << Errors();
    server.Type({"Alt_L", "Pause"}, true);
    ASSERT_TRUE(test::WaitUntil([this] { return Errors().find("pc: resumed") != std::string::npos; }, 5s)) << Errors();
    server.Type({"c"});
    EXPECT_TRUE(Shows(reference.Dots));  // "ac": the b was typed while paused
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);

    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("screenshot-")) shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(Errors().find(shots[0].string()), std::string::npos) << Errors();
    const std::optional<Picture> shot = ReadPng(shots[0]);
    ASSERT_TRUE(shot.has_value());
    const test::Reference typedA = test::HeadlessReference(KEY_ECHO_PROGRAM, "1:a", folder / "headless-a");
    EXPECT_TRUE(shot->Dots == typedA.Dots.Dots) << "the screenshot is not the screen of \"a\"";
}

// A screenshot that cannot be written is told, and the run goes on.
TEST_F(WindowRun, AScreenshotThatCannotBeWrittenIsToldInOneLine)
{
    Start("window", KEY_ECHO_PROGRAM, folder / "missing");
    server.Type({"Control_L", "F5"}, true);
    ASSERT_TRUE(test::WaitUntil([this] { return Errors().find('\n') != std::string::npos; }, 5s));
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
    const std::string errors = Errors();
    EXPECT_TRUE(errors.starts_with("pc: screenshot: cannot write " + (folder / "missing").string() + "/screenshot-"))
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The same program under another name: the title follows the executable.
TEST_F(WindowRun, TitleIsTheProgramsName)
{
    const std::filesystem::path advert = folder / "advert";
    std::filesystem::copy_file(KEY_ECHO_PROGRAM, advert);
    Start("window", advert);
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

enum class Shown { Window, Terminal, Headless };

struct DefaultCase {
    const char* Name;
    bool Server;    // DISPLAY names the test's X server; else it is unset
    bool Terminal;  // standard output a terminal (a tmux pane); else a file
    Shown Expected;
};

// clang-format off
const DefaultCase DefaultCases[] = {
    {"WindowWhereAServerAnswers",       true,  false, Shown::Window},
    {"WindowFromATerminalToo",          true,  true,  Shown::Window},
    {"TerminalWithoutAServer",          false, true,  Shown::Terminal},
    {"HeadlessWithoutServerOrTerminal", false, false, Shown::Headless},
};
// clang-format on

class DefaultDisplay : public WindowRun, public testing::WithParamInterface<DefaultCase> {};

// PC_DISPLAY unset: a window where a display server answers, else the
// terminal where standard output is one, else headless (the run ends at the
// key wait with exit code 3, the screen on standard output).
TEST_P(DefaultDisplay, FollowsTheDisplayServerThenTheTerminal)
{
    const DefaultCase& c = GetParam();
    auto settings = Settings(folder);
    settings["PC_DISPLAY"] = "";
    settings["WAYLAND_DISPLAY"] = "";
    if (!c.Server) {
        settings["DISPLAY"] = "";
    }
    std::optional<test::TmuxPane> pane;
    long id = 0;
    if (c.Terminal) {
        std::string unset = "env";  // env takes its -u before any NAME=VALUE
        std::string set;
        for (const auto& [name, value] : settings) {
            (value.empty() ? unset : set) += value.empty() ? " -u " + name : " " + name + "=" + value;
        }
        const std::string command = unset + set;
        pane.emplace(80, 25, command + " " KEY_ECHO_PROGRAM " 2>" + (folder / "stderr.txt").string() + "; sleep 600");
        ASSERT_TRUE(test::WaitUntil([&] { return (id = pane->ChildProcessId()) != 0; }, 10s)) << Errors();
    } else {
        program.emplace(std::vector<std::string>{KEY_ECHO_PROGRAM},
                        ChildSetup(settings, folder / "stdout.txt", folder / "stderr.txt"));
        id = program->Id();
    }
    const bool window = test::WaitUntil([&] { return server.FindWindow("key_echo_program", id); },
                                        c.Expected == Shown::Window ? 10s : 2s);
    EXPECT_EQ(window, c.Expected == Shown::Window) << Errors();
    if (c.Expected == Shown::Terminal) {
        EXPECT_TRUE(test::WaitUntil([&] { return pane->Shows("Keys:"); }, 10s)) << pane->Rows()[0];
    }
    if (c.Expected == Shown::Headless) {
        EXPECT_EQ(program->Wait(10s), 3) << Errors();  // waited for a key with none scripted
        EXPECT_TRUE(test::FileContents(folder / "stdout.txt").starts_with("Display check"));
    }
    if (window && program) {
        server.Type({"Escape"});
        EXPECT_EQ(program->Wait(10s), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultDisplay, testing::ValuesIn(DefaultCases),
                         [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.Name); });

TEST_F(WindowRun, ClosingTheWindowIsCtrlBreak)
{
    Start();
    server.AskWindowToClose();
    EXPECT_EQ(program->Wait(10s), 255);
}

TEST_F(WindowRun, CtrlF12IsCtrlBreak)
{
    Start();
    server.Type({"Control_L", "F12"}, true);
    EXPECT_EQ(program->Wait(10s), 255);
}

// Started from a terminal, a window's run writes its transcript there when
// the window closes, not before: the rows that scrolled off the screen, then
// the last screen's rows in use. 29 scripted lines below the title and
// "Keys: a" scroll the 25 rows; closing the window is Ctrl-Break's "^C".
TEST_F(WindowRun, WritesItsTranscriptToTheTerminalOnceTheWindowCloses)
{
    std::vector<std::string> lines = {"Display check \u263A \u2591\u2592\u2593\u2588", "Keys: a"};
    std::string keys = "1:a";
    int frame = 2;
    for (const char* key : {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
                            "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3"}) {
        keys += "," + std::to_string(frame) + ":Enter," + std::to_string(frame + 1) + ":" + key;
        frame += 2;
        lines.push_back(key);
    }
    keys += "," + std::to_string(frame) + ":Enter";
    lines.push_back("^C");
    const std::string settings = "env LSAN_OPTIONS=print_suppressions=0:suppressions=" SDL_LEAK_SUPPRESSIONS
                                 " PC_DISPLAY=window PC_OUT=" +
                                 folder.string() + " PC_SNAPSHOTS=100 PC_KEYS=" + keys;
    test::TmuxPane pane(80, 40, settings + " " KEY_ECHO_PROGRAM " 2>/dev/null; printf 'EXIT=%d' $?; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(folder / "frame-000100.png"); }, 20s))
        << "the run did not reach frame 100";
    ASSERT_TRUE(test::WaitUntil([&] { return server.FindWindow("key_echo_program", pane.ChildProcessId()); }, 5s));
    EXPECT_EQ(pane.History(), std::vector<std::string>(40, "")) << "written before the window closed";
    server.AskWindowToClose();
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("EXIT="); }, 10s));
    lines.push_back("EXIT=255");
    std::vector<std::string> shown = pane.History();
    shown.resize(lines.size());
    EXPECT_EQ(shown, lines);
}

struct NoServerCase {
    const char* Name;
    const char* X11;  // DISPLAY; empty: unset
};

class NoDisplayServer : public testing::TestWithParam<NoServerCase> {};

// SDL would fall back to drawing into memory; the run ends at once instead,
// with one line on standard error and exit code 2.
TEST_P(NoDisplayServer, WindowRefusedWithinASecond)
{
    const std::filesystem::path folder = test::MakeTestScratchFolder();
    auto settings = Settings(folder);
    settings["PC_DISPLAY"] = "window";
    settings["DISPLAY"] = GetParam().X11;
    settings["WAYLAND_DISPLAY"] = "";
    std::optional<int> code;
    {
        test::ChildProcess program({KEY_ECHO_PROGRAM},
                                   ChildSetup(settings, folder / "stdout.txt", folder / "stderr.txt"));
        code = program.Wait(1s);
    }
    const std::string errors = test::FileContents(folder / "stderr.txt");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(errors.starts_with("pc: PC_DISPLAY: no window (")) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(Sessions, NoDisplayServer,
                         testing::Values(NoServerCase{"DisplayUnset", ""}, NoServerCase{"NoServerAtDisplay", ":4242"}),
                         [](const testing::TestParamInfo<NoServerCase>& info) { return std::string(info.param.Name); });

}  // namespace
