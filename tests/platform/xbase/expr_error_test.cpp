// Faults: compile errors name the fault, its position and the text; faults
// seen only at evaluation give nil and a message; nesting is bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xbase/expr_expression.h"
#include "platform/xbase/expr_functions.h"
#include "tests/platform/xbase/expr_fake_context.h"

namespace xbase {
namespace {

using testing::FakeContext;
using testing::SampleRow;

// Gives the message Compile writes for a text it refuses. A text that unexpectedly compiles comes
// back as "compiled", so a comparison with an expected message fails and shows why. The sample row
// is a temporary that is gone once Compile returns, so afterwards e is only tested for holding a
// value and is not evaluated.
std::string CompileError(std::string_view text) {
  std::string error;
  std::optional<Expression> e = Expression::Compile(text, SampleRow(), &error);
  return e ? "compiled" : error;
}

// Builds the deeply nested texts further down; a count of zero or less gives an empty string.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Messages are compared whole, so a change of wording or position breaks a case here. Positions
// count from 1. An operator's mismatch points at the operator (the + of "CODE + NAME" is at 6), an
// argument's at the start of the call, and a text that ends too soon at one past its last
// character: "NAME = " has 7 characters, so the fault is at 8. The text is quoted as typed, with
// its inner quotes not doubled, while a known function is named in capitals even when written as
// Str.
TEST(ExpressionError, CompileErrorsNameFaultPositionAndText) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"UPPER(FOO)", "Unknown name \"FOO\" at position 7 in \"UPPER(FOO)\""},
      {"FOO(1)", "Unknown function \"FOO\" at position 1 in \"FOO(1)\""},
      {"NOPE->NAME", "Unknown name \"NOPE->NAME\" at position 1 in \"NOPE->NAME\""},
      {"other:NAME", "Unknown name \"other\" at position 1 in \"other:NAME\""},
      {"server:FOO", "Unknown name \"server:FOO\" at position 1 in \"server:FOO\""},
      {"CODE + NAME", "Type mismatch: number + text at position 6 in \"CODE + NAME\""},
      {"DAT + DAT", "Type mismatch: date + date at position 5 in \"DAT + DAT\""},
      {"ID - DAT", "Type mismatch: number - date at position 4 in \"ID - DAT\""},
      {"NAME .AND. ACTIVE", "Type mismatch: text .AND. logical at position 6 in \"NAME .AND. ACTIVE\""},
      {"NAME = 1", "Type mismatch: text = number at position 6 in \"NAME = 1\""},
      {"1 $ NAME", "Type mismatch: number $ text at position 3 in \"1 $ NAME\""},
      {".NOT. NAME", "Type mismatch: .NOT. text at position 1 in \".NOT. NAME\""},
      {"-NAME", "Type mismatch: - text at position 1 in \"-NAME\""},
      {"UPPER(CODE)", "Type mismatch: number as argument 1 of UPPER at position 1 in \"UPPER(CODE)\""},
      {"Str(ID, \"6\")", "Type mismatch: text as argument 2 of STR at position 1 in \"Str(ID, \"6\")\""},
      {"IIF(NAME, 1, 2)", "Type mismatch: text as argument 1 of IIF at position 1 in \"IIF(NAME, 1, 2)\""},
      {"MAX(1, DAT)", "Type mismatch: number and date as arguments of MAX at position 1 in \"MAX(1, DAT)\""},
      {"STR()", "Wrong number of arguments for STR (1 to 3 expected) at position 1 in \"STR()\""},
      {"SUBSTR(NAME)", "Wrong number of arguments for SUBSTR (2 or 3 expected) at position 1 in \"SUBSTR(NAME)\""},
      {"UPPER(NAME, 1)", "Wrong number of arguments for UPPER (1 expected) at position 1 in \"UPPER(NAME, 1)\""},
      {"DELETED(1)", "Wrong number of arguments for DELETED (none expected) at position 1 in \"DELETED(1)\""},
      {"NAME = ", "Syntax error: unexpected end of text at position 8 in \"NAME = \""},
      {"(NAME", "Syntax error: expected \")\" at position 6 in \"(NAME\""},
      {"NAME NAME", "Syntax error: unexpected \"NAME\" at position 6 in \"NAME NAME\""},
      {".AND. ACTIVE", "Syntax error: unexpected \".AND.\" at position 1 in \".AND. ACTIVE\""},
      {"SUBSTR(NAME,)", "Syntax error: unexpected \")\" at position 13 in \"SUBSTR(NAME,)\""},
      {"\"abc", "Unterminated text at position 1 in \"\"abc\""},
      {"[abc", "Unterminated text at position 1 in \"[abc\""},
      {"A @ B", "Unexpected character \"@\" at position 3 in \"A @ B\""},
      {".X.", "Unknown operator at position 1 in \".X.\""},
      {"{^2024-02-30}", "Invalid date literal at position 1 in \"{^2024-02-30}\""},
      {"{2024}", "Invalid date literal at position 1 in \"{2024}\""},
      {"", "Empty expression at position 1 in \"\""},
      {"   ", "Empty expression at position 1 in \"   \""},
      // Constant parts are computed while compiling, so their faults show now.
      {"ID + 1/0", "Division by zero at position 7 in \"ID + 1/0\""},
      {"SPACE(100000)", "Text length out of range at position 1 in \"SPACE(100000)\""},
      {"Replicate(\"ab\", 40000)", "Text length out of range at position 1 in \"Replicate(\"ab\", 40000)\""},
      {"{^9999-12-31} + 1", "Date out of range at position 15 in \"{^9999-12-31} + 1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileError(c.text), c.error) << c.text;
}

// Each text must first compile against the row, since its fault hangs on a field's value. The
// divisor in "CODE / (ID - 7)" is zero only because the sample row's ID is 7, whereas the constant
// 1/0 above is refused by Compile itself.
TEST(ExpressionError, FaultsSeenOnlyAtEvaluation) {
  FakeContext row = SampleRow();
  struct Case {
    const char* text;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           // ANY's type is known only from its value (a number).
           {"ANY + NAME", "Type mismatch: number + text at position 5 in \"ANY + NAME\""},
           {"Upper(ANY)", "Type mismatch: number as argument 1 of UPPER at position 1 in \"Upper(ANY)\""},
           {"ANY .AND. ACTIVE", "Type mismatch: number .AND. logical at position 5 in \"ANY .AND. ACTIVE\""},
           {"CODE / (ID - 7)", "Division by zero at position 6 in \"CODE / (ID - 7)\""},
       }) {
    std::string error;
    std::optional<Expression> e = Expression::Compile(c.text, row, &error);
    // Stops the test here on a refused text, as e would hold nothing to evaluate below.
    ASSERT_TRUE(e) << c.text << ": " << error;
    EXPECT_TRUE(e->evaluate(row, &error).isNil()) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// Both faults come from the size of a result, not from its type, and each position is that of the
// operator whose result does not fit.
TEST(ExpressionError, DateAndNumberRangesAtEvaluation) {
  FakeContext row = SampleRow();
  std::string error;
  std::optional<Expression> e = Expression::Compile("DAT + PRICE * 100000", row, &error);
  ASSERT_TRUE(e) << error;
  EXPECT_TRUE(e->evaluate(row, &error).isNil());
  EXPECT_EQ(error, "Date out of range at position 5 in \"DAT + PRICE * 100000\"");

  // 1e300 is itself a valid double, but its square, 1e600, is past the largest one (about
  // 1.8e308), so the multiplication overflows and not the reading of the field.
  row.set("PRICE", 1e300);
  e = Expression::Compile("PRICE * PRICE", row, &error);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->evaluate(row, &error).isNil());
  EXPECT_EQ(error, "Numeric overflow at position 7 in \"PRICE * PRICE\"");
}

// The expression is compiled while NAME holds text, then evaluated after the same field is given a
// number. The fault points at the field (position 7), unlike "Upper(ANY)" above, where the type
// was open at compile time and the call at position 1 is blamed.
TEST(ExpressionError, FieldValueOfAnotherTypeIsAFault) {
  FakeContext row = SampleRow();
  std::optional<Expression> e = Expression::Compile("Upper(NAME)", row);
  ASSERT_TRUE(e);
  row.set("NAME", 5);
  std::string error;
  EXPECT_TRUE(e->evaluate(row, &error).isNil());
  EXPECT_EQ(error, "Field holds a number at position 7 in \"Upper(NAME)\"");
}

// Covers brackets, prefix operators, nested calls and also long flat chains: "NAME + NAME + ..."
// has no brackets, yet 5000 additions are refused too. A new recursive form in the grammar needs a
// text of its own here.
TEST(ExpressionError, DeepNestingIsAnErrorNotACrash) {
  const std::string tooDeep = "Expression nested too deeply";
  for (const std::string& text :
       {Repeat("(", 5000) + "1" + Repeat(")", 5000), Repeat("-", 5000) + "1", Repeat(".NOT. ", 5000) + "ACTIVE",
        Repeat("!", 5000) + "ACTIVE", Repeat("UPPER(", 5000) + "NAME" + Repeat(")", 5000),
        "NAME" + Repeat(" + NAME", 5000), "ACTIVE" + Repeat(" .AND. ACTIVE", 5000)}) {
    std::string error = CompileError(text);
    // Only the start of the message is compared, so what follows it is left open; the label on a
    // failure is cut to 40 characters because the texts run to thousands.
    EXPECT_EQ(error.substr(0, tooDeep.size()), tooDeep) << text.substr(0, 40);
  }
  // Within the limits, deep texts compile and evaluate.
  std::string error;
  FakeContext row = SampleRow();
  std::optional<Expression> e =
      Expression::Compile(Repeat("(", 60) + "ID" + Repeat(")", 60) + Repeat(" + ID", 200), row, &error);
  ASSERT_TRUE(e) << error;
  // One ID inside 60 pairs of brackets plus 200 added ones makes 201, each 7, so the sum is 1407.
  // Lowering the nesting limits below these depths fails the test.
  EXPECT_EQ(e->evaluate(row).number(), 7 * 201);
}

// Guards the function table when a name is added: two functions that share their first four
// letters cannot both be found by that prefix, and one of them fails here.
TEST(ExpressionError, EveryAbbreviationIsUnambiguous) {
  for (int i = 0; i < expr::FunctionCount(); ++i) {
    const std::string name = expr::FunctionAt(i).name;
    // For SUBSTR this tries SUBS, SUBST and SUBSTR. A name of three letters, such as STR, skips
    // the loop and is not looked up here. Addresses are compared, so FindFunction must return the
    // table's own entry and not a copy.
    for (size_t n = 4; n <= name.size(); ++n)
      EXPECT_EQ(expr::FindFunction(name.substr(0, n)), &expr::FunctionAt(i)) << name.substr(0, n);
  }
  // Three letters are too few for an abbreviation, and letters beyond the full name are not
  // ignored.
  EXPECT_EQ(expr::FindFunction("SUB"), nullptr);
  EXPECT_EQ(expr::FindFunction("SUBSTRX"), nullptr);
}

}  // namespace
}  // namespace xbase
