// The drawing surface. Shapes and block copies write the image's 32-bit pixels
// directly, so every pixel is exactly predictable and no painter is set up per
// call; only text goes through QPainter, with antialiasing off.
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

constexpr QRgb Opaque = 0xFF000000u;
// What Pixel reports outside the bitmap, like the system call it stands for.
constexpr TColor InvalidColor = 0xFFFFFFFFu;

bool IsDirect32(QImage::Format F) {
  return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
         F == QImage::Format_ARGB32_Premultiplied;
}

// Pictures may arrive in any format (a loaded file, a widget's image); drawing
// writes 32-bit pixels, so convert once, in place.
void EnsureDirect32(QImage* Img) {
  if (!Img->isNull() && !IsDirect32(Img->format())) {
    *Img = Img->convertToFormat(QImage::Format_RGB32);
  }
}

// Fonts need a QGuiApplication. The program always has one; headless users of
// the canvas (tests, tools) get an offscreen one on first use. It is kept for
// the whole process: tearing Qt down during static destruction is unsafe.
void EnsureGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  static int Argc = 3;
  static char Arg0[] = "zembrat";
  static char Arg1[] = "-platform";
  static char Arg2[] = "offscreen";
  static char* Argv[] = {Arg0, Arg1, Arg2, nullptr};
  static QGuiApplication* App = new QGuiApplication(Argc, Argv);
  (void)App;
}

// Fills the pixels [X1, X2) of row Y, clipped to the image.
inline void FillSpan(QImage* Img, int32_t Y, int32_t X1, int32_t X2, QRgb C) {
  if (Y < 0 || Y >= Img->height()) return;
  X1 = std::max(X1, 0);
  X2 = std::min(X2, Img->width());
  if (X1 >= X2) return;
  QRgb* Row = reinterpret_cast<QRgb*>(Img->scanLine(Y));
  std::fill(Row + X1, Row + X2, C);
}

inline void PutPixel(QImage* Img, int32_t X, int32_t Y, QRgb C) {
  if (X < 0 || Y < 0 || X >= Img->width() || Y >= Img->height()) return;
  reinterpret_cast<QRgb*>(Img->scanLine(Y))[X] = C;
}

// Far beyond the edge of any bitmap, with room for a few pixels of arithmetic
// either way. Pixel bounds of a shape are held within it before they become
// integers: a shape that reaches further out (a droplet back after an hour)
// cannot be seen there, and the conversion of a larger value is undefined.
constexpr double FarOff = 1 << 30;

inline int32_t FloorPixel(double V) {
  return static_cast<int32_t>(std::floor(std::clamp(V, -FarOff, FarOff)));
}

inline int32_t CeilPixel(double V) {
  return static_cast<int32_t>(std::ceil(std::clamp(V, -FarOff, FarOff)));
}

// The pixels of a row whose centres lie within Half of Centre: [First, Last).
// Empty when Half is negative.
inline void CentreSpan(double Centre, double Half, int32_t& First, int32_t& Last) {
  if (Half < 0) {
    First = Last = 0;
    return;
  }
  // Centre of pixel i is i + 0.5; a small tolerance keeps exact boundary
  // cases (a 2 by 2 disc) from depending on the last bit of a square root.
  constexpr double Eps = 1e-9;
  First = CeilPixel(Centre - Half - 0.5 - Eps);
  Last = FloorPixel(Centre + Half - 0.5 + Eps) + 1;
}

