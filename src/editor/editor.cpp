#include "editor/editor.h"

#include <QCursor>
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "shared/common.h"
#include "shared/phases.h"

TFighter* EditFighter = nullptr;
bool Playing = false;
bool ShowTrajectory = false;
bool EditKnots = false;
bool ShowKnotPath = false;
bool LockChildren = false;
TMarker* Knots[KnotCount] = {};
TMainMarker* BodyMarker = nullptr;
TMarker* SelectedKnot = nullptr;
int32_t HoveredKnot = -1;

namespace {

constexpr TColor MarkerBlue = 0xFF0000;    // RGB(0, 0, 255)
constexpr TColor MarkerYellow = 0x00FFFF;  // RGB(255, 255, 0)
constexpr TColor MarkerGreen = 0x008000;   // RGB(0, 128, 0)
constexpr TColor MarkerRed = 0x0000FF;     // RGB(255, 0, 0)
constexpr int32_t MarkerRadius = 6;
constexpr int32_t EditScale = 2;
constexpr int32_t EditOriginX = 300;

std::optional<TPoint> CursorOverride;

// Squared distance strictly below 36: a cursor exactly 6 pixels off misses.
bool NearCursor(int32_t SX, int32_t SY) {
  const TPoint C = CursorInArena();
  const int32_t DX = C.X - SX;
  const int32_t DY = C.Y - SY;
  return DX * DX + DY * DY < MarkerRadius * MarkerRadius;
}

int32_t BodyScreenX(const TMainMarker& M) { return M.X - HorzBar->Position(); }
int32_t BodyScreenY(const TMainMarker& M) { return M.Y + ArenaHeight - VertBar->Position(); }

struct TChildRule {
  const char* Name;
  std::initializer_list<int32_t> Children;
};

// One level deep: a knot's grandchildren are listed in its own row.
const TChildRule ChildRules[] = {
    {"top", {ptHead, ptLElbow, ptRElbow, ptLHand, ptRHand}},
    {"bottom", {ptLKnee, ptRKnee, ptLFoot, ptRFoot}},
    {"lelbow", {ptLHand}},
    {"relbow", {ptRHand}},
    {"lknee", {ptLFoot}},
    {"rknee", {ptRFoot}},
};

// The hollow circle both markers draw first, in the colour they chose.
void DrawRing(int32_t SX, int32_t SY, TColor Color) {
  TCanvas* C = BackCanvas;
  C->Pen.Style = psSolid;
  C->Pen.Width = 1;
  C->Pen.Color = Color;
  C->Brush.Style = bsClear;
  C->Ellipse(SX - MarkerRadius, SY - MarkerRadius, SX + MarkerRadius, SY + MarkerRadius);
}

void MoveChildren(const TMarker& Knot, int32_t DX, int32_t DY) {
  for (const TChildRule& Rule : ChildRules) {
    if (Knot.Name != Rule.Name) continue;
    for (int32_t I : Rule.Children) Knots[I]->MoveBy(DX, DY);
    return;
  }
}

}  // namespace

int32_t TMarker::ScreenX() const { return EditFighter->ToScreenX(Point->X); }

int32_t TMarker::ScreenY() const { return EditFighter->ToScreenY(Point->Y); }

bool TMarker::UnderCursor() const { return NearCursor(ScreenX(), ScreenY()); }

void TMarker::Draw() const {
  const int32_t SX = ScreenX();
  const int32_t SY = ScreenY();
  const TColor Color = this == SelectedKnot ? MarkerBlue : UnderCursor() ? MarkerYellow : MarkerGreen;
  DrawRing(SX, SY, Color);
  TCanvas* C = BackCanvas;
  C->Pen.Width = 2;
  C->Ellipse(SX - 1, SY - 1, SX + 1, SY + 1);
}

void TMarker::MoveBy(int32_t DX, int32_t DY) {
  Point->X += DX;
  Point->Y += DY;
  // The live library at once, so a game figure playing this phase shows it too.
  EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)] = EditFighter->Pos;
}

bool TMainMarker::UnderCursor() const { return NearCursor(BodyScreenX(*this), BodyScreenY(*this)); }

void TMainMarker::Draw() const {
  const int32_t SX = BodyScreenX(*this);
  const int32_t SY = BodyScreenY(*this);
  DrawRing(SX, SY, Dragging ? MarkerBlue : UnderCursor() ? MarkerYellow : MarkerRed);
  TCanvas* C = BackCanvas;
  C->Pen.Width = 1;
  C->MoveTo(SX - MarkerRadius, SY - MarkerRadius);
  C->LineTo(SX + MarkerRadius, SY + MarkerRadius);
  C->MoveTo(SX + MarkerRadius, SY - MarkerRadius);
  C->LineTo(SX - MarkerRadius, SY + MarkerRadius);
}

