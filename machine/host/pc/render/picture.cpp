/*
 * Widens a picture to one stored dot per displayed dot; line keys, change marks and drawing
 * numbers are not carried over.
 */
#include "machine/host/pc/render/picture.h"

#include <algorithm>

namespace host {

Picture EveryDisplayedDot(const Picture& picture)
{
    Picture every;
    every.Width = picture.Width;
    every.Height = picture.Height;
    if (picture.DotWidth == 1) {
        every.Dots = picture.Dots;
        return every;
    }
    every.Dots.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        const uint32_t* from = picture.Line(y);
        uint32_t* to = every.Line(y);
        for (int x = 0; x < picture.LineDots(); ++x) {
            // With DotWidth 2, kept dot 5 fills displayed dots 10 and 11.
            std::fill_n(to + static_cast<size_t>(x) * picture.DotWidth, picture.DotWidth, from[x]);
        }
    }
    return every;
}

}  // namespace host
