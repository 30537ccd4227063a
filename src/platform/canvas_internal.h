#pragma once
// What the canvas's source files share: the 32-bit rows that shapes, text
// and block copies write directly, and the kept text's picture bounds.
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>

constexpr QRgb Opaque = 0xFF000000u;

inline bool IsDirect32(QImage::Format F) {
  return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
         F == QImage::Format_ARGB32_Premultiplied;
}

// Pictures may arrive in any format (a loaded file, a widget's image); drawing
// writes 32-bit pixels, so convert once, in place.
inline void EnsureDirect32(QImage* Img) {
  if (!Img->isNull() && !IsDirect32(Img->format())) {
    *Img = Img->convertToFormat(QImage::Format_RGB32);
  }
}

// The rows of a 32-bit image, taken once per primitive: every scanLine call
// would check again whether the image is shared.
class TPixels {
 public:
  explicit TPixels(QImage* Img)
      : FBits(Img->isNull() ? nullptr : reinterpret_cast<QRgb*>(Img->bits())),
        FStride(Img->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
        FWidth(Img->width()),
        FHeight(Img->height()) {}
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  QRgb* Row(int64_t Y) const { return FBits + Y * FStride; }
  // The pixels [X1, X2) of row Y, clipped to the image.
  void Span(int64_t Y, int64_t X1, int64_t X2, QRgb C) const {
    if (Y < 0 || Y >= FHeight) return;
    X1 = std::max<int64_t>(X1, 0);
    X2 = std::min<int64_t>(X2, FWidth);
    if (X1 >= X2) return;
    QRgb* R = Row(Y);
    std::fill(R + X1, R + X2, C);
  }
  void Put(int64_t X, int64_t Y, QRgb C) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    Row(Y)[X] = C;
  }

 private:
  QRgb* FBits;
  qsizetype FStride;
  int32_t FWidth;
  int32_t FHeight;
};

// The picture a kept text is drawn in, from the text's top-left: the glyphs'
// bounds (from the baseline, Ascent above it) grown by two pixels all round
// and joined with the cell, Advance by Cell. Font metrics alone do not size
// it: without usable fonts the toolkit's fallback reports glyphs at
// (100000, 100000), so they count only within a cell's height of the cell.
// Empty when the metrics are beyond any text's size; such a text is drawn
// afresh each time.
QRect TextPictureBox(const QRect& Glyphs, int32_t Ascent, int32_t Advance, int32_t Cell);
