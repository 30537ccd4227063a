// The editor's knots and body marker: where they sit, how they are drawn and
// tested against the cursor, and mouse editing of the editor figure's pose.
#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x00FFFF is
// red plus green, yellow.
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Green = 0x008000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Gray = 0x808080;

// The position is a plain public field behind the virtual getter. A test scrolls by assigning
// Horz.Pos or Vert.Pos, and code that asks HorzBar or VertBar sees the new value at its next call,
// with no real widget involved.
class FakeBar : public TScrollBar {
 public:
  explicit FakeBar(int32_t P) : Pos(P) {}
  int32_t Position() const override { return Pos; }
  int32_t Pos;
};

// Every knot well apart from the others, at even pixel offsets; at scale 2
// from (300, 226) point (x, y) is drawn at (300 + 2x, 226 - 2y).
constexpr TPoint Spread[PointCount] = {{0, 60},  {0, 50},  {0, 30}, {-10, 45}, {10, 45}, {-20, 40},
                                       {20, 40}, {-8, 15}, {8, 15}, {-12, 0},  {12, 0}};
constexpr int32_t LibTime = 50;

// The editor works through globals, so the fixture swaps in its own library, canvas, paint box and
// scroll bars and puts the previous ones back afterwards. A test starts unscrolled, in edit mode,
// with the knots shown and the figure standing in position 0 of "Spread".
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedLib = PhaseLib;
    SavedBack = BackCanvas;
    SavedBox = ArenaBox;
    SavedHorz = HorzBar;
    SavedVert = VertBar;
    SavedEditMode = EditMode;
    SavedEditKnots = EditKnots;

    Lib = std::make_unique<TPhaseLib>();
    PhaseLib = Lib.get();
    Lib->AddPhase("Spread", 3, LibTime);
    // The three positions start out identical. A test can then compare any one of them with Spread
    // to see whether an edit reached it or leaked into its neighbours.
    for (TPhasePosition& P : Lib->Find("Spread")->Positions) {
      for (int32_t I = 0; I < PointCount; ++I) P.Points[I] = Spread[I];
    }
    Back = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
    BackCanvas = Back->Canvas();
    ClearBack();
    Box = std::make_unique<QWidget>();
    Box->resize(ArenaWidth, ArenaHeight);
    ArenaBox = Box.get();
    HorzBar = &Horz;
    VertBar = &Vert;
    // The mouse handlers ignore everything while EditMode is 0, so without this line no test could
    // start a drag.
    EditMode = 1;
    EditKnots = true;
    LockChildren = false;
    HoveredKnot = -1;

    // The globals above must be in place before this point. The knots then get aimed at the new
    // figure's points, the phase fills those points, and only then can SyncMarkers work out the
    // body marker from them.
    EditorInitialization();
    CreateEditFighter();
    EditFighter->SetPhase("Spread");
    SyncMarkers();
  }

  void TearDown() override {
    SetCursorOverride(nullptr);
    // The figure goes first, while the library its Phase points into is still alive and installed.
    // Lib, Back and Box are destroyed after TearDown, so the globals must have stopped pointing at
    // them by the end of it.
    FreeEditFighter();
    EditorFinalization();
    LockChildren = false;
    Playing = false;
    HoveredKnot = -1;
    PhaseLib = SavedLib;
    BackCanvas = SavedBack;
    ArenaBox = SavedBox;
    HorzBar = SavedHorz;
    VertBar = SavedVert;
    EditMode = SavedEditMode;
    EditKnots = SavedEditKnots;
  }

  // White counts as background in ColoursAround, so a test that draws several times calls this in
  // between to keep an earlier colour out of the next result.
  void ClearBack() {
    BackCanvas->Brush.Color = clWhite;
    BackCanvas->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
  }

  // X and Y are paint-box pixels with the scroll already applied, not arena or desktop
  // coordinates.
  static void Cursor(int32_t X, int32_t Y) {
    const TPoint P{X, Y};
    SetCursorOverride(&P);
  }
  static void CursorOnKnot(int32_t I, int32_t DX = 0, int32_t DY = 0) {
    Cursor(Knots[I]->ScreenX() + DX, Knots[I]->ScreenY() + DY);
  }
  // The body marker's place on screen, scroll included.
  TPoint BodyOnScreen() const {
    // The vertical bar rests at ArenaHeight, not at 0. With the height of 250 a position of 200
    // shows things 50 pixels lower, while a horizontal position of 100 shows them 100 pixels
    // further left.
    return TPoint{BodyMarker->X - Horz.Pos, BodyMarker->Y + ArenaHeight - Vert.Pos};
  }

  // The colours found within the 15 by 15 box around (X, Y).
  std::set<TColor> ColoursAround(int32_t X, int32_t Y) const {
    std::set<TColor> Found;
    for (int32_t PY = Y - 7; PY <= Y + 7; ++PY) {
      for (int32_t PX = X - 7; PX <= X + 7; ++PX) {
        if (PX >= 0 && PY >= 0 && PX < ArenaWidth && PY < ArenaHeight) {
          Found.insert(BackCanvas->Pixel(PX, PY));
        }
      }
    }
    // With the background dropped, an empty set means nothing was drawn there, and a set of one
    // colour means the marker used that colour alone.
    Found.erase(clWhite);
    return Found;
  }

  // This is a reference into the library's own record, so writing through it changes the library.
  // EditFighter->Pos is a separate working copy that takes up such a change only after SetPos.
  TPhasePosition& LibPos(int32_t I) const {
    return EditFighter->Phase->Positions[static_cast<size_t>(I)];
  }

  // Press on knot I, move the cursor by (DX, DY) paint-box pixels, release.
  void DragKnot(int32_t I, int32_t DX, int32_t DY) {
    // The press finds its knot from the cursor, so the cursor has to be there first. The start is
    // noted before the move because ScreenX and ScreenY follow the knot. A failed ASSERT_EQ leaves
    // only this helper, and the calling test runs on.
    CursorOnKnot(I);
    const int32_t X = Knots[I]->ScreenX();
    const int32_t Y = Knots[I]->ScreenY();
    EditorMouseDown();
    ASSERT_EQ(SelectedKnot, Knots[I]);
    EditorMouseMove(X + DX, Y + DY);
    EditorMouseUp();
  }

  std::unique_ptr<TPhaseLib> Lib;
  std::unique_ptr<TBitmap> Back;
  std::unique_ptr<QWidget> Box;
  FakeBar Horz{0};
  FakeBar Vert{ArenaHeight};

 private:
  TPhaseLib* SavedLib = nullptr;
  TCanvas* SavedBack = nullptr;
  QWidget* SavedBox = nullptr;
  TScrollBar* SavedHorz = nullptr;
  TScrollBar* SavedVert = nullptr;
  uint8_t SavedEditMode = 0;
  bool SavedEditKnots = false;
};

