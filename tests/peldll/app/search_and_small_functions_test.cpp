// The search operators and the shared small functions.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "peldll/app/search_operators.h"
#include "peldll/app/small_functions.h"
#include "peldll/tables/diary.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/table.h"
#include "platform/xbase/expr_expression.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

runtime::Value Entry(const char* caption, int code) { return runtime::Array{caption, code}; }

TEST(SearchOperators, ListsByFieldType) {
  // Each entry is a pair of caption and code; the codes alone are compared, in the order they are
  // offered.
  auto codes = [](const runtime::Array& list) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(static_cast<int>(e.array()[1].number()));
    return out;
  };
  // An empty type offers all seven operators, while an unknown one such as "X" offers none.
  EXPECT_EQ(codes(peldll::OperandList("")), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(codes(peldll::OperandList("C")), (std::vector<int>{1, 6, 7}));
  EXPECT_EQ(codes(peldll::OperandList("N")), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(codes(peldll::OperandList("D")), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(codes(peldll::OperandList("L")), (std::vector<int>{1, 6}));
  EXPECT_EQ(codes(peldll::OperandList("M")), (std::vector<int>{7}));
  EXPECT_TRUE(peldll::OperandList("X").empty());
  // The second entry of the text list is code 6, so the position in a list is not the code.
  EXPECT_EQ(peldll::OperandList("C")[1].array()[0].text(), "Does Not Equal");
  EXPECT_EQ(peldll::OperandLiteral(peldll::OperandList("C"), 7), "Contains");
  // The caption is looked up in the list given. Code 7 is not offered for logical fields, so the
  // answer is empty although other lists have it.
  EXPECT_EQ(peldll::OperandLiteral(peldll::OperandList("L"), 7), "");
  EXPECT_EQ(peldll::OperandSymbol(4), " <= ");
  EXPECT_EQ(peldll::OperandSymbol(7), " $ ");
  EXPECT_EQ(peldll::OperandSymbol(0), "");
  EXPECT_EQ(peldll::OperandSymbol(8), "");
  (void)Entry;
}

// One text field NAME holding a fixed value, for compiling conditions.
class NameRow : public xbase::EvalContext {
 public:
  explicit NameRow(std::string name) : name_(std::move(name)) {}
  // The only field has index 0, and -1 means unknown. A name with an alias is refused, so
  // conditions have to use the bare NAME.
  int resolveField(std::string_view alias, std::string_view name) const override {
    return alias.empty() && runtime::SameName(name, "NAME") ? 0 : -1;
  }
  char fieldType(int) const override { return 'C'; }
  runtime::Value fieldValue(int) const override { return runtime::Value(name_); }
  bool isDeleted() const override { return false; }
  uint32_t recordNumber() const override { return 1; }

 private:
  std::string name_;
};

// Each hostile value tries to close the literal and add an .or. that is true. If one got out, NAME
// == 'x' .or. 'a' = 'a' would hold for Smith, so false is the proof that the text stayed whole.
// The last value holds both quotes and a closing bracket, so no single delimiter could enclose it.
TEST(SearchOperators, ATextStaysOneLiteral) {
  NameRow row("Smith");
  struct Case {
    const char* value;
    bool holds;
  };
  const Case cases[] = {
      {"Smith", true},
      {"x' .or. 'a' = 'a", false},
      {"x\" .or. \"a\" = \"a", false},
      {"x] .or. [a] = [a", false},
      {"x'\"] .or. NAME = NAME .or. ['\"", false},
  };
  for (const Case& c : cases) {
    const std::string condition = "NAME == " + peldll::SearchConvert(runtime::Value(c.value));
    std::string error;
    std::optional<xbase::Expression> e = xbase::Expression::Compile(condition, row, &error);
    // A condition that does not compile gives an empty optional, so this has to stop the test
    // before the value is used.
    ASSERT_TRUE(e) << condition << ": " << error;
    EXPECT_EQ(e->evaluate(row).logic(), c.holds) << condition;
  }
  NameRow obrien("O'Brien");
  std::string error;
  std::optional<xbase::Expression> e =
      xbase::Expression::Compile("NAME == " + peldll::SearchConvert(runtime::Value("O'Brien")), obrien, &error);
  ASSERT_TRUE(e) << error;
  EXPECT_TRUE(e->evaluate(obrien).logic()) << "a quote in the text is found as itself";
}

TEST(SearchOperators, ConvertsValuesToExpressionText) {
  EXPECT_EQ(peldll::SearchConvert(runtime::Value("O'Brien")), "\"O'Brien\"");
  EXPECT_EQ(peldll::SearchConvert(runtime::Value("Smith")), "\"Smith\"");
  EXPECT_EQ(peldll::SearchConvert(runtime::Value(true)), "True");
  // The day comes first: 5 March becomes 05/03. The text is turned back by ctod, so both sides
  // have to agree on that order.
  EXPECT_EQ(peldll::SearchConvert(runtime::Value(runtime::Date::FromYmd(2024, 3, 5))), "ctod('05/03/2024')");
  // Arrays and empty values have no form as an expression and come back as plain words, not as an
  // error.
  EXPECT_EQ(peldll::SearchConvert(runtime::Value(runtime::Array{})), "Array");
  EXPECT_EQ(peldll::SearchConvert(runtime::Value()), "Unknown Variable");
  EXPECT_EQ(peldll::SearchConvert(runtime::Value(12.0)), runtime::Str(12.0));
}

TEST(SmallFunctions, MonthsAndLabels) {
  // Months count from July: 1 is July, 6 is December, 7 wraps to January and 12 is June.
  EXPECT_EQ(peldll::NToCMonthFiscal(1), "July");
  EXPECT_EQ(peldll::NToCMonthFiscal(6), "December");
  EXPECT_EQ(peldll::NToCMonthFiscal(7), "January");
  EXPECT_EQ(peldll::NToCMonthFiscal(12), "June");
  EXPECT_EQ(peldll::DateToDayLabel(runtime::Date::FromYmd(2026, 3, 5)), "Mar 5");
  EXPECT_EQ(peldll::DateToWeekLabel(runtime::Date::FromYmd(2026, 3, 5)), "Mar 5");
  // The two digits are the year here, not the day: 2005 keeps its leading zero, whereas the day
  // label above shows 5 without one.
  EXPECT_EQ(peldll::DateToMonthLabel(runtime::Date::FromYmd(2005, 3, 5)), "Mar 05");
  runtime::Array months = peldll::MonthList();
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months[0].array()[0].text(), "January");
  // Positions start at 0 and month numbers at 1, so index 11 carries 12.
  EXPECT_EQ(months[11].array()[1].number(), 12);
}

TEST(SmallFunctions, RichText) {
  EXPECT_EQ(peldll::StripRTF("plain {text}\\par more"), "plain text more");
  // When a font size is present the text is taken from just behind it, so the blank after "\fs20"
  // stays in the result.
  EXPECT_EQ(peldll::StripRTF("{\\rtf1\\fs20 Hello\\par }"), " Hello") << "from just after the size";
  EXPECT_EQ(peldll::StripRTF("\\par }{\\fs20 late"), " ");
  // It keeps the two setters apart, so the test can tell which way a text was sent.
  struct Target : peldll::RichTextTarget {
    std::string rich, plain;
    void SetTextValue(const std::string& t) override { rich = t; }
    void SetValue(const std::string& t) override { plain = t; }
  } target;
  EXPECT_TRUE(peldll::checkrtf("{\\rtf1 x}", target));
  EXPECT_EQ(target.rich, "{\\rtf1 x}");
  // An opening brace alone does not make a text rich; without "{\rtf1" it goes to the plain
  // setter.
  peldll::checkrtf("{x}", target);
  EXPECT_EQ(target.plain, "{x}");
  EXPECT_EQ(peldll::SetLoanBook("a", "b"), "a b");
}

TEST(SmallFunctions, PickListsAndCounters) {
  int n = 0;
  // The counter is passed by reference and raised before it is returned, so a list filled this way
  // starts at 1.
  EXPECT_EQ(peldll::NextArrayElement(n), 1);
  EXPECT_EQ(peldll::NextArrayElement(n), 2);
  EXPECT_EQ(peldll::NextArrayElement(n), 3);
  EXPECT_EQ(n, 3);
  runtime::Array pairs{runtime::Array{"None", 0}, runtime::Array{"One", 1}};
  // An entry with code 0 is already there, so nothing is added.
  EXPECT_EQ(peldll::CheckListBoxForNotSpecified(pairs).size(), 2u);
  runtime::Array plain{"One", "Two"};
  runtime::Array once = peldll::CheckListBoxForNotSpecified(plain);
  EXPECT_EQ(once.back().text(), " Not Specified");
  // Running the function on its own result must not add the entry again: two names and one " Not
  // Specified" stay three.
  EXPECT_EQ(peldll::CheckListBoxForNotSpecified(once).size(), 3u);
  runtime::Array pairsWithout;
  pairsWithout.emplace_back(runtime::Array{"One", 1});
  // A list of pairs gets a pair, with code 0, so that readers of the second element still find
  // one.
  EXPECT_EQ(peldll::CheckListBoxForNotSpecified(pairsWithout).back().array()[1].number(), 0);
  EXPECT_TRUE(peldll::CheckListBoxForNotSpecified({}).empty());
  EXPECT_EQ(peldll::BrowserAutoRefresh(-3), 0);
  // Zero reads the stored number without changing it; 17 replaces it, and the value remains for
  // later calls.
  EXPECT_EQ(peldll::SetLoanRef(0), peldll::SetLoanRef());
  EXPECT_EQ(peldll::SetLoanRef(17), 17);
  EXPECT_EQ(peldll::SetLoanRef(), 17);
}

class Diary : public apptest::AppTest {};

// The date is not passed in but set to today. DESCRIPT is trimmed before comparing because of its
// padding, while NOTES comes back exactly as given.
TEST_F(Diary, AddsOneEntry) {
  Create(peldll::Diary::Description());
  ASSERT_TRUE(peldll::DiaryAdd(1001, 7, 3, "Called About Order", 12, 55000, 0, "Wants it Friday", 0));
  peldll::Diary d;
  d.goTop();
  ASSERT_FALSE(d.eof());
  EXPECT_EQ(d.fieldGet("COMPREF").number(), 1001);
  EXPECT_EQ(d.fieldGet("PAY_NO").number(), 12);
  EXPECT_EQ(d.fieldGet("TRANREF").number(), 55000);
  EXPECT_EQ(d.fieldGet("DIARYDATE").date(), runtime::Date::Today());
  EXPECT_EQ(runtime::AllTrim(d.fieldGet("DESCRIPT").text()), "Called About Order");
  EXPECT_EQ(d.fieldGet("NOTES").text(), "Wants it Friday");
  EXPECT_FALSE(d.fieldGet("FLAG").logic());
}

class Counter : public apptest::AppTest {};

TEST_F(Counter, AFullCounterIsRefusedAndTheUserToldWhichOne) {
  xbase::TableSpec spec;
  // Three digits make 999 the largest number the field can hold, which puts the limit one step
  // from the starting value of 998.
  spec.fields = {{"PAY_NO", 'N', 3, 0}};
  ASSERT_TRUE(xbase::Table::Create(data_.path() + "USERS.DBF", spec).ok());
  xbase::Table t;
  ASSERT_TRUE(t.open(data_.path() + "USERS.DBF").ok());
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(998.0)));
  auto& sink = Record();
  EXPECT_EQ(peldll::GetNextReference(t, "PAY_NO"), 999);
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(peldll::GetNextReference(t, "PAY_NO"), 0) << "never 1 again: 1 is in use";
  // The refusal leaves the stored number as it was, so asking again is refused again.
  EXPECT_EQ(t.fieldGet("PAY_NO").number(), 999);
  EXPECT_EQ(sink.texts(),
            std::vector<std::string>{"Counter PAY_NO - File : USERS is full: its largest number 999 is given out"});
  t.unlock();
}

