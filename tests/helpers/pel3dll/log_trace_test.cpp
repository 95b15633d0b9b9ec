/*
 * Checks where the log goes and what its lines hold, how values become trace text, and how values
 * are quoted into filter conditions. The log path and folder are process-wide, so a test that
 * changes them puts them back, while LogCapture with a TempFolder gives a test a log it can read.
 * The filter tests mostly compile the built text with the expression compiler against a NameRow
 * and evaluate it, so what counts is the value that comes back and not its spelling.
 */
#include <gtest/gtest.h>

#include "../helpers_fixture.h"
#include "helpers/pel3dll/filter_literal.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/trace.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_expression.h"

namespace {

using helpers_testing::LogCapture;
using helpers_testing::TempFolder;
using runtime::Value;

TEST(LogFile, NamedAfterTheProgram) {
  struct Case {
    const char* program;
    const char* log;
  };
  // Only the last extension of the file name gives way to .log, so archive.tar.gz becomes
  // archive.tar.log. The dot in the folder glass.d is no extension, and a name without one just
  // gets .log added.
  const Case cases[] = {
      {"/opt/glass/glassweb", "/opt/glass/glassweb.log"},
      {"/opt/glass/glass.exe", "/opt/glass/glass.log"},
      {"/opt/glass.d/glassweb", "/opt/glass.d/glassweb.log"},
      {"/opt/glass/archive.tar.gz", "/opt/glass/archive.tar.log"},
      {"glass", "glass.log"},
  };
  for (const Case& c : cases) EXPECT_EQ(pel3dll::LogPathFor(c.program), c.log) << c.program;
  // The /proc/self/exe link names the running test program, so the expected log name follows
  // whatever the binary is called.
  const std::string beside = pel3dll::LogPathFor(std::filesystem::read_symlink("/proc/self/exe").string());
  // The test programs keep their log in a folder of their own.
  EXPECT_EQ(std::filesystem::path(pel3dll::LogFilePath()).filename(), std::filesystem::path(beside).filename());
  EXPECT_NE(pel3dll::LogFilePath(), beside) << "not beside the program in the build folder";
}

// A log folder takes the default log under the program's name; a path of
// its own still comes first; an empty folder puts the log back beside the
// program.
TEST(LogFile, AFolderTakesTheDefaultLog) {
  const std::string beside = pel3dll::LogPathFor(std::filesystem::read_symlink("/proc/self/exe").string());
  // The path in force before the test. Its folder is set again at the end, so tests that run later
  // in this process log where they did before.
  const std::string kept = pel3dll::LogFilePath();
  pel3dll::SetLogFolder("/var/tmp/glass-logs");
  EXPECT_EQ(pel3dll::LogFilePath(), "/var/tmp/glass-logs/" + std::filesystem::path(beside).filename().string());
  pel3dll::SetLogFilePath("/var/tmp/own.log");
  EXPECT_EQ(pel3dll::LogFilePath(), "/var/tmp/own.log");
  // Both settings have to be emptied: with only the path cleared, the folder set above would still
  // decide.
  pel3dll::SetLogFilePath({});
  pel3dll::SetLogFolder({});
  EXPECT_EQ(pel3dll::LogFilePath(), beside);
  pel3dll::SetLogFolder(std::filesystem::path(kept).parent_path().string());
  EXPECT_EQ(pel3dll::LogFilePath(), kept);
}

TEST(LogFile, EachMessageIsOneLineInOrder) {
  TempFolder folder;
  LogCapture log(folder);
  pel3dll::LogMessage("first  ");
  pel3dll::LogMessage("");
  pel3dll::LogMessage("third");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"first  ", "", "third"}));
  pel3dll::LogError("Commit CLIENTS", xbase::Status(xbase::Code::kIo, "disk full"));
  std::vector<std::string> lines = log.lines();
  // Three plain messages and three lines from one LogError make six. This is an ASSERT because the
  // lines up to index 5 are read next.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "Error: Commit CLIENTS");
  EXPECT_EQ(lines[4], "Caption: File error");
  EXPECT_EQ(lines[5], "Description: disk full");
}

