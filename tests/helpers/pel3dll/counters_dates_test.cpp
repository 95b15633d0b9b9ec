#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "../helpers_fixture.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/dates.h"
#include "helpers/pel3dll/web_record.h"
#include "tests/support/peer_readers.h"
#include "tests/support/timed_rounds.h"

namespace {

using helpers_testing::LogCapture;
using helpers_testing::Open;
using helpers_testing::TempFolder;
using runtime::Date;
using runtime::Value;

// A one-record counter table: REF N6 (and a text field).
std::string MakeCounter(const TempFolder& folder, double value) {
  xbase::TableSpec spec;
  spec.fields = {{"REF", 'N', 6, 0}, {"NAME", 'C', 10, 0}};
  std::string path = folder.file("GLASS.DBF");
  EXPECT_TRUE(xbase::Table::Create(path, spec).ok());
  xbase::Table t;
  Open(t, path);
  EXPECT_TRUE(t.append());
  EXPECT_TRUE(t.fieldPut("REF", Value(value)));
  EXPECT_TRUE(t.unlock());
  return path;
}

TEST(Counters, WidthBoundary) {
  struct Case {
    const char* rule;
    double current;
    int64_t count;
    int64_t first;
    double holds;
  };
  const Case cases[] = {
      {"next number", 41, 1, 42, 42},
      {"never used", 0, 1, 1, 1},
      {"the largest number is still handed out", 999998, 1, 999999, 999999},
      {"full: refused, never restarted at 1", 999999, 1, 0, 999999},
      {"a block up to the largest", 999994, 5, 999995, 999999},
      {"a block that would pass it is refused", 999995, 5, 0, 999995},
      {"a count of 0 changes nothing", 41, 0, 42, 41},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::string path = MakeCounter(folder, c.current);
    xbase::Table t;
    Open(t, path);
    ASSERT_TRUE(pel3dll::WebRecLockNS(t));
    EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, "REF", c.count), c.first) << c.rule;
    EXPECT_TRUE(pel3dll::WebDbRelease(t));
    xbase::Table reader;
    Open(reader, path);
    EXPECT_EQ(reader.fieldGet("REF").number(), c.holds) << c.rule;
  }
}

TEST(Counters, AFullCounterIsRefusedByName) {
  TempFolder folder;
  LogCapture log(folder);
  std::string path = MakeCounter(folder, 999999);
  xbase::Table t;
  Open(t, path);
  ASSERT_TRUE(pel3dll::WebRecLockNS(t));
  std::string refusal;
  EXPECT_EQ(pel3dll::GetNextReference(t, "ref", &refusal), 0);
  EXPECT_EQ(refusal, "Counter REF - File : GLASS is full: its largest number 999999 is given out");
  EXPECT_EQ(pel3dll::WebGetNextReference(t, "REF"), 0) << "and stays refused";
  EXPECT_TRUE(pel3dll::WebDbRelease(t));
  EXPECT_EQ(log.lines(), std::vector<std::string>(2, refusal));
}

TEST(Counters, SingleNumberFormsAgree) {
  TempFolder folder;
  std::string path = MakeCounter(folder, 7);
  xbase::Table t;
  Open(t, path);
  ASSERT_TRUE(pel3dll::WebRecLockNS(t));
  EXPECT_EQ(pel3dll::WebGetNextReference(t, "REF"), 8);
  EXPECT_EQ(pel3dll::GetNextReference(t, "ref"), 9);
  EXPECT_TRUE(pel3dll::WebDbRelease(t));
}

TEST(Counters, FailureIsBoundedAndReported) {
  struct Case {
    const char* rule;
    const char* field;
    int64_t count;
    bool lock;
  };
  const Case cases[] = {
      {"the record is not locked: the write never takes", "REF", 1, false},
      {"no such field", "NOPE", 1, true},
      {"not a numeric field", "NAME", 1, true},
      {"a block wider than the field", "REF", 1000000, true},
      {"a negative count", "REF", -1, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    LogCapture log(folder);
    std::string path = MakeCounter(folder, 41);
    xbase::Table t;
    Open(t, path);
    if (c.lock) {
      ASSERT_TRUE(pel3dll::WebRecLockNS(t));
    }
    EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, c.field, c.count), 0) << c.rule;
    std::string field = runtime::Upper(c.field);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Unable to Update Counter " + field + " - File : GLASS"}) << c.rule;
    pel3dll::WebDbRelease(t);
    xbase::Table reader;
    Open(reader, path);
    EXPECT_EQ(reader.fieldGet("REF").number(), 41) << c.rule << ": the counter is unchanged";
  }
}

