// The figure's drawing: health bars, frame and labels, the mirror of facing,
// erasing, the editor's trajectory and point path, and the promise that the
// bounding rectangle holds everything the figure paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "fighter/fighter.h"
#include "platform/canvas.h"

namespace {

constexpr TColor Paper = clWhite;
constexpr TColor Ink = 0x00A000;  // green: neither the label's red nor black

// Each test paints through the global canvases BackCanvas and BackgroundCanvas, which the fixture
// points at its own bitmaps. The bitmaps are members and so die after TearDown has run, which is
// why the globals are cleared there first.
class FighterDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The phase library has to stand before a test builds its first fighter, because SetPhase and
    // AddPathPhase look phases up in it by name.
    PhaseLib = new TPhaseLib();
    EditMode = 0;
    Back = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
    Background = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
    Back->Image().fill(ToQRgb(Paper));
    Background->Image().fill(ToQRgb(Paper));
    BackCanvas = Back->Canvas();
    BackgroundCanvas = Background->Canvas();
  }
  void TearDown() override {
    // The canvas pointers are dropped while the bitmaps still exist, so at no moment does a global
    // point into a destroyed bitmap.
    BackCanvas = nullptr;
    BackgroundCanvas = nullptr;
    delete PhaseLib;
    PhaseLib = nullptr;
  }

  TColor At(int32_t X, int32_t Y) const { return FromQRgb(Back->Image().pixel(X, Y)); }
  // This resets pixels only. Pen, brush and font settings stay on the canvas, and several tests
  // below depend on that to see what one drawing call hands to the next.
  void Clear() { Back->Image().fill(ToQRgb(Paper)); }

  // A phase in the standing pose of a new phase, one position per place of
  // Path, whose point Point follows Path.
  static PPhase AddPathPhase(const std::string& Name, int32_t Point,
                             std::initializer_list<TPoint> Path) {
    // The phase gets exactly as many positions as Path has points, so the index in the loop below
    // cannot run past the last one. A point other than Point keeps its place from the new phase.
    PhaseLib->AddPhase(Name, static_cast<int32_t>(Path.size()), 50);
    PPhase P = PhaseLib->Find(Name);
    size_t I = 0;
    for (const TPoint& Q : Path) P->Positions[I++].Points[Point] = Q;
    return P;
  }

  std::unique_ptr<TBitmap> Back;
  std::unique_ptr<TBitmap> Background;
};

TEST_F(FighterDrawTest, HealthBarFillsFromItsLeftEdgeRoundingHalfToEven) {
  struct Case {
    int32_t Health, Fill;
  };
  // The fill is Health * 130 / 100, and the odd values land on a half: 35 gives 45.5 and goes up
  // to 46, 25 gives 32.5 and goes down to 32, 15 gives 19.5 and becomes 20, 5 gives 6.5 and
  // becomes 6. Plain rounding up would fail on 25 and 5.
  const Case Cases[] = {{100, 130}, {50, 65}, {35, 46}, {25, 32}, {15, 20}, {5, 6}, {0, 0}};
  for (int32_t Player : {1, 2}) {
    // Both bars are 130 columns wide, 10 to 139 and 460 to 589. Player 2's bar is not mirrored: it
    // too is filled from its left edge and empties from the right.
    const int32_t Left = Player == 1 ? 10 : 460;
    for (const Case& C : Cases) {
      Clear();
      TFighter F(Player, 300, 243, +1);
      F.Color = Ink;
      F.Health = C.Health;
      F.Draw();
      int32_t Filled = 0;
      for (int32_t X = Left; X < Left + 130; ++X) {
        // Every row of the bar, filled or empty alike.
        for (int32_t Y = 20; Y < 33; ++Y) {
          const bool Expected = X < Left + C.Fill;
          ASSERT_EQ(At(X, Y), Expected ? Ink : Paper)
              << "player " << Player << " health " << C.Health << " at " << X << "," << Y;
        }
        // Row 26 is the middle of the bar's rows 20 to 32. The count repeats the test of the width
        // as one number, which reads better in a failure than a single wrong pixel.
        if (At(X, 26) == Ink) ++Filled;
      }
      EXPECT_EQ(Filled, C.Fill) << "player " << Player << " health " << C.Health;
    }
  }
}

