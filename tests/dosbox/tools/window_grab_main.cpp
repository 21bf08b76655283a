// window-grab NAME_PREFIX OUT.png [SECONDS]: waits for a top-level X window
// whose name starts with NAME_PREFIX, lets it run SECONDS (default 3), then
// writes its contents as a PNG. For DOSBox under Xvfb, whose window shows the
// emulated picture unscaled (output=surface, scaler=none). Exit code 1 when
// no such window appears within 30 seconds.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "machine/host/capture/png_image.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: window-grab NAME_PREFIX OUT.png [SECONDS]\n";
        return 2;
    }
    test::XServer server;
    if (!server.Connected()) {
        std::cerr << "window-grab: no X display\n";
        return 1;
    }
    if (!test::WaitUntil([&] { return server.FindWindowStartingWith(argv[1]); }, std::chrono::seconds(30))) {
        std::cerr << "window-grab: no window named " << argv[1] << "...\n";
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(argc == 4 ? std::stoi(argv[3]) : 3));
    return host::WritePng(server.Grab(), argv[2]) ? 0 : 1;
}