void EditorInitialization() {
  static const char* const Names[KnotCount] = {"head", "top",   "bottom", "lelbow", "relbow", "",
                                               "",     "lknee", "rknee",  "",       ""};
  for (int32_t I = 0; I < KnotCount; ++I) {
    Knots[I] = new TMarker;
    Knots[I]->Name = Names[I];
  }
  BodyMarker = new TMainMarker;
}

void EditorFinalization() {
  for (TMarker*& K : Knots) {
    if (K == SelectedKnot) SelectedKnot = nullptr;
    delete K;
    K = nullptr;
  }
  delete BodyMarker;
  BodyMarker = nullptr;
}

void CreateEditFighter() {
  EditFighter = new TFighter(0, EditOriginX, EditorGroundY, +1);
  EditFighter->Scale = EditScale;
  Playing = false;
  SyncMarkers();
  SelectedKnot = nullptr;
}

void FreeEditFighter() {
  delete EditFighter;
  EditFighter = nullptr;
}

void SyncMarkers() {
  for (int32_t I = 0; I < KnotCount; ++I) Knots[I]->Point = &EditFighter->Pos.Points[I];
  const TPoint& T = EditFighter->Pos.Points[ptTop];
  const TPoint& B = EditFighter->Pos.Points[ptBottom];
  const int32_t S = EditFighter->Scale;
  // C++ division truncates toward zero: an odd difference leaves the middle
  // nearer the top point. No facing and no scroll: the editor figure faces +1
  // and the marker's drawing applies the scroll.
  BodyMarker->X = EditFighter->X + (T.X + (B.X - T.X) / 2) * S;
  BodyMarker->Y = EditFighter->Y - (T.Y + (B.Y - T.Y) / 2) * S;
}

void DrawMarkers() {
  for (TMarker* K : Knots) K->Draw();
  BodyMarker->Draw();
  const TPoint C = CursorInArena();
  if (!PointInRect(C.X, C.Y, Rect(0, 0, ArenaBox->width(), ArenaBox->height()))) return;
  // Style and brush stay as left behind: bold from the health-bar labels and
  // clear from the body marker, so the text has no background.
  BackCanvas->Font.Color = clBlack;
  BackCanvas->Font.Name = DefaultFontName;
  BackCanvas->Font.Height = 14;
  BackCanvas->TextOut(10, 10, IntToStr(C.X) + ":" + IntToStr(C.Y));
}

int32_t KnotUnderCursor() {
  for (int32_t I = 0; I < KnotCount; ++I) {
    if (Knots[I]->UnderCursor()) return I;
  }
  return -1;
}

void DrawHoveredKnotPath() {
  if (HoveredKnot != -1) EditFighter->DrawPointPath(HoveredKnot);
}

TPoint CursorInArena() {
  if (CursorOverride) return *CursorOverride;
  const QPoint P = ArenaBox->mapFromGlobal(QCursor::pos());
  return TPoint{P.x(), P.y()};
}

void SetCursorOverride(const TPoint* Where) {
  if (Where != nullptr) {
    CursorOverride = *Where;
  } else {
    CursorOverride.reset();
  }
}

static bool CanEdit() { return EditMode == 1 && !Playing && EditKnots && EditFighter != nullptr; }

void EditorMouseDown() {
  if (!CanEdit()) return;
  const int32_t I = KnotUnderCursor();
  if (I != -1) SelectedKnot = Knots[I];
  // A knot over the body marker wins, and so does one still selected.
  if (SelectedKnot == nullptr && BodyMarker->UnderCursor()) BodyMarker->Dragging = true;
}

void EditorMouseMove(int32_t X, int32_t Y) {
  if (!CanEdit()) return;
  // Undo the view's scroll shift: from paint-box to arena pixels.
  const int32_t AX = X + HorzBar->Position();
  const int32_t AY = Y - (ArenaHeight - VertBar->Position());
  if (SelectedKnot != nullptr) {
    int32_t LX = AX;
    int32_t LY = AY;
    EditFighter->ScreenToLocal(LX, LY);
    const int32_t DX = LX - SelectedKnot->Point->X;
    const int32_t DY = LY - SelectedKnot->Point->Y;
    SelectedKnot->MoveBy(DX, DY);
    if (LockChildren) MoveChildren(*SelectedKnot, DX, DY);
    SyncMarkers();
  }
  if (BodyMarker->Dragging) {
    if (EditFighter->PosIndex == 0) {
      // Only the view's origin moves; the phase itself stays as it is.
      EditFighter->X += AX - BodyMarker->X;
      EditFighter->Y += AY - BodyMarker->Y;
    } else {
      int32_t LX = AX;
      int32_t LY = AY;
      EditFighter->ScreenToLocal(LX, LY);
      int32_t MX = BodyMarker->X;
      int32_t MY = BodyMarker->Y;
      EditFighter->ScreenToLocal(MX, MY);
      EditFighter->ShiftAll(LX - MX, MY - LY);
    }
    SyncMarkers();
  }
}

void EditorMouseUp() {
  if (EditMode != 1) return;
  BodyMarker->Dragging = false;
  SelectedKnot = nullptr;
}
