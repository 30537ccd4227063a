// Renders every position of every phase of the built-in library side by side
// into one PNG, one row per phase, so the moves can be looked over at a glance.
// The figure is drawn as the game draws it: a head circle of radius 6 units
// about point 0 and nine lines, 8 pixels wide per unit of scale.
//
//   contact_sheet <out.png> [scale]
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "shared/phases.h"

namespace {
constexpr int32_t LabelWidth = 130;
constexpr int32_t CaptionHeight = 16;
constexpr int32_t Margin = 14;  // local units around the widest pose
constexpr int32_t TopUnits = 145;  // room above the ground line, local units
constexpr TColor Ink = clBlack;
constexpr TColor GroundColor = 0xC0C0C0;
constexpr TColor RowLine = 0xE8E8E8;

// The figure's lines, each a chain of point indexes.
constexpr int32_t Chains[5][3] = {{ptTop, ptBottom, -1},
                                  {ptTop, ptLElbow, ptLHand},
                                  {ptTop, ptRElbow, ptRHand},
                                  {ptBottom, ptLKnee, ptLFoot},
                                  {ptBottom, ptRKnee, ptRFoot}};

struct TExtent {
  int32_t MinX = 0, MaxX = 0;
};

TExtent PoseExtent(const TPhasePosition& P) {
  TExtent E{P.Points[0].X, P.Points[0].X};
  for (const TPoint& Q : P.Points) {
    E.MinX = std::min(E.MinX, Q.X);
    E.MaxX = std::max(E.MaxX, Q.X);
  }
  return E;
}

// A figure facing screen-left: local x maps to screen x unchanged, y up.
void DrawPose(TCanvas* C, const TPhasePosition& P, int32_t OX, int32_t OY, int32_t Scale) {
  auto SX = [&](int32_t X) { return OX + X * Scale; };
  auto SY = [&](int32_t Y) { return OY - Y * Scale; };
  C->Pen.Color = Ink;
  C->Pen.Style = psSolid;
  C->Pen.Width = PenWidthPerScale * Scale;
  C->Brush.Color = Ink;
  C->Brush.Style = bsSolid;
  const TPoint& H = P.Points[ptHead];
  C->Ellipse(SX(H.X - HeadDrawRadius), SY(H.Y - HeadDrawRadius), SX(H.X + HeadDrawRadius),
             SY(H.Y + HeadDrawRadius));
  for (const auto& Chain : Chains) {
    C->MoveTo(SX(P.Points[Chain[0]].X), SY(P.Points[Chain[0]].Y));
    for (int32_t K = 1; K < 3 && Chain[K] >= 0; ++K)
      C->LineTo(SX(P.Points[Chain[K]].X), SY(P.Points[Chain[K]].Y));
  }
}

void Text(TCanvas* C, int32_t X, int32_t Y, const std::string& S, int32_t Height, bool Bold) {
  C->Font.Name = DefaultFontName;
  C->Font.Height = Height;
  C->Font.Color = Ink;
  C->Font.Bold = Bold;
  C->Brush.Style = bsClear;
  C->TextOut(X, Y, S);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <out.png> [scale]\n", argv[0]);
    return 2;
  }
  const int32_t Scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if (Scale < 1 || Scale > 8) {
    std::fprintf(stderr, "scale must be 1 to 8\n");
    return 2;
  }

  TPhaseLib Lib;
  int32_t MostPositions = 1;
  int32_t WidestPose = 0;
  for (int32_t I = 0; I < Lib.Count(); ++I) {
    const PPhase P = Lib.Items(I);
    MostPositions = std::max(MostPositions, P->Number);
    for (const TPhasePosition& Pos : P->Positions) {
      const TExtent E = PoseExtent(Pos);
      WidestPose = std::max(WidestPose, E.MaxX - E.MinX);
    }
  }
  const int32_t CellW = (WidestPose + 2 * Margin) * Scale;
  const int32_t CellH = CaptionHeight + (TopUnits + Margin) * Scale;
  const int32_t Width = LabelWidth + MostPositions * CellW;
  const int32_t Height = Lib.Count() * CellH;

  TBitmap Sheet(Width, Height);
  TCanvas* C = Sheet.Canvas();
  C->Brush.Color = clWhite;
  C->FillRect(Rect(0, 0, Width, Height));

  for (int32_t Row = 0; Row < Lib.Count(); ++Row) {
    const PPhase P = Lib.Items(Row);
    const int32_t Top = Row * CellH;
    const int32_t Ground = Top + CaptionHeight + TopUnits * Scale;
    C->Brush.Color = RowLine;
    C->FillRect(Rect(0, Top, Width, Top + 1));
    Text(C, 6, Top + CellH / 2 - 8, std::to_string(Row) + " " + P->Name, 14, true);
    C->Brush.Color = GroundColor;
    C->FillRect(Rect(LabelWidth, Ground, LabelWidth + P->Number * CellW, Ground + 1));
    for (int32_t I = 0; I < P->Number; ++I) {
      const TPhasePosition& Pos = P->Positions[I];
      const int32_t Left = LabelWidth + I * CellW;
      Text(C, Left + 4, Top + 2, std::to_string(I) + "  " + std::to_string(Pos.Time) + " ms", 12,
           false);
      // Each pose is centred in its cell: travelling phases would not fit
      // their cells at their true offsets.
      const TExtent E = PoseExtent(Pos);
      const int32_t OX = Left + CellW / 2 - (E.MinX + E.MaxX) * Scale / 2;
      DrawPose(C, Pos, OX, Ground, Scale);
    }
  }

  if (!Sheet.Image().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
