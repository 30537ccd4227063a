#include "platform/errors.h"

#include <limits>

namespace {
[[noreturn]] void NotAnInteger(const std::string& S) {
  throw EConvertError("'" + S + "' is not a valid integer value");
}
}  // namespace

int32_t StrToInt(const std::string& S) {
  size_t I = 0;
  while (I < S.size() && (S[I] == ' ' || S[I] == '\t')) ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
    Negative = S[I] == '-';
    ++I;
  }
  if (I == S.size()) NotAnInteger(S);
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the
  // 32-bit range, so no length of digits can overflow.
  const int64_t Limit = Negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t Value = 0;
  for (; I < S.size(); ++I) {
    const char C = S[I];
    if (C < '0' || C > '9') NotAnInteger(S);
    Value = Value * 10 + (C - '0');
    if (Value > Limit) NotAnInteger(S);
  }
  return static_cast<int32_t>(Negative ? -Value : Value);
}

std::string IntToStr(int64_t Value) { return std::to_string(Value); }
