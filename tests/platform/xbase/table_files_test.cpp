// DBF and FPT files as the engine writes and reads them: versions, field
// types, widths, code pages, memos and the header.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <cmath>
#include <cstdio>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/codepage.h"
#include "platform/xbase/field_codec.h"
#include "table_test_util.h"

namespace xbase {
namespace table_files_test {

using runtime::Date;
using runtime::Value;
using testing::F;
using testing::TempDir;

// The whole file as raw bytes. Binary mode keeps CR LF pairs and a 0x1A as they stand on disk. A
// file that cannot be opened gives an empty string, so the check for a non-empty memo file below
// also fails when the file is absent.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One file version to write and read back. memoExt is read where memo is true, so the version
// without memos leaves it empty.
struct VersionCase {
  // Becomes part of the test's name through the naming function of the instantiation, so it has to
  // be letters and digits, with no two cases alike.
  const char* name;
  uint8_t version;
  bool memo;
  const char* memoExt;
};

class VersionRoundTrip : public ::testing::TestWithParam<VersionCase> {};

// Writes two rows, looks at the file's bytes, then reads the rows back through a second Table that
// has nothing in memory from the first. The first row fills the fields; the second sets NAME alone
// and shows what untouched fields hold.
TEST_P(VersionRoundTrip, EveryTypeReadsBackAsWritten) {
  const VersionCase& c = GetParam();
  TempDir dir;
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 20), F("CODE", 'N', 6), F("AMOUNT", 'N', 12, 2), F("DAT", 'D'), F("ACTIVE", 'L')};
  if (c.memo) spec.fields.push_back(F("NOTES", 'M'));
  CreateOptions co;
  co.version = c.version;
  const std::string path = dir.file("round.dbf");
  {
    // The block ends the exclusive Table before the bytes are read and the file is opened again;
    // both need the rows to be on disk.
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive(), co);
    const std::string memo = "line 1\r\nline 2 is longer than one block of sixty-four bytes, so it spans blocks\r\n";
    std::vector<std::pair<std::string, Value>> row = {{"NAME", Value("Glass & Co")},
                                                      {"CODE", Value(-4711)},
                                                      {"AMOUNT", Value(12345.675)},
                                                      {"DAT", Value(Date::FromYmd(2024, 2, 29))},
                                                      {"ACTIVE", Value(true)}};
    if (c.memo) row.emplace_back("NOTES", Value(memo));
    testing::AppendRow(t, row);
    testing::AppendRow(t, {{"NAME", Value("second")}});
  }
  const std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 32u);
  // The version is the first byte of a DBF, and 0x1A after the last record marks the end of the
  // data. The cast is needed because 0x83 and 0xF5 would be negative where char is signed.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), c.version);
  EXPECT_EQ(bytes.back(), '\x1A');
  if (c.memo) {
    EXPECT_FALSE(ReadFile(dir.file(std::string("round") + c.memoExt)).empty());
  }

  Table t;
  ASSERT_TRUE(t.open(path).ok()) << t.status().message();
  EXPECT_EQ(t.version(), c.version);
  ASSERT_EQ(t.recCount(), 2u);
  EXPECT_EQ(t.fieldGet("NAME").text(), "Glass & Co          ");
  EXPECT_EQ(t.fieldGet("CODE").number(), -4711);
  EXPECT_EQ(t.fieldGet("AMOUNT").number(), 12345.68);  // half away from zero
  // The number is stored as text, right-aligned: 12345.68 takes 8 of the 12 characters, so four
  // blanks lead.
  EXPECT_EQ(t.fieldBytes(t.fieldPos("AMOUNT")), "    12345.68");
  EXPECT_EQ(t.fieldGet("DAT").date(), Date::FromYmd(2024, 2, 29));
  EXPECT_TRUE(t.fieldGet("ACTIVE").logic());
  if (c.memo) {
    EXPECT_EQ(t.fieldGet("NOTES").text().substr(0, 8), "line 1\r\n");
  }
  // On to the second row, where the untouched fields are blank on disk and have to read as zero, a
  // blank date, false and an empty memo.
  ASSERT_TRUE(t.skip());
  EXPECT_EQ(t.fieldGet("CODE").number(), 0);
  EXPECT_TRUE(t.fieldGet("DAT").date().isBlank());
  EXPECT_FALSE(t.fieldGet("ACTIVE").logic());
  if (c.memo) {
    EXPECT_EQ(t.fieldGet("NOTES").text(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionRoundTrip,
                         ::testing::Values(VersionCase{"dBase3", 0x03, false, ""},
                                           VersionCase{"dBase3Memo", 0x83, true, ".dbt"},
                                           VersionCase{"FoxPro", 0xF5, true, ".fpt"},
                                           VersionCase{"VisualFoxPro", 0x30, true, ".fpt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// fieldPos counts from 1 and gives 0 for a name not found. Case and blanks around the name do not
// matter, but a blank inside it or a tab does, and a part of a name is no match.
TEST(TableFiles, FieldsAreFoundByNameInAnyCaseAndBlanks) {
  testing::TempDir dir;
  Table t;
  testing::CreateAndOpen(t, dir.file("names.dbf"), testing::SampleSpec());
  const std::pair<const char*, int> cases[] = {{"NAME", 1},  {"name", 1},    {"  Amount ", 3}, {"notes", 6},
                                               {"AMOUN", 0}, {"AMOUNTS", 0}, {"", 0},          {"   ", 0},
                                               {"NA ME", 0}, {"code\t", 0}};
  for (const auto& [name, pos] : cases) EXPECT_EQ(t.fieldPos(name), pos) << '"' << name << '"';
  // A table of many fields, and the same object opened on another table.
  TableSpec wide;
  // The same Table object goes on to a second file, so a name lookup kept from the first would
  // show: NAME was field 1 there and must be 0 here. F1 to F200 also share their beginnings, so F1
  // must not be taken for F10 or F100.
  for (int i = 1; i <= 200; ++i) wide.fields.push_back(F("F" + std::to_string(i), 'N', 4));
  t.close();
  testing::CreateAndOpen(t, dir.file("wide.dbf"), wide);
  for (int i = 1; i <= 200; ++i) {
    EXPECT_EQ(t.fieldPos("f" + std::to_string(i)), i);
    EXPECT_EQ(t.fieldPos(" F" + std::to_string(i) + " "), i);
  }
  for (const char* name : {"F0", "F201", "F1000", "NAME", "F", "F12345678901234567890123456789012345"})
    EXPECT_EQ(t.fieldPos(name), 0) << name;
}

TEST(TableFiles, TextsConvertToTheCodePageWhereverTheirAccentsStand) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  // Hex escapes take in each hex digit that follows, so the blank before the 5 also ends the
  // escape of the euro sign. The last case has a character of four UTF-8 bytes that 1252 lacks: it
  // becomes a single question mark, not four.
  const Case cases[] = {{"Glass & Co", "Glass & Co"}, {"", ""},
                        {"\xC3\xBC", "\xFC"},         {"M\xC3\xBCller", "M\xFCller"},
                        {"Caf\xC3\xA9", "Caf\xE9"},   {"abc\xE2\x82\xAC 5", "abc\x80 5"},
                        {"x\xF0\x9F\x98\x80y", "x?y"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8, CodePage::kWin1252), c.cp1252) << c.utf8;
    // kRaw is the way round the conversion: the UTF-8 bytes come back unchanged, the four-byte
    // character included.
    EXPECT_EQ(FromUtf8(c.utf8, CodePage::kRaw), c.utf8) << c.utf8;
  }
}

TEST(TableFiles, NewTablesTakeTheVersionOfTheirFields) {
  TempDir dir;
  TableSpec plain;
  plain.fields = {F("A", 'C', 5)};
  ASSERT_TRUE(Table::Create(dir.file("plain.dbf"), plain).ok());
  ASSERT_TRUE(Table::Create(dir.file("memo.dbf"), testing::SampleSpec()).ok());
  EXPECT_EQ(static_cast<uint8_t>(ReadFile(dir.file("plain.dbf"))[0]), 0x03);
  EXPECT_EQ(static_cast<uint8_t>(ReadFile(dir.file("memo.dbf"))[0]), 0xF5);
  const std::string fpt = ReadFile(dir.file("memo.fpt"));
  ASSERT_GE(fpt.size(), 512u);
  // The FPT header stores its numbers high byte first, unlike the DBF header: bytes 6 and 7 are 0
  // and 64. Read the other way round they would give 16384.
  EXPECT_EQ((static_cast<uint8_t>(fpt[6]) << 8) | static_cast<uint8_t>(fpt[7]), 64);  // block size
}

TEST(TableFiles, AFloatFieldKeepsItsDecimals) {
  TempDir dir;
  TableSpec s;
  s.fields = {F("RATE", 'F', 10, 4)};
  Table t;
  testing::CreateAndOpen(t, dir.file("float.dbf"), s, testing::Exclusive());
  // Fields count from 1. The value below needs the four decimals: with two it would come back as
  // -0.08.
  EXPECT_EQ(t.field(1).decimals, 4);
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.fieldPut("RATE", Value(-0.0825)) && t.commit().ok());
  EXPECT_EQ(t.fieldGet("RATE").number(), -0.0825);
}

TEST(TableFiles, CreateRejectsImpossibleDescriptions) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<FieldSpec> fields;
  };
  // Each description breaks one rule. The name has 11 characters where 10 fit, "A" and "a" are the
  // same name, C ends at 254 and N at 30. N 3,2 leaves one place before the decimals, which the
  // point takes, so no digit fits in front of it.
  const std::vector<Case> cases = {
      {"no fields", {}},
      {"name too long", {F("ABCDEFGHIJK", 'C', 5)}},
      {"name twice", {F("A", 'C', 5), F("a", 'N', 3)}},
      {"C too wide", {F("A", 'C', 255)}},
      {"N too wide", {F("A", 'N', 31)}},
      {"decimals leave no digit", {F("A", 'N', 3, 2)}},
      {"unknown type", {F("A", 'X', 3)}},
  };
  for (const Case& c : cases) {
    TableSpec s;
    s.fields = c.fields;
    EXPECT_EQ(Table::Create(dir.file("bad.dbf"), s).code(), Code::kInvalidArgument) << c.name;
  }
  TableSpec s = testing::SampleSpec();
  ASSERT_TRUE(Table::Create(dir.file("once.dbf"), s).ok());
  // A good description is still refused when the file exists, with a code of its own, so a caller
  // can tell the two failures apart.
  EXPECT_EQ(Table::Create(dir.file("once.dbf"), s).code(), Code::kExists);
}

