#include "intro/intro_sequence.h"

#include <gtest/gtest.h>

#include "intro/frame_buffer.h"
#include "intro/renderer.h"
#include "intro/star_field.h"
#include "intro/vga_routines.h"
#include "machine/console.h"
#include "machine/host/test_pc.h"
#include "surface_probe.h"

namespace {

TEST(SwingLogoXOrigin, IsSevenPointSixTimesSRoundedPlus100)
{
    const int16_t expected[SwingSteps] = {100, 108, 115, 123, 130, 138, 146, 153,
                                          161, 168, 176, 184, 191, 199, 206};
    for (uint16_t s = 0; s < SwingSteps; ++s) {
        EXPECT_EQ(SwingLogoXOrigin(s), expected[s]) << "s " << s;
    }
}

}  // namespace