TEST_F(FighterDrawTest, FrameIsOnePixelInTheFigureColourWithAGapToTheBar) {
  for (int32_t Player : {1, 2}) {
    Clear();
    // Right and Bottom are exclusive. For player 1 the frame's outer columns are 8 and 141, the
    // gap columns 9 and 140, and the bar lies between them on 10 to 139.
    const TRect Frame = Player == 1 ? Rect(8, 18, 142, 35) : Rect(458, 18, 592, 35);
    TFighter F(Player, 300, 243, +1);
    F.Color = Ink;
    F.Health = 0;  // nothing but the frame around the bar
    F.Draw();
    for (int32_t X = Frame.Left; X < Frame.Right; ++X) {
      EXPECT_EQ(At(X, Frame.Top), Ink) << X;
      EXPECT_EQ(At(X, Frame.Bottom - 1), Ink) << X;
      // Outside the frame the check asks only for a colour other than the figure's, not for paper,
      // because red label pixels may reach the row just above the frame.
      EXPECT_NE(At(X, Frame.Top - 1), Ink) << X;
      EXPECT_NE(At(X, Frame.Bottom), Ink) << X;
      // The corner columns are left out: there the second row belongs to the frame's vertical
      // sides and is painted.
      if (X > Frame.Left && X < Frame.Right - 1) {
        EXPECT_NE(At(X, Frame.Top + 1), Ink) << "gap at " << X;
        EXPECT_NE(At(X, Frame.Bottom - 2), Ink) << "gap at " << X;
      }
    }
    for (int32_t Y = Frame.Top; Y < Frame.Bottom; ++Y) {
      EXPECT_EQ(At(Frame.Left, Y), Ink) << Y;
      EXPECT_EQ(At(Frame.Right - 1, Y), Ink) << Y;
      EXPECT_NE(At(Frame.Left - 1, Y), Ink) << Y;
      EXPECT_NE(At(Frame.Right, Y), Ink) << Y;
      if (Y > Frame.Top && Y < Frame.Bottom - 1) {
        EXPECT_NE(At(Frame.Left + 1, Y), Ink) << "gap at " << Y;
        EXPECT_NE(At(Frame.Right - 2, Y), Ink) << "gap at " << Y;
      }
    }
  }
}

// The extent of the red label's ink in the rows above the bars.
TRect RedInk(const QImage& Image, int32_t FromX, int32_t ToX) {
  // The rectangle starts inside out, so the first red pixel sets all four sides. If none is found
  // Right stays -1, and callers must test that before they trust the other sides.
  TRect R{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), -1, -1};
  for (int32_t Y = 0; Y < 18; ++Y)
    for (int32_t X = FromX; X < ToX; ++X)
      if (FromQRgb(Image.pixel(X, Y)) == clRed) {
        // Only exact red counts, so an edge pixel blended with the paper is not part of the
        // extent. Right and Bottom are kept one past the last red pixel, as in the other
        // rectangles.
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return R;
}

TEST_F(FighterDrawTest, LabelsStandAtTheArenaEdgesInBoldRedArial) {
  TFighter One(1, 200, 243, +1);
  TFighter Two(2, 400, 243, +1);
  One.Draw();
  const TRect Ink1 = RedInk(Back->Image(), 0, ArenaWidth);
  ASSERT_GE(Ink1.Right, 0) << "no label for player 1";
  EXPECT_GE(Ink1.Left, 10);
  EXPECT_LE(Ink1.Left, 12) << "the text cell starts at x 10";
  EXPECT_GE(Ink1.Top, 5);
  EXPECT_LE(Ink1.Bottom, 5 + 14);
  EXPECT_LT(Ink1.Right, 300);

  Clear();
  Two.Draw();
  const TRect Ink2 = RedInk(Back->Image(), 0, ArenaWidth);
  ASSERT_GE(Ink2.Right, 0) << "no label for player 2";
  // The text cell ends at 590 by its measured width; the ink of the final
  // "2" comes within a pixel or two of that edge.
  const int32_t W = BackCanvas->TextWidth("Player 2");
  EXPECT_LE(Ink2.Right, 590);
  EXPECT_GE(Ink2.Right, 587);
  // W was measured after Draw with the font Draw left on the canvas. Measured before any drawing,
  // it could describe another font and the left limit would be wrong.
  EXPECT_GE(Ink2.Left, 590 - W);
  EXPECT_GT(Ink2.Left, 300);

  // Nothing of the settings is restored: later drawing inherits them.
  EXPECT_EQ(BackCanvas->Brush.Style, bsClear);
  EXPECT_EQ(BackCanvas->Font.Name, "Arial");
  EXPECT_EQ(BackCanvas->Font.Height, 14);
  EXPECT_TRUE(BackCanvas->Font.Bold);
  EXPECT_EQ(BackCanvas->Font.Color, clRed);
}