// A table of numbers beside the counters: NUMBER N8 under the given tag,
// one row per number (deleted when negative).
void MakeNumbered(const TempFolder& folder, const std::string& file, const std::string& field, const std::string& tag,
                  const std::vector<double>& numbers) {
  xbase::TableSpec spec;
  spec.fields = {{field, 'N', 8, 0}};
  spec.indexes = {{"", {{tag, field, "", false, false}}}};
  const std::string path = folder.file(file);
  ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
  xbase::Table t;
  Open(t, path);
  for (double n : numbers) {
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut(field, Value(n < 0 ? -n : n)));
    if (n < 0) {
      ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.unlock());
  }
}

// Counters that stand behind their data (a folder from another system, one
// put back from a backup) give out only numbers no record holds (a deleted
// record holds none: a change put back leaves its appended records so),
// and a block only where every number of it is free. The same whether the
// tables of numbers are opened for each take or kept open between takes
// (an order form's saves), which still see what another user wrote since.
TEST(Counters, ANumberOnFileIsPassedOver) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "tables kept between takes" : "tables opened for each take");
    TempFolder folder;
    xbase::TableSpec spec;
    spec.fields = {{"INVOICE", 'N', 8, 0}, {"DELREF", 'N', 8, 0}, {"REF", 'N', 6, 0}};
    const std::string path = folder.file("GLASS.DBF");
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
    {
      xbase::Table t;
      Open(t, path);
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("INVOICE", Value(10.0)));
      ASSERT_TRUE(t.fieldPut("REF", Value(3.0)));
      ASSERT_TRUE(t.unlock());
    }
    MakeNumbered(folder, "INVOICE.dbf", "ORDER", "IORDER", {11, 12, -13, 15});
    // Item numbers are shared by the order, quote and contract items.
    MakeNumbered(folder, "DELIVERY.dbf", "DELREF", "DELREF", {2});
    MakeNumbered(folder, "JobItem.dbf", "DELREF", "DELREF", {5});
    MakeNumbered(folder, "QDELIV.dbf", "DELREF", "DELREF", {9});
    struct Case {
      const char* rule;
      const char* field;
      int64_t count;
      int64_t first;
      double holds;
      int64_t firstHeld;   // the first number passed over as on file
      double written = 0;  // an item number another user writes first
    };
    const Case cases[] = {
        {"orders 11 and 12 are on file; 13 only deleted", "INVOICE", 1, 13, 13, 11},
        {"a free number is given as it comes", "INVOICE", 1, 14, 14, 0},
        {"order 15 is passed over", "INVOICE", 1, 16, 16, 15},
        {"a block starts past every number on file in it", "DELREF", 3, 6, 8, 2},
        {"and the next block past the quote item", "DELREF", 2, 10, 11, 9},
        {"an item number written since is passed over", "DELREF", 2, 14, 15, 13, 13},
        {"a counter of no table counts on", "REF", 1, 4, 4, 0},
    };
    pel3dll::NumberTables held;
    for (const Case& c : cases) {
      if (c.written != 0) {
        xbase::Table other;
        Open(other, folder.file("DELIVERY.dbf"));
        ASSERT_TRUE(other.append());
        ASSERT_TRUE(other.fieldPut("DELREF", Value(c.written)));
        ASSERT_TRUE(other.unlock());
      }
      xbase::Table t;
      Open(t, path);
      ASSERT_TRUE(pel3dll::WebRecLockNS(t));
      EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, c.field, c.count, nullptr, kept ? &held : nullptr), c.first)
          << c.rule;
      if (kept) {
        EXPECT_EQ(held.firstHeld(), c.firstHeld) << c.rule;
      }
      EXPECT_TRUE(pel3dll::WebDbRelease(t));
      xbase::Table reader;
      Open(reader, path);
      EXPECT_EQ(reader.fieldGet(c.field).number(), c.holds) << c.rule;
    }
  }
}

