/*
 * Checks the exception types and the conversions between text and integers. StrToInt either
 * returns a 32-bit value or throws an EConvertError that quotes its input, and the limits are
 * tested from both sides.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(Errors, ExceptionCarriesItsFixedMessage) {
  try {
    throw Exception("Unknown fighter state");
  } catch (const std::exception& E) {
    // Catching by the standard base class shows that generic handlers also get the text.
    EXPECT_STREQ(E.what(), "Unknown fighter state");
  }
  const EConvertError E("x");
  EXPECT_EQ(E.Message(), "x");
}

// Leading blanks, one sign and leading zeros are accepted; zeros do not count towards overflow,
// however many there are.
TEST(Errors, StrToIntReadsSignedDecimals) {
  const std::vector<std::pair<std::string, int32_t>> Good = {
      {"0", 0},          {"42", 42},
      {"  42", 42},      {"\t7", 7},
      {"+7", 7},         {"-7", -7},
      {"007", 7},        {"-0", 0},
      {" -250", -250},   {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"00000000000000000000012", 12},
  };
  for (const auto& [Text, Value] : Good) EXPECT_EQ(StrToInt(Text), Value) << '"' << Text << '"';
}

TEST(Errors, StrToIntRejectsEverythingElseNamingTheText) {
  // Blanks are refused after the number or its sign. The last entry is given a length because its
  // embedded zero byte would otherwise end the string.
  const std::vector<std::string> Bad = {
      "",      " ",         "+",           "-",           "--1",         "+-1",
      "12a",   "a12",       "42 ",         "4 2",         "1.5",         "0x10",
      "$10",   "1e3",       "2147483648",  "-2147483649", "4294967296",  "99999999999999999999999",
      "- 1",   "100\r",     std::string("1\0", 2),
  };
  for (const auto& Text : Bad) {
    try {
      StrToInt(Text);
      ADD_FAILURE() << "accepted \"" << Text << '"';
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), "'" + Text + "' is not a valid integer value");
    }
  }
}

TEST(Errors, IntToStrIsPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-17), "-17");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  // This value has no positive counterpart in 64 bits, so simply negating it would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(StrToInt(IntToStr(-2147483648LL)), std::numeric_limits<int32_t>::min());
}

}  // namespace