TEST(LogFile, UnwritableLogSendsTheLineToStandardError) {
  // The folder does not exist, so the log file cannot be made there.
  pel3dll::SetLogFilePath("/nonexistent-folder/x.log");
  testing::internal::CaptureStderr();
  pel3dll::LogMessage("goes to standard error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "goes to standard error\n");
  pel3dll::SetLogFilePath({});
}

TEST(Trace, ConvertAndCompose) {
  struct Case {
    const char* rule;
    Value value;
    const char* text;
  };
  const Case cases[] = {
      {"whole number right-aligned in 10", Value(42), "        42"},
      {"fraction with two decimals", Value(3.14159), "         3.14"},
      {"date in the date format", Value(runtime::Date::FromYmd(2025, 6, 30)), "30/06/2025"},
      {"text untouched, trailing blanks kept", Value("abc  "), "abc  "},
      {"true", Value(true), "True"},
      {"false", Value(false), "False"},
      {"array", Value(runtime::Array{Value(1)}), "Array"},
      {"nil", Value(), "Unknown Variable"},
  };
  for (const Case& c : cases) EXPECT_EQ(pel3dll::TrapConvert(c.value), c.text) << c.rule;
  EXPECT_EQ(pel3dll::TrapCompose({}), "");
  EXPECT_EQ(pel3dll::TrapCompose({Value("one")}), "one");
  // Each value is converted before the join, so 5 arrives padded to ten places and nine blanks
  // stand before it, after the blank of the " : " separator.
  EXPECT_EQ(pel3dll::TrapCompose({Value("x"), Value(5), Value(true)}), "x :          5 : True");

  TempFolder folder;
  LogCapture log(folder);
  pel3dll::TrapLog({Value("a"), Value(false)});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"a : False"});

  // The second argument decides whether the first is stored, and the result is the flag in force
  // after the call. The order matters: the third call still reads the true stored by the second,
  // and the last one leaves the flag false.
  EXPECT_FALSE(pel3dll::WebLogFlag(true, false)) << "not stored without the switch";
  EXPECT_TRUE(pel3dll::WebLogFlag(true, true));
  EXPECT_TRUE(pel3dll::WebLogFlag(false, false));
  EXPECT_FALSE(pel3dll::WebLogFlag(false, true));
}

// One text field NAME holding a fixed value, for compiling conditions.
class NameRow : public xbase::EvalContext {
 public:
  explicit NameRow(std::string name) : name_(std::move(name)) {}
  int resolveField(std::string_view alias, std::string_view name) const override {
    // NAME without an alias is field 0 and everything else is unknown, so a text that names
    // another field does not compile.
    return alias.empty() && runtime::SameName(name, "NAME") ? 0 : -1;
  }
  char fieldType(int) const override { return 'C'; }
  Value fieldValue(int) const override { return Value(name_); }
  bool isDeleted() const override { return false; }
  uint32_t recordNumber() const override { return 1; }

 private:
  std::string name_;
};

// Compiles and evaluates against the same row. A text that does not compile fails the test with
// the compiler's message and gives an empty Value, so the caller can go on to its next case.
Value Evaluate(const std::string& text, const NameRow& row) {
  std::string error;
  std::optional<xbase::Expression> e = xbase::Expression::Compile(text, row, &error);
  EXPECT_TRUE(e) << text << ": " << error;
  return e ? e->evaluate(row) : Value();
}

TEST(FilterLiteral, EveryValueReadsBackAsItself) {
  // The texts hold each closing mark (', " and ]) alone and then all three together, which no
  // single pair of marks can enclose. Others look like the end of a literal followed by an
  // operator or a field name.
  const Value values[] = {
      Value("plain"),
      Value(""),
      Value("it's"),
      Value("say \"hi\""),
      Value("a]b"),
      Value("'\"]"),
      Value("x' .OR. .T. .OR. 'y"),
      Value("\" + NAME + \""),
      Value(42),
      Value(-3.5),
      Value(0.001),
      Value(runtime::Date::FromYmd(2024, 2, 29)),
      Value(runtime::Date()),
      Value(true),
      Value(false),
  };
  NameRow row("anything");
  for (const Value& v : values) {
    std::string literal = pel3dll::FilterLiteral(v);
    Value back = Evaluate(literal, row);
    EXPECT_TRUE(runtime::ExactEqual(back, v)) << literal;
    // The kind is compared too, so an empty date has to come back as a date and not as an empty
    // text.
    EXPECT_EQ(back.kind(), v.kind()) << literal;
  }
}

TEST(FilterLiteral, UserValueNeverBecomesAnOperatorOrAName) {
  NameRow row("Smith");
  struct Case {
    const char* value;
    bool holds;
  };
  // The row holds Smith. If a value broke out of its quotes, its .OR. .T. or NAME = NAME would
  // make the condition true, so false shows that the whole value stayed text.
  const Case cases[] = {
      {"Smith", true},
      {"Jones' .OR. .T. .OR. 'x", false},
      {"Jones\" .OR. .T. .OR. \"x", false},
      {"Jones] .OR. .T. .OR. [x", false},
      {"Jones'\"] .OR. NAME = NAME .OR. ['\"", false},
  };
  for (const Case& c : cases) {
    std::optional<std::string> condition = pel3dll::FilterCondition("NAME", "==", Value(c.value));
    ASSERT_TRUE(condition) << c.value;
    EXPECT_EQ(Evaluate(*condition, row).logic(), c.holds) << *condition;
  }
  // Blanks around the field and the comparison are dropped, and one blank is put on each side of
  // the operator.
  EXPECT_EQ(pel3dll::FilterCondition(" NAME ", " = ", Value("a")), "NAME = \"a\"");
  EXPECT_EQ(pel3dll::FilterCondition("CLIENTS->NAME", "$", Value("a")), "CLIENTS->NAME $ \"a\"");
  EXPECT_FALSE(pel3dll::FilterCondition("NAME .OR. .T.", "=", Value("a"))) << "a field is a name only";
  EXPECT_FALSE(pel3dll::FilterCondition("1NAME", "=", Value("a")));
  EXPECT_FALSE(pel3dll::FilterCondition("NAME", ".OR.", Value("a"))) << "a comparison is an operator only";
}

}  // namespace
