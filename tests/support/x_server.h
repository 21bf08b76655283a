#pragma once
// The X server that window tests and grabs run on (xvfb-run gives them one):
// finding a program's window, reading back what it shows, and typing into it
// through the XTEST extension, as a person at the keyboard would.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace test {

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Connected() const { return Connection != nullptr; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The viewable window with this title that `process` made; false while
    // there is none.
    bool FindWindow(const std::string& title, long process);
    // The first viewable window, depth first from the root, whose title
    // starts with `prefix` (DOSBox's names its version and state); false
    // while there is none.
    bool FindWindowStartingWith(const std::string& prefix);
    // What a window manager does on full screen: the window over the whole screen.
    void FillScreen();
    // The window's contents, pixel for pixel.
    host::Picture Grab();
    // What uncovering the window does: it and every window in it draw all
    // they show again.
    void Repaint();
    // Presses and releases the keys named (X keysym names: "h", "Up",
    // "Return"), holding the first while the others go when asked to.
    void Type(const std::vector<std::string>& keys, bool holdFirst = false);
    // What a window manager sends when the close button is clicked.
    void AskWindowToClose();

private:
    bool TakeWindow(unsigned long window);

    void* Connection = nullptr;  // Display*
    unsigned long Window = 0;
};

}  // namespace test