TEST_F(EditorTest, StartUpNamesTheKnotsAndTheNewFigureIsTheDoubleScaleEditorFigure) {
  const char* const Names[KnotCount] = {"head", "top",   "bottom", "lelbow", "relbow", "",
                                        "",     "lknee", "rknee",  "",       ""};
  for (int32_t I = 0; I < KnotCount; ++I) EXPECT_EQ(Knots[I]->Name, Names[I]) << I;

  // The figure is made again with playback on and a knot selected, to show that CreateEditFighter
  // itself clears both.
  FreeEditFighter();
  Playing = true;
  SelectedKnot = Knots[4];
  CreateEditFighter();
  EXPECT_EQ(EditFighter->PlayerNo, 0);
  EXPECT_EQ(EditFighter->X, 300);
  EXPECT_EQ(EditFighter->Y, 226);
  EXPECT_EQ(EditFighter->Facing, 1);
  EXPECT_EQ(EditFighter->Scale, 2);
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("BasicPos"));
  EXPECT_FALSE(Playing);
  EXPECT_EQ(SelectedKnot, nullptr);
  // Knots hold pointers into the figure's working position, not copies, so they have to be aimed
  // again whenever a new figure is created.
  for (int32_t I = 0; I < KnotCount; ++I) EXPECT_EQ(Knots[I]->Point, &EditFighter->Pos.Points[I]);
}