TEST_F(FighterDrawTest, EditorFigureDrawsNoBarAndDoubleWidthLines) {
  // A stick: only the body line crosses local y 40.
  PhaseLib->AddPhase("Stick", 1, 50);
  PPhase P = PhaseLib->Find("Stick");
  TPoint* Q = P->Positions[0].Points;
  Q[ptHead] = {0, 70};
  // Elbows and hands collapse onto the top point, knees and feet onto the bottom one, so arms and
  // legs have no length and cannot widen the stick between y 20 and y 60.
  for (int32_t I : {ptTop, ptLElbow, ptRElbow, ptLHand, ptRHand}) Q[I] = {0, 60};
  for (int32_t I : {ptBottom, ptLKnee, ptRKnee, ptLFoot, ptRFoot}) Q[I] = {0, 20};

  struct Case {
    int32_t PlayerNo, Scale, Width;
  };
  // The line is 8 pixels wide per unit of scale. The middle case is the editor's figure at scale
  // 1, which shows that the width comes from the scale and not from the player number.
  for (const Case& C : {Case{0, 2, 16}, Case{0, 1, 8}, Case{1, 1, 8}}) {
    Clear();
    TFighter F(C.PlayerNo, 300, GroundY, +1);
    F.Scale = C.Scale;
    F.SetPhase("Stick");
    F.Draw();
    // The row is asked from the figure because it depends on the scale set above: a fixed screen
    // row would cut the stick at another height when the scale is 2.
    const int32_t Row = F.ToScreenY(40);
    int32_t Run = 0;
    for (int32_t X = 250; X < 350; ++X)
      if (At(X, Row) == clBlack) ++Run;
    EXPECT_GE(Run, C.Width - 1) << "player " << C.PlayerNo << " scale " << C.Scale;
    EXPECT_LE(Run, C.Width + 1) << "player " << C.PlayerNo << " scale " << C.Scale;
    bool TopTouched = false;
    // Rows 0 to 39 take in the label, the frame down to row 34 and the bar. The stick has to stay
    // below them at both scales, or the player 0 cases would fail for the wrong reason.
    for (int32_t Y = 0; Y < 40; ++Y)
      for (int32_t X = 0; X < ArenaWidth; ++X)
        if (At(X, Y) != Paper) TopTouched = true;
    EXPECT_EQ(TopTouched, C.PlayerNo != 0) << "bar and label of player " << C.PlayerNo;
  }
}

