#pragma once
// The game's pictures as image files held in the program, painted at build
// time by generate_pictures: the arena background (600 by 250, a 24-bit BMP),
// the banner (468 by 60, a 24-bit BMP), the glyph of "New fight!" (16 by 16,
// a PNG with transparency) and the editor tool bar's glyphs (one PNG with
// transparency, 16 by 16 each, side by side in the order of TToolGlyph).
#include <cstdint>

extern const uint8_t BackgroundPicture[];
extern const uint32_t BackgroundPictureSize;
extern const uint8_t BannerPicture[];
extern const uint32_t BannerPictureSize;
extern const uint8_t StartGlyphPicture[];
extern const uint32_t StartGlyphPictureSize;
extern const uint8_t ToolGlyphsPicture[];
extern const uint32_t ToolGlyphsPictureSize;

// The pictures of the tool bar's captionless buttons.
enum TToolGlyph : uint8_t {
  tgNewPhase, tgSave, tgDelete, tgFirst, tgPrevious, tgNext, tgLast, tgInsert, tgRemove,
  tgPlay, tgStop, tgPointPath, tgLock, ToolGlyphCount
};
constexpr int32_t ToolGlyphSize = 16;