// Whole numbers, and all numbers in fields without decimals, are written
// without printf; their bytes must be those printf gave.
TEST(TableFiles, NumericFieldBytesOfWholeAndRoundedNumbers) {
  // Rounding comes before the width check: 999.5 becomes 1000, four characters for a field of
  // three. Halves go away from zero, so -0.5 gives -1, while -0.4 becomes zero and loses its sign.
  // 2.675 is held as a double slightly below that, yet gives 2.68, so the rounding forgives the
  // error of the binary form.
  struct Case {
    double value;
    uint8_t length, decimals;
    const char* bytes;  // nullptr: too wide
  } const cases[] = {
      {5, 6, 2, "  5.00"},
      {-7, 5, 2, "-7.00"},
      {-7, 4, 2, nullptr},
      {-0.0, 5, 2, " 0.00"},
      {-0.4, 3, 0, "  0"},
      {-0.5, 3, 0, " -1"},
      {2.5, 3, 0, "  3"},
      {999.5, 3, 0, nullptr},
      {-99.5, 4, 0, "-100"},
      {265443576.1, 10, 0, " 265443576"},
      {2.4999999999999996, 2, 0, " 3"},
      {2.675, 6, 2, "  2.68"},
      {-0.001, 6, 2, "  0.00"},
      {123456789012345.0, 19, 3, "123456789012345.000"},
      {1e15, 16, 0, "1000000000000000"},
      {-1e15, 17, 0, "-1000000000000000"},
      {0, 1, 0, "0"},
  };
  for (const Case& c : cases) {
    const FieldSpec f{"N", 'N', c.length, c.decimals};
    // The filler shows whether the encoder wrote the full width: a leading place it left alone
    // would still be '#' and not a blank.
    std::string out(c.length, '#');
    const Status s = EncodeField(f, Value(c.value), out.data());
    if (!c.bytes) {
      EXPECT_EQ(s.code(), Code::kOverflow) << c.value;
      continue;
    }
    EXPECT_TRUE(s.ok()) << c.value << ": " << s.message();
    EXPECT_EQ(out, c.bytes) << c.value;
  }
}