TEST_F(EditorTest, CursorIsReadFromTheScreenMappedIntoThePaintBoxUnlessOverridden) {
  // Away from the desktop's origin, local and global coordinates differ, so a cursor read without
  // mapping would not pass.
  Box->move(40, 30);
  Box->show();
  Cursor(5, 5);
  EXPECT_EQ(CursorInArena(), (TPoint{5, 5}));
  SetCursorOverride(nullptr);
  const QPoint Was = QCursor::pos();
  QCursor::setPos(Box->mapToGlobal(QPoint(17, 23)));
  EXPECT_EQ(CursorInArena(), (TPoint{17, 23}));
  // The pointer belongs to the whole application and not to the fixture, so it is put back by
  // hand.
  QCursor::setPos(Was);
}

TEST_F(EditorTest, BodyMarkerSitsAtTheTruncatedMiddleOfTheBodyLine) {
  struct Case {
    TPoint Top, Bottom, Marker;
  };
  // The marker is the top point plus half the way to the bottom one, so swapping the ends can
  // shift it. From x 0 to 3 the half is 1, giving 300 + 2 = 302; from 3 to 0 it is 3 - 1 = 2,
  // giving 304.
  const Case Cases[] = {
      {{0, 60}, {3, 30}, {302, 136}},
      {{3, 30}, {0, 60}, {304, 136}},
      // Negative halves truncate toward zero, not downward.
      {{0, 60}, {-3, 30}, {298, 136}},
      {{0, 61}, {0, 30}, {300, 134}},
  };
  for (const Case& C : Cases) {
    EditFighter->Pos.Points[ptTop] = C.Top;
    EditFighter->Pos.Points[ptBottom] = C.Bottom;
    SyncMarkers();
    EXPECT_EQ((TPoint{BodyMarker->X, BodyMarker->Y}), C.Marker)
        << C.Top.X << "," << C.Top.Y << " / " << C.Bottom.X << "," << C.Bottom.Y;
  }
}

TEST_F(EditorTest, MarkersAreUnderTheCursorOnlyStrictlyWithinSixPixels) {
  struct Case {
    int32_t DX, DY;
    bool Under;
  };
  // The distance is measured in a straight line and its square must stay below 36: (5, 3) gives 34
  // and is under, (6, 0) gives exactly 36 and is not, (5, 4) gives 41.
  const Case Cases[] = {{0, 0, true},   {5, 3, true},  {-4, -4, true}, {6, 0, false},
                        {0, -6, false}, {5, 4, false}, {-3, 5, true}};
  const TPoint Body = BodyOnScreen();
  for (const Case& C : Cases) {
    CursorOnKnot(ptHead, C.DX, C.DY);
    EXPECT_EQ(Knots[ptHead]->UnderCursor(), C.Under) << C.DX << "," << C.DY;
    EXPECT_EQ(KnotUnderCursor(), C.Under ? ptHead : -1) << C.DX << "," << C.DY;
    Cursor(Body.X + C.DX, Body.Y + C.DY);
    EXPECT_EQ(BodyMarker->UnderCursor(), C.Under) << C.DX << "," << C.DY;
  }
}

TEST_F(EditorTest, KnotColourShowsSelectionBeforeHoverAndTheCircleIsHollow) {
  struct Case {
    bool Selected, Near;
    TColor Colour;
  };
  // Selection outranks hovering: a selected knot is blue whether or not the cursor is near, and
  // yellow appears only on an unselected one.
  const Case Cases[] = {
      {false, false, Green}, {false, true, Yellow}, {true, true, Blue}, {true, false, Blue}};
  const int32_t X = Knots[ptRHand]->ScreenX();
  const int32_t Y = Knots[ptRHand]->ScreenY();
  for (const Case& C : Cases) {
    ClearBack();
    SelectedKnot = C.Selected ? Knots[ptRHand] : nullptr;
    if (C.Near) {
      CursorOnKnot(ptRHand, 2, 1);
    } else {
      Cursor(5, 5);
    }
    Knots[ptRHand]->Draw();
    EXPECT_EQ(ColoursAround(X, Y), std::set<TColor>{C.Colour}) << C.Selected << C.Near;
    EXPECT_EQ(BackCanvas->Pixel(X + 3, Y), clWhite) << "nothing fills the ring";
    EXPECT_NE(BackCanvas->Pixel(X, Y), clWhite) << "the centre dot";
  }
}