// Bresenham's one-pixel line from A, leaving out the end pixel B, so that a
// polyline paints each shared corner once. The major axis advances one pixel
// a step and the minor one, after I steps, by I * DMinor / DMajor rounded with
// halves going on: exactly the pixels the usual error walk visits. Computing
// them per step lets a line from far off start at the bitmap's edge, and 64
// bits hold every difference of two coordinates.
void ThinLine(QImage* Img, TPoint A, TPoint B, QRgb C) {
  const int64_t DX = static_cast<int64_t>(B.X) - A.X;
  const int64_t DY = static_cast<int64_t>(B.Y) - A.Y;
  const bool XMajor = std::abs(DX) >= std::abs(DY);
  const int64_t Major = XMajor ? DX : DY, Minor = XMajor ? DY : DX;
  const int64_t DMajor = std::abs(Major), DMinor = std::abs(Minor);
  if (DMajor == 0) return;
  const int64_t SMajor = Major > 0 ? 1 : -1, SMinor = Minor >= 0 ? 1 : -1;
  const int64_t Major0 = XMajor ? A.X : A.Y, Minor0 = XMajor ? A.Y : A.X;
  const int64_t MajorExtent = XMajor ? Img->width() : Img->height();
  const int64_t MinorExtent = XMajor ? Img->height() : Img->width();
  // The steps whose major coordinate lies on the bitmap.
  int64_t First = SMajor > 0 ? -Major0 : Major0 - (MajorExtent - 1);
  int64_t Last = SMajor > 0 ? MajorExtent - Major0 : Major0 + 1;
  First = std::max<int64_t>(First, 0);
  Last = std::min(Last, DMajor);
  for (int64_t I = First; I < Last; ++I) {
    // Below 2^64: both factors are below 2^32.
    const uint64_t P = static_cast<uint64_t>(DMinor) * static_cast<uint64_t>(I);
    const auto Q = static_cast<int64_t>(P / static_cast<uint64_t>(DMajor) +
                                        (2 * (P % static_cast<uint64_t>(DMajor)) >=
                                         static_cast<uint64_t>(DMajor)));
    const int64_t M = Major0 + SMajor * I, N = Minor0 + SMinor * Q;
    if (N < 0 || N >= MinorExtent) continue;
    const auto PM = static_cast<int32_t>(M), PN = static_cast<int32_t>(N);
    if (XMajor) {
      PutPixel(Img, PM, PN, C);
    } else {
      PutPixel(Img, PN, PM, C);
    }
  }
}

// Half the width, at row-centre offset DY, of the ellipse with radii A and B;
// negative when the row misses it.
inline double EllipseHalfWidth(double A, double B, double DY) {
  if (A <= 0 || B <= 0) return -1;
  const double T = 1.0 - (DY * DY) / (B * B);
  if (T < -1e-12) return -1;
  return A * std::sqrt(std::max(T, 0.0));
}

struct TFontKey {
  std::string Name;
  int32_t Height;
  bool Bold;
  bool Underline;
  bool operator<(const TFontKey& O) const {
    return std::tie(Name, Height, Bold, Underline) < std::tie(O.Name, O.Height, O.Bold, O.Underline);
  }
};

struct TResolvedFont {
  QFont Font;
  QFontMetrics Metrics;
};

QFont MakeFont(const TFontKey& K, int PixelSize) {
  QFont F(QString::fromStdString(K.Name));
  F.setPixelSize(std::max(PixelSize, 1));
  F.setBold(K.Bold);
  F.setUnderline(K.Underline);
  F.setStyleStrategy(QFont::NoAntialias);
  F.setHintingPreference(QFont::PreferFullHinting);
  return F;
}

// The height of a font means the whole character cell (ascent plus descent),
// not the em size: search the pixel size whose cell is that tall. The largest
// size whose cell does not exceed the height wins when none matches exactly.
const TResolvedFont& ResolveFont(const TFontKey& K) {
  // Never freed: fonts must not be destroyed after the application at exit.
  static auto& Cache = *new std::map<TFontKey, TResolvedFont>;
  auto It = Cache.find(K);
  if (It != Cache.end()) return It->second;
  EnsureGuiApplication();
  const int Want = std::max(K.Height, 1);
  int Best = 1;
  for (int P = 1; P <= Want; ++P) {
    const int H = QFontMetrics(MakeFont(K, P)).height();
    if (H <= Want) Best = P;
    if (H >= Want) break;
  }
  QFont F = MakeFont(K, Best);
  return Cache.emplace(K, TResolvedFont{F, QFontMetrics(F)}).first->second;
}

}  // namespace