// Numbers with decimals are written without printf too: the bytes of every
// amount must be those printf gives for the rounded value.
TEST(TableFiles, NumericFieldBytesWithDecimalsAreThoseOfPrintf) {
  // A fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 rng(1219);
  std::string out(30, '#');
  for (int i = 0; i < 200000; ++i) {
    // 1 to 15 decimals; fields without decimals are covered by the table of cases above.
    const int decimals = 1 + static_cast<int>(rng() % 15);
    double value;
    switch (i % 3) {
      case 0:  // an amount as typed, or a half at the next place
        // For example 12345 over 10 to the power 3 is 12.345, which is a half at the next place
        // when two decimals are asked for.
        value = static_cast<double>(static_cast<int64_t>(rng() % 2000000000000ULL) - 1000000000000LL) /
                std::pow(10.0, static_cast<double>(rng() % 12));
        break;
      case 1:  // a result of arithmetic
        value = (static_cast<double>(rng() % 100000000) - 5e7) * 1.0e-3 / 7.0;
        break;
      default:  // any magnitude
        // The shift by 11 leaves 53 random bits, as many as a double's significand holds. The
        // exponent runs from -100 to -11, so the sizes reach from far below the last decimal up to
        // just under 2^42.
        value =
            std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 90) - 100) * (rng() & 1 ? -1.0 : 1.0);
    }
    // 30 is wide enough for the longest text made here: a sign, 13 digits, the point and 15
    // decimals.
    const FieldSpec f{"N", 'N', 30, decimals};
    const Status s = EncodeField(f, Value(value), out.data());
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, runtime::Round(value, decimals));
    std::string want = buf;
    // printf keeps the sign of a negative number that rounds to zero, and the encoder does not. A
    // text of nothing but '-', '0' and '.' is such a zero: "-0.00" becomes "0.00", while "-0.01"
    // keeps its sign.
    if (want[0] == '-' && want.find_first_not_of("-0.") == std::string::npos) want.erase(0, 1);
    if (want.size() > 30) {
      ASSERT_EQ(s.code(), Code::kOverflow) << want;
      continue;
    }
    ASSERT_TRUE(s.ok()) << want << ": " << s.message();
    ASSERT_EQ(out, std::string(30 - want.size(), ' ') + want) << value << " to " << decimals;
  }
}