// A pose with all eleven points apart, against the same joins drawn one by one:
// the head a disc of radius 6 units about point 0, the body from top to
// bottom, both arms from the top point through their elbows to their hands,
// both legs from the bottom point through their own knees to their feet.
TEST_F(FighterDrawTest, FigureJoinsHeadBodyArmsFromTheTopAndLegsFromTheBottom) {
  const TPoint Pose[PointCount] = {{0, 200},   {0, 170},   {0, 100},  {-50, 150},
                                   {50, 150},  {-100, 190}, {100, 190}, {-40, 50},
                                   {40, 50},   {-60, 0},   {80, 0}};
  PhaseLib->AddPhase("Spread", 1, 50);
  std::copy(std::begin(Pose), std::end(Pose), PhaseLib->Find("Spread")->Positions[0].Points);
  TFighter F(0, 300, 226, +1);
  F.SetPhase("Spread");
  F.Color = Ink;
  F.Draw();

  TBitmap Expected(ArenaWidth, ArenaHeight);
  Expected.Image().fill(ToQRgb(Paper));
  TCanvas* C = Expected.Canvas();
  C->Pen.Color = Ink;
  C->Pen.Width = 8;
  C->Brush.Color = Ink;
  const auto ScreenX = [&](int32_t X) { return F.ToScreenX(X); };
  const auto ScreenY = [&](int32_t Y) { return F.ToScreenY(Y); };
  C->Ellipse(ScreenX(-6), ScreenY(194), ScreenX(6), ScreenY(206));
  const std::vector<std::vector<int32_t>> Chains = {{ptTop, ptBottom},
                                                    {ptTop, ptLElbow, ptLHand},
                                                    {ptTop, ptRElbow, ptRHand},
                                                    {ptBottom, ptLKnee, ptLFoot},
                                                    {ptBottom, ptRKnee, ptRFoot}};
  for (const auto& Chain : Chains) {
    C->MoveTo(ScreenX(Pose[Chain[0]].X), ScreenY(Pose[Chain[0]].Y));
    for (size_t I = 1; I < Chain.size(); ++I)
      C->LineTo(ScreenX(Pose[Chain[I]].X), ScreenY(Pose[Chain[I]].Y));
  }
  EXPECT_TRUE(Back->Image() == Expected.Image());
}

TEST_F(FighterDrawTest, HeadIsFilledEvenAfterThePointPathLeftTheBrushClear) {
  // The head's centre lies 6 pixels from the body line's round end at scale 1,
  // out of reach of the 8-pixel pen: only the brush paints it.
  PhaseLib->AddPhase("Stick", 1, 50);
  TPoint* Q = PhaseLib->Find("Stick")->Positions[0].Points;
  Q[ptHead] = {0, 70};
  for (int32_t I : {ptTop, ptLElbow, ptRElbow, ptLHand, ptRHand}) Q[I] = {0, 60};
  for (int32_t I : {ptBottom, ptLKnee, ptRKnee, ptLFoot, ptRFoot}) Q[I] = {0, 20};
  TFighter F(0, 300, 226, +1);
  F.SetPhase("Stick");
  F.Color = Ink;
  F.DrawPointPath(ptHead);
  ASSERT_EQ(BackCanvas->Brush.Style, bsClear);
  // Clearing wipes the yellow path but not the brush style, so Draw starts with the clear brush
  // and has to set a solid one itself.
  Clear();
  F.Draw();
  EXPECT_EQ(At(F.ToScreenX(0), F.ToScreenY(70)), Ink);
  // The second sample lies 3 pixels right of the centre and 2 above it, still inside the head, so
  // a single dot at the centre would not pass.
  EXPECT_EQ(At(F.ToScreenX(3), F.ToScreenY(72)), Ink);
}

