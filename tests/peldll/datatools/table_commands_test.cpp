// The browser's bulk table commands as a table of cases: each run with the
// right, refused without it, and refused with the lock's own message while
// another workstation holds a record; typed conditions are values, never
// expressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/datatools/table_commands.h"
#include "peldll/tables/reindex_run.h"
#include "tests/support/crash_points.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace peldll;
using runtime::Value;

class Commands : public testing::Test {
 public:
  void SetUp() override {
    // The empty function takes the place of the pause between lock attempts, so the cases with a
    // held record do not wait. TearDown clears it again, because it outlives the fixture.
    pel3dll::SetLockPause([](int) {});
    // The log goes into the test's own folder, so its first line belongs to the first command the
    // test logs.
    pel3dll::SetLogFilePath(folder.path() + "/glass.log");
    path = folder.path() + "/panes.dbf";
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 2}, {"CODE", 'C', 4, 0}};
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
    ASSERT_TRUE(t.open(path).ok());
    // Records 1 and 3 both begin with "Clear", which the text cases count on. Record 4 holds a
    // text that would be true for every row if it were ever evaluated as an expression.
    const char* names[] = {"Clear", "Tinted", "Clear Low-E", "x .or. .T.", "Mirror"};
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(1, Value(std::string(names[i]))));
      ASSERT_TRUE(t.fieldPut(2, Value(1.5 * (i + 1) - 3)));  // -1.5, 0, 1.5, 3, 4.5
      // CODE runs from A0 to A4, one behind the record number.
      ASSERT_TRUE(t.fieldPut(3, Value(std::string("A") + std::to_string(i))));
      ASSERT_TRUE(t.commit().ok());
    }
    // Locks left from filling the table are dropped, so that a refusal later on can only come from
    // the other opening's lock.
    ASSERT_TRUE(t.unlock());
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    pel3dll::SetLogFilePath("");
  }
  // This walks the whole table and leaves it on another record, as Qty and Name do too, so a test
  // must go to its record again before reading a field directly.
  int Deleted() {
    int n = 0;
    for (uint32_t r = 1; r <= t.recCount(); ++r) n += (t.goTo(r) && t.deleted()) ? 1 : 0;
    return n;
  }
  // No record holds -999, so a failed move shows up as a wrong quantity.
  double Qty(uint32_t r) { return t.goTo(r) ? t.fieldGet(2).number() : -999; }
  // The text comes back padded to the column's 12 characters, so expected values need their
  // trailing blanks.
  std::string Name(uint32_t r) { return t.goTo(r) ? t.fieldGet(1).text() : "?"; }
  // The context holds the right, the user name that appears in the log, and an empty progress
  // callback, so nothing stops a command started here.
  CommandResult Run(const TableCommand& c, bool right = true) { return RunTableCommand(t, c, {right, "sam", {}}); }

  glass_testing::TempFolder folder;
  std::string path;
  xbase::Table t;
};

struct Case {
  const char* name;
  TableCommand command;
  // The expected count is compared twice, as the number in the result and as part of the
  // completion message.
  int changed;
  std::function<void(Commands&)> check;
};

class CommandCases : public Commands, public testing::WithParamInterface<Case> {};

// The two refusals come first and must change nothing, because the last run counts on the five
// records as SetUp wrote them.
TEST_P(CommandCases, RunRefusedWithoutRightAndWhileARecordIsHeld) {
  const Case& c = GetParam();
  // Without the right nothing is touched.
  CommandResult refused = Run(c.command, false);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Access Denied");
  EXPECT_EQ(t.recCount(), 5u);
  EXPECT_EQ(Deleted(), 0);
  // Another workstation holds record 3: the file lock is refused with its own message.
  {
    // A second table object on the same file plays the other workstation. Its lock on one record
    // is enough to refuse the lock on the file, and it ends with this block, so the final run can
    // get through.
    xbase::Table other;
    ASSERT_TRUE(other.open(path).ok());
    ASSERT_TRUE(other.goTo(3));
    ASSERT_TRUE(other.lockRecord());
    const CommandResult held = Run(c.command);
    EXPECT_FALSE(held.ok);
    EXPECT_EQ(held.message, "Unable to Lock File - File : PANES is Already in Use - Please Try Again");
    EXPECT_EQ(t.recCount(), 5u);
    // Qty(1) still being -1.5 shows that the replacing commands wrote nothing before they were
    // refused.
    EXPECT_DOUBLE_EQ(Qty(1), -1.5);
  }
  const CommandResult done = Run(c.command);
  EXPECT_TRUE(done.ok) << done.message;
  EXPECT_EQ(done.changed, c.changed);
  EXPECT_EQ(done.message, "The Command Has Been Completed - " + std::to_string(c.changed) + " Record(s) Changed");
  c.check(*this);
}