// python3-dbf keeping a table of numbers with no index, as another xBase
// program does (numbered_rows.py).
void OtherProgram(const std::string& args) {
  const std::string out = glass_testing::CommandOutput("/usr/bin/python3 " + std::string(GLASS_SOURCE_DIR) +
                                                       "/tests/helpers/pel3dll/numbered_rows.py " + args + " 2>&1");
  ASSERT_TRUE(out.empty()) << args << ": " << out;
}

// Purchase order lines and a made-up product's parts take item numbers, and
// re-batched pieces their own, in tables with no tag on them. A folder whose
// counters stand behind those tables (written by another program, added to
// by it between takes, put back or replaced) still gives only free numbers,
// taking with the tables opened for each take or kept open from take to
// take (a form saving item after item).
TEST(Counters, ANumberInATableWithoutATagIsPassedOver) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "tables kept from take to take" : "tables opened for each take");
    TempFolder folder;
    xbase::TableSpec spec;
    spec.fields = {{"DELREF", 'N', 8, 0}, {"REBATCH", 'N', 8, 0}};
    const std::string path = folder.file("GLASS.DBF");
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
    {
      xbase::Table t;
      Open(t, path);
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("DELREF", Value(5.0)));
      ASSERT_TRUE(t.fieldPut("REBATCH", Value(2.0)));
      ASSERT_TRUE(t.unlock());
    }
    const std::string q = "'";
    const std::string lines = q + folder.file("items.DBF") + q;
    const std::string aside = folder.file("items-new.DBF");
    OtherProgram("make " + lines + " DELREF 6 7 -8");
    OtherProgram("make " + q + folder.file("CONSTRUC.DBF") + q + " DELREF 9");
    OtherProgram("make " + q + folder.file("ReBatch.dbf") + q + " RBREF 3 4");
    struct Case {
      const char* rule;
      std::string before;  // what another program does first
      bool renamed;        // and then renames its new table over the lines'
      const char* field;
      double counter;  // the counter put back to this first (0: left)
      int64_t count;
      int64_t first;
      double holds;
    };
    const Case cases[] = {
        {"re-batches 3 and 4 are passed over", "", false, "REBATCH", 0, 1, 5, 5},
        {"lines 6 and 7 are on file; 8 only deleted", "", false, "DELREF", 0, 1, 8, 8},
        {"part 9 is passed over", "", false, "DELREF", 0, 1, 10, 10},
        {"lines appended since are read", "add " + lines + " 11 12", false, "DELREF", 0, 1, 13, 13},
        {"a counter put back passes over them all again", "", false, "DELREF", 5, 2, 13, 14},
        {"a table put in the other's place is read whole", "make " + lines + " DELREF 20 21 22 23 24", false, "DELREF",
         19, 1, 25, 25},
        {"a table renamed into the other's place is read whole", "make " + q + aside + q + " DELREF 26 27 28 29 30",
         true, "DELREF", 0, 1, 31, 31},
    };
    pel3dll::NumberTables held;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.rule);
      if (!c.before.empty()) OtherProgram(c.before);
      if (c.renamed) {
        ASSERT_EQ(::rename(aside.c_str(), folder.file("items.DBF").c_str()), 0);
      }
      xbase::Table t;
      Open(t, path);
      ASSERT_TRUE(pel3dll::WebRecLockNS(t));
      if (c.counter != 0) {
        ASSERT_TRUE(t.fieldPut(c.field, Value(c.counter)));
      }
      EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, c.field, c.count, nullptr, kept ? &held : nullptr), c.first);
      EXPECT_TRUE(pel3dll::WebDbRelease(t));
      xbase::Table reader;
      Open(reader, path);
      EXPECT_EQ(reader.fieldGet(c.field).number(), c.holds);
    }
  }
}

