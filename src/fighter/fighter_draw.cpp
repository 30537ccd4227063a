// The figure painting itself into the back buffer, with the players' health
// bars and labels and the editor's trajectory and point path. Every routine
// sets the canvas attributes it needs and restores none: drawing later in
// the frame relies on what is left behind.
#include <cmath>

#include "fighter/fighter.h"
#include "platform/canvas.h"

namespace {
constexpr int32_t PathMarkRadius = 2;

constexpr const char* PlayerLabels[2] = {"Player 1", "Player 2"};
constexpr int32_t FrameGap = 2;
constexpr int32_t LabelTop = 5;
constexpr int32_t LabelLeft1 = 10;
constexpr int32_t LabelRightMargin2 = 10;
constexpr int32_t LabelHeight = 14;

void DrawBarAndLabel(TCanvas* C, int32_t PlayerNo, int32_t Health, TColor Color) {
  const TRect& Bar = HealthBarRects[PlayerNo - 1];
  const char* const Label = PlayerLabels[PlayerNo - 1];
  const int32_t BarWidth = Bar.Right - Bar.Left;  // filled at full health
  // Half to even, as every float-to-integer rounding in the game: 25 points
  // fill 32 pixels, 35 fill 46.
  const auto F = static_cast<int32_t>(std::nearbyint(BarWidth * static_cast<double>(Health) /
                                                     FullHealth));
  TRect Fill = Bar;
  Fill.Right = Fill.Left + F;
  C->Brush.Style = bsSolid;
  C->Brush.Color = Color;
  if (!RectIsEmpty(Fill)) C->FillRect(Fill);
  TRect Frame = Bar;
  GrowRect(Frame, FrameGap, FrameGap);
  C->FrameRect(Frame);

  C->Font.Name = DefaultFontName;
  C->Font.Height = LabelHeight;
  C->Font.Color = clRed;
  C->Font.Bold = true;
  C->Brush.Style = bsClear;
  if (PlayerNo == 1) {
    C->TextOut(LabelLeft1, LabelTop, Label);
  } else {
    // Measured, so the label ends at x 590 whatever the font's metrics.
    const int32_t W = C->TextWidth(Label);
    C->TextOut(ArenaWidth - W - LabelRightMargin2, LabelTop, Label);
  }
}
}  // namespace

void TFighter::Draw() {
  TCanvas* C = BackCanvas;
  C->Pen.Color = Color;
  C->Brush.Color = Color;
  C->Pen.Style = psSolid;
  C->Pen.Width = Scale * PenWidthPerScale;
  C->Brush.Style = bsSolid;

  const TPoint& H = Pos.Points[ptHead];
  C->Ellipse(ToScreenX(H.X - HeadDrawRadius), ToScreenY(H.Y - HeadDrawRadius),
             ToScreenX(H.X + HeadDrawRadius), ToScreenY(H.Y + HeadDrawRadius));

  const TPoint* P = Pos.Points;
  MoveToPoint(P[ptTop].X, P[ptTop].Y);
  LineToPoint(P[ptBottom].X, P[ptBottom].Y);
  MoveToPoint(P[ptTop].X, P[ptTop].Y);
  LineToPoint(P[ptLElbow].X, P[ptLElbow].Y);
  LineToPoint(P[ptLHand].X, P[ptLHand].Y);
  MoveToPoint(P[ptTop].X, P[ptTop].Y);
  LineToPoint(P[ptRElbow].X, P[ptRElbow].Y);
  LineToPoint(P[ptRHand].X, P[ptRHand].Y);
  MoveToPoint(P[ptBottom].X, P[ptBottom].Y);
  LineToPoint(P[ptLKnee].X, P[ptLKnee].Y);
  LineToPoint(P[ptLFoot].X, P[ptLFoot].Y);
  MoveToPoint(P[ptBottom].X, P[ptBottom].Y);
  LineToPoint(P[ptRKnee].X, P[ptRKnee].Y);
  LineToPoint(P[ptRFoot].X, P[ptRFoot].Y);

  // The editor's figure (player 0) has no bar.
  if (PlayerNo == 1 || PlayerNo == 2) DrawBarAndLabel(C, PlayerNo, Health, Color);
}

void TFighter::DrawTrajectory() {
  const int32_t Remembered = PosIndex;
  Color = clGray;
  for (int32_t I = 0; I < Phase->Number; ++I) {
    SetPos(I);
    Draw();
  }
  SetPos(Remembered);
  Color = clBlack;
  Draw();
}

void TFighter::DrawPointPath(int32_t Point) {
  TCanvas* C = BackCanvas;
  C->Pen.Color = clYellow;
  C->Pen.Style = psSolid;
  C->Pen.Width = 1;
  C->Brush.Style = bsClear;
  // The stored positions, not the working copy: the path shows what the
  // phase plays.
  for (int32_t I = 0; I < Phase->Number; ++I) {
    const TPoint& Q = Phase->Positions[static_cast<size_t>(I)].Points[Point];
    const int32_t SX = ToScreenX(Q.X);
    const int32_t SY = ToScreenY(Q.Y);
    if (I == 0) {
      C->MoveTo(SX, SY);
    } else {
      C->LineTo(SX, SY);
    }
    C->Ellipse(SX - PathMarkRadius, SY - PathMarkRadius, SX + PathMarkRadius,
               SY + PathMarkRadius);
  }
}

void TFighter::MoveToPoint(int32_t PX, int32_t PY) {
  BackCanvas->MoveTo(ToScreenX(PX), ToScreenY(PY));
}

void TFighter::LineToPoint(int32_t PX, int32_t PY) {
  BackCanvas->LineTo(ToScreenX(PX), ToScreenY(PY));
}
