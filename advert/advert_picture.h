#pragma once
// The advert's full-screen picture as a crunched screen. Its source is the
// ANSI file advert/picture.ans; the build encodes it with tools/crunch.
#include <cstdint>

extern const uint8_t AdvertPicture[];
extern const uint16_t AdvertPictureLength;
