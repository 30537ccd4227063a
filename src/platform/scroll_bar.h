#pragma once
// The window's real scroll bars, as the game reads them.
#include <cstdint>

#include "platform/controls.h"

class QScrollBar;

// What the game reads of one of the window's scroll bars.
class TScrollBarControl : public TScrollBar {
 public:
  explicit TScrollBarControl(QScrollBar* Bar) : FBar(Bar) {}
  int32_t Position() const override;

 private:
  QScrollBar* FBar;
};

// The page size sets the slider's length, while a click in the trough moves
// by the large change, which Qt ties to the page.
void KeepLargeChange(QScrollBar* Bar, int32_t LargeChange);