// The GUI sets the user's locale; stored numbers keep their decimal point.
TEST(TableFiles, StoredNumbersReadTheSameUnderADecimalCommaLocale) {
  // Copied into a string at once, because the text setlocale returns may be overwritten by its
  // next call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  bool comma = false;
  // The names differ between systems. A name that is not installed gives null and leaves the
  // locale as it was, so the loop ends at the first that works.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
    if (std::setlocale(LC_ALL, name)) {
      comma = true;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  TempDir dir;
  TableSpec s;
  s.fields = {F("AMOUNT", 'N', 12, 2), F("RATE", 'N', 10, 4)};
  Table t;
  testing::CreateAndOpen(t, dir.file("locale.dbf"), s, testing::Exclusive());
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.fieldPut("AMOUNT", Value(1234.56)) && t.fieldPut("RATE", Value(-0.0825)) && t.commit().ok());
  // Under such a locale strtod would stop at the point and give 1234, and printf would have
  // written a comma into the file. Both directions are covered, as the value was also stored under
  // this locale.
  EXPECT_EQ(t.fieldGet("AMOUNT").number(), 1234.56);
  EXPECT_EQ(t.fieldGet("RATE").number(), -0.0825);
  // The locale belongs to the whole process, so the tests that run later need the saved one back.
  std::setlocale(LC_ALL, saved.c_str());
}

