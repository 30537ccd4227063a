// The bitmap and its canvas: colours, single pixels, the changes drawing
// leaves behind, block copies and the flip's copy of what changed.
#include "platform/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/canvas_internal.h"

namespace {

// What Pixel reports outside the bitmap, like the system call it stands for.
constexpr TColor InvalidColor = 0xFFFFFFFFu;

int64_t Area(const TRect& R) {
  return static_cast<int64_t>(R.Right - R.Left) * (R.Bottom - R.Top);
}

TRect Union(const TRect& A, const TRect& B) {
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

// Overlapping or touching.
bool Meet(const TRect& A, const TRect& B) {
  return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

}  // namespace

QRgb ToQRgb(TColor C) {
  return Opaque | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

TColor FromQRgb(QRgb C) {
  return ((C >> 16) & 0xFFu) | (C & 0xFF00u) | ((C & 0xFFu) << 16);
}

void TChangedRects::Add(const TRect& New) {
  if (New.Right <= New.Left || New.Bottom <= New.Top) return;
  TRect R = New;
  // Whatever it meets joins it, and the union may meet more.
  for (int32_t I = 0; I < FCount;) {
    if (Meet(FRects[I], R)) {
      R = Union(FRects[I], R);
      FRects[I] = FRects[--FCount];
      I = 0;
    } else {
      ++I;
    }
  }
  if (FCount == Capacity) {
    // Full: it joins the rectangle whose union with it grows the least.
    int32_t Best = 0;
    int64_t BestGrowth = INT64_MAX;
    for (int32_t I = 0; I < FCount; ++I) {
      const int64_t Growth = Area(Union(FRects[I], R)) - Area(FRects[I]) - Area(R);
      if (Growth < BestGrowth) BestGrowth = Growth, Best = I;
    }
    R = Union(FRects[Best], R);
    FRects[Best] = FRects[--FCount];
    Add(R);
    return;
  }
  FRects[FCount++] = R;
}

TCanvas::TCanvas(QImage* Target) : FTarget(Target) {
  EnsureDirect32(FTarget);
  Changed(0, 0, FTarget->width(), FTarget->height());
}

void TCanvas::Changed(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
  Left = std::max<int64_t>(Left, 0);
  Top = std::max<int64_t>(Top, 0);
  Right = std::min<int64_t>(Right, FTarget->width());
  Bottom = std::min<int64_t>(Bottom, FTarget->height());
  if (Left >= Right || Top >= Bottom) return;
  Changes.Add(TRect{static_cast<int32_t>(Left), static_cast<int32_t>(Top),
                    static_cast<int32_t>(Right), static_cast<int32_t>(Bottom)});
}

int32_t TCanvas::Width() const { return FTarget->width(); }
int32_t TCanvas::Height() const { return FTarget->height(); }

TColor TCanvas::Pixel(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FTarget->width() || Y >= FTarget->height()) return InvalidColor;
  return FromQRgb(FTarget->pixel(X, Y));
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor C) {
  EnsureDirect32(FTarget);
  TPixels(FTarget).Put(X, Y, ToQRgb(C));
  Changed(X, Y, static_cast<int64_t>(X) + 1, static_cast<int64_t>(Y) + 1);
}


TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(&FImage)) {}

TBitmap::TBitmap(int32_t Width, int32_t Height)
    : FImage(std::max(Width, 0), std::max(Height, 0), QImage::Format_RGB32),
      FCanvas(std::make_unique<TCanvas>(&FImage)) {
  FImage.fill(ToQRgb(clWhite));
}

TBitmap::TBitmap(const QImage& Image)
    : FImage(Image.convertToFormat(QImage::Format_RGB32)),
      FCanvas(std::make_unique<TCanvas>(&FImage)) {}

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == FImage.width() && Height == FImage.height()) return;
  // The part that fits is kept; new area starts white.
  QImage Resized(Width, Height, QImage::Format_RGB32);
  Resized.fill(ToQRgb(clWhite));
  QImage Old = FImage;
  FImage = Resized;
  if (!Old.isNull()) {
    TCanvas OldCanvas(&Old);
    BitBlt(FCanvas.get(), 0, 0, Old.width(), Old.height(), &OldCanvas, 0, 0);
  }
  FCanvas->Changed(0, 0, Width, Height);
}

void BitBlt(TCanvas* Dest, int32_t X, int32_t Y, int32_t W, int32_t H, TCanvas* Src, int32_t SX,
            int32_t SY) {
  if (!Dest || !Src || W <= 0 || H <= 0) return;
  QImage* D = Dest->Target();
  QImage* S = Src->Target();
  EnsureDirect32(D);
  EnsureDirect32(S);
  if (D->isNull() || S->isNull()) return;
  // Clip against the left and top of both bitmaps, then the right and bottom;
  // 64 bits so that far-off coordinates cannot overflow.
  int64_t DX = X, DY = Y, SX64 = SX, SY64 = SY, W64 = W, H64 = H;
  if (SX64 < 0) { DX -= SX64; W64 += SX64; SX64 = 0; }
  if (SY64 < 0) { DY -= SY64; H64 += SY64; SY64 = 0; }
  if (DX < 0) { SX64 -= DX; W64 += DX; DX = 0; }
  if (DY < 0) { SY64 -= DY; H64 += DY; DY = 0; }
  W64 = std::min({W64, S->width() - SX64, D->width() - DX});
  H64 = std::min({H64, S->height() - SY64, D->height() - DY});
  if (W64 <= 0 || H64 <= 0) return;

  Dest->Changed(DX, DY, DX + W64, DY + H64);
  const auto Bytes = static_cast<size_t>(W64) * sizeof(QRgb);
  // Detach the destination first, so the source's rows stay where they are.
  const TPixels To(D);
  if (D == S) {
    // Copying within one bitmap: walk the rows so that none is overwritten
    // before it is read; memmove handles the overlap within a row.
    const bool Up = DY > SY64;
    for (int64_t I = 0; I < H64; ++I) {
      const int64_t Row = Up ? H64 - 1 - I : I;
      std::memmove(To.Row(DY + Row) + DX, To.Row(SY64 + Row) + SX64, Bytes);
    }
    return;
  }
  const auto* From = reinterpret_cast<const QRgb*>(S->constBits());
  const qsizetype FromStride = S->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (int64_t Row = 0; Row < H64; ++Row) {
    std::memcpy(To.Row(DY + Row) + DX, From + (SY64 + Row) * FromStride + SX64, Bytes);
  }
  // A RGB32 destination must keep its unused alpha byte opaque.
  if (D->format() == QImage::Format_RGB32 && S->format() != QImage::Format_RGB32) {
    for (int64_t Row = 0; Row < H64; ++Row) {
      QRgb* Line = To.Row(DY + Row) + DX;
      for (int64_t I = 0; I < W64; ++I) Line[I] |= Opaque;
    }
  }
}

void CopyChanges(TCanvas* Dest, TCanvas* Src, TChangedRects& Copied) {
  Copied = Src->Changes;
  Src->Changes.Clear();
  for (const TRect& R : Copied) {
    BitBlt(Dest, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Src, R.Left, R.Top);
  }
}
