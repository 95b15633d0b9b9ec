// The reader of numbers from outside: plain decimals that fit their column.
#include "platform/runtime/number_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace runtime {
namespace {

TEST(NumberRead, PlainDecimalsThatFitTheColumnAndNothingElse) {
  struct Case {
    std::string text;
    NumberColumn column;
    bool ok;
    double value;
  };
  const std::vector<Case> cases = {
      {"", {10, 2}, true, 0},
      {"  12.5 ", {10, 2}, true, 12.5},
      {"-0", {10, 2}, true, 0},
      {".5", {10, 2}, true, 0.5},
      {"-.25", {10, 2}, true, -0.25},
      {"1.005", {10, 2}, true, 1.01},  // rounded as the column stores it
      {"9999999.99", {10, 2}, true, 9999999.99},
      {"10000000", {10, 2}, false, 0},     // eight whole digits in N 10.2
      {"-9999999.99", {10, 2}, false, 0},  // no room for the sign
      {"-999999.99", {10, 2}, true, -999999.99},
      {"9999999.999", {10, 2}, false, 0},  // rounds past the column
      {"0000000000000000000001", {4, 0}, true, 1},
      {"1e5", {10, 0}, false, 0},
      {"+5", {10, 0}, false, 0},
      {"0x1F", {10, 0}, false, 0},
      {"nan", {10, 0}, false, 0},
      {"inf", {10, 0}, false, 0},
      {"1,000", {10, 0}, false, 0},
      {".", {10, 0}, false, 0},
      {"-", {10, 0}, false, 0},
      {"1 2", {10, 0}, false, 0},
      {std::string(310, '9'), {20, 0}, false, 0},
  };
  for (const Case& c : cases) {
    const NumberRead r = ReadNumber(c.text, c.column);
    EXPECT_EQ(r.ok, c.ok) << c.text.substr(0, 20) << ": " << r.why;
    if (c.ok) {
      EXPECT_EQ(r.value, c.value) << c.text;
    }
    if (!c.ok) {
      EXPECT_FALSE(r.why.empty()) << c.text.substr(0, 20);
    }
    if (c.ok && c.value == 0) {
      EXPECT_FALSE(std::signbit(r.value)) << "no negative zero: " << c.text;
    }
  }
}

}  // namespace
}  // namespace runtime