QRgb ToQRgb(TColor C) {
  return Opaque | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

TColor FromQRgb(QRgb C) {
  return ((C >> 16) & 0xFFu) | (C & 0xFF00u) | ((C & 0xFFu) << 16);
}

TCanvas::TCanvas(QImage* Target) : FTarget(Target) { EnsureDirect32(FTarget); }

int32_t TCanvas::Width() const { return FTarget->width(); }
int32_t TCanvas::Height() const { return FTarget->height(); }

TColor TCanvas::Pixel(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FTarget->width() || Y >= FTarget->height()) return InvalidColor;
  return FromQRgb(FTarget->pixel(X, Y));
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor C) {
  EnsureDirect32(FTarget);
  PutPixel(FTarget, X, Y, ToQRgb(C));
}

void TCanvas::FillRect(const TRect& R) {
  EnsureDirect32(FTarget);
  const QRgb C = ToQRgb(Brush.Color);
  const int32_t Top = std::max(R.Top, 0);
  const int32_t Bottom = std::min(R.Bottom, FTarget->height());
  for (int32_t Y = Top; Y < Bottom; ++Y) FillSpan(FTarget, Y, R.Left, R.Right, C);
}

void TCanvas::FrameRect(const TRect& R) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  EnsureDirect32(FTarget);
  const QRgb C = ToQRgb(Brush.Color);
  FillSpan(FTarget, R.Top, R.Left, R.Right, C);
  FillSpan(FTarget, R.Bottom - 1, R.Left, R.Right, C);
  const int32_t Top = std::max(R.Top + 1, 0);
  const int32_t Bottom = std::min(R.Bottom - 1, FTarget->height());
  for (int32_t Y = Top; Y < Bottom; ++Y) {
    PutPixel(FTarget, R.Left, Y, C);
    PutPixel(FTarget, R.Right - 1, Y, C);
  }
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // A figure facing the other way hands the box over with its corners swapped.
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  const bool Fill = Brush.Style != bsClear;
  const bool Outline = Pen.Style != psClear;
  if (!Fill && !Outline) return;
  EnsureDirect32(FTarget);

  // In floating point: the sum or span of two far-off corners overflows an int.
  const double CX = (static_cast<double>(X1) + X2) / 2.0;
  const double CY = (static_cast<double>(Y1) + Y2) / 2.0;
  const double A = (static_cast<double>(X2) - X1) / 2.0;
  const double B = (static_cast<double>(Y2) - Y1) / 2.0;
  const QRgb BrushC = ToQRgb(Brush.Color);
  const QRgb PenC = ToQRgb(Pen.Color);
  const int32_t W = std::max(Pen.Width, 1);

  // The disc's pixels in row Y: those whose centres lie inside the ellipse.
  const auto DiscSpan = [&](int32_t Y, double RA, double RB, int32_t& First, int32_t& Last) {
    CentreSpan(CX, EllipseHalfWidth(RA, RB, Y + 0.5 - CY), First, Last);
  };

  if (!Outline || W == 1) {
    // A one-pixel outline stays inside the box: the disc's own border pixels,
    // those with a side neighbour outside it, which makes a closed ring one
    // pixel thin. The brush fills the rest.
    for (int32_t Y = std::max(Y1, 0); Y < std::min(Y2, FTarget->height()); ++Y) {
      int32_t F0, F1;
      DiscSpan(Y, A, B, F0, F1);
      if (F0 >= F1) continue;
      if (!Outline) {
        FillSpan(FTarget, Y, F0, F1, BrushC);
        continue;
      }
      int32_t U0, U1, D0, D1;
      DiscSpan(Y - 1, A, B, U0, U1);
      DiscSpan(Y + 1, A, B, D0, D1);
      const int32_t I0 = std::max({F0 + 1, U0, D0});
      const int32_t I1 = std::min({F1 - 1, U1, D1});
      if (I0 >= I1) {
        FillSpan(FTarget, Y, F0, F1, PenC);
        continue;
      }
      FillSpan(FTarget, Y, F0, I0, PenC);
      if (Fill) FillSpan(FTarget, Y, I0, I1, BrushC);
      FillSpan(FTarget, Y, I1, F1, PenC);
    }
    return;
  }

  // A wide outline is centred on the box edge: a band of the pen's width
  // about the ellipse, over the brush's fill of the ellipse itself.
  const double H = W / 2.0;
  const double OA = A + H, OB = B + H, IA = A - H, IB = B - H;
  const int32_t Top = FloorPixel(CY - OB);
  const int32_t Bottom = CeilPixel(CY + OB);
  for (int32_t Y = std::max(Top, 0); Y < std::min(Bottom, FTarget->height()); ++Y) {
    int32_t O0, O1, I0, I1;
    DiscSpan(Y, OA, OB, O0, O1);
    if (O0 >= O1) continue;
    // The hole is the strict inside of the inner ellipse.
    CentreSpan(CX, EllipseHalfWidth(IA, IB, Y + 0.5 - CY) - 1e-7, I0, I1);
    if (I0 >= I1) {
      FillSpan(FTarget, Y, O0, O1, PenC);
      continue;
    }
    FillSpan(FTarget, Y, O0, I0, PenC);
    if (Fill) FillSpan(FTarget, Y, I0, I1, BrushC);
    FillSpan(FTarget, Y, I1, O1, PenC);
  }
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { FPenPos = TPoint{X, Y}; }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint From = FPenPos;
  FPenPos = TPoint{X, Y};
  if (Pen.Style == psClear) return;
  EnsureDirect32(FTarget);
  const QRgb C = ToQRgb(Pen.Color);

  if (Pen.Width <= 1) {
    ThinLine(FTarget, From, FPenPos, C);
    return;
  }

  // A wide line is every pixel whose centre lies within half the width of the
  // segment: round ends, and round joins where the next segment starts. An odd
  // width runs through pixel centres, an even one through pixel corners, so
  // both cover exactly Width pixels across.
  const double R = Pen.Width / 2.0;
  const double Off = (Pen.Width % 2 == 1) ? 0.5 : 0.0;
  const double AX = From.X + Off, AY = From.Y + Off;
  const double BX = X + Off, BY = Y + Off;
  const double VX = BX - AX, VY = BY - AY;
  const double Len2 = VX * VX + VY * VY;
  const double R2 = R * R + 1e-9;
  const double Len = std::sqrt(Len2);
  const int32_t Top = FloorPixel(std::min(AY, BY) - R);
  const int32_t Bottom = CeilPixel(std::max(AY, BY) + R);
  for (int32_t PY = std::max(Top, 0); PY < std::min(Bottom, FTarget->height()); ++PY) {
    // The shape is convex, so a row meets it in one run: the union of what
    // the two end discs and the band between them cover of the row.
    const double QY = PY + 0.5;
    double Lo = HUGE_VAL, Hi = -HUGE_VAL;
    const auto Disc = [&](double CX, double CY) {
      const double DY = QY - CY;
      if (DY * DY > R2) return;
      const double H = std::sqrt(R2 - DY * DY);
      Lo = std::min(Lo, CX - H);
      Hi = std::max(Hi, CX + H);
    };
    Disc(AX, AY);
    Disc(BX, BY);
    if (Len2 > 0) {
      // Points x of the row with 0 <= (P - A).V <= |V|^2 and |(P - A) x V| <= R|V|;
      // both are linear in x.
      double BLo = -HUGE_VAL, BHi = HUGE_VAL;
      const auto Between = [&](double Slope, double At0, double Min, double Max) {
        if (Slope == 0) {
          if (At0 < Min || At0 > Max) BLo = HUGE_VAL;
          return;
        }
        double X1 = (Min - At0) / Slope, X2 = (Max - At0) / Slope;
        if (X1 > X2) std::swap(X1, X2);
        BLo = std::max(BLo, X1);
        BHi = std::min(BHi, X2);
      };
      Between(VX, -VX * AX + VY * (QY - AY), 0.0, Len2);
      const double Reach = std::sqrt(R2) * Len;
      Between(-VY, VX * (QY - AY) + VY * AX, -Reach, Reach);
      if (BLo <= BHi) {
        Lo = std::min(Lo, BLo);
        Hi = std::max(Hi, BHi);
      }
    }
    if (Lo > Hi) continue;
    constexpr double Eps = 1e-9;
    const int32_t First = CeilPixel(Lo - 0.5 - Eps);
    const int32_t Last = FloorPixel(Hi - 0.5 + Eps) + 1;
    FillSpan(FTarget, PY, First, Last, C);
  }
}