// Stored number texts as this and other programs leave them.
TEST(TableFiles, StoredNumberTextsReadAsTheirValues) {
  // The rules these show: a comma serves as the decimal point, blanks are passed over even between
  // digits or after the sign, and other text after the digits ends the number. What gives no
  // finite number reads as zero: stars, a double sign, inf, nan and 1e999.
  const std::pair<const char*, double> cases[] = {
      {"    12.50", 12.5}, {"  -0.0825", -0.0825}, {"       +3", 3.0},  {"   1,5   ", 1.5},   {"         ", 0.0},
      {"*********", 0.0},  {"    1e3  ", 1000.0},  {"   12abc ", 12.0}, {"    .5   ", 0.5},   {"   -.25  ", -0.25},
      {"\t  7     ", 7.0}, {"   - 4   ", -4.0},    {"  00042  ", 42.0}, {"1 2 3    ", 123.0}, {"   -0    ", 0.0},
      {"  --5    ", 0.0},  {"    inf  ", 0.0},     {"   nan   ", 0.0},  {"  1e999  ", 0.0}};
  for (const auto& [text, value] : cases) {
    // The width is taken from the text so that the two agree. The two decimals given here do not
    // cut what is stored: -0.0825 still reads with its four.
    const FieldSpec f{"N", 'N', static_cast<int>(std::strlen(text)), 2};
    EXPECT_EQ(DecodeField(f, text).number(), value) << '"' << text << '"';
  }
}

// Digit texts of every width and point, signed or not, read to the very
// double the text's shortest correct reading gives (up to the digits a
// double keeps, and past them).
TEST(TableFiles, StoredDigitTextsReadToTheCorrectlyRoundedNumber) {
  // std::from_chars is the measure here: it does not depend on the locale and gives the double
  // nearest to the text. Up to 18 digits go beyond the 15 to 17 a double can keep, so a reader
  // that gathers the digits in a double would round more than once.
  std::mt19937 g(41);
  for (int round = 0; round < 20000; ++round) {
    const int digits = 1 + static_cast<int>(g() % 18);
    std::string text;
    if (g() % 3 == 0) text += '-';
    // With three digits the range is -1 to 3: -1 gives "123", 0 gives ".123", 1 gives "1.23" and 3
    // gives "123.", whose point is added after the loop.
    const int point = static_cast<int>(g() % (digits + 2)) - 1;  // -1: none; digits: at the end
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += char('0' + g() % 10);
    }
    if (point == digits) text += '.';
    double want = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), want);
    ASSERT_EQ(r.ec, std::errc()) << text;
    // Right-aligned in 20 characters, as a numeric field is stored. A sign, 18 digits and a point
    // make exactly 20; the min keeps the unsigned subtraction from wrapping if the texts above are
    // ever made longer.
    const std::string stored = std::string(20 - std::min<size_t>(text.size(), 20), ' ') + text;
    const FieldSpec f{"N", 'N', static_cast<int>(stored.size()), 0};
    const double got = DecodeField(f, stored).number();
    // Compares the bits, not the values: == would take -0.0 for 0.0, and a text such as "-00" has
    // to keep its sign here.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << '"' << text << "\" " << got << " " << want;
  }
}

TEST(TableFiles, NumbersTooWideAreErrorsAndWideOnesRoundTrip) {
  TempDir dir;
  TableSpec s;
  s.fields = {F("SMALL", 'N', 5, 2), F("WIDE", 'N', 30), F("INT", 'N', 3)};
  Table t;
  testing::CreateAndOpen(t, dir.file("n.dbf"), s, testing::Exclusive());
  ASSERT_TRUE(t.append());
  struct Case {
    const char* field;
    double value;
    bool fits;
    const char* stored;
  };
  // The width counts the sign and the point. 99.995 rounds to 100.00 and -10 is written -10.00,
  // six characters each for a field of five, while -9.99 fills it exactly.
  const Case cases[] = {
      {"SMALL", 99.99, true, "99.99"}, {"SMALL", 99.995, false, ""},     {"SMALL", -9.99, true, "-9.99"},
      {"SMALL", -10.0, false, ""},     {"SMALL", -0.001, true, " 0.00"}, {"INT", 999, true, "999"},
      {"INT", 1000, false, ""},        {"INT", -99, true, "-99"},        {"INT", 2.5, true, "  3"},
  };
  for (const Case& c : cases) {
    const bool ok = t.fieldPut(c.field, Value(c.value));
    EXPECT_EQ(ok, c.fits) << c.field << " " << c.value;
    if (c.fits) {
      EXPECT_EQ(t.fieldBytes(t.fieldPos(c.field)), c.stored) << c.value;
    } else {
      EXPECT_EQ(t.status().code(), Code::kOverflow) << c.value;
    }
  }
  // 1e29 cannot be held exactly in a double, so the digits written may differ from a one and 29
  // zeros. The width and the value read back are what must hold.
  ASSERT_TRUE(t.fieldPut("WIDE", Value(1e29)));
  EXPECT_EQ(t.fieldBytes(t.fieldPos("WIDE")).size(), 30u);
  EXPECT_EQ(t.fieldGet("WIDE").number(), 1e29);
  // A text is refused in a numeric field even when it spells a number that would fit.
  EXPECT_FALSE(t.fieldPut("INT", Value("12")));
  EXPECT_EQ(t.status().code(), Code::kInvalidArgument);
}