// A table with no tag that the folder lacks at a take is looked for again
// at the next take while the tables are kept from take to take: made by
// another program right after a take, after one that came once the folder
// had stood unchanged a while, or under another spelling of its name, its
// numbers are passed over.
TEST(Counters, ATableWithoutATagMadeAfterATakeIsReadAtTheNext) {
  struct Case {
    const char* what;
    int quietMs;  // how long the folder stood unchanged before the first take
    const char* name;
  } const cases[] = {
      {"made right after a take", 0, "items.DBF"},
      {"made after a take in a folder quiet a while", 60, "items.DBF"},
      {"made under another spelling", 60, "ITEMS.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    xbase::TableSpec spec;
    spec.fields = {{"DELREF", 'N', 8, 0}};
    const std::string path = folder.file("GLASS.DBF");
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
    {
      xbase::Table t;
      Open(t, path);
      ASSERT_TRUE(t.append() && t.fieldPut("DELREF", Value(5.0)) && t.unlock());
    }
    if (c.quietMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.quietMs));
    pel3dll::NumberTables held;
    xbase::Table t;
    Open(t, path);
    ASSERT_TRUE(pel3dll::WebRecLockNS(t));
    EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, "DELREF", 1, nullptr, &held), 6);
    EXPECT_TRUE(pel3dll::WebDbRelease(t));
    OtherProgram("make '" + folder.file(c.name) + "' DELREF 7 8");
    ASSERT_TRUE(pel3dll::WebRecLockNS(t));
    EXPECT_EQ(pel3dll::WebGetNextBulkReference(t, "DELREF", 1, nullptr, &held), 9);
    EXPECT_TRUE(pel3dll::WebDbRelease(t));
  }
}

TEST(Counters, ANumberTakenHoldsTheCounterForTheTakeOnly) {
  TempFolder folder;
  const std::string path = MakeCounter(folder, 41);
  xbase::Table t;
  Open(t, path);
  std::string refusal;
  EXPECT_EQ(pel3dll::TakeReference(t, "REF", 1, &refusal), 42) << refusal;
  EXPECT_FALSE(t.recordLocked(t.recNo())) << "let go at once";
  xbase::Table other;
  Open(other, path);
  EXPECT_EQ(other.fieldGet("REF").number(), 42) << "and kept";
  EXPECT_TRUE(other.lockRecord()) << "another workstation takes the counter at once";
  other.unlock();
  // The caller's own lock: the number is taken under it, left to its commit.
  ASSERT_TRUE(t.lockRecord());
  EXPECT_EQ(pel3dll::TakeReference(t, "REF", 2), 43);
  EXPECT_TRUE(t.recordLocked(t.recNo()));
  EXPECT_TRUE(pel3dll::WebDbRelease(t));
}

// A counter another workstation holds past the record helpers' second of
// tries is waited for in turn, up to the stated wait.
TEST(Counters, ARequestWaitsItsTurnForAHeldCounter) {
  TempFolder folder;
  LogCapture log(folder);
  const std::string path = MakeCounter(folder, 41);
  xbase::Table holder;
  Open(holder, path);
  ASSERT_TRUE(holder.lockRecord());
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    holder.unlock();
  });
  xbase::Table t;
  Open(t, path);
  std::string refusal;
  const int64_t n = pel3dll::TakeReference(t, "REF", 1, &refusal);
  release.join();
  EXPECT_EQ(n, 42) << refusal;
  EXPECT_TRUE(log.lines().empty());
}

