#pragma once
// The game's pictures as image files held in the program, painted at build
// time by generate_pictures: the arena background (600 by 250, a 24-bit BMP),
// the banner (468 by 60, a 24-bit BMP) and the glyph of "New fight!" (16 by 16,
// a PNG with transparency).
#include <cstdint>

extern const uint8_t BackgroundPicture[];
extern const uint32_t BackgroundPictureSize;
extern const uint8_t BannerPicture[];
extern const uint32_t BannerPictureSize;
extern const uint8_t StartGlyphPicture[];
extern const uint32_t StartGlyphPictureSize;
