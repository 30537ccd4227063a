/*
 * Checks the drawing surface on bitmaps compared pixel by pixel. The first tests cover colour
 * order, reads outside the bitmap and settings that last from call to call; later ones cover image
 * formats, resizing and empty bitmaps. Copying is judged by ReferenceBlit, which moves one pixel
 * at a time between bitmaps filled by FillPattern. The last two tests follow the changed
 * rectangles with which CopyChanges brings a front bitmap up to date, first through generated
 * drawing and then on the rectangles alone.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas_fixture.h"

using namespace canvas_fixture;

namespace {

TEST(Canvas, ColoursAreBgrInTheLowBytes) {
  EXPECT_EQ(ToQRgb(clRed), qRgb(255, 0, 0));
  EXPECT_EQ(ToQRgb(clBlue), qRgb(0, 0, 255));
  EXPECT_EQ(ToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
  EXPECT_EQ(FromQRgb(qRgb(0x56, 0x34, 0x12)), 0x123456u);
  TBitmap B(2, 2);
  B.Canvas()->SetPixel(1, 1, clRed);
  EXPECT_EQ(B.Image().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Canvas, NewBitmapIsWhiteAndOutsidePixelsReadInvalid) {
  TBitmap B(3, 2);
  EXPECT_EQ(Picture(B), Rows({"...", "..."}));
  // The value read outside has its top byte set, which the 24-bit colours here do not, so it
  // cannot be taken for a pixel. Column 3 is the first one past a width of 3.
  EXPECT_EQ(B.Canvas()->Pixel(-1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(B.Canvas()->Pixel(3, 0), 0xFFFFFFFFu);
  B.Canvas()->SetPixel(5, 5, clBlack);  // ignored, not a crash
  EXPECT_EQ(CountColour(B, clBlack), 0);
}

// Later drawing inherits what earlier drawing left: the droplets' clear pen
// and the label's clear brush stay for whoever draws next.
TEST(Canvas, SettingsPersistBetweenCalls) {
  TBitmap B(20, 20);
  TCanvas* C = B.Canvas();
  C->Pen.Style = psClear;
  C->Pen.Width = 1;
  C->Brush.Style = bsSolid;
  C->Brush.Color = clRed;
  C->Ellipse(0, 0, 4, 4);
  C->Ellipse(10, 10, 14, 14);
  EXPECT_EQ(C->Pen.Style, psClear);
  EXPECT_EQ(C->Brush.Color, clRed);
  EXPECT_EQ(C->Pixel(1, 1), clRed);
  EXPECT_EQ(C->Pixel(11, 11), clRed);
  EXPECT_EQ(CountColour(B, clBlack), 0);

  C->Font.Height = 14;
  C->Font.Bold = true;
  C->Brush.Style = bsClear;
  C->TextOut(0, 0, "A");
  EXPECT_EQ(C->Font.Height, 14);
  EXPECT_TRUE(C->Font.Bold);
  EXPECT_EQ(C->Brush.Style, bsClear);
}

// The reference: copy pixel by pixel wherever both places lie inside their
// bitmaps, reading from a snapshot of the source.
void ReferenceBlit(QImage& Dest, int32_t X, int32_t Y, int32_t W, int32_t H, const QImage& Src,
                   int32_t SX, int32_t SY) {
  // A zero or negative width or height never enters the loops, so such a case expects an unchanged
  // destination. Clipping is decided pixel by pixel, and a place outside either bitmap is skipped.
  for (int32_t J = 0; J < H; ++J)
    for (int32_t I = 0; I < W; ++I) {
      const int32_t DX = X + I, DY = Y + J, FX = SX + I, FY = SY + J;
      if (DX < 0 || DY < 0 || DX >= Dest.width() || DY >= Dest.height()) continue;
      if (FX < 0 || FY < 0 || FX >= Src.width() || FY >= Src.height()) continue;
      Dest.setPixel(DX, DY, Src.pixel(FX, FY));
    }
}

// Every pixel a different colour, so a shifted or mirrored copy shows.
void FillPattern(TBitmap& B, uint32_t Salt) {
  // In a 12 by 10 bitmap x adds at most 11 * 37 = 407, less than the 1031 a row adds, so no two
  // places share a value. A 10 by 8 source with salt 1 ends at 15469 and salt 2 begins at 15838,
  // so source and destination have no colour in common.
  for (int32_t Y = 0; Y < B.Height(); ++Y)
    for (int32_t X = 0; X < B.Width(); ++X)
      B.Canvas()->SetPixel(X, Y, static_cast<TColor>((X * 37 + Y * 1031 + Salt * 7919) & 0xFFFFFF));
}

struct BlitCase {
  const char* Name;
  int32_t X, Y, W, H, SX, SY;
};

// In "past dest left" x is -3, so source columns 3 to 5 land on columns 0 to 2. In "past src left"
// the source starts at -4, so its columns 0 and 1 land on 6 and 7. "whole" asks for 12 by 10 from
// a 10 by 8 source, and the last two columns and rows keep their old pixels.
const std::vector<BlitCase> BlitCases = {
    {"inside", 2, 3, 5, 4, 1, 1},
    {"whole", 0, 0, 12, 10, 0, 0},
    {"past dest left", -3, 2, 6, 3, 0, 0},
    {"past dest top", 1, -4, 5, 6, 2, 2},
    {"past dest right", 9, 1, 8, 3, 0, 0},
    {"past dest bottom", 2, 8, 3, 9, 0, 0},
    {"past src left", 2, 2, 6, 3, -4, 1},
    {"past src top", 2, 2, 3, 5, 1, -3},
    {"past src right", 0, 0, 8, 3, 9, 0},
    {"past src bottom", 0, 0, 3, 8, 0, 7},
    {"past every edge", -2, -2, 40, 40, -1, -3},
    {"far off", 1000, 1000, 5, 5, 0, 0},
    {"zero width", 1, 1, 0, 5, 0, 0},
    {"negative width", 5, 5, -3, 2, 0, 0},
    {"negative height", 5, 5, 2, -3, 0, 0},
};

TEST(Canvas, BitBltCopiesAndClipsAtEveryEdgeOfBothBitmaps) {
  for (const auto& C : BlitCases) {
    TBitmap Src(10, 8), Dest(12, 10);
    FillPattern(Src, 1);
    FillPattern(Dest, 2);
    QImage Expected = Dest.Image().copy();
    ReferenceBlit(Expected, C.X, C.Y, C.W, C.H, Src.Image(), C.SX, C.SY);
    BitBlt(Dest.Canvas(), C.X, C.Y, C.W, C.H, Src.Canvas(), C.SX, C.SY);
    EXPECT_EQ(Dest.Image(), Expected) << C.Name;
  }
}

TEST(Canvas, BitBltWithinOneBitmapCopiesOverlappingAreas) {
  // In "right" the pixels move by 2 columns: an in-place copy from left to right would overwrite
  // column 2 before reading it. "left" does the same to a copy that runs from right to left.
  const std::vector<BlitCase> Overlaps = {
      {"right", 2, 0, 8, 6, 0, 0},     {"left", 0, 0, 8, 6, 2, 0},
      {"down", 0, 3, 10, 5, 0, 0},     {"up", 0, 0, 10, 5, 0, 3},
      {"diagonal", 1, 1, 9, 7, 0, 0},  {"onto itself", 0, 0, 10, 8, 0, 0},
  };
  for (const auto& C : Overlaps) {
    TBitmap B(10, 8);
    FillPattern(B, 3);
    const QImage Before = B.Image().copy();
    QImage Expected = Before.copy();
    ReferenceBlit(Expected, C.X, C.Y, C.W, C.H, Before, C.SX, C.SY);
    BitBlt(B.Canvas(), C.X, C.Y, C.W, C.H, B.Canvas(), C.SX, C.SY);
    EXPECT_EQ(B.Image(), Expected) << C.Name;
  }
}

TEST(Canvas, BitBltLeavesTheSourceUntouched) {
  TBitmap Src(6, 6), Dest(6, 6);
  FillPattern(Src, 4);
  const QImage Before = Src.Image().copy();
  BitBlt(Dest.Canvas(), 0, 0, 6, 6, Src.Canvas(), 0, 0);
  // Drawing on the destination afterwards shows that even a copy of the whole bitmap leaves each
  // with pixels of its own.
  Dest.Canvas()->FillRect(Rect(0, 0, 6, 6));
  EXPECT_EQ(Src.Image(), Before);
}

TEST(Canvas, PicturesInOtherFormatsBecomeDrawable) {
  QImage Small(4, 3, QImage::Format_RGB888);
  Small.fill(QColor(0, 255, 0));
  TBitmap B(Small);
  EXPECT_EQ(B.Image().format(), QImage::Format_RGB32);
  EXPECT_EQ(B.Canvas()->Pixel(3, 2), clGreen);
  B.Canvas()->Brush.Color = clRed;
  B.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(B.Canvas()->Pixel(0, 0), clRed);

  // A canvas on someone else's image converts it once, in place.
  QImage Indexed(3, 3, QImage::Format_Indexed8);
  Indexed.setColorCount(1);
  Indexed.setColor(0, qRgb(0, 0, 255));
  Indexed.fill(0);
  TCanvas C(&Indexed);
  // The image's colour table has one entry and no green, so this write needs the conversion. Pixel
  // (1, 1) then shows that the table's blue survived it.
  C.SetPixel(0, 0, clGreen);
  EXPECT_EQ(C.Pixel(0, 0), clGreen);
  EXPECT_EQ(C.Pixel(1, 1), clBlue);
}

TEST(Canvas, SetSizeKeepsWhatFitsAndWhitensTheRest) {
  TBitmap B(4, 4);
  FillPattern(B, 5);
  const TColor Corner = B.Canvas()->Pixel(1, 1);
  B.SetSize(2, 6);
  EXPECT_EQ(B.Width(), 2);
  EXPECT_EQ(B.Height(), 6);
  EXPECT_EQ(B.Canvas()->Pixel(1, 1), Corner);
  EXPECT_EQ(B.Canvas()->Pixel(1, 5), clWhite);
  B.Canvas()->SetPixel(1, 5, clRed);  // the canvas follows the new image
  EXPECT_EQ(B.Image().pixel(1, 5), qRgb(255, 0, 0));
  B.SetSize(-1, 3);
  EXPECT_EQ(B.Width(), 0);
  B.Canvas()->FillRect(Rect(0, 0, 5, 5));  // nothing to draw on, no crash
}

TEST(Canvas, EmptyBitmapIgnoresAllDrawing) {
  TBitmap Empty, Other(4, 4);
  TCanvas* C = Empty.Canvas();
  C->Ellipse(0, 0, 4, 4);
  C->MoveTo(0, 0);
  C->LineTo(3, 3);
  C->Pen.Width = 8;
  C->LineTo(0, 0);
  C->FrameRect(Rect(0, 0, 4, 4));
  C->TextOut(0, 0, "x");
  BitBlt(C, 0, 0, 4, 4, Other.Canvas(), 0, 0);
  BitBlt(Other.Canvas(), 0, 0, 4, 4, C, 0, 0);
  EXPECT_EQ(CountColour(Other, clWhite), 16);
}

// Copying the changes of a back buffer after each batch of drawing keeps a
// front bitmap equal to it, while copying far less than the whole.
TEST(Canvas, CopyingTheChangesKeepsTheFrontEqualToTheBack) {
  TBitmap Back(600, 250), Front(600, 250), Ground(600, 250);
  for (int32_t Y = 0; Y < 250; ++Y)
    for (int32_t X = 0; X < 600; ++X) Ground.Canvas()->SetPixel(X, Y, static_cast<TColor>(X * 7 + Y));
  TChangedRects Copied;
  CopyChanges(Front.Canvas(), Back.Canvas(), Copied);
  ASSERT_EQ(Copied.Count(), 1) << "a new bitmap is new all over";
  EXPECT_EQ(*Copied.begin(), Rect(0, 0, 600, 250));
  EXPECT_EQ(Front.Image(), Back.Image());
  auto Next = CaseDraws(99);
  TCanvas* C = Back.Canvas();
  for (int Batch = 0; Batch < 200; ++Batch) {
    const int Ops = 1 + Next(6);
    for (int I = 0; I < Ops; ++I) {
      // X runs from -50 to 649 and Y from -50 to 299, so shapes can cross any edge or miss the
      // bitmap. The second corner lies -40 to +39 away, so it may also come before the first.
      const int32_t X = Next(700) - 50, Y = Next(350) - 50, X2 = X + Next(80) - 40, Y2 = Y + Next(80) - 40;
      C->Pen.Width = 1 + Next(12);
      C->Pen.Color = C->Brush.Color = static_cast<TColor>(Next(0xFFFFFF));
      C->Brush.Style = Next(2) == 0 ? bsClear : bsSolid;
      switch (Next(7)) {
        case 0: C->Ellipse(X, Y, X2, Y2); break;
        case 1: C->MoveTo(X, Y); C->LineTo(X2, Y2); break;
        case 2: C->FillRect(Rect(X, Y, X2, Y2)); break;
        case 3: C->FrameRect(Rect(X, Y, X2, Y2)); break;
        case 4: C->TextOut(X, Y, "Player 1"); break;
        case 5: BitBlt(C, X, Y, Next(100), Next(100), Ground.Canvas(), X2, Y2); break;
        case 6: C->SetPixel(X, Y, clRed); break;
      }
    }
    CopyChanges(Front.Canvas(), Back.Canvas(), Copied);
    ASSERT_EQ(Front.Image(), Back.Image()) << "batch " << Batch;
    ASSERT_LE(Copied.Count(), TChangedRects::Capacity);
  }
  // The last copy in the loop used up the record of changes, so a second copy without drawing
  // finds none.
  CopyChanges(Front.Canvas(), Back.Canvas(), Copied);
  EXPECT_EQ(Copied.Count(), 0) << "nothing drawn, nothing to copy";
}

TEST(Canvas, ChangedRectanglesMergeWhereTheyMeetAndStayFew) {
  TChangedRects R;
  R.Add(Rect(0, 0, 10, 10));
  R.Add(Rect(20, 0, 30, 10));
  EXPECT_EQ(R.Count(), 2) << "apart";
  // Touching edges are enough to merge: this one meets the first at x 10 and the second at x 20.
  R.Add(Rect(10, 5, 20, 6));
  ASSERT_EQ(R.Count(), 1) << "a bridge touching both joins all three";
  EXPECT_EQ(*R.begin(), Rect(0, 0, 30, 10));
  R.Add(Rect(5, 5, 5, 9));
  EXPECT_EQ(R.Count(), 1) << "an empty one is ignored";
  R.Clear();
  for (int32_t I = 0; I < 3 * TChangedRects::Capacity; ++I) R.Add(Rect(I * 20, 0, I * 20 + 5, 5));
  EXPECT_EQ(R.Count(), TChangedRects::Capacity);
  int64_t Covered = 0;
  for (const TRect& Q : R) Covered += static_cast<int64_t>(Q.Right - Q.Left) * (Q.Bottom - Q.Top);
  for (int32_t I = 0; I < 3 * TChangedRects::Capacity; ++I) {
    bool In = false;
    for (const TRect& Q : R) In = In || (Q.Left <= I * 20 && Q.Right >= I * 20 + 5 && Q.Top <= 0 && Q.Bottom >= 5);
    EXPECT_TRUE(In) << "rectangle " << I << " is still covered";
  }
  // 945 is 47 * 20 + 5, the right end of the last of 48 rectangles, which fits a Capacity of 16;
  // with another Capacity this number has to change too. One rectangle around them all would cover
  // 945 * 5 pixels.
  EXPECT_LT(Covered, 945 * 5) << "full, they join their nearest neighbours, not all into one";
}

}  // namespace
