// Lines, ellipses and rectangles, written straight into the image's 32-bit
// pixels so that every pixel is exactly predictable and no painter is set up
// per call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_internal.h"

namespace {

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

}  // namespace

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
  // Rows Top to before Bottom, each the outline's ring [O0, O1) about the
  // brush's inside [I0, I1); a row whose inside is empty is all outline.
  const auto Rows = [&](int32_t Top, int32_t Bottom, auto RingSpan) {
    for (int32_t Y = std::max(Top, 0); Y < std::min(Bottom, Px.Height()); ++Y) {
      int32_t O0, O1, I0, I1;
      if (!RingSpan(Y, O0, O1, I0, I1)) continue;
      if (I0 >= I1) {
        Px.Span(Y, O0, O1, PenC);
        continue;
      }
      Px.Span(Y, O0, I0, PenC);
      if (Fill) Px.Span(Y, I0, I1, BrushC);
      Px.Span(Y, I1, O1, PenC);
    }
  };

  if (!Outline || W == 1) {
    // A one-pixel outline stays inside the box: the disc's own border pixels,
    // those with a side neighbour outside it, which makes a closed ring one
    // pixel thin. The brush fills the rest.
    Rows(Y1, Y2, [&](int32_t Y, int32_t& O0, int32_t& O1, int32_t& I0, int32_t& I1) {
      DiscSpan(Y, A, B, O0, O1);
      if (O0 >= O1) return false;
      if (!Outline) {
        I0 = O0, I1 = O1;
        return true;
      }
      int32_t U0, U1, D0, D1;
      DiscSpan(Y - 1, A, B, U0, U1);
      DiscSpan(Y + 1, A, B, D0, D1);
      I0 = std::max({O0 + 1, U0, D0});
      I1 = std::min({O1 - 1, U1, D1});
      return true;
    });
    return;
  }

  // A wide outline is centred on the box edge: a band of the pen's width
  // about the ellipse, over the brush's fill of the ellipse itself.
  const double H = W / 2.0;
  const double OA = A + H, OB = B + H, IA = A - H, IB = B - H;
  Rows(FloorPixel(CY - OB), CeilPixel(CY + OB),
       [&](int32_t Y, int32_t& O0, int32_t& O1, int32_t& I0, int32_t& I1) {
         DiscSpan(Y, OA, OB, O0, O1);
         if (O0 >= O1) return false;
         // The hole is the strict inside of the inner ellipse.
         CentreSpan(CX, EllipseHalfWidth(IA, IB, Y + 0.5 - CY) - 1e-7, I0, I1);
         return true;
       });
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
