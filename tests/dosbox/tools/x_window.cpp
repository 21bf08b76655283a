/*
 * Finds a window by the start of its name and copies its contents into a picture. WaitForWindow
 * repeats FindWindow's walk of the window tree until a match turns up or the tries run out; the
 * window it returns can go to GrabWindow, which reads the pixels through an XImage.
 */
#include "tests/dosbox/tools/x_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace test {

namespace {

Window FindWindow(Display* display, Window parent, const std::string& prefix)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        bool match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        // Xlib allocated the name, so it is freed before either way out.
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
        // The first match ends the loop at every level of the recursion.
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = FindWindow(display, children[i], prefix);
        }
        XFree(children);
    }
    return found;
}

}  // namespace

Window WaitForWindow(Display* display, const std::string& prefix)
{
    // 300 tries with 100 ms after each make the 30 seconds, plus the time the searches take.
    for (int tries = 0; tries < 300; ++tries) {
        Window window = FindWindow(display, DefaultRootWindow(display), prefix);
        if (window != 0) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

host::Picture GrabWindow(Display* display, Window window)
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
            // Rows follow one another: at width 640, x = 3 and y = 2 is dot 1283. The mask keeps
            // the low 24 bits.
            picture.Dots[static_cast<size_t>(y) * picture.Width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace test
