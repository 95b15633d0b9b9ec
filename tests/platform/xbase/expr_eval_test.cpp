// Expression values on one sample row: the peer tables' key texts as
// stored, precedence, text comparison, dates, the functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/expr_expression.h"
#include "tests/platform/xbase/expr_fake_context.h"

namespace xbase {
namespace {

using runtime::Date;
using runtime::Value;
using testing::FakeContext;
using testing::SampleRow;

std::string Show(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Text:
      return "\"" + v.text() + "\"";
    case Value::Kind::Number:
      return std::to_string(v.number());
    case Value::Kind::Date:
      return "date " + runtime::DTOS(v.date());
    case Value::Kind::Logic:
      return v.logic() ? ".T." : ".F.";
    default:
      return std::string("kind ") + v.typeLetter();
  }
}

bool Same(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.isNumber()) return a.number() == b.number();
  return runtime::ExactEqual(a, b);
}

Value Eval(std::string_view text, const FakeContext& ctx, std::string* error = nullptr) {
  std::optional<Expression> e = Expression::Compile(text, ctx, error);
  return e ? e->evaluate(ctx, error) : Value();
}

struct Case {
  const char* text;
  Value expected;
};

void CheckAll(const std::vector<Case>& cases) {
  const FakeContext row = SampleRow();
  for (const Case& c : cases) {
    std::string error;
    Value v = Eval(c.text, row, &error);
    EXPECT_TRUE(Same(v, c.expected)) << c.text << " gave " << Show(v) << ", expected " << Show(c.expected)
                                     << (error.empty() ? "" : " - " + error);
  }
}

Date Ymd(int y, int m, int d) { return Date::FromYmd(y, m, d); }

TEST(ExpressionValue, PeerKeyTextsAsStored) {
  CheckAll({
      {"Upper( NAME )", "SMITH     "},
      {"Str( CODE, 6 ) + DToS( DAT )", "   -4220240131"},
      {"SKU + DToS( ADDED )", "AB-12   20230615"},
      {"INSTOCK .AND. PRICE > 100", true},
      {"ID", 7},
      {"ACTIVE", true},
      {"ADDED", Ymd(2023, 6, 15)},
  });
}

TEST(ExpressionValue, FieldReferences) {
  CheckAll({
      {"server:NAME", "Smith     "},
      {"Server : name", "Smith     "},
      {"FIELD->CODE", -42},
      {"parent->REF + 1", 100},
      {"notes", "line one\r\nline two"},
  });
}

TEST(ExpressionValue, Precedence) {
  CheckAll({
      // Comparisons bind tighter than .NOT., .NOT. tighter than .AND., then .OR.
      {".NOT. CODE = 5 .AND. ACTIVE", true},
      {".NOT. NAME = \"Jones\"", true},
      {"! ACTIVE = .T.", false},
      {".NOT. ACTIVE .OR. .T.", true},
      {".T. .OR. .F. .AND. .F.", true},
      {".F. .AND. .F. .OR. .T.", true},
      {".NOT. .F. .AND. .F.", false},
      {"CODE = -42 .AND. NAME = \"Sm\" .OR. .F.", true},
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3},
      {"12 / 4 / 3", 1},
      {"2 * 3 % 4", 2},
      {"-2 * -3", 6},
      {"- CODE + 1", 43},
      {"+ID", 7},
      {"ID * 2 > 10 .AND. ID < 8", true},
      {"CODE = -42 = ACTIVE", true},
      {"ID = 7 = .F.", false},
  });
}

TEST(ExpressionValue, TextComparison) {
  CheckAll({
      // '=' holds when the left begins with the right; '==' wants the same text.
      {"NAME = \"Smith\"", true},
      {"NAME = \"Smithy\"", false},
      {"NAME = \"\"", true},
      {"\"Sm\" = NAME", false},
      {"NAME == \"Smith\"", false},
      {"NAME == \"Smith     \"", true},
      {"NAME <> \"Jo\"", true},
      {"NAME # \"Smi\"", false},
      {"NAME != \"Smi\"", false},
      {"NAME < \"T\"", true},
      {"NAME >= \"Smith\"", true},
      {"\"mit\" $ NAME", true},
      {"\"MIT\" $ NAME", false},
      {"\"MIT\" $ Upper(NAME)", true},
      {"\"two\" $ NOTES", true},
      {"Upper(SubStr(NAME,1,3)) = \"SMI\"", true},
      {"'it' $ [Smith]", true},
  });
}

TEST(ExpressionValue, Dates) {
  CheckAll({
      {"DAT + 1", Ymd(2024, 2, 1)},
      {"1 + DAT", Ymd(2024, 2, 1)},
      {"DAT - 31", Ymd(2023, 12, 31)},
      {"DAT - {^2024-01-01}", 30},
      {"DAT - DAT", 0},
      {"DToS(DAT + 29)", "20240229"},
      {"BLANKD + 5", Date()},
      {"DAT > {^2024-01-30} .AND. DAT <= CTOD(\"31/01/2024\")", true},
      {"DAT = {^2024-1-31}", true},
      {"Empty(BLANKD) .AND. Empty({}) .AND. Empty({ / / })", true},
      {"DToC(DAT)", "31/01/2024"},
      {"CToD(\"29/02/2024\")", Ymd(2024, 2, 29)},
      {"SToD(\"20240229\")", Ymd(2024, 2, 29)},
      {"Year(DAT) * 10000 + Month(DAT) * 100 + Day(DAT)", 20240131},
      {"Max(DAT, ADDED)", Ymd(2024, 1, 31)},
      {"Min(DAT, ADDED)", Ymd(2023, 6, 15)},
  });
}

