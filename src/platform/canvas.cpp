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
#include <vector>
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
void ThinLine(const TPixels& Img, TPoint A, TPoint B, QRgb C) {
  const int64_t DX = static_cast<int64_t>(B.X) - A.X;
  const int64_t DY = static_cast<int64_t>(B.Y) - A.Y;
  const bool XMajor = std::abs(DX) >= std::abs(DY);
  const int64_t Major = XMajor ? DX : DY, Minor = XMajor ? DY : DX;
  const int64_t DMajor = std::abs(Major), DMinor = std::abs(Minor);
  if (DMajor == 0) return;
  const int64_t SMajor = Major > 0 ? 1 : -1, SMinor = Minor >= 0 ? 1 : -1;
  const int64_t Major0 = XMajor ? A.X : A.Y, Minor0 = XMajor ? A.Y : A.X;
  const int64_t MajorExtent = XMajor ? Img.Width() : Img.Height();
  const int64_t MinorExtent = XMajor ? Img.Height() : Img.Width();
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
    if (XMajor) {
      Img.Put(M, N, C);
    } else {
      Img.Put(N, M, C);
    }
  }
}

// A wide line is every pixel whose centre lies within half the width of the
// segment: round ends, and round joins where the next segment starts. An odd
// width runs through pixel centres, an even one through pixel corners, so
// both cover exactly Width pixels across. This form, in floating point, serves
// segments too far out or too wide for the exact one below.
void WideLineFarOff(const TPixels& Img, TPoint From, TPoint To, int32_t Width, QRgb C) {
  const double R = Width / 2.0;
  const double Off = (Width % 2 == 1) ? 0.5 : 0.0;
  const double AX = From.X + Off, AY = From.Y + Off;
  const double BX = To.X + Off, BY = To.Y + Off;
  const double VX = BX - AX, VY = BY - AY;
  const double Len2 = VX * VX + VY * VY;
  const double R2 = R * R + 1e-9;
  const double Len = std::sqrt(Len2);
  const int32_t Top = FloorPixel(std::min(AY, BY) - R);
  const int32_t Bottom = CeilPixel(std::max(AY, BY) + R);
  for (int32_t PY = std::max(Top, 0); PY < std::min(Bottom, Img.Height()); ++PY) {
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
    Img.Span(PY, First, Last, C);
  }
}

inline int64_t FloorDiv(int64_t N, int64_t D) {
  const int64_t Q = N / D;
  return (N % D != 0 && (N < 0) != (D < 0)) ? Q - 1 : Q;
}

inline int64_t CeilDiv(int64_t N, int64_t D) { return -FloorDiv(-N, D); }

// The integer square root, floored, of V below 2^52.
inline int64_t FloorSqrt(int64_t V) {
  auto S = static_cast<int64_t>(std::sqrt(static_cast<double>(V)));
  while (S * S > V) --S;
  while ((S + 1) * (S + 1) <= V) ++S;
  return S;
}

// floor((N + K * DN) / D) for K = 0, 1, 2, ... with D > 0, by additions only.
class TFloorStepper {
 public:
  TFloorStepper() = default;
  TFloorStepper(int64_t N, int64_t DN, int64_t D)
      : FQ(FloorDiv(N, D)), FR(N - FQ * D), FDQ(FloorDiv(DN, D)), FDR(DN - FDQ * D), FD(D) {}
  int64_t Value() const { return FQ; }
  void Step() {
    FR += FDR;
    const int64_t Carry = FR >= FD;
    FQ += FDQ + Carry;
    FR -= Carry * FD;
  }

 private:
  int64_t FQ = 0, FR = 0, FDQ = 0, FDR = 0, FD = 1;
};

// The pixels px of a row whose doubled centre offset u = 2 px + 1 - Ax meets
// Lo <= A u <= Hi (A nonzero), while Lo and Hi move by DLo and DHi a row.
class TBandEdges {
 public:
  TBandEdges() = default;
  TBandEdges(int64_t A, int64_t Lo, int64_t Hi, int64_t DLo, int64_t DHi, int64_t Ax) {
    if (A < 0) {
      A = -A;
      std::swap(Lo, Hi);
      std::swap(DLo, DHi);
      Lo = -Lo, Hi = -Hi, DLo = -DLo, DHi = -DHi;
    }
    // u >= Lo / A gives px >= (Lo + (Ax - 1) A) / 2A, kept as a floor of the negation.
    FFirst = TFloorStepper(-(Lo + (Ax - 1) * A), -DLo, 2 * A);
    FLast = TFloorStepper(Hi + (Ax - 1) * A, DHi, 2 * A);
  }
  int64_t First() const { return -FFirst.Value(); }
  int64_t Last() const { return FLast.Value(); }
  void Step() {
    FFirst.Step();
    FLast.Step();
  }