TEST_F(FighterDrawTest, FacingLeftIsTheMirrorOfFacingRight) {
  const int32_t X0 = 300;
  // For each screen row Rows gives the first and last black column, or -1 and -1 where the row is
  // blank. Gaps inside a row are not recorded, so the comparison below is one of outlines.
  auto Rows = [&](int32_t Facing) {
    Clear();
    TFighter F(0, X0, 243, Facing);
    F.SetState(PunchLeft);
    F.SetPos(2);  // the arm stretched out
    F.Draw();
    std::vector<std::pair<int32_t, int32_t>> Spans(ArenaHeight, {-1, -1});
    for (int32_t Y = 0; Y < ArenaHeight; ++Y)
      for (int32_t X = 0; X < ArenaWidth; ++X)
        if (At(X, Y) == clBlack) {
          if (Spans[Y].first < 0) Spans[Y].first = X;
          Spans[Y].second = X;
        }
    return Spans;
  };
  TFighter Probe(0, X0, 243, -1);
  Probe.SetState(PunchLeft);
  Probe.SetPos(2);
  // The hand is read in local coordinates, before facing is applied, so this one probe serves both
  // directions: the screen column is X0 + Hand.X facing +1 and X0 - Hand.X facing -1.
  const TPoint Hand = Probe.Pos.Points[ptRHand];
  ASSERT_LT(Hand.X, -20) << "the punching hand reaches forward";

  const auto Right = Rows(+1);
  EXPECT_EQ(At(X0 + Hand.X, 243 - Hand.Y), clBlack) << "facing +1 reaches screen-left";
  // Rows clears and repaints the one shared bitmap, so the hand of the figure facing +1 had to be
  // sampled before this call.
  const auto Left = Rows(-1);
  EXPECT_EQ(At(X0 - Hand.X, 243 - Hand.Y), clBlack) << "facing -1 reaches screen-right";

  int32_t Painted = 0;
  for (int32_t Y = 0; Y < ArenaHeight; ++Y) {
    // Mirroring sends column x to 2 * X0 - x and so swaps the ends of a span: 280 to 305 becomes
    // 295 to 320. That is why first is compared with second. A row must also be blank in both
    // drawings or in neither.
    ASSERT_EQ(Right[Y].first < 0, Left[Y].first < 0) << "row " << Y;
    if (Right[Y].first < 0) continue;
    ++Painted;
    // One pixel of slack for the rasteriser's pixel centres.
    EXPECT_NEAR(Left[Y].first, 2 * X0 - Right[Y].second, 1) << "row " << Y;
    EXPECT_NEAR(Left[Y].second, 2 * X0 - Right[Y].first, 1) << "row " << Y;
  }
  // Blank rows are skipped above, so without a minimum of painted rows two empty drawings would
  // count as a perfect mirror.
  EXPECT_GT(Painted, 70);
}

TEST_F(FighterDrawTest, EraseRestoresBoundsAndBarButKeepsFrameAndLabel) {
  constexpr TColor Scenery = 0x304050;
  constexpr TColor Drawn = 0x0000AA;
  Background->Image().fill(ToQRgb(Scenery));
  for (int32_t Player : {1, 2}) {
    // Draw is not called here. The whole bitmap is flooded with one colour and the background with
    // another, so each pixel shows by itself whether Erase copied it or left it alone.
    Back->Image().fill(ToQRgb(Drawn));
    TFighter F(Player, 300, 243, +1);
    TRect Bounds;
    F.GetBounds(Bounds);
    const TRect Bar = Player == 1 ? Rect(10, 20, 140, 33) : Rect(460, 20, 590, 33);
    const TRect OtherBar = Player == 1 ? Rect(460, 20, 590, 33) : Rect(10, 20, 140, 33);
    F.Erase();
    for (int32_t Y = 0; Y < ArenaHeight; ++Y)
      for (int32_t X = 0; X < ArenaWidth; ++X) {
        // The comparison runs both ways: Erase must restore every pixel of the two rectangles and
        // may not touch one outside them.
        const bool Restored = PointInRect(X, Y, Bounds) || PointInRect(X, Y, Bar);
        ASSERT_EQ(At(X, Y), Restored ? Scenery : Drawn)
            << "player " << Player << " at " << X << "," << Y;
      }
    // The frame around the bar and the other player's bar stay.
    const TRect Frame = Player == 1 ? Rect(8, 18, 142, 35) : Rect(458, 18, 592, 35);
    // The samples are two opposite frame corners, the gap just inside the frame, and the other
    // player's bar, which Erase of this figure must leave to its owner.
    EXPECT_EQ(At(Frame.Left, Frame.Top), Drawn);
    EXPECT_EQ(At(Frame.Right - 1, Frame.Bottom - 1), Drawn);
    EXPECT_EQ(At(Frame.Left + 1, Frame.Top + 1), Drawn);
    EXPECT_EQ(At(OtherBar.Left, OtherBar.Top), Drawn);
  }
}

TEST_F(FighterDrawTest, DrawThenEraseLeavesNoTrail) {
  constexpr TColor Scenery = 0x304050;
  Background->Image().fill(ToQRgb(Scenery));
  Back->Image().fill(ToQRgb(Scenery));
  TFighter F(2, 335, 243, +1);
  F.Color = Ink;
  F.SetState(Cick);
  F.SetPos(3);
  F.Draw();
  F.Erase();
  // The rows above are skipped because the frame, whose last row is 34, and the label are meant to
  // survive Erase.
  for (int32_t Y = 36; Y < ArenaHeight; ++Y)
    for (int32_t X = 0; X < ArenaWidth; ++X) ASSERT_EQ(At(X, Y), Scenery) << X << "," << Y;
}