TEST(TableFiles, WideNumbersWrittenByOthersKeepTheirText) {
  TempDir dir;
  TableSpec s;
  s.fields = {F("WIDE", 'N', 30), F("NAME", 'C', 4)};
  Table t;
  testing::CreateAndOpen(t, dir.file("w.dbf"), s, testing::Exclusive());
  testing::AppendRow(t, {{"NAME", Value("x")}});
  t.close();
  // Another writer stores all 30 digits; changing another field keeps them.
  {
    // Opened for reading as well as writing, which keeps the rest of the file; an output stream
    // alone would empty it.
    std::fstream f(dir.file("w.dbf"), std::ios::in | std::ios::out | std::ios::binary);
    // The header is 32 bytes, two field descriptors of 32 and 2 closing bytes, 98 in all. One more
    // byte passes the deletion flag of record 1, so WIDE starts at 99, and the 30 digits fill it
    // without touching NAME.
    f.seekp(32 * 3 + 2 + 1);
    f << "123456789012345678901234567890";
  }
  ASSERT_TRUE(t.open(dir.file("w.dbf"), testing::Exclusive()).ok());
  // A double keeps about 17 digits, so a commit that decoded and encoded the whole record would
  // change the end of WIDE. The untouched field has to go back as the bytes that were read.
  ASSERT_TRUE(t.fieldPut("NAME", Value("y")));
  ASSERT_TRUE(t.commit().ok());
  EXPECT_EQ(t.fieldBytes(1), "123456789012345678901234567890");
}

TEST(TableFiles, TextsAreCutToTheirWidthInStoredBytes) {
  TempDir dir;
  TableSpec s;
  s.fields = {F("NAME", 'C', 5)};
  Table t;
  testing::CreateAndOpen(t, dir.file("c.dbf"), s, testing::Exclusive());
  ASSERT_TRUE(t.append());
  EXPECT_FALSE(t.fieldPut("NAME", Value("abcdefgh"))) << "a cut is said";
  EXPECT_EQ(t.status().code(), Code::kTruncated);
  EXPECT_EQ(t.fieldGet("NAME").text(), "abcde") << "and stored all the same";
  EXPECT_TRUE(t.fieldPut("NAME", Value("abc      "))) << "blanks past the width are no loss";
  EXPECT_EQ(t.fieldGet("NAME").text(), "abc  ");
  ASSERT_TRUE(t.fieldPut("NAME", Value("ab")));
  EXPECT_EQ(t.fieldGet("NAME").text(), "ab   ");
  // The width is counted after the conversion: five UTF-8 bytes become three stored ones, and two
  // blanks fill the field. Read back, the same text takes seven bytes.
  ASSERT_TRUE(t.fieldPut("NAME", Value("\xC3\xA9t\xC3\xA9")));  // "été": three stored bytes
  EXPECT_EQ(t.fieldBytes(1), "\xE9t\xE9  ");
  EXPECT_EQ(t.fieldGet("NAME").text(), "\xC3\xA9t\xC3\xA9  ");
}