// Eight workstations taking numbers from one counter in a loop (500 takes
// each where the disk lets them, 50 at least), each take holding the
// counter's record through the record helpers for the take only (1 ms, a
// take's lookups): each waits its turn behind the others'
// short holds, and one that lets the record go queues behind those
// waiting, so none is refused and no number is given twice.
TEST(Counters, EightWorkstationsTakingInALoopAreEachServedInTurn) {
  TempFolder folder;
  const std::string path = MakeCounter(folder, 0);
  constexpr int kProcesses = 8;
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      xbase::Table t;
      if (!t.open(path).ok()) _exit(255);
      std::ofstream out(folder.file("taken" + std::to_string(p)));
      int refused = 0;
      glass_testing::TimedRounds takes(50, 500);
      while (takes.next()) {
        (void)t.goTop();
        if (!pel3dll::WebRecLockNS(t)) {
          ++refused;
          (void)pel3dll::WebDbRelease(t);
          continue;
        }
        const int64_t n = pel3dll::WebGetNextBulkReference(t, "REF", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pel3dll::WebDbRelease(t) && n > 0) out << n << "\n";
      }
      out.close();
      std::ofstream(folder.file("tried" + std::to_string(p))) << takes.count();
      _exit(std::min(refused, 254));
    }
    pids.push_back(pid);
  }
  int refused = 0;
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    refused += WEXITSTATUS(status);
  }
  EXPECT_EQ(refused, 0) << "takes refused";
  std::set<int64_t> numbers;
  size_t taken = 0, tried = 0;
  for (int p = 0; p < kProcesses; ++p) {
    std::ifstream in(folder.file("taken" + std::to_string(p)));
    for (int64_t n = 0; in >> n; ++taken) numbers.insert(n);
    size_t these = 0;
    std::ifstream(folder.file("tried" + std::to_string(p))) >> these;
    EXPECT_GE(these, 50u);
    tried += these;
  }
  EXPECT_EQ(taken, tried) << "every take served";
  EXPECT_EQ(numbers.size(), taken) << "a number given twice";
  xbase::Table reader;
  Open(reader, path);
  EXPECT_EQ(reader.fieldGet("REF").number(), double(taken));
}

TEST(UserNumberAndRights, Rules) {
  int64_t before = pel3dll::SetPayno();
  EXPECT_EQ(pel3dll::SetPayno(0), before) << "0 only reads";
  EXPECT_EQ(pel3dll::SetPayno(17), 17);
  EXPECT_EQ(pel3dll::SetPayno(), 17);
  EXPECT_EQ(pel3dll::SetPayno(-1), -1) << "negative numbers are stored";

  struct Case {
    int64_t rights;
    int64_t right;
    bool granted;
  };
  const Case cases[] = {{0, 4096, false}, {4096, 4096, true}, {6, 3, true}, {4, 3, false}, {2147483647, 1024, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(pel3dll::SecurityExpand(c.rights, c.right), c.granted) << c.rights << " & " << c.right;
  }
}

TEST(Dates, MonthsMonthEndsAndFinancialYears) {
  auto d = [](int y, int m, int day) { return Date::FromYmd(y, m, day); };
  struct MonthCase {
    Date from;
    int months;
    Date to;
  };
  const MonthCase months[] = {
      {d(2025, 1, 31), 1, d(2025, 2, 28)},   {d(2024, 1, 31), 1, d(2024, 2, 29)},
      {d(2025, 1, 31), -1, d(2024, 12, 31)}, {d(2025, 1, 31), 0, d(2025, 1, 31)},
      {d(2025, 4, 30), 1, d(2025, 5, 30)},   {d(2025, 3, 15), 12, d(2026, 3, 15)},
      {d(2025, 3, 15), -13, d(2024, 2, 15)}, {Date(), 3, Date()},
  };
  for (const MonthCase& c : months) {
    EXPECT_EQ(pel3dll::NEXTMTH(c.from, c.months), c.to) << runtime::DTOC(c.from) << " + " << c.months;
  }
  EXPECT_EQ(pel3dll::EndOfMonth(d(2024, 2, 1)), d(2024, 2, 29));
  EXPECT_EQ(pel3dll::EndOfMonth(d(2025, 12, 31)), d(2025, 12, 31));
  EXPECT_EQ(pel3dll::EndOfMonth(d(2025, 4, 10)), d(2025, 4, 30));

  struct YearCase {
    Date date;
    bool own;
    Date end;
  };
  const YearCase years[] = {
      {d(2025, 6, 30), true, d(2025, 6, 30)},  {d(2025, 6, 30), false, d(2024, 6, 30)},
      {d(2025, 7, 1), true, d(2026, 6, 30)},   {d(2025, 7, 1), false, d(2025, 6, 30)},
      {d(2025, 12, 31), true, d(2026, 6, 30)}, {d(2025, 1, 1), false, d(2024, 6, 30)},
  };
  for (const YearCase& c : years) {
    EXPECT_EQ(pel3dll::EndOfYear(c.date, c.own), c.end) << runtime::DTOC(c.date) << " " << c.own;
  }
}

}  // namespace