namespace {
const TResolvedFont& CurrentFont(const TFont& F) {
  return ResolveFont(TFontKey{F.Name, F.Height, F.Bold, F.Underline});
}
}  // namespace

int32_t TCanvas::TextWidth(const std::string& Text) {
  return CurrentFont(Font).Metrics.horizontalAdvance(QString::fromStdString(Text));
}

int32_t TCanvas::TextHeight(const std::string& /*Text*/) { return CurrentFont(Font).Metrics.height(); }

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  EnsureDirect32(FTarget);
  if (FTarget->isNull()) return;
  const TResolvedFont& RF = CurrentFont(Font);
  const QString S = QString::fromStdString(Text);
  const int32_t Advance = RF.Metrics.horizontalAdvance(S);
  const int32_t Cell = RF.Metrics.height();
  // Text wholly off the bitmap is left out, so that the painter's own int
  // arithmetic never meets a far-off position; the margin of a cell's height
  // keeps glyphs that overhang their cell.
  const int64_t Margin = Cell;
  if (X >= FTarget->width() + Margin || Y >= FTarget->height() + Margin ||
      static_cast<int64_t>(X) + Advance + Margin <= 0 || static_cast<int64_t>(Y) + Cell + Margin <= 0) {
    return;
  }
  QPainter P(FTarget);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  if (Brush.Style != bsClear) {
    P.fillRect(X, Y, Advance, Cell, QColor::fromRgb(ToQRgb(Brush.Color)));
  }
  P.setFont(RF.Font);
  P.setPen(QColor::fromRgb(ToQRgb(Font.Color)));
  P.drawText(X, Y + RF.Metrics.ascent(), S);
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

  const auto Bytes = static_cast<size_t>(W64) * sizeof(QRgb);
  if (D == S) {
    // Copying within one bitmap: walk the rows so that none is overwritten
    // before it is read; memmove handles the overlap within a row.
    const bool Up = DY > SY64;
    for (int64_t I = 0; I < H64; ++I) {
      const int64_t Row = Up ? H64 - 1 - I : I;
      QRgb* To = reinterpret_cast<QRgb*>(D->scanLine(static_cast<int>(DY + Row))) + DX;
      const QRgb* From = reinterpret_cast<QRgb*>(D->scanLine(static_cast<int>(SY64 + Row))) + SX64;
      std::memmove(To, From, Bytes);
    }
    return;
  }
  // Detach the destination first, so the source's rows stay where they are.
  D->bits();
  for (int64_t Row = 0; Row < H64; ++Row) {
    QRgb* To = reinterpret_cast<QRgb*>(D->scanLine(static_cast<int>(DY + Row))) + DX;
    const QRgb* From =
        reinterpret_cast<const QRgb*>(S->constScanLine(static_cast<int>(SY64 + Row))) + SX64;
    std::memcpy(To, From, Bytes);
  }
  // A RGB32 destination must keep its unused alpha byte opaque.
  if (D->format() == QImage::Format_RGB32 && S->format() != QImage::Format_RGB32) {
    for (int64_t Row = 0; Row < H64; ++Row) {
      QRgb* To = reinterpret_cast<QRgb*>(D->scanLine(static_cast<int>(DY + Row))) + DX;
      for (int64_t I = 0; I < W64; ++I) To[I] |= Opaque;
    }
  }
}