 private:
  TFloorStepper FFirst, FLast;
};

// Coordinates and widths up to these keep every product of the exact wide
// line below 2^63.
constexpr int32_t ExactLineReach = 1 << 16;
constexpr int32_t ExactLineWidth = 1 << 10;
// End-disc half-widths are looked up for pens up to this wide.
constexpr int32_t DiscTableWidth = 64;

// The same pixels as WideLineFarOff, in integers: coordinates are doubled so
// that pixel centres and the half-pixel offset of odd widths are whole, the
// doubled radius is the width, and a centre counts when its distance to the
// segment is at most that, exactly. Each row's run is the union of what the
// two end discs and the band between them cover; the band's edges move by
// fixed steps from row to row. Rows from MinRow to before EndRow; OnRun gets
// each row's first and last pixel.
template <class TOnRun>
void WideLineRuns(TPoint From, TPoint To, int32_t Width, int64_t MinRow, int64_t EndRow,
                  TOnRun&& OnRun) {
  const int64_t Off = Width % 2 == 1 ? 1 : 0;
  const int64_t Ax = 2 * static_cast<int64_t>(From.X) + Off;
  const int64_t Ay = 2 * static_cast<int64_t>(From.Y) + Off;
  const int64_t Bx = 2 * static_cast<int64_t>(To.X) + Off;
  const int64_t By = 2 * static_cast<int64_t>(To.Y) + Off;
  const int64_t R = Width;
  const int64_t R2 = R * R;
  const int64_t Vx = Bx - Ax, Vy = By - Ay;
  const int64_t Len2 = Vx * Vx + Vy * Vy;
  // |cross| <= R |V| for an integer cross product is |cross| <= floor(R |V|).
  const int64_t Reach = Len2 > 0 ? FloorSqrt(R2 * Len2) : 0;
  const int64_t Top = std::max<int64_t>(CeilDiv(std::min(Ay, By) - R - 1, 2), MinRow);
  const int64_t Bottom = std::min<int64_t>(FloorDiv(std::max(Ay, By) + R - 1, 2) + 1, EndRow);
  if (Top >= Bottom) return;
  // The doubled centre y of the row less Ay; it grows by 2 a row.
  int64_t Dy = 2 * Top + 1 - Ay;
  // Along the segment: 0 <= u Vx + Dy Vy <= Len2; across: |u Vy - Dy Vx| <= Reach.
  TBandEdges Along, Across;
  if (Vx != 0) Along = TBandEdges(Vx, -Dy * Vy, Len2 - Dy * Vy, -2 * Vy, -2 * Vy, Ax);
  if (Vy != 0) Across = TBandEdges(Vy, Dy * Vx - Reach, Dy * Vx + Reach, 2 * Vx, 2 * Vx, Ax);
  // Half-widths of an end disc by its row offset D, which keeps one parity.
  int64_t DiscHalf[DiscTableWidth + 1];
  const bool Table = Width <= DiscTableWidth;
  if (Table) {
    const int64_t First = (Dy - R) % 2 == 0 ? -R : -R + 1;
    for (int64_t D = First, K = 0; D <= R; D += 2, ++K) DiscHalf[K] = FloorSqrt(R2 - D * D);
  }
  const int64_t ToB = Ay - By;
  for (int64_t PY = Top; PY < Bottom; ++PY, Dy += 2) {
    int64_t Lo = INT64_MAX, Hi = INT64_MIN;
    const auto Disc = [&](int64_t D, int64_t Cx) {
      if (D < -R || D > R) return;
      const int64_t H = Table ? DiscHalf[(D + R) >> 1] : FloorSqrt(R2 - D * D);
      // |2 px + 1 - Cx| <= H
      Lo = std::min(Lo, CeilDiv(Cx - 1 - H, 2));
      Hi = std::max(Hi, FloorDiv(Cx - 1 + H, 2));
    };
    Disc(Dy, Ax);
    Disc(Dy + ToB, Bx);
    if (Len2 > 0) {
      int64_t BLo = INT64_MIN, BHi = INT64_MAX;
      if (Vx != 0) {
        BLo = std::max(BLo, Along.First());
        BHi = std::min(BHi, Along.Last());
        Along.Step();
      } else if (Dy * Vy < 0 || Dy * Vy > Len2) {
        BLo = INT64_MAX;
      }
      if (Vy != 0) {
        BLo = std::max(BLo, Across.First());
        BHi = std::min(BHi, Across.Last());
        Across.Step();
      } else if (Dy * Vx > Reach || -Dy * Vx > Reach) {
        BLo = INT64_MAX;
      }
      if (BLo <= BHi) {
        Lo = std::min(Lo, BLo);
        Hi = std::max(Hi, BHi);
      }
    }
    if (Lo <= Hi) OnRun(PY, Lo, Hi);
  }
}