TEST_F(EditorTest, OverlappingKnotsAreBothHoveredAndTheLowerIndexIsPicked) {
  EditFighter->Pos.Points[ptHead] = TPoint{0, 52};  // 4 pixels above "top"
  SyncMarkers();
  // Head is now drawn at y 122 and top at 126, so a cursor at 124 is 2 pixels from both and
  // distance cannot decide between them.
  CursorOnKnot(ptTop, 0, -2);
  EXPECT_EQ(KnotUnderCursor(), ptHead);
  DrawMarkers();
  // The box spans y 116 to 130 and takes in both knots. Were only the picked one highlighted, the
  // other would add green.
  EXPECT_EQ(ColoursAround(300, 123), std::set<TColor>{Yellow});

  EditorMouseDown();
  EXPECT_EQ(SelectedKnot, Knots[ptHead]);
}

TEST_F(EditorTest, BodyMarkerKeepsItsArenaPlaceAndIsDrawnAndTestedWhereTheScrollShowsIt) {
  const TPoint Arena{BodyMarker->X, BodyMarker->Y};
  Horz.Pos = 100;
  Vert.Pos = 200;
  SyncMarkers();
  EXPECT_EQ((TPoint{BodyMarker->X, BodyMarker->Y}), Arena);
  // The marker is stored at (300, 146) in the arena; scrolled by 100 and by 250 - 200 = 50 it
  // shows at (200, 196).
  const TPoint Shown{Arena.X - 100, Arena.Y + 50};

  Cursor(Arena.X, Arena.Y);
  EXPECT_FALSE(BodyMarker->UnderCursor());
  Cursor(Shown.X, Shown.Y);
  EXPECT_TRUE(BodyMarker->UnderCursor());

  struct Case {
    bool Dragging, Near;
    TColor Colour;
  };
  const Case Cases[] = {
      {false, false, Red}, {false, true, Yellow}, {true, false, Blue}, {true, true, Blue}};
  for (const Case& C : Cases) {
    ClearBack();
    BodyMarker->Dragging = C.Dragging;
    Cursor(C.Near ? Shown.X : 0, C.Near ? Shown.Y : 0);
    BodyMarker->Draw();
    EXPECT_EQ(ColoursAround(Shown.X, Shown.Y), std::set<TColor>{C.Colour}) << C.Dragging << C.Near;
    EXPECT_EQ(BackCanvas->Pixel(Shown.X - 4, Shown.Y - 4), C.Colour) << "the cross";
    EXPECT_EQ(BackCanvas->Pixel(Shown.X + 4, Shown.Y - 4), C.Colour) << "the cross";
    // Nothing may be left at the unscrolled place, which would happen if drawing used the stored
    // coordinates directly.
    EXPECT_TRUE(ColoursAround(Arena.X, Arena.Y).empty());
  }
}

TEST_F(EditorTest, DrawMarkersDrawsEveryKnotAndTheBodyMarker) {
  Cursor(5, 5);
  DrawMarkers();
  for (int32_t I = 0; I < KnotCount; ++I) {
    EXPECT_TRUE(ColoursAround(Knots[I]->ScreenX(), Knots[I]->ScreenY()).contains(Green)) << I;
  }
  const TPoint Body = BodyOnScreen();
  EXPECT_EQ(BackCanvas->Pixel(Body.X - 4, Body.Y - 4), Red);
}

// The read-out region of the back buffer after DrawMarkers, and what the
// text alone looks like there on a canvas left bold with a clear brush.
TEST_F(EditorTest, ReadOutShowsPaintBoxPixelsOnlyWhileTheCursorIsOverThePaintBox) {
  struct Case {
    int32_t X, Y;
    bool Shown;
  };
  // The paint box is 600 by 250, so (599, 249) is its last pixel, and 600 or 250 is already
  // outside.
  const Case Cases[] = {{0, 0, true},     {599, 249, true}, {600, 10, false},
                        {10, 250, false}, {-1, 5, false},   {5, -1, false}};
  const TRect Area = Rect(0, 0, 120, 40);
  // The second pass scrolls the arena. The text must still give the cursor's paint-box pixels, so
  // the expected string does not depend on the scroll.
  for (int32_t Scrolled = 0; Scrolled < 2; ++Scrolled) {
    Horz.Pos = Scrolled ? 100 : 0;
    Vert.Pos = Scrolled ? 200 : ArenaHeight;
    for (const Case& C : Cases) {
      ClearBack();
      // As the health-bar labels leave it; the body marker then clears the brush.
      BackCanvas->Font.Bold = true;
      BackCanvas->Brush.Style = bsSolid;
      BackCanvas->Brush.Color = Gray;
      Cursor(C.X, C.Y);
      DrawMarkers();

      TBitmap Expected(ArenaWidth, ArenaHeight);
      TCanvas* E = Expected.Canvas();
      E->Brush.Color = clWhite;
      E->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
      // For a cursor outside, the expected picture stays plain white, so a leftover read-out fails
      // the comparison as surely as a wrong one.
      if (C.Shown) {
        E->Brush.Style = bsClear;
        E->Font.Name = DefaultFontName;
        E->Font.Height = 14;
        E->Font.Color = clBlack;
        E->Font.Bold = true;
        E->TextOut(10, 10, std::to_string(C.X) + ":" + std::to_string(C.Y));
      }
      EXPECT_EQ(Back->Image().copy(0, 0, Area.Right, Area.Bottom),
                Expected.Image().copy(0, 0, Area.Right, Area.Bottom))
          << C.X << "," << C.Y << " scrolled " << Scrolled;
    }
  }
}

