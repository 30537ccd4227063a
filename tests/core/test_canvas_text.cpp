/*
 * Checks the canvas's text output: its measurements, where glyph pixels land, and the pictures
 * kept for repeated text. The early tests measure and draw through a canvas and judge the bitmap
 * by counting colours or by the box that BoundsOf finds around one colour. FreshText then draws
 * the same text directly with QPainter as a reference, which the kept text has to match pixel for
 * pixel. The last test needs no bitmap: it feeds TextPictureBox made-up glyph bounds, since real
 * fonts would not yield such extremes on demand.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "platform/canvas.h"
#include "platform/canvas_internal.h"

using namespace canvas_fixture;

namespace {

TEST(Canvas, FontHeightIsTheWholeCellAndNeverTaller) {
  TBitmap B(10, 10);
  TCanvas* C = B.Canvas();
  C->Font.Name = "Arial";
  C->Font.Bold = true;
  C->Font.Height = 14;
  EXPECT_EQ(C->TextHeight("Player 1"), 14);
  // Not every height exists; the cell must still fit the box it is cleared in.
  for (int32_t H : {8, 13, 20, 40}) {
    C->Font.Height = H;
    EXPECT_LE(C->TextHeight("Ready"), H) << H;
    // A cell may fall at most two pixels short, so for H = 13 the heights 11, 12 and 13 pass and
    // 14 fails.
    EXPECT_GE(C->TextHeight("Ready"), H - 2) << H;
  }
}

TEST(Canvas, TextWidthGrowsWithTheTextAndWithBold) {
  TBitmap B(10, 10);
  TCanvas* C = B.Canvas();
  C->Font.Height = 14;
  EXPECT_EQ(C->TextWidth(""), 0);
  const std::string S = "Player 2";
  int32_t Last = 0;
  // Every added character must widen the prefix strictly, so a character measured as zero wide
  // fails here.
  for (size_t N = 1; N <= S.size(); ++N) {
    const int32_t W = C->TextWidth(S.substr(0, N));
    EXPECT_GT(W, Last) << S.substr(0, N);
    Last = W;
  }
  EXPECT_GT(Last, 30);
  EXPECT_LT(Last, 100);
  const int32_t Normal = C->TextWidth(S);
  C->Font.Bold = true;
  EXPECT_GE(C->TextWidth(S), Normal);
  C->Font.Height = 40;
  // Height 40 is about 2.9 times height 14, so more than double leaves room for rounding in the
  // font's metrics.
  EXPECT_GT(C->TextWidth(S), Normal * 2);
}

// Right and Bottom are exclusive. The start values lie outside the bitmaps used here, so the first
// matching pixel replaces all four. If the colour is absent they stay inverted and would pass the
// caller's edge checks, which is why the caller also requires a minimum count of ink.
struct Bounds {
  int32_t Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
};

Bounds BoundsOf(TBitmap& B, TColor C) {
  Bounds R;
  for (int32_t Y = 0; Y < B.Height(); ++Y)
    for (int32_t X = 0; X < B.Width(); ++X)
      if (B.Canvas()->Pixel(X, Y) == C) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return R;
}

TEST(Canvas, TextWithClearBrushLeavesTheBackgroundAroundTheGlyphs) {
  TBitmap B(80, 24);
  TCanvas* C = B.Canvas();
  C->FillRect(Rect(0, 0, 80, 24));  // white brush
  C->Font.Height = 14;
  C->Font.Bold = true;
  C->Font.Color = clRed;
  C->Brush.Style = bsClear;
  // Blue appears nowhere else in this picture, so a single blue pixel would show that the clear
  // brush had painted its box.
  C->Brush.Color = clBlue;
  C->TextOut(10, 5, "Player 2");
  EXPECT_EQ(CountColour(B, clBlue), 0);
  // Only exact glyph pixels: no antialiased shades.
  EXPECT_EQ(CountColour(B, clRed) + CountColour(B, clWhite), 80 * 24);
  const Bounds G = BoundsOf(B, clRed);
  EXPECT_GE(G.Left, 10);
  EXPECT_GE(G.Top, 5);
  EXPECT_LE(G.Right, 10 + C->TextWidth("Player 2") + 1);
  EXPECT_LE(G.Bottom, 5 + 14);
  EXPECT_GT(CountColour(B, clRed), 40);
}

TEST(Canvas, TextWithSolidBrushSitsInABoxOfItsWidthAndCellHeight) {
  TBitmap B(80, 24);
  TCanvas* C = B.Canvas();
  C->Font.Height = 14;
  C->Font.Color = clRed;
  C->Brush.Style = bsSolid;
  C->Brush.Color = clBlue;
  C->TextOut(10, 5, "Player 2");
  const int32_t W = C->TextWidth("Player 2");
  for (int32_t Y = 0; Y < 24; ++Y)
    for (int32_t X = 0; X < 80; ++X) {
      // The box is half open: its rows are 5 to 18. Inside it either colour is accepted, as the
      // glyph shapes depend on the font; outside it even one pixel of ink fails.
      const bool InBox = X >= 10 && X < 10 + W && Y >= 5 && Y < 5 + 14;
      const TColor P = C->Pixel(X, Y);
      if (InBox) {
        EXPECT_TRUE(P == clBlue || P == clRed) << X << "," << Y;
      } else {
        EXPECT_EQ(P, clWhite) << X << "," << Y;
      }
    }
  EXPECT_GT(CountColour(B, clRed), 40);
}

TEST(Canvas, UnderlineAddsARowOfInkBelowTheText) {
  TBitmap Plain(60, 20), Under(60, 20);
  for (TBitmap* B : {&Plain, &Under}) {
    B->Canvas()->Font.Height = 14;
    // The two bitmaps differ only in this flag, so any surplus of black must come from the
    // underline.
    B->Canvas()->Font.Underline = B == &Under;
    B->Canvas()->Brush.Style = bsClear;
    B->Canvas()->TextOut(2, 2, "ace");
  }
  EXPECT_GT(CountColour(Under, clBlack), CountColour(Plain, clBlack));
}

// Text as the painter draws it, each time afresh: what the canvas drew before
// it kept its texts.
void FreshText(QImage* Img, const TFont& F, const TBrush& Brush, int32_t X, int32_t Y,
               const std::string& Text) {
  const QFont Font = ResolvedFont(F);
  const QFontMetrics M(Font);
  const QString S = QString::fromStdString(Text);
  // The painter ends as the function returns, so the caller compares a finished image.
  QPainter P(Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  if (Brush.Style != bsClear) {
    P.fillRect(X, Y, M.horizontalAdvance(S), M.height(), QColor::fromRgb(ToQRgb(Brush.Color)));
  }
  P.setFont(Font);
  P.setPen(QColor::fromRgb(ToQRgb(F.Color)));
  // drawText takes the baseline while Y is the top of the cell, so the ascent is added: with Y = 5
  // and an ascent of 11 the baseline is at 16.
  P.drawText(X, Y + M.ascent(), S);
}

// The labels and the countdown are drawn from kept pictures: each must give
// the pixels the painter gives, at any place, over any picture, cut at the
// edges, with a clear brush and in a box, and again after the first time.
TEST(Canvas, KeptTextGivesThePixelsOfFreshlyDrawnText) {
  struct Case {
    const char* Text;
    int32_t Height;
    bool Bold;
    bool Underline;
    TColor Colour;
  };
  // "Player 2" comes in red and in green with all else equal, so a picture kept in one colour and
  // reused for the other is caught.
  const Case Cases[] = {{"Player 1", 14, true, false, clRed},   {"Player 2", 14, true, false, clRed},
                        {"Ready", 40, true, false, clRed},      {"GO!!!", 40, true, false, clRed},
                        {"Player 2", 14, true, false, clGreen}, {"Wjgq_|", 13, false, true, clBlue},
                        {"", 14, true, false, clRed}};
  const TPoint Places[] = {{10, 5}, {0, 0}, {-7, 3}, {55, -9}, {70, 30}, {-30, -30}, {300, 200}};
  TBitmap Ground(80, 50);
  // Each pixel gets its own colour, so background that is shifted or overwritten shows up. From
  // column 52 on X * 5 exceeds 255 and carries into the next byte, which keeps the columns
  // distinct: 51 gives 0xFF00 and 52 gives 0x10400.
  for (int32_t Y = 0; Y < 50; ++Y)
    for (int32_t X = 0; X < 80; ++X) Ground.Canvas()->SetPixel(X, Y, (X * 5) << 8 | (Y * 4));
  for (const Case& C : Cases) {
    for (int Round = 0; Round < 2; ++Round) {
      for (const TPoint& At : Places) {
        for (const TBrushStyle Style : {bsClear, bsSolid}) {
          TBitmap Kept(Ground.Image());
          TCanvas* K = Kept.Canvas();
          K->Font.Height = C.Height;
          K->Font.Bold = C.Bold;
          K->Font.Underline = C.Underline;
          K->Font.Color = C.Colour;
          K->Brush.Style = Style;
          K->Brush.Color = clYellow;
          K->TextOut(At.X, At.Y, C.Text);
          QImage Fresh = Ground.Image();
          FreshText(&Fresh, K->Font, K->Brush, At.X, At.Y, C.Text);
          EXPECT_EQ(Kept.Image(), Fresh) << '"' << C.Text << "\" at " << At.X << "," << At.Y
                                         << (Style == bsClear ? " clear" : " in a box")
                                         << (Round == 1 ? ", drawn again" : "");
          EXPECT_EQ(K->TextWidth(C.Text),
                    QFontMetrics(ResolvedFont(K->Font)).horizontalAdvance(QString::fromStdString(C.Text)));
        }
      }
    }
  }
}

// A kept text's picture is sized by its cell and by glyph bounds only near
// it: without usable fonts the toolkit reports glyphs 100000 pixels away,
// which once asked for a 40 GB picture.
TEST(Canvas, KeptTextPictureStaysNearItsCell) {
  struct Case {
    const char* Name;
    QRect Glyphs;
    int32_t Ascent, Advance, Cell;
    QRect Expected;
  };
  // Glyphs are relative to the baseline, the expected box to the cell's top left. In the first
  // case the ascent of 18 moves the top from -18 to 0, and two pixels on each side turn 57 by 22
  // into 61 by 26. In the overhanging case the 40 by 12 cell grows by its height of 12 on each
  // side, to 64 by 36. A null rectangle means no picture: 60000 by 4000 would be 240 million
  // pixels.
  const std::vector<Case> Cases = {
      {"glyphs in their cell, grown by two pixels", QRect(1, -18, 57, 22), 18, 58, 22,
       QRect(-1, -2, 61, 26)},
      {"the fallback's glyphs far away leave the cell", QRect(100000, 100000, 100, 20), 20, 100,
       20, QRect(0, 0, 100, 20)},
      {"glyphs at the far end of the int range", QRect(QPoint(INT_MAX - 10, INT_MIN),
       QPoint(INT_MAX, INT_MIN + 10)), 10, 30, 12, QRect(0, 0, 30, 12)},
      {"glyphs overhanging the cell are cut a cell's height out", QRect(-100, -500, 300, 1000),
       10, 40, 12, QRect(-12, -12, 64, 36)},
      {"an empty text keeps its few pixels", QRect(), 10, 0, 12, QRect(-2, 0, 4, 12)},
      {"a cell beyond any font", QRect(0, -10, 10, 12), 10, 10, 1 << 20, QRect()},
      {"an advance beyond any text", QRect(0, -10, 10, 12), 10, 1 << 20, 12, QRect()},
      {"a picture too large to keep", QRect(0, -3000, 60000, 4000), 3000, 60000, 4000, QRect()},
      {"a negative cell", QRect(0, -10, 10, 12), 10, 10, -5, QRect()},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(TextPictureBox(C.Glyphs, C.Ascent, C.Advance, C.Cell), C.Expected) << C.Name;
  }
}

}  // namespace
