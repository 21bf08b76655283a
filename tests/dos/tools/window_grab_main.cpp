// window-grab NAME_PREFIX OUT.png [SECONDS]: waits for a top-level X window
// whose name starts with NAME_PREFIX, lets it run SECONDS (default 3), then
// writes its contents as a PNG. For DOSBox under Xvfb, whose window shows the
// emulated picture unscaled (output=surface, scaler=none). Exit code 1 when
// no such window appears within 30 seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "machine/host/png_image.h"

namespace {

// Searches depth first: a window's own name is tested before its children, and 0 means that
// neither it nor any descendant matched.
Window FindWindow(Display* display, Window parent, const std::string& prefix)
{
    char* name = nullptr;
    // Xlib allocates the name, so it is freed before either way out of this block; a window
    // without a name goes straight on to its children.
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        bool match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        XFree(name);
        if (match) {
            return parent;
        }
    }
    Window root;
    Window up;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) != 0) {
        // The test on found ends the loop at the first match, so that a later sibling cannot
        // overwrite it.
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = FindWindow(display, children[i], prefix);
        }
        XFree(children);
    }
    return found;
}

host::Picture Grab(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    host::Picture picture;
    picture.Width = attributes.width;
    picture.Height = attributes.height;
    picture.Dots.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // Dots are stored row by row: at width 640, x 3 and y 2 give index 1283. The mask
            // keeps the low 24 bits, dropping whatever the pixel value holds above them.
            picture.Dots[static_cast<size_t>(y) * picture.Width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: window-grab NAME_PREFIX OUT.png [SECONDS]\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "window-grab: no X display\n";
        return 1;
    }
    Window window = 0;
    // 300 tries with 100 ms between them make the 30 seconds; each starts again from the root,
    // since the window may be created at any time.
    for (int tries = 0; tries < 300 && window == 0; ++tries) {
        window = FindWindow(display, DefaultRootWindow(display), argv[1]);
        if (window == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (window == 0) {
        std::cerr << "window-grab: no window named " << argv[1] << "...\n";
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(argc == 4 ? std::stoi(argv[3]) : 3));
    // The grab needs the open connection, so the result is kept until the display is closed and
    // then becomes the exit code.
    bool written = host::WritePng(Grab(display, window), argv[2]);
    XCloseDisplay(display);
    return written ? 0 : 1;
}