// What a game figure paints at scale 1 lies inside its bounding rectangle, for
// every pose of the library, or the next frame's erase leaves a trail.
TEST_F(FighterDrawTest, BoundsCoverTheDrawingOfEveryBuiltInPose) {
  // The loop below reads scan lines directly as QRgb, which is right only for four bytes a pixel.
  ASSERT_EQ(Back->Image().depth(), 32);
  // The alpha byte is masked off here and in the comparison, so a pixel differs from the paper by
  // its colour alone.
  const QRgb Blank = ToQRgb(Paper) & 0xFFFFFF;
  int32_t Checked = 0;
  for (int32_t Phase = 0; Phase < PhaseLib->Count(); ++Phase) {
    const PPhase P = PhaseLib->Items(Phase);
    for (int32_t Facing : {+1, -1})
      for (int32_t Origin : {100, 300, 500}) {
        // Player 0 paints the figure alone, without the bar and the label.
        TFighter F(0, Origin, GroundY, Facing);
        F.SetPhase(P->Name);
        // This makes sure the name led back to the same library entry. P->Number bounds the
        // position index below, and it would be the wrong bound for another phase of that name.
        ASSERT_EQ(F.Phase, P);
        for (int32_t I = 0; I < P->Number; ++I) {
          F.SetPos(I);
          Clear();
          F.Draw();
          TRect R;
          F.GetBounds(R);
          bool Painted = false;
          for (int32_t Y = 0; Y < ArenaHeight; ++Y) {
            // Whole rows are read through a pointer rather than by At, since each pose is scanned
            // over the full arena six times, for two facings and three origins.
            const QRgb* Line = reinterpret_cast<const QRgb*>(Back->Image().constScanLine(Y));
            for (int32_t X = 0; X < ArenaWidth; ++X) {
              if ((Line[X] & 0xFFFFFF) == Blank) continue;
              Painted = true;
              ASSERT_TRUE(PointInRect(X, Y, R))
                  << P->Name << " position " << I << " facing " << Facing << " at x " << Origin
                  << ": pixel " << X << "," << Y << " outside (" << R.Left << "," << R.Top
                  << ")-(" << R.Right << "," << R.Bottom << ")";
            }
          }
          // A pose carried far off the arena may paint nothing at all.
          if (Painted) ++Checked;
        }
      }
  }
  // Blank drawings pass the check of bounds without testing anything, so this demands that enough
  // of them really painted.
  EXPECT_GT(Checked, 3 * 147) << "too few poses painted anything";
}

TEST_F(FighterDrawTest, TrajectoryEndsBlackOnTheRememberedPosition) {
  AddPathPhase("Reach", ptRHand, {{40, 40}, {-60, 40}, {-30, 80}});
  TFighter F(0, 300, 226, +1);
  F.SetPhase("Reach");
  F.SetPos(1);
  F.Color = Ink;
  // The edit goes into the working copy Pos alone. DrawTrajectory reloads stored positions into
  // it, so afterwards Pos has to equal position 1 again.
  F.Pos.Points[ptHead].X = 60;  // an unsaved edit is dropped
  F.DrawTrajectory();
  EXPECT_EQ(F.Color, clBlack);
  EXPECT_EQ(F.PosIndex, 1);
  EXPECT_EQ(F.Pos, F.Phase->Positions[1]);

  // The remembered position's hand is black, the others' grey.
  EXPECT_EQ(At(F.ToScreenX(-60), F.ToScreenY(40)), clBlack);
  EXPECT_EQ(At(F.ToScreenX(40), F.ToScreenY(40)), clGray);
  EXPECT_EQ(At(F.ToScreenX(-30), F.ToScreenY(80)), clGray);
  // The dropped head position must not show in black, which it would if the final figure were
  // drawn from the edited copy.
  EXPECT_NE(At(F.ToScreenX(60), F.ToScreenY(F.Pos.Points[ptHead].Y)), clBlack);
}

