// The advert's scroller in xterm on an X server of its own, drawn from a
// scalable font (DejaVu Sans Mono at 11 points, whose U+25A0 reaches a dot
// past its cell): what the frame-by-frame updates leave on the screen is what
// xterm shows once it draws all of it again, with no dot lit where the whole
// drawing shows the background.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/x_server.h"
#include "tests/support/child_process.h"

namespace {

using namespace std::chrono_literals;

constexpr char Title[] = "norvik-scroller-test";

// The first child of `process`, 0 while there is none.
pid_t FirstChildOf(pid_t process)
{
    const std::string path = "/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/children";
    std::ifstream children(path);
    pid_t child = 0;
    children >> child;
    return child;
}

bool SamePicture(const host::Picture& a, const host::Picture& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.Dots == b.Dots;
}

// Grabs until two grabs 200 ms apart agree: xterm has drawn all it was given.
host::Picture SteadyGrab(test::XServer& server)
{
    host::Picture last = server.Grab();
    test::WaitUntil(
        [&] {
            std::this_thread::sleep_for(200ms);
            host::Picture next = server.Grab();
            const bool steady = SamePicture(next, last);
            last = std::move(next);
            return steady;
        },
        5s);
    return last;
}

TEST(XtermScroller, LeavesNoTrailThatAWholeRedrawDoesNotShow)
{
    test::XServer server;
    if (!server.Connected()) {
        GTEST_SKIP() << "no X server (run under with_xvfb.sh)";
    }
    test::ChildProcess xterm({"/usr/bin/xterm", "-T", Title, "-fa", "DejaVu Sans Mono", "-fs", "11", "-geometry",
                              "80x50+0+0", "-e", ADVERT_PATH},
                             {.Environment = {{"PC_DISPLAY", "terminal"}, {"TERM", "xterm-256color"}}});
    ASSERT_TRUE(test::WaitUntil([&] { return server.FindWindow(Title, xterm.Id()); }, 20s)) << "no xterm window";
    pid_t advert = 0;
    ASSERT_TRUE(test::WaitUntil([&] { return (advert = FirstChildOf(xterm.Id())) != 0; }, 10s));
    std::this_thread::sleep_for(6s);  // the scroller's dots have passed over most of its rows
    ASSERT_EQ(kill(advert, SIGSTOP), 0);
    const host::Picture updated = SteadyGrab(server);
    server.Repaint();
    const host::Picture redrawn = SteadyGrab(server);
    kill(advert, SIGCONT);
    kill(advert, SIGTERM);
    ASSERT_EQ(updated.Width, redrawn.Width);
    ASSERT_EQ(updated.Height, redrawn.Height);
    // Where a glyph meets the next one, xterm may blend a dot a shade apart
    // drawing a run at once: only a dot lit on the background counts.
    int trails = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < updated.Height; ++y) {
        for (int x = 0; x < updated.Width; ++x) {
            if ((updated.At(x, y) == 0) != (redrawn.At(x, y) == 0) && trails++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(trails, 0) << "first at " << firstX << "," << firstY;
}

}  // namespace
