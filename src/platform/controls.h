#pragma once
// What the game's logic reads of a scroll bar; the window's real scroll bars
// implement it.
#include <cstdint>

class TScrollBar {
 public:
  virtual ~TScrollBar() = default;
  virtual int32_t Position() const = 0;
};