TEST_F(FighterDrawTest, TrajectoryOfOnePositionPaintsItBlackOverGrey) {
  TFighter F(0, 300, 226, +1);
  F.SetState(Crouching);
  // The test needs a state whose phase has one position: the grey and the black figure then
  // coincide.
  ASSERT_EQ(F.Phase->Number, 1);
  F.Color = Ink;
  F.DrawTrajectory();
  EXPECT_EQ(F.Color, clBlack);
  EXPECT_EQ(F.Pos, F.Phase->Positions[0]);
  int32_t Black = 0;
  for (int32_t Y = 0; Y < ArenaHeight; ++Y)
    for (int32_t X = 0; X < ArenaWidth; ++X) {
      const TColor C = At(X, Y);
      // Grey is not among the accepted colours, so the black figure must cover the grey one
      // completely. One drawn first and not fully covered would fail here.
      ASSERT_TRUE(C == Paper || C == clBlack) << X << "," << Y;
      if (C == clBlack) ++Black;
    }
  EXPECT_GT(Black, 100);
}

TEST_F(FighterDrawTest, PointPathJoinsTheStoredPositionsInOrder) {
  // Positions at local (-100, 50), (0, 50), (0, 150) of the left hand.
  AddPathPhase("Path", ptLHand, {{-100, 50}, {0, 50}, {0, 150}});
  TFighter F(0, 300, 243, +1);
  F.SetPhase("Path");
  F.Pos.Points[ptLHand] = {150, 100};  // the working copy is not drawn
  F.DrawPointPath(ptLHand);
  auto Yellow = [&](int32_t LX, int32_t LY) {
    return At(F.ToScreenX(LX), F.ToScreenY(LY)) == clYellow;
  };
  // The samples are midpoints. (-50, 50) lies halfway along the first segment and (0, 100) halfway
  // along the second, while (-50, 100) is the middle of the line that would lead from the last
  // place back to the first.
  EXPECT_TRUE(Yellow(-50, 50)) << "first segment";
  EXPECT_TRUE(Yellow(0, 100)) << "second segment";
  EXPECT_FALSE(Yellow(-50, 100)) << "the path is not closed";
  EXPECT_FALSE(Yellow(150, 100)) << "working copy";
  // Each place has a hollow circle of radius 2.
  for (const TPoint C : {TPoint{-100, 50}, TPoint{0, 50}, TPoint{0, 150}}) {
    // Either of two neighbouring pixels will do, since where a circle of radius 2 falls on the
    // grid depends on the rasteriser.
    EXPECT_TRUE(Yellow(C.X - 2, C.Y) || Yellow(C.X - 1, C.Y)) << C.X << "," << C.Y;
    EXPECT_TRUE(Yellow(C.X, C.Y + 2) || Yellow(C.X, C.Y + 1)) << C.X << "," << C.Y;
  }
  // The thin pen and the clear brush stay on the canvas after the call, so a later drawing has to
  // set its own.
  EXPECT_EQ(BackCanvas->Pen.Width, 1);
  EXPECT_EQ(BackCanvas->Brush.Style, bsClear);
}

TEST_F(FighterDrawTest, PointPathOfOnePositionIsACircleWithoutALine) {
  AddPathPhase("Dot", ptHead, {{0, 100}});
  TFighter F(0, 300, 243, +1);
  F.SetPhase("Dot");
  BackCanvas->MoveTo(10, 240);  // a stale pen place must not be joined
  F.DrawPointPath(ptHead);
  const int32_t CX = F.ToScreenX(0), CY = F.ToScreenY(100);
  int32_t Yellow = 0;
  for (int32_t Y = 0; Y < ArenaHeight; ++Y)
    for (int32_t X = 0; X < ArenaWidth; ++X)
      if (At(X, Y) == clYellow) {
        ++Yellow;
        // The limit is the radius of 2 and one pixel for rasterising. A line from the stale pen
        // place at (10, 240) would break it at once.
        EXPECT_LE(std::abs(X - CX), 3) << X << "," << Y;
        EXPECT_LE(std::abs(Y - CY), 3) << X << "," << Y;
      }
  // The limits above hold trivially when nothing is yellow, so at least one pixel must have been
  // painted.
  EXPECT_GT(Yellow, 0);
}

}  // namespace