TEST_F(EditorTest, NoKnotNearTheCursorMeansNoneAndNoPath) {
  Cursor(590, 10);
  EXPECT_EQ(KnotUnderCursor(), -1);
  HoveredKnot = -1;
  DrawHoveredKnotPath();
  EXPECT_TRUE(ColoursAround(300, 106).empty());

  // The cursor is still far away at (590, 10). The path follows HoveredKnot alone, not a fresh
  // test against the cursor.
  HoveredKnot = ptHead;
  DrawHoveredKnotPath();
  EXPECT_TRUE(ColoursAround(300, 106).contains(Yellow));
}

TEST_F(EditorTest, MoveByWritesTheWholeWorkingPositionTimeIncludedIntoTheLibrary) {
  EditFighter->SetPos(1);
  SyncMarkers();
  // The new time exists only in the working copy. Finding it in the library afterwards shows that
  // the whole position was written, not just the moved point.
  EditFighter->Pos.Time = 777;
  const TPoint Body{BodyMarker->X, BodyMarker->Y};
  Knots[ptLElbow]->MoveBy(2, -3);
  EXPECT_EQ(EditFighter->Pos.Points[ptLElbow], (TPoint{-8, 42}));
  EXPECT_EQ(LibPos(1), EditFighter->Pos);
  EXPECT_EQ(LibPos(1).Time, 777);
  EXPECT_EQ(LibPos(0).Points[ptLElbow], Spread[ptLElbow]);
  EXPECT_EQ(LibPos(2).Points[ptLElbow], Spread[ptLElbow]);
  EXPECT_EQ((TPoint{BodyMarker->X, BodyMarker->Y}), Body) << "the caller syncs";
}

TEST_F(EditorTest, DraggedKnotLandsOnTheCursorsTruncatedLocalPosition) {
  struct Case {
    int32_t X, Y;
    TPoint Local;
  };
  // Truncation toward zero makes the cells at 0 three pixels wide.
  const Case Cases[] = {{298, 100, {-1, 63}}, {299, 100, {0, 63}}, {300, 100, {0, 63}},
                        {301, 100, {0, 63}},  {302, 100, {1, 63}}, {300, 227, {0, 0}},
                        {300, 225, {0, 0}},   {300, 228, {0, -1}}, {300, 224, {0, 1}}};
  for (const Case& C : Cases) {
    CursorOnKnot(ptHead);
    EditorMouseDown();
    EditorMouseMove(C.X, C.Y);
    EditorMouseUp();
    EXPECT_EQ(LibPos(0).Points[ptHead], C.Local) << C.X << "," << C.Y;
    EXPECT_EQ(EditFighter->Pos.Points[ptHead], C.Local);
  }
}

TEST_F(EditorTest, DragUndoesTheScrollShift) {
  Horz.Pos = 100;
  Vert.Pos = 200;
  CursorOnKnot(ptHead);
  EditorMouseDown();
  ASSERT_EQ(SelectedKnot, Knots[ptHead]);
  EditorMouseMove(250, 100);  // arena (350, 50)
  // The scroll is added back before scaling: (350 - 300) / 2 = 25 and (226 - 50) / 2 = 88.
  EXPECT_EQ(LibPos(0).Points[ptHead], (TPoint{25, 88}));
  // The knot is shown where the cursor is.
  EXPECT_EQ(Knots[ptHead]->ScreenX(), 250);
  EXPECT_EQ(Knots[ptHead]->ScreenY(), 100);
}

