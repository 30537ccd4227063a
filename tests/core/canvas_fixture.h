#pragma once
// Small pictures of bitmaps for the canvas tests: one character a pixel, so
// that an expected drawing reads as rows of text.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/canvas.h"

namespace canvas_fixture {

constexpr TColor clGreen = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;

// A picture of the bitmap, one character a pixel: '.' white, '#' black,
// 'r' red, 'g' green, 'b' blue, '?' anything else.
inline std::string Picture(TBitmap& B) {
  std::string S;
  for (int32_t Y = 0; Y < B.Height(); ++Y) {
    for (int32_t X = 0; X < B.Width(); ++X) {
      switch (B.Canvas()->Pixel(X, Y)) {
        case clWhite: S += '.'; break;
        case clBlack: S += '#'; break;
        case clRed: S += 'r'; break;
        case clGreen: S += 'g'; break;
        case clBlue: S += 'b'; break;
        default: S += '?'; break;
      }
    }
    S += '\n';
  }
  return S;
}

inline std::string Rows(std::initializer_list<const char*> Lines) {
  std::string S;
  for (const char* L : Lines) S += std::string(L) + '\n';
  return S;
}

// A small fixed sequence of draws below N, so generated cases repeat from run to run.
inline std::function<int32_t(int32_t)> CaseDraws(uint32_t Seed) {
  return [Seed](int32_t N) mutable {
    Seed = Seed * 1103515245u + 12345u;
    return static_cast<int32_t>((Seed >> 8) % static_cast<uint32_t>(N));
  };
}

inline int CountColour(TBitmap& B, TColor C) {
  int N = 0;
  for (int32_t Y = 0; Y < B.Height(); ++Y)
    for (int32_t X = 0; X < B.Width(); ++X) N += B.Canvas()->Pixel(X, Y) == C;
  return N;
}

}  // namespace canvas_fixture
