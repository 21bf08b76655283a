/*
 * Scatters the stars once with a pseudo-random generator, then draws and moves them step by step.
 * InitStars has to run before StepStars: a star still at zero has speed 0 and never leaves its
 * place.
 */
#include "intro/star_field.h"

#include "intro/frame_buffer.h"
#include "intro/word_arithmetic.h"

Star Stars[StarCount];
uint32_t RandomState;

namespace {
constexpr uint32_t RandomMultiplier = 134775813;
constexpr uint16_t FirstStarColour = 15;
constexpr uint16_t StarColours = 15;
constexpr uint16_t FastestStar = 10;
}  // namespace

uint16_t NextRandom(uint16_t n)
{
    RandomState = RandomState * RandomMultiplier + 1;
    // The top 16 bits of the 48-bit product state * n, from two 32-bit
    // products of its 16-bit halves: no 64-bit arithmetic.
    uint32_t lowProduct = (RandomState & 0xFFFF) * n;
    // The sum below fits 32 bits even at its largest, 0xFFFE0001 + 0xFFFE.
    uint32_t highProduct = (RandomState >> 16) * n;
    return static_cast<uint16_t>((highProduct + (lowProduct >> 16)) >> 16);
}

void InitStars()
{
    for (Star& star : Stars) {
        // Each draw advances the shared state, so reordering them changes the sky. Colours come
        // out as 15 to 29, speeds as 1 to 10.
        star.X = NextRandom(FrameWidth);
        star.Y = NextRandom(FrameHeight);
        star.Colour = static_cast<uint8_t>(NextRandom(StarColours) + FirstStarColour);
        star.Speed = static_cast<uint16_t>(NextRandom(FastestStar) + 1);
    }
}

void StepStars()
{
    for (Star& star : Stars) {
        PutPixel(star.X, star.Y, star.Colour, BackBuffer);
        star.X = AddWords(star.X, star.Speed);
    }
}