TEST_F(EditorTest, LockedDragTakesTheKnotsChildrenAlongOneLevelDeep) {
  struct Case {
    int32_t Knot;
    bool Lock;
    std::set<int32_t> Moved;
  };
  // Top carries the head and both whole arms but not the bottom, and bottom carries both legs.
  // Head, hands and feet carry nothing, so the lock makes no difference to them.
  const std::vector<Case> Cases = {
      {ptTop, true, {ptTop, ptHead, ptLElbow, ptRElbow, ptLHand, ptRHand}},
      {ptTop, false, {ptTop}},
      {ptBottom, true, {ptBottom, ptLKnee, ptRKnee, ptLFoot, ptRFoot}},
      {ptLElbow, true, {ptLElbow, ptLHand}},
      {ptRElbow, true, {ptRElbow, ptRHand}},
      {ptLKnee, true, {ptLKnee, ptLFoot}},
      {ptRKnee, true, {ptRKnee, ptRFoot}},
      {ptLElbow, false, {ptLElbow}},
      {ptHead, true, {ptHead}},
      {ptLHand, true, {ptLHand}},
      {ptRFoot, true, {ptRFoot}},
  };
  for (const Case& C : Cases) {
    // Each case has to start from the same pose. The library is reset first because SetPos reloads
    // the working copy from it, and the markers are then synced to that copy.
    for (int32_t I = 0; I < PointCount; ++I) LibPos(0).Points[I] = Spread[I];
    EditFighter->SetPos(0);
    SyncMarkers();
    LockChildren = C.Lock;
    DragKnot(C.Knot, 10, -6);  // (5, 3) local units
    for (int32_t I = 0; I < PointCount; ++I) {
      const bool Moved = C.Moved.contains(I);
      const TPoint Want{Spread[I].X + (Moved ? 5 : 0), Spread[I].Y + (Moved ? 3 : 0)};
      EXPECT_EQ(LibPos(0).Points[I], Want)
          << "knot " << C.Knot << (C.Lock ? " locked" : "") << ", point " << I;
    }
  }
}

TEST_F(EditorTest, BodyDragAtTheFirstPositionMovesOnlyTheOrigin) {
  const TPoint Body = BodyOnScreen();
  Cursor(Body.X, Body.Y);
  EditorMouseDown();
  ASSERT_TRUE(BodyMarker->Dragging);
  EXPECT_EQ(SelectedKnot, nullptr);
  EditorMouseMove(Body.X + 20, Body.Y - 11);
  // The origin is kept in pixels, so the drag is not divided by the scale and the odd 11 is not
  // rounded: 226 - 11 = 215.
  EXPECT_EQ(EditFighter->X, 320);
  EXPECT_EQ(EditFighter->Y, 215);
  EXPECT_EQ(BodyOnScreen(), (TPoint{Body.X + 20, Body.Y - 11}));
  for (int32_t P = 0; P < 3; ++P) {
    for (int32_t I = 0; I < PointCount; ++I)
      EXPECT_EQ(LibPos(P).Points[I], Spread[I]) << P << "," << I;
  }
  EditorMouseUp();
  EXPECT_FALSE(BodyMarker->Dragging);
}

TEST_F(EditorTest, BodyDragAtALaterPositionShiftsThatPositionInTheLibrary) {
  EditFighter->SetPos(2);
  SyncMarkers();
  const TPoint Body = BodyOnScreen();
  Cursor(Body.X, Body.Y);
  EditorMouseDown();
  ASSERT_TRUE(BodyMarker->Dragging);
  EditorMouseMove(Body.X + 20, Body.Y - 10);  // (10, 5) local units
  // After the first position the origin stays put and the points move instead, by the drag halved
  // at scale 2.
  EXPECT_EQ(EditFighter->X, 300);
  EXPECT_EQ(EditFighter->Y, 226);
  for (int32_t I = 0; I < PointCount; ++I) {
    EXPECT_EQ(LibPos(2).Points[I], (TPoint{Spread[I].X + 10, Spread[I].Y + 5})) << I;
    EXPECT_EQ(LibPos(0).Points[I], Spread[I]) << I;
    EXPECT_EQ(LibPos(1).Points[I], Spread[I]) << I;
  }
  EXPECT_EQ(BodyOnScreen(), (TPoint{Body.X + 20, Body.Y - 10}));
}

