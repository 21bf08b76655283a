#pragma once
// The screen as the VGA shows 80x50 colour text: 9x8-dot cells of the ROM's
// 8x8 font in the default palette, 720x400 dots.
#include "machine/host/pc/render/picture.h"
#include "tools/crunch_screen.h"

namespace crunch {

host::Picture RenderScreen(const Screen& screen);

}  // namespace crunch