// The second entry of a condition picks the comparison. With the quantities -1.5, 0, 1.5, 3 and
// 4.5, "2" against 0 takes one record and is a strict less-than, and "5" against 1.5 takes three
// and is at-least. Pack reports 0 since no record is deleted, while Zap counts all five.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandCases,
    testing::Values(
        Case{"DeleteForText", {kDeleteFor, {"NAME", "1", "Clear"}}, 2, [](Commands& f) { EXPECT_EQ(f.Deleted(), 2); }},
        Case{"DeleteForTypedExpressionIsAText",
             {kDeleteFor, {"CODE", "1", "x .or. .T."}},
             0,
             [](Commands& f) { EXPECT_EQ(f.Deleted(), 0); }},
        Case{"DeleteForNegativeDecimal",
             {kDeleteFor, {"QTY", "2", "0"}},
             1,
             [](Commands& f) {
               // Only record 1, at -1.5, lies below zero. Record 2 is exactly 0 and must stay.
               EXPECT_EQ(f.Deleted(), 1);
               EXPECT_TRUE(f.t.goTo(1) && f.t.deleted());
             }},
        Case{
            "ReplaceValue", {kReplaceValue, {"QTY", "2.25"}}, 5, [](Commands& f) { EXPECT_DOUBLE_EQ(f.Qty(4), 2.25); }},
        Case{"ReplaceFieldPlusValue",
             {kReplaceFieldPlus, {"QTY", "QTY", "-0.5"}},
             5,
             [](Commands& f) { EXPECT_DOUBLE_EQ(f.Qty(1), -2.0); }},
        Case{"ReplaceValueFor",
             {kReplaceValueFor, {"CODE", "ZZ", "QTY", "5", "1.5"}},
             3,
             [](Commands& f) {
               // The first pair is the field and its new value, and the other three entries are
               // the condition. Record 2 has quantity 0, below 1.5, and keeps its code, while
               // record 5 with 4.5 takes the new one. Both are padded to the column's 4
               // characters.
               f.t.goTo(2);
               EXPECT_EQ(f.t.fieldGet(3).text(), "A1  ");
               f.t.goTo(5);
               EXPECT_EQ(f.t.fieldGet(3).text(), "ZZ  ");
             }},
        Case{"ReplaceStrings",
             {kReplaceStrings, {"NAME", "Clear", "Float"}},
             2,
             [](Commands& f) { EXPECT_EQ(f.Name(3), "Float Low-E "); }},
        Case{"Pack", {kPack, {}}, 0, [](Commands& f) { EXPECT_EQ(f.t.recCount(), 5u); }},
        Case{"Zap", {kZap, {}}, 5, [](Commands& f) { EXPECT_EQ(f.t.recCount(), 0u); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, TypedValuesAreCheckedBeforeAnythingRuns) {
  struct Bad {
    TableCommand command;
    std::string message;
  };
  // Each entry is refused for a reason of its own, with the right given and no lock in the way.
  // For the width, 123456 with two decimals is 123456.00, nine characters for a column of eight.
  const std::vector<Bad> bad{
      {{kDeleteFor, {"QTY", "1", "x .or. .T."}}, "The Value For QTY Must Be A Number"},
      {{kDeleteFor, {"QTY", "7", "1"}}, "Contains Is Offered For Text Fields Only"},
      {{kDeleteFor, {"NOPE", "1", "1"}}, "There Is No Field NOPE In This Table"},
      {{kReplaceValue, {"QTY", "1e"}}, "The Value For QTY Must Be A Number"},
      // Only plain decimals: a hex or exponent text would otherwise land as 16 or 100000 in every record.
      {{kReplaceValue, {"QTY", "0x10"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceValue, {"QTY", "1e5"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceValue, {"QTY", "+5"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceValue, {"QTY", "inf"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceValueFor, {"QTY", "0x10", "NAME", "1", "Clear"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceFieldPlus, {"QTY", "QTY", "1e2"}}, "The Value For QTY Must Be A Number"},
      {{kReplaceValue, {"QTY", "123456"}}, "The Value For QTY Is Too Wide For Its Column (N 8.2)"},
      {{kDeleteFor, {"NAME", "1"}}, "The Command Is Not Complete"},
      {{kAppendFrom, {"missing.dbf"}}, "The File missing.dbf Cannot Be Opened"},
  };
  for (const Bad& b : bad) {
    const CommandResult r = Run(b.command);
    EXPECT_FALSE(r.ok) << CommandText(b.command);
    EXPECT_EQ(r.message, b.message);
  }
  EXPECT_EQ(Deleted(), 0);
  // Record r was filled with 1.5 * r - 3, so this shows that no refused command reached even one
  // row.
  for (uint32_t r = 1; r <= 5; ++r) EXPECT_DOUBLE_EQ(Qty(r), 1.5 * r - 3) << "record " << r;
  EXPECT_EQ(Run({kRecallFor, {"NAME", "1", "a"}}).message, "Not Implemented");
}

TEST_F(Commands, AppendAndCopyCheckTheSourceFirst) {
  const std::string other = folder.path() + "/other.dbf";
  xbase::TableSpec spec;
  // NAME is a text in the table and a number here. Append looks at the type of a field with the
  // same name, while copy asks for the same structure as a whole, so one file gives two different
  // refusals.
  spec.fields = {{"NAME", 'N', 5, 0}};
  ASSERT_TRUE(xbase::Table::Create(other, spec).ok());
  EXPECT_EQ(Run({kAppendFrom, {other}}).message, "The Field NAME Of " + other + " Is Of Another Type");
  EXPECT_EQ(Run({kCopyFrom, {other}}).message, "The File " + other + " Does Not Have The Structure Of This Table");
  const std::string twin = folder.path() + "/twin.dbf";
  // The twin takes its fields from the open table itself, so its structure matches and the copy
  // goes through.
  ASSERT_TRUE(xbase::Table::Create(twin, {"", t.fields(), {}}).ok());
  {
    xbase::Table s;
    ASSERT_TRUE(s.open(twin).ok());
    ASSERT_TRUE(s.append());
    ASSERT_TRUE(s.fieldPut(1, Value(std::string("Copied"))));
    ASSERT_TRUE(s.commit().ok());
  }
  const CommandResult r = Run({kCopyFrom, {twin}});
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.changed, 1);
  // The table had five records, so the copied row is the sixth. Only its name was filled in.
  EXPECT_EQ(Name(6), "Copied      ");
}

TEST_F(Commands, AbortStopsAndEachCommandIsLogged) {
  // The callback answers false at position 3, so records 1 and 2 are changed and record 3 keeps
  // its 1.5. A stopped command is not ok, yet still reports the two changes.
  CommandContext context{true, "sam", [](int position, int) { return position < 3; }};
  const CommandResult r = RunTableCommand(t, {kReplaceValue, {"QTY", "9"}}, context);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(r.message, "The Command Was Stopped - 2 Record(s) Changed");
  EXPECT_DOUBLE_EQ(Qty(3), 1.5);
  // The line joins the user, the table, the command in words and the same message the caller got,
  // so a stopped command is logged too.
  std::ifstream log(folder.path() + "/glass.log");
  std::string line;
  std::getline(log, line);
  EXPECT_EQ(line,
            "Table command by sam on PANES: Replace All QTY With 9: The Command Was Stopped - 2 Record(s) Changed");
}

// Every bulk command is whole: decided and checked first, then written in
// one change. A value that does not fit its column refuses the command
// before anything is written, naming the row; a kill at any write leaves
// the table as before or wholly changed, never a record twice.
class WholeCommands : public Commands {
 public:
  // A table of the same fields, its rows given, beside the table.
  std::string Source(const char* name, const std::vector<std::tuple<std::string, double, bool>>& rows,
                     xbase::FieldSpec qty = {"QTY", 'N', 8, 2}) {
    const std::string file = folder.path() + "/" + name;
    xbase::TableSpec spec;
    // The quantity column can be given wider than the table's own N 8.2, so a source can hold a
    // value that the table cannot take.
    spec.fields = {{"NAME", 'C', 12, 0}, qty, {"CODE", 'C', 4, 0}};
    EXPECT_TRUE(xbase::Table::Create(file, spec).ok());
    xbase::Table s;
    EXPECT_TRUE(s.open(file).ok());
    for (const auto& [n, q, gone] : rows) {
      EXPECT_TRUE(s.append());
      EXPECT_TRUE(s.fieldPut(1, Value(n)));
      EXPECT_TRUE(s.fieldPut(2, Value(q)));
      // The row is filled first and then marked, so a deleted source row still carries its values.
      if (gone) {
        EXPECT_TRUE(s.deleteRecord());
      }
      EXPECT_TRUE(s.commit().ok());
    }
    return file;
  }
  // This gives the state of the whole folder as one text, so a comparison before and after does
  // not depend on reading the table through its own code.
  std::string Table() { return glass_testing::FolderState(folder.path()); }
  // The command as the browser runs it, on a table object of its own (the
  // browser's, held exclusively).
  bool RunApart(const TableCommand& c) {
    xbase::Table own;
    // The open comes first and ends the expression if it fails, so the command never runs on a
    // table that is not open. An exclusive opening needs the fixture's own table closed
    // beforehand.
    return own.open(path, {.shared = false}).ok() && RunTableCommand(own, c, {true, "sam", {}}).ok;
  }
};

TEST_F(WholeCommands, AValueThatDoesNotFitRefusesTheCommandBeforeAnyWriteNamingTheRow) {
  // The first row fits and the second does not: 123456.00 needs nine characters, which N 10.2
  // holds and N 8.2 does not. A command that wrote row by row would already have added the first
  // one.
  const std::string wide = Source("wide.dbf", {{"Fits", 1, false}, {"Too Wide", 123456, false}}, {"QTY", 'N', 10, 2});
  struct Refused {
    TableCommand command;
    std::string row;
  };
  const std::vector<Refused> cases{
      // 4.5 + 99996 is 100000.50, one digit past N 8.2; the rows before it fit.
      {{kReplaceFieldPlus, {"QTY", "QTY", "99996"}}, "Record 5: "},
      {{kAppendFrom, {wide}}, "Record 2 Of " + wide + ": "},
  };
  const std::string before = Table();
  for (const Refused& c : cases) {
    // The command below opens the table exclusively, which this opening would prevent. It is
    // opened again at the end of each round.
    t.close();
    // The table object ends with the lambda, so the file is closed again before the folder's state
    // is compared.
    const CommandResult r = [&] {
      xbase::Table own;
      EXPECT_TRUE(own.open(path, {.shared = false}).ok());
      return RunTableCommand(own, c.command, {true, "sam", {}});
    }();
    EXPECT_FALSE(r.ok) << CommandText(c.command);
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the failure and the row's number.
    EXPECT_EQ(r.message.rfind("The Command Failed: " + c.row, 0), 0u) << r.message;
    EXPECT_NE(r.message.find("No Record Changed"), std::string::npos) << r.message;
    EXPECT_EQ(Table(), before) << CommandText(c.command) << ": nothing written";
    ASSERT_TRUE(t.open(path).ok());
  }
}

struct KilledCase {
  const char* name;
  // The command is made by a function because some cases first have to write a source file, and
  // the folder for it exists only once the fixture does.
  std::function<TableCommand(WholeCommands&)> command;
  std::function<void(WholeCommands&)> before;  // the table's state the command starts from
};

class KilledCommands : public WholeCommands, public testing::WithParamInterface<KilledCase> {};

TEST_P(KilledCommands, LeaveTheTableAsBeforeOrWhollyChanged) {
  const KilledCase& c = GetParam();
  // The preparation and any source file are finished before the state to compare is taken, so
  // their writes are not among those killed.
  if (c.before) c.before(*this);
  const TableCommand command = c.command(*this);
  t.close();
  glass_testing::KillTable k;
  k.folder = folder.path();
  // The table is opened again on each call, since the operation runs once for every kill and must
  // not rely on an opening made before it.
  k.op = [&] { return RunApart(command); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(k);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 0);
  // Without this a command that did nothing would pass, because its state is the same after every
  // kill.
  EXPECT_NE(run.after, run.before) << "the command changed the table once it ran through";
  EXPECT_TRUE(run.wholeEachTime()) << "a kill left part of the command made";
  // This is stricter than the check above: every state noted must be the one from before the
  // command, not the finished change.
  for (const std::string& s : run.states) EXPECT_EQ(s, run.before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledCommands,
    testing::Values(
        KilledCase{"ReplaceValue",
                   [](WholeCommands&) {
                     return TableCommand{kReplaceValue, {"QTY", "2.25"}};
                   },
                   {}},
        KilledCase{"ReplaceFieldPlusValue",
                   [](WholeCommands&) {
                     return TableCommand{kReplaceFieldPlus, {"QTY", "QTY", "10"}};
                   },
                   {}},
        KilledCase{"ReplaceStrings",
                   [](WholeCommands&) {
                     return TableCommand{kReplaceStrings, {"NAME", "Clear", "Float"}};
                   },
                   {}},
        KilledCase{"DeleteFor",
                   [](WholeCommands&) {
                     return TableCommand{kDeleteFor, {"QTY", "5", "0"}};
                   },
                   {}},
        KilledCase{"RecallAll",
                   [](WholeCommands&) {
                     return TableCommand{kRecallAll, {}};
                   },
                   [](WholeCommands& f) {
                     // RecallAll needs deleted records or it would change nothing. At-least 0
                     // marks records 2 to 5, those with 0, 1.5, 3 and 4.5.
                     ASSERT_TRUE(f.Run({kDeleteFor, {"QTY", "5", "0"}}).ok);
                   }},
        KilledCase{"AppendFrom",
                   [](WholeCommands& f) {
                     return TableCommand{
                         kAppendFrom,
                         {f.Source("more.dbf", {{"Grey", 1, false}, {"Gone", 2, true}, {"Pink", 3, false}})}};
                   },
                   {}},
        KilledCase{"CopyFrom",
                   [](WholeCommands& f) {
                     return TableCommand{kCopyFrom, {f.Source("twin.dbf", {{"Grey", 1, false}, {"Pink", 3, false}})}};
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A command killed part way on one workstation, and what another
// workstation, running since before (its folder opened before the kill),
// does next with the table: every opening of it puts the dead change back
// first, so the reader reads the table as before, the browser's exclusive
// opening runs the command again over the whole table, and a pack or
// re-index never makes half the change permanent. At the folder's next
// opening no journal is kept and the table takes writes.
class KilledThenNext : public WholeCommands {
 public:
  void SetUp() override {
    // The base sets the path, the lock pause and the log file. Its five-row table is then closed
    // and replaced, which is why the creation below asks to overwrite.
    WholeCommands::SetUp();
    t.close();
    // An index on the name, and every fifth row deleted: a pack moves rows.
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 2}, {"CODE", 'C', 4, 0}};
    spec.indexes = {{"", {{"NAME", "UPPER(NAME)", "", false, false}}}};
    ASSERT_TRUE(xbase::Table::Create(path, spec, {.overwrite = true}).ok());
    ASSERT_TRUE(t.open(path).ok());
    for (int i = 1; i <= 20; ++i) {
      ASSERT_TRUE(t.append());
      // Names run from P101 to P120. Having three digits each, they sort as texts in the same
      // order as their quantities 1 to 20.
      ASSERT_TRUE(t.fieldPut(1, Value("P" + std::to_string(100 + i))));
      ASSERT_TRUE(t.fieldPut(2, Value(static_cast<double>(i))));
      // Rows 5, 10, 15 and 20 are deleted, which leaves 16 live ones.
      if (i % 5 == 0) {
        ASSERT_TRUE(t.deleteRecord());
      }
      ASSERT_TRUE(t.commit().ok());
    }
    ASSERT_TRUE(t.unlock());
    // The table is left closed, since RunApart needs it exclusively.
    t.close();
  }
  // The live rows, NAME=QTY, in name order; read through a read-only
  // opening, as a report reads.
  std::string Rows() {
    xbase::Table r;
    // A failed opening is returned as text, so it shows in the comparison with its reason and
    // cannot pass for an empty table.
    if (!r.open(path, {.shared = true, .readOnly = true}).ok()) return "cannot open: " + r.status().message();
    // A multiset keeps equal rows, so a record appended twice appears twice. The order does not
    // depend on record numbers, which a pack changes.
    std::multiset<std::string> rows;
    for (uint32_t n = 1; n <= r.recCount(); ++n)
      if (r.goTo(n) && !r.deleted())
        rows.insert(runtime::AllTrim(r.fieldGet(1).text()) + "=" + runtime::NTrim(r.fieldGet(2).number()));
    std::string out;
    for (const std::string& row : rows) out += row + " ";
    return out;
  }
  // The data folder copied whole (its journals too) and opened: what the
  // kill left, as the next opening of the folder puts it.
  std::string LeftByTheKill() {
    // Recovery runs on a copy, because running it on the real folder would put the change back
    // before the step under test could meet it.
    glass_testing::TempFolder copy;
    std::filesystem::copy(folder.path(), copy.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const xbase::RecoveryReport report = xbase::RecoverJournals(copy.path());
    EXPECT_TRUE(report.kept.empty());
    const std::string kept = path;
    // Rows reads whatever path names, so it is pointed at the copy for one call and then set back
    // to the real table.
    path = copy.path() + "/panes.dbf";
    const std::string rows = Rows();
    path = kept;
    return rows;
  }
};

struct NextStep {
  const char* name;
  // This decides the rows expected afterwards: a step that runs the command moves the table one
  // change on, and the others must leave its live rows alone.
  bool again;  // runs the command again
  std::function<bool(KilledThenNext&, const TableCommand&)> run;
};

struct KilledThenNextCase {
  const char* name;
  std::function<TableCommand(WholeCommands&)> command;
};

class KilledThenNextCases : public KilledThenNext, public testing::WithParamInterface<KilledThenNextCase> {};

TEST_P(KilledThenNextCases, EachRowAsBeforeOrWhollyChangedAndNoJournalKept) {
  // The command is made before the snapshot below, so a source file it needs is part of what each
  // round restores.
  const TableCommand command = GetParam().command(*this);
  const std::vector<NextStep> steps = {
      {"a reader's opening", false,
       [](KilledThenNext& f, const TableCommand&) {
         // Read at once: never the dead change's half.
         return !f.Rows().empty();
       }},
      {"the browser's exclusive opening and the command again", true,
       [](KilledThenNext& f, const TableCommand& c) { return f.RunApart(c); }},
      {"Re Index Files with Pack", false,
       [](KilledThenNext& f, const TableCommand&) {
         // The pack removes the four deleted records for good. Rows lists live ones only, so its
         // result must not change.
         return peldll::ReIndexTables({{"Panes", f.path}}, true).good;
       }},
      {"re-index alone", false,
       [](KilledThenNext& f, const TableCommand&) {
         return peldll::ReIndexTables({{"Panes", f.path}}, false).good;
       }},
      {"a shared write", false,
       [](KilledThenNext& f, const TableCommand&) {
         xbase::Table w;
         // The write goes to CODE, which Rows does not show, so the expected rows stay the same
         // while the table is proved writable.
         return w.open(f.path).ok() && w.goTo(1) && w.lockRecord() && w.fieldPut(3, Value(std::string("W"))) &&
                w.commit().ok() && w.unlock();
       }},
  };
  const glass_testing::FolderSnapshot fresh(folder.path());
  // Three states are noted: untouched, after one run and after two. With the Replace case the
  // first row reads P101=1, P101=2 and P101=3.
  const std::string before = Rows();
  ASSERT_TRUE(RunApart(command));
  const std::string once = Rows();
  ASSERT_TRUE(RunApart(command));
  const std::string twice = Rows();
  ASSERT_NE(once, before);
  int killed = 0;
  bool finished = false;
  // The kill moves to a later write each round until the command finishes before it is reached.
  // The bound of 2000 only ends the loop if that never happens, and the check on finished then
  // fails.
  for (int nth = 1; nth < 2000 && !finished; nth += glass_testing::KillStride()) {
    for (const NextStep& step : steps) {
      SCOPED_TRACE(std::string(step.name) + " after a kill at write " + std::to_string(nth));
      fresh.restore();
      // Journals have a folder of their own, which is cleared too, since one from the round before
      // could otherwise be put back into the restored table.
      std::filesystem::remove_all(xbase::JournalFolderOf(folder.path()));
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] { return RunApart(command); });
      ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
      // The command made fewer writes than nth, so no kill happened. The break leaves the steps,
      // and the flag ends the outer loop.
      if (end == glass_testing::ChildEnd::kFinished) {
        finished = true;
        break;
      }
      ++killed;
      const std::string left = LeftByTheKill();
      // A late kill may fall after the change is complete, so both states are accepted, but
      // nothing between them.
      ASSERT_TRUE(left == before || left == once) << left;
      if (!step.again && step.name == std::string("a reader's opening")) {
        EXPECT_EQ(Rows(), left) << "the reader reads the dead change's half";
      }
      EXPECT_TRUE(step.run(*this, command));
      const xbase::RecoveryReport report = xbase::RecoverJournals(folder.path());
      EXPECT_TRUE(report.kept.empty()) << report.kept.front();
      EXPECT_EQ(glass_testing::JournalsIn(folder.path()), 0);
      // A repeated command is expected one change further than what the kill left. For Replace,
      // P101=1 becomes 2, but if the kill came after the change was complete, 2 becomes 3. The
      // other steps must show just what was left.
      EXPECT_EQ(Rows(), step.again ? (left == before ? once : twice) : left);
      // Locking a record at the end shows that the table can be opened and locked again after the
      // dead command and the step that followed it.
      xbase::Table w;
      EXPECT_TRUE(w.open(path).ok() && w.goTo(1) && w.lockRecord() && w.unlock()) << w.status().message();
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(killed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledThenNextCases,
    testing::Values(KilledThenNextCase{"Replace",
                                       [](WholeCommands&) {
                                         return TableCommand{kReplaceFieldPlus, {"QTY", "QTY", "1"}};
                                       }},
                    KilledThenNextCase{"DeleteFor",
                                       [](WholeCommands&) {
                                         // At-least 3 leaves only P101 and P102 live. Running it
                                         // again changes no further row, so one run and two runs
                                         // give the same text here.
                                         return TableCommand{kDeleteFor, {"QTY", "5", "3"}};
                                       }},
                    KilledThenNextCase{"AppendFrom",
                                       [](WholeCommands& f) {
                                         return TableCommand{kAppendFrom,
                                                             {f.Source("more.dbf", {{"Grey", 1, false},
                                                                                    {"Gone", 2, true},
                                                                                    {"Pink", 3, false},
                                                                                    {"Blue", 4, false}})}};
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Remove Memo rewrites each chosen record into a fresh one and deletes the
// original, all in one change: killed at any write, every client stands
// once, with its memo.
TEST(RemoveMemo, AKillAtEveryWriteLeavesEachRecordOnce) {
  glass_testing::TempFolder folder;
  const std::string path = folder.path() + "/clients.dbf";
  xbase::TableSpec spec;
  spec.fields = {{"CLIENTREF", 'N', 6, 0}, {"NOTES", 'M', 10, 0}};
  ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok());
    for (int i = 1; i <= 4; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(1, Value(static_cast<double>(i))));
      ASSERT_TRUE(t.fieldPut(2, Value("notes of " + std::to_string(i))));
      ASSERT_TRUE(t.commit().ok());
    }
  }
  // Each live client once, with its notes, in client order.
  auto clients = [&] {
    // The opening is read-only and made anew on each call, so it sees the table as the last
    // operation or kill left it.
    xbase::Table t;
    EXPECT_TRUE(t.open(path, {.shared = true, .readOnly = true}).ok());
    std::map<double, std::string> seen;
    std::string twice;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      if (!t.goTo(r) || t.deleted()) continue;
      // The insert fails when the client is already there, which is how an original left beside
      // its rewritten copy is found. Such a client is listed under "twice" and makes the text
      // differ from the expected one.
      if (!seen.emplace(t.fieldGet(1).number(), t.fieldGet(2).text()).second)
        twice += runtime::NTrim(t.fieldGet(1).number()) + " ";
    }
    std::string out = twice.empty() ? "" : "twice: " + twice;
    for (const auto& [ref, notes] : seen) out += runtime::NTrim(ref) + "=" + notes + ";";
    return out;
  };
  const std::string each = "1=notes of 1;2=notes of 2;3=notes of 3;4=notes of 4;";
  ASSERT_EQ(clients(), each);
  glass_testing::KillTable k;
  k.folder = folder.path();
  k.op = [&] {
    xbase::Table own;
    // The four records hold clients 1 to 4 in order, so the list covers the whole table. The
    // exclusive opening is made inside the operation, so every run starts with its own.
    return own.open(path, {.shared = false}).ok() && RemoveMemos(own, {1, 2, 3, 4}, {true, "sam", {}}).ok;
  };
  // The comparison goes by client and notes, not by record number, because a rewritten client
  // stands in a new record.
  k.check = [&] { EXPECT_EQ(clients(), each); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(k);
  EXPECT_TRUE(run.finished);
  EXPECT_TRUE(run.wholeEachTime());
  EXPECT_EQ(clients(), each);
  // The clients read the same before and after, so only the folder's state can tell a rewrite from
  // a command that did nothing.
  EXPECT_NE(run.after, run.before) << "each record was rewritten";
}
}  // namespace
