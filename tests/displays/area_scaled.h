#pragma once
// What a picture scaled with sharp dots must look like, from arithmetic alone:
// dot column k covers pixels [k * width / dots, (k + 1) * width / dots) of the
// rectangle (rows likewise), so every dot is the same width and none is lost,
// and each pixel is the mix of the dots it overlaps, weighted by the overlap.
#include "machine/host/pc/render/picture.h"

namespace test {

host::Picture AreaScaled(const host::Picture& picture, int width, int height);

// A window of that size showing `picture`: black, with the picture area
// scaled into the tallest 4:3 rectangle that fits (height min(H, 3W/4)
// rounded down, width 4/3 of it rounded), centred.
host::Picture InWindow(const host::Picture& picture, int windowWidth, int windowHeight);

// The largest difference of one colour channel between two pictures of one size.
int LargestChannelDifference(const host::Picture& a, const host::Picture& b);

}  // namespace test