TEST(TableFiles, CodePageByteDecidesTheConversion) {
  struct Case {
    const char* name;
    uint8_t byte;
    // Counts where the file's own byte is 0. The last case sets it to raw against a byte of 1252,
    // and the byte wins.
    CodePage fallback;
    const char* stored;  // of "é€"
  };
  const Case cases[] = {
      {"none, default 1252", 0x00, CodePage::kWin1252, "\xE9\x80"},
      {"none, default raw", 0x00, CodePage::kRaw, "\xC3\xA9\xE2"},  // bytes as given, cut to width 3
      {"437", 0x01, CodePage::kWin1252, "\x82?"},
      {"850", 0x02, CodePage::kWin1252, "\x82?"},
      {"1252", 0x03, CodePage::kRaw, "\xE9\x80"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Set before the table is created and opened, so that both steps and the field written after
    // them work under this default.
    SetDefaultCodePage(c.fallback);
    TableSpec s;
    s.fields = {F("T", 'C', 3)};
    CreateOptions co;
    co.codePageByte = c.byte;
    Table t;
    testing::CreateAndOpen(t, dir.file("cp.dbf"), s, testing::Exclusive(), co);
    EXPECT_EQ(t.codePageByte(), c.byte);
    ASSERT_TRUE(t.append());
    const bool whole = t.fieldPut(1, Value("\xC3\xA9\xE2\x82\xAC"));
    // The two characters are 2 + 3 = 5 bytes in UTF-8, too many for the width of 3. Converted they
    // are two bytes, even where the page has no euro sign and stores a question mark.
    EXPECT_EQ(whole, c.byte != 0 || c.fallback != CodePage::kRaw) << c.name << ": only the raw bytes are cut";
    EXPECT_EQ(t.fieldBytes(1).substr(0, std::string(c.stored).size()), c.stored) << c.name;
    EXPECT_EQ(static_cast<uint8_t>(ReadFile(dir.file("cp.dbf"))[29]), c.byte) << c.name;
  }
  // The default outlives the tables of this test, so later tests would otherwise inherit the last
  // case's raw setting.
  SetDefaultCodePage(CodePage::kWin1252);
}

TEST(TableFiles, ManyFieldsAndLongRecords) {
  TempDir dir;
  TableSpec s;
  // 41 fields of 254 and 214 of one byte, with the deletion flag, make a record of 10629 bytes.
  // F40 is the last wide field and F254 the last of the record, so a wrong offset anywhere before
  // them shows in what they read.
  for (int i = 0; i < 255; ++i) s.fields.push_back(F("F" + std::to_string(i), 'C', i < 41 ? 254 : 1));
  Table t;
  testing::CreateAndOpen(t, dir.file("wide.dbf"), s, testing::Exclusive());
  ASSERT_EQ(t.fieldCount(), 255);
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.fieldPut("F40", Value(std::string(254, 'x'))));
  ASSERT_TRUE(t.fieldPut("F254", Value("z")));
  ASSERT_TRUE(t.commit().ok());
  t.close();
  const std::string bytes = ReadFile(dir.file("wide.dbf"));
  // Low byte first. Without the casts a byte of 0x80 or more could be sign-extended and spoil the
  // high byte.
  const uint16_t recLen = static_cast<uint8_t>(bytes[10]) | (static_cast<uint8_t>(bytes[11]) << 8);
  EXPECT_GE(recLen, 10501);
  ASSERT_TRUE(t.open(dir.file("wide.dbf")).ok());
  EXPECT_EQ(t.fieldGet("F40").text(), std::string(254, 'x'));
  EXPECT_EQ(t.fieldGet("F254").text(), "z");
  // 255 fields is the limit: the table above is accepted with exactly that many, and one more is
  // refused.
  TableSpec tooMany = s;
  tooMany.fields.push_back(F("EXTRA", 'C', 1));
  EXPECT_EQ(Table::Create(dir.file("toomany.dbf"), tooMany).code(), Code::kInvalidArgument);
}

TEST(TableFiles, BlankValuesAtEndOfFile) {
  TempDir dir;
  Table t;
  testing::CreateAndOpen(t, dir.file("e.dbf"), testing::SampleSpec(), testing::Exclusive());
  // A new table has no record and stands at its end. Reads there give the blank value of the
  // field's type, a text in its full width, while a write fails because there is no record to take
  // it.
  ASSERT_TRUE(t.eof());
  EXPECT_EQ(t.fieldGet("NAME").text(), std::string(20, ' '));
  EXPECT_EQ(t.fieldGet("AMOUNT").number(), 0);
  EXPECT_TRUE(t.fieldGet("DAT").isDate());
  EXPECT_FALSE(t.fieldGet("ACTIVE").logic());
  EXPECT_EQ(t.fieldGet("NOTES").text(), "");
  EXPECT_FALSE(t.fieldPut("NAME", Value("x")));
  EXPECT_TRUE(t.fieldGet("NOSUCH").isNil());
  EXPECT_EQ(t.fieldPos("nosuch"), 0);
  EXPECT_EQ(t.fieldPos("notes"), 6);
}

