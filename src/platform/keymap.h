#pragma once
// Qt key events become the platform's virtual-key codes, the codes KeyNames names.
#include <cstdint>

class QKeyEvent;

// 0 for a key that has no virtual-key code.
uint16_t VirtualKeyCode(const QKeyEvent* Event);
