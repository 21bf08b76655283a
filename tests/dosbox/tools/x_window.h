#pragma once
// Reaching DOSBox's window under Xvfb: finding it and reading its picture.
#include <X11/Xlib.h>

#include <string>

#include "machine/host/pc/render/picture.h"

namespace test {

// The first window, depth first from the root, whose name starts with
// `prefix`, waiting up to 30 seconds for it; 0 when none appears.
Window WaitForWindow(Display* display, const std::string& prefix);

host::Picture GrabWindow(Display* display, Window window);

}  // namespace test
