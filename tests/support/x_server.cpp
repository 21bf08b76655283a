/*
 * Drives one window on an X display through Xlib: a depth-first search of the window tree picks
 * it, and the calls that resize, read, repaint or close it then act on the stored id. Key presses
 * go to whichever window has the input focus, which a successful search gives to the window it
 * found. Everything but the constructor and destructor needs an open connection, so Connected()
 * must hold first, and a search must succeed before the window calls mean anything.
 */
#include "tests/support/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace test {
using host::Picture;

namespace {

::Display* Server(void* connection)
{
    return static_cast<::Display*>(connection);
}

// The process that made a window (_NET_WM_PID, which SDL sets), 0 if unknown.
long ProcessOf(::Display* server, ::Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long process = 0;
    // Xlib hands back 32-bit property items as an array of longs, even where long has 64 bits,
    // hence the unsigned long read below. A window without the property gives a count of 0, and so
    // process 0.
    if (XGetWindowProperty(server, window, XInternAtom(server, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && count == 1) {
        process = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return process;
}

// The first viewable window below `parent`, depth first, whose title and
// process `wanted` takes.
template <class Wanted>
::Window FindNamed(::Display* server, ::Window parent, const Wanted& wanted)
{
    ::Window root = 0, grandparent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // A zero status means the tree could not be read, for example because the window has just
    // gone; the search then goes on with its siblings.
    if (XQueryTree(server, parent, &root, &grandparent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        // The order matters: a title is fetched only for a viewable window, and `wanted` gets a
        // string only when there is a title.
        if (XGetWindowAttributes(server, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(server, children[i], &name) && name != nullptr && wanted(std::string(name), children[i])) {
            found = children[i];
        }
        if (name != nullptr) XFree(name);
        // A window is tested before its descendants, and a rejected one is still searched, so a
        // program's window inside a window manager's frame is found.
        if (found == 0) found = FindNamed(server, children[i], wanted);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Each window asked to draw the whole of what it shows (an exposure).
void ExposeAll(::Display* server, ::Window window)
{
    // Zero width and height reach to the window's right and bottom edges; True makes the server
    // send the exposure.
    XClearArea(server, window, 0, 0, 0, 0, True);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(server, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        ExposeAll(server, children[i]);
    }
    if (children != nullptr) XFree(children);
}

// A window may go while it is being looked at (a program of an earlier test
// closing): such errors only mean "not this one", not the end of the test.
int IgnoreError(::Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

XServer::XServer() : Connection(XOpenDisplay(nullptr))
{
    // The handler belongs to the whole process, not to this connection, and stays in place after
    // the object is destroyed. Without it Xlib's default handler would end the process on the
    // first error.
    XSetErrorHandler(IgnoreError);
}

XServer::~XServer()
{
    if (Connection != nullptr) XCloseDisplay(Server(Connection));
}

int XServer::ScreenWidth() const
{
    return DisplayWidth(Server(Connection), DefaultScreen(Server(Connection)));
}

int XServer::ScreenHeight() const
{
    return DisplayHeight(Server(Connection), DefaultScreen(Server(Connection)));
}

bool XServer::FindWindow(const std::string& title, long process)
{
    ::Display* server = Server(Connection);
    return TakeWindow(FindNamed(server, DefaultRootWindow(server), [&](const std::string& name, ::Window window) {
        // The title is compared first, so the process property is asked for only on windows whose
        // title matches.
        return name == title && ProcessOf(server, window) == process;
    }));
}

bool XServer::FindWindowStartingWith(const std::string& prefix)
{
    ::Display* server = Server(Connection);
    return TakeWindow(FindNamed(server, DefaultRootWindow(server),
                                [&](const std::string& name, ::Window) { return name.starts_with(prefix); }));
}

// The window found, if any, becomes the one grabbed and typed into.
bool XServer::TakeWindow(unsigned long window)
{
    // A failed search stores 0 too, so the window taken earlier is forgotten.
    Window = window;
    if (Window != 0) {
        XSetInputFocus(Server(Connection), Window, RevertToParent, CurrentTime);
        // Waits until the server has handled the focus change, so keys typed next go to the new
        // window.
        XSync(Server(Connection), False);
    }
    return Window != 0;
}

void XServer::FillScreen()
{
    XMoveResizeWindow(Server(Connection), Window, 0, 0, static_cast<unsigned>(ScreenWidth()),
                      static_cast<unsigned>(ScreenHeight()));
    XSync(Server(Connection), False);
}

Picture XServer::Grab()
{
    ::Display* server = Server(Connection);
    XWindowAttributes attributes{};
    XGetWindowAttributes(server, Window, &attributes);
    Picture picture{attributes.width, attributes.height,
                    std::vector<uint32_t>(static_cast<size_t>(attributes.width) * attributes.height)};
    XImage* image = XGetImage(server, Window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // The server refuses to read a window that is not viewable or lies partly off the screen; with
    // errors ignored this shows up as a null image, and the caller gets an empty picture.
    if (image == nullptr) {
        return {};
    }
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // Dots are stored row by row from the top; the mask keeps the low 24 bits and clears
            // whatever the server leaves above them.
            picture.Dots[static_cast<size_t>(y) * picture.Width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return picture;
}

void XServer::Repaint()
{
    ExposeAll(Server(Connection), Window);
    XSync(Server(Connection), False);
}

void XServer::Type(const std::vector<std::string>& keys, bool holdFirst)
{
    ::Display* server = Server(Connection);
    // A keysym is turned into the physical key that carries it, without its modifiers: "A" and "a"
    // press the same key, so a capital needs Shift held as the first name.
    auto codeOf = [server](const std::string& name) { return XKeysymToKeycode(server, XStringToKeysym(name.c_str())); };
    const size_t first = holdFirst ? 1 : 0;
    // Holding needs at least one name, as keys[0] is read here. With {"Alt_L", "Return"} the order
    // is Alt down, Return down, Return up, Alt up.
    if (holdFirst) {
        XTestFakeKeyEvent(server, codeOf(keys[0]), True, 0);
    }
    for (size_t i = first; i < keys.size(); ++i) {
        XTestFakeKeyEvent(server, codeOf(keys[i]), True, 0);
        XTestFakeKeyEvent(server, codeOf(keys[i]), False, 0);
        XSync(server, False);
        // The pause spaces the keys out, giving the program time to take each one before the next
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    if (holdFirst) {
        XTestFakeKeyEvent(server, codeOf(keys[0]), False, 0);
    }
    XSync(server, False);
}

void XServer::AskWindowToClose()
{
    ::Display* server = Server(Connection);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window;
    event.xclient.message_type = XInternAtom(server, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(server, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. It is a
    // request: the program closes the window itself, so it may still be there on return.
    XSendEvent(server, Window, False, NoEventMask, &event);
    XSync(server, False);
}

}  // namespace test
