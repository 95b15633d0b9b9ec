#include <gtest/gtest.h>

#include "platform/runtime/strfuncs.h"

namespace runtime {
namespace {

struct PictureCase {
  Value value;
  const char* picture;
  const char* expected;
};

void ExpectPictures(std::initializer_list<PictureCase> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(Transform(c.value, c.picture), c.expected)
        << "value " << Str(c.value.number()) << " '" << c.value.text() << "' picture \"" << c.picture << '"';
}

TEST(TransformNumber, DigitsAndDecimals) {
  ExpectPictures({
      {123.456, "999.99", "123.46"},
      {5, "999", "  5"},
      {0, "999", "  0"},
      {0.5, "99.99", " 0.50"},
      {0.5, ".99", ".50"},
      {2.675, "9.99", "2.68"},
      {7, "99.99", " 7.00"},
      {1.5, "9999", "   2"},
      {12, "####", "  12"},
      {6.38, "99.999mm", " 6.380mm"},
      {42, "@R 999 kg", " 42 kg"},
      {1234.5, "999999.9", "  1234.5"},
      {5, "", "         5"},
      {2.5, "@R", "         2.50"},
  });
}

TEST(TransformNumber, ThousandsSeparatorOnlyAfterADigit) {
  ExpectPictures({
      {1234567.891, "9,999,999.99", "1,234,567.89"},
      {1234.5, "9,999,999.99", "    1,234.50"},
      {12, "999,999", "     12"},
      {123456, "999,999", "123,456"},
      {1000, "999,999", "  1,000"},
      {999.999, "9,999.99", "1,000.00"},
  });
}

TEST(TransformNumber, NegativeSignBeforeTheFirstDigit) {
  ExpectPictures({
      {-5, "999", " -5"},
      {-1.5, "99.99", "-1.50"},
      {-123, "9,999", " -123"},
      {-1234, "99,999", "-1,234"},
      {-0.5, "99.99", "-0.50"},
      {-0.001, "99.99", " 0.00"},
      {-12, "$999", "$-12"},
      {-5, "***9", "**-5"},
  });
}

TEST(TransformNumber, OverflowIsAsterisksOfThePictureWidth) {
  ExpectPictures({
      {1000, "999", "***"},
      {-100, "999", "***"},
      {-1234, "9,999", "*****"},
      {99.995, "99.99", "*****"},
      {1234567, "$99,999.99", "**********"},
      {-0.5, ".99", "***"},
      {1e300, "999.99", "******"},
      {1.5, "9.99999999999999999999999999999999999999", "1.50000000000000000000000000000000000000"},
  });
}

TEST(TransformNumber, DollarAndAsteriskFill) {
  ExpectPictures({
      {1234.56, "$999,999,999.99", "$      1,234.56"},
      {999999999.99, "$999,999,999.99", "$999,999,999.99"},
      {1234567890.12, "$999,999,999.99", "1234,567,890.12"},
      {12.5, "$$$,$$9.99", "$$$$$12.50"},
      {1234.5, "$$$,$$9.99", "$$1,234.50"},
      {12.5, "***,**9.99", "*****12.50"},
      {1234, "$999,999,999.00", "$      1,234.00"},
      {12.5, "@R $99,999.99", "$    12.50"},
  });
}

TEST(TransformNumber, PlainTemplateAgreesWithStr) {
  // Without separators or fills a template is a width and decimals, as Str's.
  for (int i = -200000; i <= 200000; i += 997) {
    double n = i / 16.0;  // up to 12500: inside and past the width
    ASSERT_EQ(Transform(n, "9999.99"), Str(n, 7, 2)) << n;
    ASSERT_EQ(Transform(n, "999999"), Str(n, 6)) << n;
  }
}

TEST(TransformNumber, FunctionCodes) {
  ExpectPictures({
      {0, "@Z 999.99", "      "},
      {0.001, "@Z 999.99", "      "},
      {5, "@Z 999.99", "  5.00"},
      {0, "@RZ 999", "   "},
      {0, "@Z", "          "},
      {5, "@B 9999", "5   "},
      {-5, "@B 99.99", "-5.00"},
      {5, "@B", "5         "},
      {1234.5, "@E 9,999.99", "1.234,50"},
      {12.5, "@E 99.99", "12,50"},
      {1234.5, "@EB 99,999.99", "1.234,50 "},
      {0, "@z 99", "  "},
  });
}

TEST(TransformText, TemplatePositions) {
  ExpectPictures({
      {"0298765432", "@R 9999 999 999", "0298 765 432"},
      {"0298", "@R 9999 999 999", "0298        "},
      {"abc", "!XX", "Abc"},
      {"abcdef", "@! XXX", "ABC"},
      {"abc", "@!", "ABC"},
      {"abcdef", "XX-XX", "ab-de"},
      {"abc", "", "abc"},
      {"ab", "XXXX", "ab  "},
      {"   ", "@Z XXX", "   "},
      {"  ab", "@B", "ab  "},
      {"abc", "@R", "abc"},
  });
}

TEST(TransformOther, DatesLogicalsAndNothing) {
  EXPECT_EQ(Transform(Date::FromYmd(2024, 3, 5), "@D"), "05/03/2024");
  EXPECT_EQ(Transform(Date(), ""), "  /  /    ");
  EXPECT_EQ(Transform(true, ""), "T");
  EXPECT_EQ(Transform(false, "L"), "F");
  EXPECT_EQ(Transform(true, "Y"), "Y");
  EXPECT_EQ(Transform(false, "@Y"), "N");
  EXPECT_EQ(Transform(Value(), "999"), "");
  EXPECT_EQ(Transform(Value(Array{Value(1)}), "999"), "");
}

}  // namespace
}  // namespace runtime