TEST_F(EditorTest, PressPicksAKnotBeforeTheBodyMarkerAndAHeldKnotKeepsTheBody) {
  // Left elbow moved onto the body marker.
  EditFighter->Pos.Points[ptLElbow] = TPoint{0, 40};
  SyncMarkers();
  const TPoint Body = BodyOnScreen();
  Cursor(Body.X, Body.Y);
  EditorMouseDown();
  EXPECT_EQ(SelectedKnot, Knots[ptLElbow]);
  EXPECT_FALSE(BodyMarker->Dragging);
  EditorMouseUp();

  CursorOnKnot(ptHead);
  EditorMouseDown();
  // The elbow leaves the marker's place so that the second press has only the body marker under
  // it. The head was never released, and that alone must keep the body from being grabbed.
  EditFighter->Pos.Points[ptLElbow] = Spread[ptLElbow];
  SyncMarkers();
  Cursor(Body.X, Body.Y);
  EditorMouseDown();
  EXPECT_EQ(SelectedKnot, Knots[ptHead]);
  EXPECT_FALSE(BodyMarker->Dragging);
  EditorMouseUp();

  Cursor(590, 240);
  EditorMouseDown();
  EXPECT_EQ(SelectedKnot, nullptr);
  EXPECT_FALSE(BodyMarker->Dragging);
}

TEST_F(EditorTest, WhilePlayingOrWithKnotsHiddenNothingChangesButReleaseEndsTheDrag) {
  struct Case {
    const char* What;
    bool Playing, Knots;
  };
  const Case Cases[] = {{"playing", true, true}, {"knots hidden", false, false}};
  // Each case starts a drag normally and switches the state while the button is held, once with a
  // knot and once with the body marker.
  for (const Case& C : Cases) {
    for (int32_t Body = 0; Body < 2; ++Body) {
      Playing = false;
      EditKnots = true;
      const TPoint B = BodyOnScreen();
      if (Body) {
        Cursor(B.X, B.Y);
      } else {
        CursorOnKnot(ptTop);
      }
      EditorMouseDown();
      ASSERT_TRUE(Body ? BodyMarker->Dragging : SelectedKnot == Knots[ptTop]);

      Playing = C.Playing;
      EditKnots = C.Knots;
      const TPhasePosition Before = LibPos(0);
      EditorMouseMove(B.X + 40, B.Y + 20);
      EXPECT_EQ(LibPos(0), Before) << C.What;
      EXPECT_EQ(EditFighter->X, 300) << C.What;
      CursorOnKnot(ptHead);
      EditorMouseDown();
      // The press on the head is ignored: a held top stays selected, and during a body drag there
      // is still no knot.
      EXPECT_EQ(SelectedKnot, Body ? nullptr : Knots[ptTop]) << C.What;

      // Release must work even now, or the drag would carry on once playback stopped or the knots
      // were shown again.
      EditorMouseUp();
      EXPECT_EQ(SelectedKnot, nullptr) << C.What;
      EXPECT_FALSE(BodyMarker->Dragging) << C.What;

      CursorOnKnot(ptHead);
      EditorMouseDown();
      EXPECT_EQ(SelectedKnot, nullptr) << C.What << ": no new drag";
    }
  }
}

TEST_F(EditorTest, InGameModeTheMouseDoesNothingToTheEditorState) {
  CursorOnKnot(ptHead);
  EditorMouseDown();
  ASSERT_EQ(SelectedKnot, Knots[ptHead]);
  EditMode = 0;
  // Unlike playback or hidden knots, game mode ignores the release too, so the knot stays
  // selected.
  EditorMouseUp();
  EXPECT_EQ(SelectedKnot, Knots[ptHead]);
  EditorMouseMove(10, 10);
  EXPECT_EQ(LibPos(0).Points[ptHead], Spread[ptHead]);
  // Edit mode returns briefly so that a real release lets go of the head. The last press then
  // starts with nothing held, and a null selection shows that the press itself was ignored.
  EditMode = 1;
  EditorMouseUp();
  EditMode = 0;
  EditorMouseDown();
  EXPECT_EQ(SelectedKnot, nullptr);
}

}  // namespace
