#pragma once
// State shared by the game's units, the key-name table and small routines.
#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/types.h"

class QWidget;

constexpr int32_t ArenaWidth = 600;
constexpr int32_t ArenaHeight = 250;
constexpr int32_t GroundY = 243;        // the figures' ground line in a fight
constexpr int32_t EditorGroundY = 226;  // and in the editor

// GameState values.
constexpr uint8_t gsNoFight = 0;
constexpr uint8_t gsCountdown = 1;
constexpr uint8_t gsFighting = 2;
constexpr uint8_t gsDecided = 3;

#pragma pack(push, 1)
struct TKeyBinding {
  uint16_t Key = 0;      // virtual-key code; 0 when nothing was ever loaded
  bool Pressed = false;  // held down, as the main window's key handlers saw it
};
#pragma pack(pop)

constexpr int32_t KeyTableSize = 20;
// Entries 0 to 8 are the actions; 9 to 18 are kept in the settings file only;
// 19 is never loaded.
struct TKeyTable {
  TKeyBinding Items[KeyTableSize];
  TKeyBinding& operator[](int32_t I) { return Items[I]; }
  const TKeyBinding& operator[](int32_t I) const { return Items[I]; }
};

// Key-table entries of the nine actions.
constexpr int32_t kiMoveLeft = 0;
constexpr int32_t kiMoveRight = 1;
constexpr int32_t kiCrouch = 2;
constexpr int32_t kiJump = 3;
constexpr int32_t kiPunchLeft = 4;
constexpr int32_t kiPunchLeftUp = 5;
constexpr int32_t kiBlock = 6;
constexpr int32_t kiCickLeft = 7;
constexpr int32_t kiCickLeftUp = 8;
constexpr int32_t ActionCount = 9;
extern const char* const ActionNames[ActionCount];

extern TCanvas* FrontCanvas;
extern TCanvas* BackCanvas;
extern TCanvas* BackgroundCanvas;
extern uint32_t CurrentTick;
extern uint8_t EditMode;
extern uint8_t GameState;
extern QWidget* ArenaBox;
extern bool Paused;
extern TKeyTable Player1Keys;
extern TKeyTable Player2Keys;
extern TScrollBar* HorzBar;
extern TScrollBar* VertBar;

// Display names of the virtual-key codes 0 to 255; empty for unnamed codes.
extern const std::string KeyNames[256];

void GetToken(std::string& S, char Sep, std::string& Token);
bool PointInRect(int32_t X, int32_t Y, const TRect& R);
int32_t KeyCodeOfName(const std::string& Name);
void GrowRect(TRect& R, int32_t DX, int32_t DY);
bool RectIsEmpty(const TRect& R);
void RestoreRect(const TRect& R);
