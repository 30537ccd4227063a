#pragma once
// A drawing surface on a bitmap. Pen, brush and font persist between calls:
// the game relies on settings left behind by earlier drawing in the same frame.
// Antialiasing is off, so every pixel is exact and testable.
#include <QFont>
#include <QImage>
#include <memory>
#include <string>

#include "platform/types.h"

enum TPenStyle : uint8_t { psSolid, psClear };
enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int32_t Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// The face every canvas starts with and the game writes all its texts in.
inline constexpr char DefaultFontName[] = "Arial";

struct TFont {
  std::string Name = DefaultFontName;
  int32_t Height = 13;  // the whole character cell, in pixels
  TColor Color = clBlack;
  bool Bold = false;
  bool Underline = false;
};

// The parts of a bitmap that drawing changed since they were last taken: a
// few rectangles, merged where they meet, so that a flip can copy only those.
class TChangedRects {
 public:
  static constexpr int32_t Capacity = 16;
  // R lies within the bitmap; an empty one is ignored.
  void Add(const TRect& R);
  void Clear() { FCount = 0; }
  int32_t Count() const { return FCount; }
  const TRect* begin() const { return FRects; }
  const TRect* end() const { return FRects + FCount; }

 private:
  TRect FRects[Capacity];
  int32_t FCount = 0;
};

class TCanvas {
 public:
  // The whole target counts as changed: nothing has been copied from it yet.
  explicit TCanvas(QImage* Target);

  TPen Pen;
  TBrush Brush;
  TFont Font;
  // What every drawing operation and every block copy into this canvas
  // changed, for CopyChanges.
  TChangedRects Changes;

  // Bounding box from (X1, Y1) to (X2, Y2), right and bottom exclusive; outlined
  // by the pen unless it is clear, filled by the brush unless it is clear.
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // Fills with the brush colour (whatever the brush style).
  void FillRect(const TRect& R);
  // A one-pixel outline in the brush colour.
  void FrameRect(const TRect& R);
  void MoveTo(int32_t X, int32_t Y);
  // A one-pixel line leaves out its end pixel; wide pens have round ends and joins.
  void LineTo(int32_t X, int32_t Y);
  TPoint PenPos() const { return FPenPos; }
  // Top-left corner of the text cell at (X, Y); a box in the brush colour behind
  // the text unless the brush is clear.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  int32_t TextWidth(const std::string& Text);
  int32_t TextHeight(const std::string& Text);

  TColor Pixel(int32_t X, int32_t Y) const;
  void SetPixel(int32_t X, int32_t Y, TColor C);
  QImage* Target() const { return FTarget; }
  int32_t Width() const;
  int32_t Height() const;

 private:
  // Notes a change within the box [Left, Right) x [Top, Bottom), clipped.
  void Changed(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
  friend void BitBlt(TCanvas*, int32_t, int32_t, int32_t, int32_t, TCanvas*, int32_t, int32_t);
  friend class TBitmap;

  QImage* FTarget;
  TPoint FPenPos;
};

// A bitmap owns its image and the canvas that draws on it.
class TBitmap {
 public:
  TBitmap();
  TBitmap(int32_t Width, int32_t Height);
  explicit TBitmap(const QImage& Image);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void SetSize(int32_t Width, int32_t Height);
  int32_t Width() const { return FImage.width(); }
  int32_t Height() const { return FImage.height(); }
  TCanvas* Canvas() { return FCanvas.get(); }
  QImage& Image() { return FImage; }
  const QImage& Image() const { return FImage; }

 private:
  QImage FImage;
  std::unique_ptr<TCanvas> FCanvas;
};

// A plain source copy of a W by H rectangle from (SX, SY) of Src to (X, Y) of
// Dest, clipped at the edges of both bitmaps.
void BitBlt(TCanvas* Dest, int32_t X, int32_t Y, int32_t W, int32_t H, TCanvas* Src, int32_t SX,
            int32_t SY);

// Copies to Dest, at the same places, what changed in Src since the last such
// copy, and hands those rectangles over in Copied: the two hold the same
// pixels afterwards if they did after the last copy.
void CopyChanges(TCanvas* Dest, TCanvas* Src, TChangedRects& Copied);

// The Qt font that text in F is drawn with.
QFont ResolvedFont(const TFont& F);

// Conversions between TColor and Qt's colours.
QRgb ToQRgb(TColor C);
TColor FromQRgb(QRgb C);
