#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/runtime/strfuncs.h"

namespace runtime {
namespace {

// The GUI sets the user's locale; numbers written to tables and index keys
// must keep the decimal point whatever it is.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
      if (std::setlocale(LC_ALL, name)) return;
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(DecimalCommaLocale, NumbersKeepTheDecimalPoint) {
  EXPECT_EQ(Str(3.14159, 6, 2), "  3.14");
  EXPECT_EQ(Str(1.5), "         1.50");
  EXPECT_EQ(Round(2.675, 2), 2.68);
  EXPECT_EQ(Val("1.5"), 1.5);
  EXPECT_EQ(Transform(1234.5, "9,999.99"), "1,234.50");
  EXPECT_EQ(Upper("\xe9"), "\xe9");
}

}  // namespace
}  // namespace runtime