// A changed memo never goes over the blocks the committed record points at.
TEST(TableFiles, ChangedMemosTakeNewBlocksAndTheSameTextKeepsItsOwn) {
  TempDir dir;
  Table t;
  testing::CreateAndOpen(t, dir.file("m.dbf"), testing::SampleSpec(), testing::Exclusive());
  const int notes = t.fieldPos("NOTES");
  // The memo field's raw bytes in the current record, which hold the block number as text. It
  // follows the table's position, so the calls below count on record 1 being current.
  const auto pointer = [&] { return t.fieldBytes(notes); };
  std::string big;
  for (int i = 0; big.size() < 200000; ++i) big += "line " + std::to_string(i) + " \xC3\xBC\r\n";
  testing::AppendRow(t, {{"NOTES", Value(big)}});
  const std::string first = pointer();
  EXPECT_EQ(t.fieldGet(notes).text(), big);
  // Puts another memo behind the first one. If the longer text further down were written over the
  // old blocks, it would run into this memo, which is read again afterwards.
  testing::AppendRow(t, {{"NOTES", Value("after")}});
  ASSERT_TRUE(t.goTo(1));
  ASSERT_TRUE(t.fieldPut(notes, Value(big)));  // the same text: the same blocks
  ASSERT_TRUE(t.commit().ok());
  EXPECT_EQ(pointer(), first);
  ASSERT_TRUE(t.fieldPut(notes, Value(big.substr(0, 1000))));  // shrinks: new blocks all the same
  ASSERT_TRUE(t.commit().ok());
  const std::string shrunk = pointer();
  EXPECT_NE(shrunk, first);
  EXPECT_EQ(t.fieldGet(notes).text(), big.substr(0, 1000));
  ASSERT_TRUE(t.fieldPut(notes, Value(big + big)));  // grows: new blocks at the end
  ASSERT_TRUE(t.commit().ok());
  EXPECT_NE(pointer(), first);
  EXPECT_NE(pointer(), shrunk);
  ASSERT_TRUE(t.goTo(2));
  EXPECT_EQ(t.fieldGet(notes).text(), "after");
  ASSERT_TRUE(t.goTo(1));
  EXPECT_EQ(t.fieldGet(notes).text(), big + big);
  ASSERT_TRUE(t.fieldPut(notes, Value("")));
  ASSERT_TRUE(t.commit().ok());
  // An empty text leaves no block behind it in the record: the pointer goes back to ten blanks.
  EXPECT_EQ(pointer(), std::string(10, ' '));
  EXPECT_EQ(t.fieldGet(notes).text(), "");
}

TEST(TableFiles, DeletedFlagIsStored) {
  TempDir dir;
  Table t;
  testing::CreateAndOpen(t, dir.file("d.dbf"), testing::SampleSpec(), testing::Exclusive());
  testing::AppendRow(t, {{"NAME", Value("x")}});
  ASSERT_TRUE(t.deleteRecord());
  ASSERT_TRUE(t.commit().ok());
  t.close();
  const std::string bytes = ReadFile(dir.file("d.dbf"));
  const uint16_t hdr = static_cast<uint8_t>(bytes[8]) | (static_cast<uint8_t>(bytes[9]) << 8);
  // Bytes 8 and 9 give the header's length, which is also where record 1 begins; its first byte is
  // the deletion flag, '*' when deleted.
  EXPECT_EQ(bytes[hdr], '*');
  ASSERT_TRUE(t.open(dir.file("d.dbf"), testing::Exclusive()).ok());
  // The open leaves the table on record 1 though it is deleted, so the flag can be read and taken
  // back without a move.
  EXPECT_TRUE(t.deleted());
  ASSERT_TRUE(t.recall());
  ASSERT_TRUE(t.commit().ok());
  EXPECT_FALSE(t.deleted());
}

}  // namespace table_files_test
}  // namespace xbase
