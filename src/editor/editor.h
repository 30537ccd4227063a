#pragma once
// The animation editor: the editor figure at double scale, the eleven knots
// and the body marker by which its pose is dragged, and mouse editing.
#include <cstdint>
#include <string>

#include "platform/types.h"

class TFighter;

// One knot: a handle on one point of the editor figure's working position.
class TMarker {
 public:
  TMarker() = default;

  std::string Name;          // at most 24 characters; empty for hands and feet
  TPoint* Point = nullptr;   // into EditFighter's working position; set by SyncMarkers

  int32_t ScreenX() const;
  int32_t ScreenY() const;
  bool UnderCursor() const;
  void Draw() const;
  void MoveBy(int32_t DX, int32_t DY);
};

// The body marker, at the middle of the body line, in arena pixels.
class TMainMarker {
 public:
  TMainMarker() = default;

  int32_t X = 0;
  int32_t Y = 0;
  bool Dragging = false;

  bool UnderCursor() const;
  void Draw() const;
};

constexpr int32_t KnotCount = 11;

extern TFighter* EditFighter;
extern bool Playing;
extern bool ShowTrajectory;
extern bool EditKnots;
extern bool ShowKnotPath;
extern bool LockChildren;
extern TMarker* Knots[KnotCount];
extern TMainMarker* BodyMarker;
extern TMarker* SelectedKnot;
extern int32_t HoveredKnot;

void EditorInitialization();  // before the main window is created
void EditorFinalization();    // at program end
void CreateEditFighter();
void FreeEditFighter();
void SyncMarkers();
void DrawMarkers();
int32_t KnotUnderCursor();
void DrawHoveredKnotPath();

// The cursor in paint-box pixels: the global cursor position mapped into
// ArenaBox, read afresh at every test.
TPoint CursorInArena();
// Tests put the cursor where they want it (in paint-box pixels); a null
// pointer restores the real cursor.
void SetCursorOverride(const TPoint* Where);

// Mouse editing on the arena; the main window's paint-box handlers call these.
void EditorMouseDown();
void EditorMouseMove(int32_t X, int32_t Y);
void EditorMouseUp();