// A line's pixels move with it, so the runs of a line from (0, 0) to (DX, DY)
// serve every line of that shape: a figure's limbs keep theirs from frame to
// frame. Kept in a small table by shape, for lines of a limb's size.
struct TLineRun {
  int32_t Row, First, Last;
};
struct TLineShape {
  bool Valid = false;
  int32_t DX = 0, DY = 0, Width = 0;
  std::vector<TLineRun> Runs;
};
constexpr size_t LineShapeSlots = 256;
constexpr int64_t LineShapeMaxRows = 96;

void WideLine(const TPixels& Img, TPoint From, TPoint To, int32_t Width, QRgb C) {
  const int64_t DX = static_cast<int64_t>(To.X) - From.X, DY = static_cast<int64_t>(To.Y) - From.Y;
  if (std::abs(DY) + Width + 1 > LineShapeMaxRows) {
    WideLineRuns(From, To, Width, 0, Img.Height(),
                 [&](int64_t Row, int64_t First, int64_t Last) { Img.Span(Row, First, Last + 1, C); });
    return;
  }
  // Never freed, like the other tables here.
  static auto& Shapes = *new std::vector<TLineShape>(LineShapeSlots);
  const auto Hash = static_cast<uint64_t>(DX * 73856093 ^ DY * 19349663 ^ int64_t{Width} * 83492791);
  TLineShape& S = Shapes[Hash % LineShapeSlots];
  if (!S.Valid || S.DX != DX || S.DY != DY || S.Width != Width) {
    S.Valid = true;
    S.DX = static_cast<int32_t>(DX), S.DY = static_cast<int32_t>(DY), S.Width = Width;
    S.Runs.clear();
    WideLineRuns(TPoint{0, 0}, TPoint{S.DX, S.DY}, Width, INT32_MIN, INT32_MAX,
                 [&](int64_t Row, int64_t First, int64_t Last) {
                   S.Runs.push_back(TLineRun{static_cast<int32_t>(Row), static_cast<int32_t>(First),
                                             static_cast<int32_t>(Last)});
                 });
  }
  for (const TLineRun& R : S.Runs) {
    Img.Span(int64_t{From.Y} + R.Row, int64_t{From.X} + R.First, int64_t{From.X} + R.Last + 1, C);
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

namespace {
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

void TCanvas::FillRect(const TRect& R) {
  EnsureDirect32(FTarget);
  const TPixels Px(FTarget);
  const QRgb C = ToQRgb(Brush.Color);
  const int32_t Top = std::max(R.Top, 0);
  const int32_t Bottom = std::min(R.Bottom, Px.Height());
  for (int32_t Y = Top; Y < Bottom; ++Y) Px.Span(Y, R.Left, R.Right, C);
  Changed(R.Left, R.Top, R.Right, R.Bottom);
}

void TCanvas::FrameRect(const TRect& R) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  EnsureDirect32(FTarget);
  const TPixels Px(FTarget);
  const QRgb C = ToQRgb(Brush.Color);
  Px.Span(R.Top, R.Left, R.Right, C);
  Px.Span(static_cast<int64_t>(R.Bottom) - 1, R.Left, R.Right, C);
  const int32_t Top = std::max(R.Top + 1, 0);
  const int32_t Bottom = std::min(R.Bottom - 1, Px.Height());
  for (int32_t Y = Top; Y < Bottom; ++Y) {
    Px.Put(R.Left, Y, C);
    Px.Put(static_cast<int64_t>(R.Right) - 1, Y, C);
  }
  Changed(R.Left, R.Top, R.Right, R.Bottom);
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
  const TPixels Px(FTarget);

  // In floating point: the sum or span of two far-off corners overflows an int.
  const double CX = (static_cast<double>(X1) + X2) / 2.0;
  const double CY = (static_cast<double>(Y1) + Y2) / 2.0;
  const double A = (static_cast<double>(X2) - X1) / 2.0;
  const double B = (static_cast<double>(Y2) - Y1) / 2.0;
  const QRgb BrushC = ToQRgb(Brush.Color);
  const QRgb PenC = ToQRgb(Pen.Color);
  const int32_t W = std::max(Pen.Width, 1);
  // A wide outline reaches half its width beyond the box.
  const int64_t Reach = Outline && W > 1 ? W / 2 + 1 : 0;
  Changed(X1 - Reach, Y1 - Reach, X2 + Reach, Y2 + Reach);

  // The disc's pixels in row Y: those whose centres lie inside the ellipse.
  const auto DiscSpan = [&](int32_t Y, double RA, double RB, int32_t& First, int32_t& Last) {
    CentreSpan(CX, EllipseHalfWidth(RA, RB, Y + 0.5 - CY), First, Last);
  };

  if (!Outline || W == 1) {
    // A one-pixel outline stays inside the box: the disc's own border pixels,
    // those with a side neighbour outside it, which makes a closed ring one
    // pixel thin. The brush fills the rest.
    for (int32_t Y = std::max(Y1, 0); Y < std::min(Y2, Px.Height()); ++Y) {
      int32_t F0, F1;
      DiscSpan(Y, A, B, F0, F1);
      if (F0 >= F1) continue;
      if (!Outline) {
        Px.Span(Y, F0, F1, BrushC);
        continue;
      }
      int32_t U0, U1, D0, D1;
      DiscSpan(Y - 1, A, B, U0, U1);
      DiscSpan(Y + 1, A, B, D0, D1);
      const int32_t I0 = std::max({F0 + 1, U0, D0});
      const int32_t I1 = std::min({F1 - 1, U1, D1});
      if (I0 >= I1) {
        Px.Span(Y, F0, F1, PenC);
        continue;
      }
      Px.Span(Y, F0, I0, PenC);
      if (Fill) Px.Span(Y, I0, I1, BrushC);
      Px.Span(Y, I1, F1, PenC);
    }
    return;
  }

  // A wide outline is centred on the box edge: a band of the pen's width
  // about the ellipse, over the brush's fill of the ellipse itself.
  const double H = W / 2.0;
  const double OA = A + H, OB = B + H, IA = A - H, IB = B - H;
  const int32_t Top = FloorPixel(CY - OB);
  const int32_t Bottom = CeilPixel(CY + OB);
  for (int32_t Y = std::max(Top, 0); Y < std::min(Bottom, Px.Height()); ++Y) {
    int32_t O0, O1, I0, I1;
    DiscSpan(Y, OA, OB, O0, O1);
    if (O0 >= O1) continue;
    // The hole is the strict inside of the inner ellipse.
    CentreSpan(CX, EllipseHalfWidth(IA, IB, Y + 0.5 - CY) - 1e-7, I0, I1);
    if (I0 >= I1) {
      Px.Span(Y, O0, O1, PenC);
      continue;
    }
    Px.Span(Y, O0, I0, PenC);
    if (Fill) Px.Span(Y, I0, I1, BrushC);
    Px.Span(Y, I1, O1, PenC);
  }
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { FPenPos = TPoint{X, Y}; }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint From = FPenPos;
  FPenPos = TPoint{X, Y};
  if (Pen.Style == psClear) return;
  EnsureDirect32(FTarget);
  const TPixels Px(FTarget);
  const QRgb C = ToQRgb(Pen.Color);
  const int64_t Reach = Pen.Width <= 1 ? 1 : Pen.Width / 2 + 1;
  Changed(std::min(From.X, X) - Reach, std::min(From.Y, Y) - Reach,
          std::max(From.X, X) + Reach, std::max(From.Y, Y) + Reach);
  if (Pen.Width <= 1) {
    ThinLine(Px, From, FPenPos, C);
    return;
  }
  const auto Near = [](int32_t V) { return V >= -ExactLineReach && V <= ExactLineReach; };
  if (Pen.Width <= ExactLineWidth && Near(From.X) && Near(From.Y) && Near(X) && Near(Y)) {
    WideLine(Px, From, FPenPos, Pen.Width, C);
  } else {
    WideLineFarOff(Px, From, FPenPos, Pen.Width, C);
  }
}

namespace {
const TResolvedFont& CurrentFont(const TFont& F) {
  return ResolveFont(TFontKey{F.Name, F.Height, F.Bold, F.Underline});
}

bool SameFace(const TFont& A, const TFont& B) {
  return A.Height == B.Height && A.Bold == B.Bold && A.Underline == B.Underline &&
         A.Name == B.Name;
}

// Cached texts: the health-bar labels and the countdown repeat every frame.
// Kept small; an unusual run of different texts only starts the cache afresh.
constexpr size_t TextCacheSize = 64;

struct TTextWidth {
  TFont Font;
  std::string Text;
  int32_t Width;
};

// One text drawn once in one font and colour, onto nothing: the pixels its
// glyphs set (Ink, 0 where unset, with its top-left at InkLeft, InkTop from
// the text's place) and its cell. Exact when every glyph pixel is set
// whole, so that copying them gives what drawing gives; otherwise the text
// is drawn afresh each time.
struct TTextPicture {
  TFont Font;
  std::string Text;
  int32_t Advance = 0;
  int32_t Cell = 0;
  bool Exact = false;
  QImage Ink;
  int32_t InkLeft = 0;
  int32_t InkTop = 0;
};

// Text with its top-left at (X, Y), drawn as the painter draws it.
void PaintText(QImage* Img, int32_t X, int32_t Y, const TResolvedFont& RF, const QString& S,
               QRgb Colour) {
  QPainter P(Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  P.setFont(RF.Font);
  P.setPen(QColor::fromRgb(Colour));
  P.drawText(X, Y + RF.Metrics.ascent(), S);
}

TTextPicture MakeTextPicture(const TFont& Font, const std::string& Text) {
  TTextPicture T;
  T.Font = Font;
  T.Text = Text;
  const TResolvedFont& RF = CurrentFont(Font);
  const QString S = QString::fromStdString(Text);
  T.Advance = RF.Metrics.horizontalAdvance(S);
  T.Cell = RF.Metrics.height();
  // The glyphs' bounds, grown by a pixel all round, and the cell: the
  // picture is drawn within these. Ink found on its outer edge may reach
  // beyond it, and the text is then drawn afresh each time instead.
  const QRect Glyphs = RF.Metrics.boundingRect(S).translated(0, RF.Metrics.ascent());
  const QRect Box = Glyphs.adjusted(-2, -2, 2, 2).united(QRect(0, 0, T.Advance, T.Cell));
  const QRgb Colour = ToQRgb(Font.Color);
  // Drawn on black and on white: a pixel the glyphs set shows the same colour
  // on both, one they leave shows each ground, one they blend differs.
  QImage Ink(Box.size(), QImage::Format_RGB32);
  Ink.fill(ToQRgb(clBlack));
  QImage OnWhite(Box.size(), QImage::Format_RGB32);
  OnWhite.fill(ToQRgb(clWhite));
  PaintText(&Ink, -Box.left(), -Box.top(), RF, S, Colour);
  PaintText(&OnWhite, -Box.left(), -Box.top(), RF, S, Colour);
  T.Exact = true;
  for (int32_t Y = 0; Y < Ink.height(); ++Y) {
    auto* B = reinterpret_cast<QRgb*>(Ink.scanLine(Y));
    const auto* W = reinterpret_cast<const QRgb*>(OnWhite.constScanLine(Y));
    for (int32_t X = 0; X < Ink.width(); ++X) {
      if (B[X] == ToQRgb(clBlack) && W[X] == ToQRgb(clWhite)) {
        B[X] = 0;  // untouched
        continue;
      }
      const bool Edge = X == 0 || Y == 0 || X == Ink.width() - 1 || Y == Ink.height() - 1;
      if (B[X] != W[X] || B[X] != Colour || Edge) T.Exact = false;
    }
  }
  if (T.Exact) {
    T.Ink = Ink;
    T.InkLeft = Box.left();
    T.InkTop = Box.top();
  }
  return T;
}

const TTextPicture& TextPicture(const TFont& Font, const std::string& Text) {
  // Never freed, like the fonts the pictures were drawn with.
  static auto& Cache = *new std::vector<TTextPicture>;
  for (const TTextPicture& T : Cache) {
    if (T.Font.Color == Font.Color && SameFace(T.Font, Font) && T.Text == Text) return T;
  }
  if (Cache.size() >= TextCacheSize) Cache.clear();
  Cache.push_back(MakeTextPicture(Font, Text));
  return Cache.back();
}
}  // namespace

int32_t TCanvas::TextWidth(const std::string& Text) {
  static auto& Cache = *new std::vector<TTextWidth>;
  for (const TTextWidth& T : Cache) {
    if (SameFace(T.Font, Font) && T.Text == Text) return T.Width;
  }
  if (Cache.size() >= TextCacheSize) Cache.clear();
  const int32_t W = CurrentFont(Font).Metrics.horizontalAdvance(QString::fromStdString(Text));
  Cache.push_back(TTextWidth{Font, Text, W});
  return W;
}

int32_t TCanvas::TextHeight(const std::string& /*Text*/) { return CurrentFont(Font).Metrics.height(); }

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  EnsureDirect32(FTarget);
  if (FTarget->isNull()) return;
  const TTextPicture& T = TextPicture(Font, Text);
  // Text wholly off the bitmap is left out, so that the painter's own int
  // arithmetic never meets a far-off position; the margin of a cell's height
  // keeps glyphs that overhang their cell.
  const int64_t Margin = T.Cell;
  if (X >= FTarget->width() + Margin || Y >= FTarget->height() + Margin ||
      static_cast<int64_t>(X) + T.Advance + Margin <= 0 ||
      static_cast<int64_t>(Y) + T.Cell + Margin <= 0) {
    return;
  }
  const TPixels Px(FTarget);
  if (Brush.Style != bsClear) {
    const QRgb Box = ToQRgb(Brush.Color);
    for (int64_t Row = Y; Row < static_cast<int64_t>(Y) + T.Cell; ++Row) {
      Px.Span(Row, X, static_cast<int64_t>(X) + T.Advance, Box);
    }
    Changed(X, Y, static_cast<int64_t>(X) + T.Advance, static_cast<int64_t>(Y) + T.Cell);
  }
  if (!T.Exact) {
    Changed(X - Margin, Y - Margin, X + T.Advance + Margin, Y + T.Cell + Margin);
    PaintText(FTarget, X, Y, CurrentFont(Font), QString::fromStdString(Text), ToQRgb(Font.Color));
    return;
  }
  // The picture's pixels, clipped to the bitmap.
  const int64_t Left = static_cast<int64_t>(X) + T.InkLeft;
  const int64_t Top = static_cast<int64_t>(Y) + T.InkTop;
  const int64_t Row0 = std::max<int64_t>(Top, 0);
  const int64_t Row1 = std::min<int64_t>(Top + T.Ink.height(), Px.Height());
  const int64_t Col0 = std::max<int64_t>(Left, 0);
  const int64_t Col1 = std::min<int64_t>(Left + T.Ink.width(), Px.Width());
  Changed(Left, Top, Left + T.Ink.width(), Top + T.Ink.height());
  for (int64_t Row = Row0; Row < Row1; ++Row) {
    const auto* From = reinterpret_cast<const QRgb*>(T.Ink.constScanLine(static_cast<int>(Row - Top)));
    QRgb* To = Px.Row(Row);
    for (int64_t Col = Col0; Col < Col1; ++Col) {
      const QRgb P = From[Col - Left];
      if (P != 0) To[Col] = P;
    }
  }
}

QFont ResolvedFont(const TFont& F) { return CurrentFont(F).Font; }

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
