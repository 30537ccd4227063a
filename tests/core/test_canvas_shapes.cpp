#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "platform/canvas.h"

using namespace canvas_fixture;

namespace {

struct EllipseCase {
  const char* Name;
  int32_t X1, Y1, X2, Y2;
  std::string Expected;
};

// A droplet: clear pen, solid brush, a disc inside the box's right and bottom
// exclusive bounds, symmetric both ways.
TEST(Canvas, EllipseWithClearPenFillsADiscInsideTheBox) {
  const std::vector<EllipseCase> Cases = {
      {"2x2", 1, 1, 3, 3, Rows({"........", ".rr.....", ".rr.....", "........"})},
      {"3x3", 1, 0, 4, 3, Rows({".rrr....", ".rrr....", ".rrr....", "........"})},
      {"4x4", 0, 0, 4, 4, Rows({".rr.....", "rrrr....", "rrrr....", ".rr....."})},
      {"6x4", 1, 0, 7, 4, Rows({"..rrrr..", ".rrrrrr.", ".rrrrrr.", "..rrrr.."})},
      {"corners swapped", 4, 4, 0, 0, Rows({".rr.....", "rrrr....", "rrrr....", ".rr....."})},
      {"empty", 2, 1, 2, 3, Rows({"........", "........", "........", "........"})},
  };
  for (const auto& C : Cases) {
    TBitmap B(8, 4);
    TCanvas* Cv = B.Canvas();
    Cv->Pen.Style = psClear;
    Cv->Pen.Width = 1;
    Cv->Brush.Style = bsSolid;
    Cv->Brush.Color = clRed;
    Cv->Ellipse(C.X1, C.Y1, C.X2, C.Y2);
    EXPECT_EQ(Picture(B), C.Expected) << C.Name;
  }
}

TEST(Canvas, SixPixelDiscIsRoundAndSymmetric) {
  TBitmap B(8, 8);
  TCanvas* C = B.Canvas();
  C->Pen.Style = psClear;
  C->Brush.Color = clRed;
  C->Ellipse(1, 1, 7, 7);
  EXPECT_EQ(Picture(B), Rows({"........", "..rrrr..", ".rrrrrr.", ".rrrrrr.", ".rrrrrr.",
                              ".rrrrrr.", "..rrrr..", "........"}));
}

// The editor's point-path marks: a one-pixel pen, clear brush, a hollow ring
// inside the box that leaves the background in the middle.
TEST(Canvas, EllipseWithThinPenAndClearBrushIsAHollowRing) {
  TBitmap B(8, 8);
  TCanvas* C = B.Canvas();
  C->Pen.Color = clBlack;
  C->Pen.Width = 1;
  C->Brush.Style = bsClear;
  C->Ellipse(1, 1, 7, 7);
  EXPECT_EQ(Picture(B), Rows({"........", "..####..", ".#....#.", ".#....#.", ".#....#.",
                              ".#....#.", "..####..", "........"}));
}

TEST(Canvas, EllipseWithThinPenOutlinesThenBrushFillsTheInside) {
  TBitmap B(6, 6);
  TCanvas* C = B.Canvas();
  C->Pen.Color = clBlack;
  C->Brush.Color = clRed;
  C->Ellipse(0, 0, 6, 6);
  EXPECT_EQ(Picture(B), Rows({".####.", "#rrrr#", "#rrrr#", "#rrrr#", "#rrrr#", ".####."}));
}

// The head: a 12-pixel box with an 8-pixel pen. The outline is centred on
// the box edge, so the disc reaches 4 pixels beyond the box on every side.
TEST(Canvas, WidePenOutlineIsCentredOnTheBoxEdge) {
  TBitmap B(30, 30);
  TCanvas* C = B.Canvas();
  C->Pen.Color = clBlack;
  C->Pen.Width = 8;
  C->Brush.Color = clRed;
  C->Ellipse(9, 9, 21, 21);
  int32_t MinX = 99, MaxX = -1, MinY = 99, MaxY = -1;
  for (int32_t Y = 0; Y < 30; ++Y)
    for (int32_t X = 0; X < 30; ++X)
      if (C->Pixel(X, Y) != clWhite) {
        MinX = std::min(MinX, X);
        MaxX = std::max(MaxX, X);
        MinY = std::min(MinY, Y);
        MaxY = std::max(MaxY, Y);
        // Mirror symmetry both ways about the box centre (15, 15).
        EXPECT_EQ(C->Pixel(29 - X, Y), C->Pixel(X, Y)) << X << "," << Y;
        EXPECT_EQ(C->Pixel(X, 29 - Y), C->Pixel(X, Y)) << X << "," << Y;
      }
  EXPECT_EQ(MinX, 5);
  EXPECT_EQ(MaxX, 24);
  EXPECT_EQ(MinY, 5);
  EXPECT_EQ(MaxY, 24);
  EXPECT_EQ(C->Pixel(15, 15), clRed);  // the brush shows in the middle
  EXPECT_EQ(C->Pixel(15, 9), clBlack);
  EXPECT_EQ(C->Pixel(5, 5), clWhite);  // a disc, not a square
}

TEST(Canvas, ClearPenAndClearBrushEllipseDrawsNothing) {
  TBitmap B(8, 8);
  TCanvas* C = B.Canvas();
  C->Pen.Style = psClear;
  C->Brush.Style = bsClear;
  C->Ellipse(0, 0, 8, 8);
  EXPECT_EQ(CountColour(B, clWhite), 64);
}

TEST(Canvas, EllipseIsClippedAtTheBitmapEdges) {
  TBitmap B(4, 4);
  TCanvas* C = B.Canvas();
  C->Pen.Width = 8;
  C->Brush.Color = clRed;
  C->Ellipse(-10, -10, 2, 2);
  EXPECT_EQ(C->Pixel(0, 0), clBlack);
  C->Pen.Width = 1;
  C->Ellipse(1, -2, 6, 6);
  EXPECT_EQ(C->Pixel(1, 2), clBlack);
  EXPECT_EQ(C->Pixel(3, 3), clRed);
}

// Thin lines leave out their end pixel, so the next segment of a polyline
// starts exactly where this one stopped.
TEST(Canvas, ThinLineLeavesOutItsEndPixel) {
  struct Case {
    const char* Name;
    TPoint From, To;
    std::string Expected;
  };
  const std::vector<Case> Cases = {
      {"right", {0, 1}, {4, 1}, Rows({"......", "####..", "......", "......"})},
      {"left", {4, 1}, {0, 1}, Rows({"......", ".####.", "......", "......"})},
      {"down", {2, 0}, {2, 3}, Rows({"..#...", "..#...", "..#...", "......"})},
      {"diagonal", {0, 0}, {3, 3}, Rows({"#.....", ".#....", "..#...", "......"})},
      {"shallow", {0, 0}, {6, 2}, Rows({"##....", "..###.", ".....#", "......"})},
      {"single point", {1, 1}, {1, 1}, Rows({"......", "......", "......", "......"})},
  };
  for (const auto& C : Cases) {
    TBitmap B(6, 4);
    B.Canvas()->MoveTo(C.From.X, C.From.Y);
    B.Canvas()->LineTo(C.To.X, C.To.Y);
    EXPECT_EQ(Picture(B), C.Expected) << C.Name;
    EXPECT_EQ(B.Canvas()->PenPos(), C.To) << C.Name;
  }
}

TEST(Canvas, ThinPolylineTurnsAtTheSharedCorner) {
  TBitmap B(5, 5);
  TCanvas* C = B.Canvas();
  C->MoveTo(0, 0);
  C->LineTo(4, 0);
  C->LineTo(4, 4);
  C->LineTo(0, 4);
  EXPECT_EQ(Picture(B), Rows({"#####", "....#", "....#", "....#", ".####"}));
}

// A width-8 line: exactly 8 rows across, ends rounded with a 4-pixel radius
// beyond each end point.
TEST(Canvas, WideLineHasItsWidthAndRoundEnds) {
  TBitmap B(30, 12);
  TCanvas* C = B.Canvas();
  C->Pen.Width = 8;
  C->MoveTo(8, 6);
  C->LineTo(20, 6);
  for (int32_t X = 8; X <= 20; ++X) {
    int Column = 0;
    for (int32_t Y = 0; Y < 12; ++Y) Column += C->Pixel(X, Y) == clBlack;
    EXPECT_EQ(Column, 8) << "column " << X;
  }
  EXPECT_EQ(C->Pixel(8, 2), clBlack);
  EXPECT_EQ(C->Pixel(8, 9), clBlack);
  EXPECT_EQ(C->Pixel(8, 1), clWhite);
  EXPECT_EQ(C->Pixel(8, 10), clWhite);
  // The caps reach 4 pixels past the ends on the axis, and are round.
  EXPECT_EQ(C->Pixel(4, 6), clBlack);
  EXPECT_EQ(C->Pixel(3, 6), clWhite);
  EXPECT_EQ(C->Pixel(23, 6), clBlack);
  EXPECT_EQ(C->Pixel(24, 6), clWhite);
  EXPECT_EQ(C->Pixel(4, 2), clWhite);
  EXPECT_EQ(C->Pixel(23, 9), clWhite);
  EXPECT_EQ(C->Pixel(4, 2), clWhite);
  EXPECT_EQ(C->PenPos(), (TPoint{20, 6}));
}

TEST(Canvas, WideLineOfOddWidthIsCentredOnItsPixels) {
  TBitmap B(12, 9);
  TCanvas* C = B.Canvas();
  C->Pen.Width = 3;
  C->MoveTo(3, 4);
  C->LineTo(8, 4);
  EXPECT_EQ(Picture(B), Rows({"............", "............", "............", "..########..",
                              "..########..", "..########..", "............", "............",
                              "............"}));
}

// Two wide segments meeting at a sharp angle: the round join fills the outer
// corner as a disc about the shared point, with no notch and no spike.
TEST(Canvas, WideLinesMeetInARoundJoin) {
  TBitmap B(30, 30);
  TCanvas* C = B.Canvas();
  C->Pen.Width = 8;
  C->MoveTo(5, 15);
  C->LineTo(15, 15);
  C->LineTo(15, 25);
  // Every pixel within the pen's radius of the corner is painted ...
  for (int32_t Y = 11; Y <= 18; ++Y)
    for (int32_t X = 11; X <= 18; ++X) {
      const double DX = X + 0.5 - 15, DY = Y + 0.5 - 15;
      if (DX * DX + DY * DY < 15.9) {
        EXPECT_EQ(C->Pixel(X, Y), clBlack) << X << "," << Y;
      }
    }
  // ... and the outer corner is cut round, not square.
  EXPECT_EQ(C->Pixel(18, 11), clWhite);
}

// Against a plain per-pixel test of distance to the segment, over segments of
// every direction, lengths from zero and widths odd and even, partly outside
// the bitmap.
TEST(Canvas, WideLineCoversExactlyThePixelsWithinHalfItsWidth) {
  auto Next = CaseDraws(12345);
  for (int Case = 0; Case < 300; ++Case) {
    const int32_t W = 2 + Next(15);
    const TPoint A{Next(50) - 5, Next(50) - 5};
    const TPoint B = Case % 10 == 0 ? A : TPoint{Next(50) - 5, Next(50) - 5};
    TBitmap Bmp(40, 40);
    TCanvas* C = Bmp.Canvas();
    C->Pen.Width = W;
    C->MoveTo(A.X, A.Y);
    C->LineTo(B.X, B.Y);
    const double Off = W % 2 == 1 ? 0.5 : 0.0;
    const double AX = A.X + Off, AY = A.Y + Off, VX = B.X - A.X, VY = B.Y - A.Y;
    const double Len2 = VX * VX + VY * VY;
    int Wrong = 0;
    for (int32_t Y = 0; Y < 40; ++Y)
      for (int32_t X = 0; X < 40; ++X) {
        const double QX = X + 0.5, QY = Y + 0.5;
        const double T =
            Len2 > 0 ? std::clamp(((QX - AX) * VX + (QY - AY) * VY) / Len2, 0.0, 1.0) : 0.0;
        const double DX = QX - AX - T * VX, DY = QY - AY - T * VY;
        const bool In = DX * DX + DY * DY <= W * W / 4.0 + 1e-9;
        Wrong += In != (C->Pixel(X, Y) == clBlack);
      }
    EXPECT_EQ(Wrong, 0) << "width " << W << " from " << A.X << "," << A.Y << " to " << B.X << ","
                        << B.Y;
  }
}

// Against the usual incremental error walk, over lines of every direction,
// partly or wholly outside the bitmap.
TEST(Canvas, ThinLinePaintsThePixelsOfTheErrorWalk) {
  auto Next = CaseDraws(777);
  for (int Case = 0; Case < 400; ++Case) {
    const TPoint A{Next(60) - 10, Next(60) - 10};
    const TPoint B{Next(60) - 10, Next(60) - 10};
    TBitmap Bmp(40, 40), Expected(40, 40);
    Bmp.Canvas()->MoveTo(A.X, A.Y);
    Bmp.Canvas()->LineTo(B.X, B.Y);
    int32_t X = A.X, Y = A.Y;
    const int32_t DX = std::abs(B.X - X), DY = -std::abs(B.Y - Y);
    const int32_t SX = X < B.X ? 1 : -1, SY = Y < B.Y ? 1 : -1;
    int32_t Err = DX + DY;
    while (X != B.X || Y != B.Y) {
      Expected.Canvas()->SetPixel(X, Y, clBlack);
      const int32_t E2 = 2 * Err;
      if (E2 >= DY) Err += DY, X += SX;
      if (E2 <= DX) Err += DX, Y += SY;
    }
    EXPECT_EQ(Bmp.Image(), Expected.Image())
        << "from " << A.X << "," << A.Y << " to " << B.X << "," << B.Y;
  }
}

// Shapes may come from anywhere in the int range (a droplet left in flight for
// an hour is held at 2^30): what reaches the bitmap is drawn, the rest is cut
// off, and no sum or span of two coordinates overflows.
TEST(Canvas, ShapesFromFarOffCoordinatesDrawWhatReachesTheBitmap) {
  constexpr int32_t Min = INT32_MIN, Max = INT32_MAX;
  struct Case {
    const char* Name;
    std::function<void(TCanvas*)> Draw;
    std::string Expected;
  };
  const auto Line = [](int32_t Width, TPoint From, TPoint To) {
    return [=](TCanvas* C) {
      C->Pen.Width = Width;
      C->MoveTo(From.X, From.Y);
      C->LineTo(To.X, To.Y);
    };
  };
  const std::string White = Rows({"......", "......", "......", "......", "......", "......"});
  const std::vector<Case> Cases = {
      {"a disc over the whole int range covers the bitmap",
       [=](TCanvas* C) {
         C->Pen.Style = psClear;
         C->Ellipse(Min, -20, Max, 26);
       },
       Rows({"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"})},
      {"a wide outline over the whole int range crosses the top rows",
       [=](TCanvas* C) {
         C->Pen.Width = 8;
         C->Brush.Style = bsClear;
         C->Ellipse(Min, 0, Max, Max);
       },
       Rows({"######", "######", "######", "######", "......", "......"})},
      {"a thin outline over the whole int range is its top row",
       [=](TCanvas* C) {
         C->Brush.Style = bsClear;
         C->Ellipse(Min, 2, Max, Max);
       },
       Rows({"......", "......", "######", "......", "......", "......"})},
      {"a disc at the far corner is not seen",
       [=](TCanvas* C) { C->Ellipse(Max - 6, Max - 6, Max, Max); }, White},
      {"a wide outline around the whole int range leaves the bitmap to its fill",
       [=](TCanvas* C) {
         C->Pen.Width = 8;
         C->Ellipse(Min, Min, Max, Max);
       },
       Rows({"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"})},
      {"a thin line across the whole int range", Line(1, {Min, 1}, {Max, 1}),
       Rows({"......", "######", "......", "......", "......", "......"})},
      {"a thin line from far off reaches the bitmap on its own slope",
       Line(1, {-2000000000, 0}, {2000000000, 4}),
       Rows({"......", "......", "######", "......", "......", "......"})},
      {"a thin line from far off along the diagonal", Line(1, {-1000000000, -1000000000}, {4, 4}),
       Rows({"#.....", ".#....", "..#...", "...#..", "......", "......"})},
      {"a thin line far off", Line(1, {Max, Min}, {Min, Min}), White},
      {"a wide line to the far right", Line(2, {-5, 3}, {Max, 3}),
       Rows({"......", "......", "######", "######", "......", "......"})},
      {"a wide line toward a far point keeps its slope, which clamping its end would turn",
       Line(2, {0, 1}, {1 << 30, (1 << 29) + 1}),
       Rows({"#.....", "###...", ".####.", "...###", ".....#", "......"})},
      {"a wide line along the diagonal of the whole int range", Line(3, {Min, Min}, {Max, Max}),
       Rows({"###...", "####..", "#####.", ".#####", "..####", "...###"})},
      {"a wide upright line over the whole int range", Line(3, {3, Min}, {3, Max}),
       Rows({"..###.", "..###.", "..###.", "..###.", "..###.", "..###."})},
      {"a wide line far off", Line(8, {Min, Max}, {Max, Max}), White},
      {"rectangles over the whole int range",
       [=](TCanvas* C) {
         C->Brush.Color = clGreen;
         C->FillRect(Rect(Min, 4, Max, Max));
         C->Brush.Color = clBlue;
         C->FrameRect(Rect(Min, 1, Max, 3));
         C->FrameRect(Rect(Min, Min, Max, Max));
       },
       Rows({"......", "bbbbbb", "bbbbbb", "......", "gggggg", "gggggg"})},
      {"text far off on every side",
       [=](TCanvas* C) {
         for (const auto& [X, Y] : std::vector<TPoint>{{Max, 0}, {0, Max}, {Min, 0}, {0, Min},
                                                       {Max, Max}, {Min, Min}}) {
           C->TextOut(X, Y, "Ready");
         }
       },
       White},
  };
  for (const auto& C : Cases) {
    TBitmap B(6, 6);
    B.Canvas()->Brush.Color = clRed;
    C.Draw(B.Canvas());
    EXPECT_EQ(Picture(B), C.Expected) << C.Name;
  }
}

TEST(Canvas, ClearPenDrawsNoLineButStillMovesThePen) {
  TBitmap B(6, 6);
  TCanvas* C = B.Canvas();
  C->Pen.Style = psClear;
  C->Pen.Width = 4;
  C->MoveTo(0, 0);
  C->LineTo(5, 5);
  EXPECT_EQ(CountColour(B, clWhite), 36);
  EXPECT_EQ(C->PenPos(), (TPoint{5, 5}));
}

TEST(Canvas, FillAndFrameRectUseTheBrushColourWithExclusiveEdges) {
  struct Case {
    const char* Name;
    bool Frame;
    TRect R;
    std::string Expected;
  };
  const std::vector<Case> Cases = {
      {"fill", false, {1, 1, 4, 3}, Rows({"......", ".rrr..", ".rrr..", "......"})},
      {"frame", true, {0, 0, 5, 4}, Rows({"rrrrr.", "r...r.", "r...r.", "rrrrr."})},
      {"frame one row", true, {1, 1, 4, 2}, Rows({"......", ".rrr..", "......", "......"})},
      {"fill clipped", false, {-2, 2, 3, 9}, Rows({"......", "......", "rrr...", "rrr..."})},
      {"frame clipped", true, {3, -1, 9, 3}, Rows({"...r..", "...r..", "...rrr", "......"})},
      {"fill empty", false, {3, 1, 3, 3}, Rows({"......", "......", "......", "......"})},
      {"frame inverted", true, {4, 3, 1, 1}, Rows({"......", "......", "......", "......"})},
  };
  for (const auto& C : Cases) {
    TBitmap B(6, 4);
    TCanvas* Cv = B.Canvas();
    Cv->Brush.Color = clRed;
    Cv->Pen.Color = clBlue;  // never used by either
    if (C.Frame) {
      Cv->FrameRect(C.R);
    } else {
      Cv->FillRect(C.R);
    }
    EXPECT_EQ(Picture(B), C.Expected) << C.Name;
  }
}

TEST(Canvas, FillRectFillsEvenWhenTheBrushIsClear) {
  TBitmap B(3, 1);
  B.Canvas()->Brush.Style = bsClear;
  B.Canvas()->Brush.Color = clRed;
  B.Canvas()->FillRect(Rect(0, 0, 3, 1));
  EXPECT_EQ(Picture(B), Rows({"rrr"}));
}

// The point path relies on this: circles between line segments neither use
// nor move the pen's place.
TEST(Canvas, EllipseDoesNotMoveThePen) {
  TBitmap B(10, 10);
  TCanvas* C = B.Canvas();
  C->MoveTo(1, 2);
  C->Ellipse(5, 5, 9, 9);
  EXPECT_EQ(C->PenPos(), (TPoint{1, 2}));
}

// The wide line as it was computed before it went to integers: per row, in
// floating point, the union of the end discs and the band between them.
void FloatWideLine(QImage* Img, TPoint From, TPoint To, int32_t Width, QRgb C) {
  const double R = Width / 2.0;
  const double Off = (Width % 2 == 1) ? 0.5 : 0.0;
  const double AX = From.X + Off, AY = From.Y + Off, BX = To.X + Off, BY = To.Y + Off;
  const double VX = BX - AX, VY = BY - AY;
  const double Len2 = VX * VX + VY * VY;
  const double R2 = R * R + 1e-9;
  const double Len = std::sqrt(Len2);
  const auto Top = static_cast<int32_t>(std::floor(std::min(AY, BY) - R));
  const auto Bottom = static_cast<int32_t>(std::ceil(std::max(AY, BY) + R));
  for (int32_t PY = std::max(Top, 0); PY < std::min(Bottom, Img->height()); ++PY) {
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
    const int32_t First = std::max(static_cast<int32_t>(std::ceil(Lo - 0.5 - 1e-9)), 0);
    const int32_t Last = std::min(static_cast<int32_t>(std::floor(Hi - 0.5 + 1e-9)) + 1, Img->width());
    for (int32_t X = First; X < Last; ++X) Img->setPixel(X, PY, C);
  }
}

// The game's own range and beyond: arena-sized bitmaps, the game's and the
// editor's pens, lines of every direction and length, partly off the bitmap.
TEST(Canvas, WideLinePaintsWhatTheFloatingPointRunsPainted) {
  auto Next = CaseDraws(2024);
  int Different = 0;
  for (int Case = 0; Case < 3000; ++Case) {
    const bool Small = Case % 2 == 0;
    const int32_t W = Case % 3 == 0 ? 8 : Case % 3 == 1 ? 16 : 2 + Next(40);
    const int32_t Span = Small ? 60 : 800;
    const TPoint A{Next(Span) - Span / 6, Next(Span) - Span / 6};
    TPoint B{Next(Span) - Span / 6, Next(Span) - Span / 6};
    if (Case % 7 == 0) B.X = A.X + Next(5) - 2;
    if (Case % 11 == 0) B.Y = A.Y + Next(5) - 2;
    // Then the same shape elsewhere, as a figure's limb moves with it.
    const TPoint Shift{Next(41) - 20, Next(41) - 20};
    for (const TPoint& D : {TPoint{0, 0}, Shift}) {
      const TPoint From{A.X + D.X, A.Y + D.Y}, To{B.X + D.X, B.Y + D.Y};
      TBitmap Bmp(Small ? 40 : 600, Small ? 40 : 250);
      QImage Expected = Bmp.Image();
      TCanvas* C = Bmp.Canvas();
      C->Pen.Width = W;
      C->MoveTo(From.X, From.Y);
      C->LineTo(To.X, To.Y);
      FloatWideLine(&Expected, From, To, W, ToQRgb(clBlack));
      if (Bmp.Image() != Expected && ++Different <= 5) {
        ADD_FAILURE() << "width " << W << " from " << From.X << "," << From.Y << " to " << To.X
                      << "," << To.Y;
      }
    }
  }
  EXPECT_EQ(Different, 0);
}

}  // namespace