TEST(ExpressionValue, TextArithmetic) {
  CheckAll({
      {"NAME + \"|\"", "Smith     |"},
      // '-' moves the left's trailing blanks to the end.
      {"NAME - \"|\"", "Smith|     "},
      {"\"ab\" - \"cd\"", "abcd"},
      {"\"   \" - \"x\"", "x   "},
  });
}

TEST(ExpressionValue, StrWidths) {
  CheckAll({
      {"Str(5)", "         5"},
      {"Str(CODE, 6)", "   -42"},
      {"Str(3.14159, 6, 2)", "  3.14"},
      {"Str(PRICE, 8, 1)", "   150.5"},
      {"Str(1234.5, 5.2)", " 1235"},
      {"Str(123456, 3)", "***"},
      {"StrZero(-5, 4)", "-005"},
      {"StrZ(ID, 3)", "007"},
  });
}

TEST(ExpressionValue, Functions) {
  CheckAll({
      {"SubStr(NAME, 2, 3)", "mit"},
      {"Subs(NAME, 2)", "mith     "},
      {"Transform(PRICE, \"9999.99\")", " 150.50"},
      {"Tran(NAME, \"@!\")", "SMITH     "},
      {"Deleted()", false},
      {"Dele()", false},
      {"RecNo()", 12},
      {"Val(\"  12.5\") + 1", 13.5},
      {"NTrim(CODE)", "-42"},
      {"Empty(NAME)", false},
      {"Empty(\"  \") .AND. Empty(0) .AND. Empty(.F.)", true},
      {"AllTrim(\"  a  \")", "a"},
      {"Trim(NAME) + RTrim(\"b  \") + LTrim(\"  c \")", "Smithbc "},
      {"Left(NAME, 2) + Right(SKU, 4)", "Sm2   "},
      {"Lower(NAME)", "smith     "},
      {"PadR(\"ab\", 4) + PadL(\"ab\", 4, \"*\") + PadC(\"ab\", 4, \"-\")", "ab  **ab-ab-"},
      {"IIf(ACTIVE, \"yes\", \"no\")", "yes"},
      {"If(.F., 1, 2)", 2},
      {"Len(NAME) + Len(\"\")", 10},
      {"At(\"th\", NAME)", 4},
      {"Abs(CODE) + Int(-2.7)", 40},
      {"Round(2.675, 2)", 2.68},
      {"Max(3, 5) - Min(3, 5)", 2},
      {"Space(3) + \"x\"", "   x"},
      {"Replicate(\"ab\", 3)", "ababab"},
      {"Date() = Date()", true},
  });
}

TEST(ExpressionValue, LiteralsAndSpelling) {
  CheckAll({
      {"'single' + [square] + \"double\"", "singlesquaredouble"},
      {".5 + 1.", 1.5},
      {".Y. .AND. .t. .AND. .NOT. .n. .and. !.F.", true},
      {"  upper (  name  )  ", "SMITH     "},
      {"\tID\r\n+\n1", 8},
      {"{^2024-02-29}", Ymd(2024, 2, 29)},
      {"ID=7.AND.ACTIVE", true},
      {"PRICE>150.4.OR.!ACTIVE", true},
  });
}

TEST(ExpressionValue, OnlyTheNeededBranchIsEvaluated) {
  CheckAll({
      {"IIf(ACTIVE, 1, CODE / 0)", 1},
      {"ACTIVE .OR. CODE / 0 > 1", true},
      {".NOT. ACTIVE .AND. CODE / 0 > 1", false},
  });
}

TEST(ExpressionValue, FollowsTheRowItIsEvaluatedOn) {
  FakeContext row = SampleRow();
  std::optional<Expression> e = Expression::Compile("Str( CODE, 6 ) + DToS( DAT )", row);
  ASSERT_TRUE(e);
  row.set("CODE", 123456);
  row.set("DAT", Date());
  EXPECT_EQ(e->evaluate(row).text(), "123456        ");
  row.deleted = true;
  row.recno = 3;
  std::optional<Expression> d = Expression::Compile("DELETED() .AND. RECNO() = 3", row);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->evaluate(row).logic());
}

TEST(ExpressionValue, ResultTypes) {
  const FakeContext row = SampleRow();
  struct TypeCase {
    const char* text;
    char type;
  };
  for (const TypeCase& c : std::vector<TypeCase>{{"Upper( NAME )", 'C'},
                                                 {"Str( CODE, 6 ) + DToS( DAT )", 'C'},
                                                 {"INSTOCK .AND. PRICE > 100", 'L'},
                                                 {"ID", 'N'},
                                                 {"ADDED", 'D'},
                                                 {"NOTES", 'C'},
                                                 {"DAT - DAT", 'N'},
                                                 {"Max(DAT, ADDED)", 'D'},
                                                 // known only from the row
                                                 {"ANY", 'N'},
                                                 {"IIf(ACTIVE, 1, \"x\")", 'N'}}) {
    std::optional<Expression> e = Expression::Compile(c.text, row);
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->resultType(), c.type) << c.text;
    EXPECT_EQ(e->text(), c.text);
  }
}

TEST(ExpressionValue, EmptyAndCopiedExpressions) {
  const FakeContext row = SampleRow();
  Expression none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.evaluate(row).isNil());
  EXPECT_EQ(none.resultType(), 'U');
  EXPECT_EQ(none.text(), "");

  std::optional<Expression> e = Expression::Compile("NAME", row);
  ASSERT_TRUE(e);
  Expression copy = *e;
  e.reset();
  EXPECT_EQ(copy.evaluate(row).text(), "Smith     ");
}

}  // namespace
}  // namespace xbase