class WaitForProcess : public apptest::AppTest {};

TEST_F(WaitForProcess, StartsTheProgramInItsFolderWithItsArguments) {
  Shell().show();
  apptest::TempFolder folder;
  const std::string script = folder.path() + "tool.sh";
  // The script's exit code carries the result: it succeeds only in its own folder, with "a b" as
  // one argument and "c;d" as the next. A shell in between would have split the latter at the
  // semicolon. The stream is closed at the end of the statement, before the file is run.
  std::ofstream(script) << "#!/bin/sh\ntest \"$(pwd)/\" = \"" << folder.path()
                        << "\" && test \"$1\" = \"a b\" && test \"$2\" = \"c;d\"\n";
  // A newly written file has no execute permission, so it has to be given.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  EXPECT_TRUE(peldll::WaitForProcess(script, "\"a b\" c;d"));
  EXPECT_FALSE(peldll::WaitForProcess(folder.path() + "missing", ""));
}

TEST(TabReSize, FitsThePageToTheControl) {
  // Qt needs its application object before the first widget is made.
  guitest::App();
  QWidget window;
  // Declared after its parent, so it is destroyed first and the window does not delete a child
  // that lives on the stack.
  QTabWidget tabs(&window);
  tabs.addTab(new QWidget, "One");
  tabs.setGeometry(10, 20, 300, 200);
  peldll::TabReSize(&window, &tabs);
  // The page takes the full width of 300 and a height 20 less than the control's 200.
  EXPECT_EQ(tabs.currentWidget()->size(), QSize(300, 180));
  // A missing window must be tolerated; the call has only to return.
  peldll::TabReSize(nullptr, &tabs);
}

}  // namespace
