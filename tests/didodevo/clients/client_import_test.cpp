// The client import: values checked, duplicates refused, the columns a
// file may not fill, the limit rule, and the window with a file whose
// first line is its heading.
#include "didodevo/clients/windows/client_import.h"

#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <map>

#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/two_at_once.h"

namespace didodevo::clients {
namespace {

// Each test imports rows into a freshly started program, either through ImportClients or through
// the CLIENTIMPORTCSV window, and then reads the clients back from a table opened for the purpose.
// The two helpers do the reading: Find moves to a client by name, and Num reads a numeric column
// of the record it stopped on.
class ClientImport : public shelltest::ProgramShell {
 protected:
  void SetUp() override { ASSERT_TRUE(Start(0)); }
  // A value that is not a number reads as 0, so a caller cannot tell the two apart.
  double Num(didodevo::CLIENT& c, const char* column) {
    const runtime::Value v = c.fieldGet(column);
    return v.isNumber() ? v.number() : 0;
  }
  // The client of that name; false when there is none.
  bool Find(didodevo::CLIENT& c, const std::string& name) {
    // Walks the table from the top and leaves c on the record found, which is where the callers go
    // on to read their fields. The blanks that pad the field are trimmed, but capitals count.
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) {
      if (runtime::Trim(c.fieldGet("SEARCHNAME").text()) == name) return true;
    }
    return false;
  }
};

TEST_F(ClientImport, LogicalCellsReadOnlyAsLogicalsAndAnythingElseRefusesItsRow) {
  didodevo::CLIENT target;
  // One entry for each column of the file, in order, giving the position of the field that the
  // column fills.
  const std::vector<int> fields = {target.fieldPos("SEARCHNAME"), target.fieldPos("INVGOODS")};
  struct Case {
    const char* cell;
    bool imported;
    bool value;
  };
  // An empty cell is a valid false and its row goes in. "maybe" is neither true nor false, and its
  // row is refused rather than read as false.
  const Case cases[] = {{"T", true, true},  {"true", true, true}, {"yes", true, true},
                        {"N", true, false}, {"", true, false},    {"maybe", false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A new name for each case, since a repeated one would be refused as a duplicate and hide what
    // the cell did.
    const std::string name = "Logic " + std::to_string(++n);
    const ImportOutcome out = ImportClients(target, fields, {{name, c.cell}}, 3, true);
    EXPECT_EQ(out.imported, c.imported ? 1 : 0);
    didodevo::CLIENT read;
    // The client is on file exactly when the case says the row is imported, so a refused row has
    // left no half-filled record.
    ASSERT_EQ(Find(read, name), c.imported);
    if (c.imported) {
      const runtime::Value v = read.fieldGet("INVGOODS");
      EXPECT_EQ(v.isLogic() && v.logic(), c.value);
    } else {
      ASSERT_EQ(out.refused.size(), 1u);
      // The text can be fixed because "maybe" is the one cell in the table that is refused.
      EXPECT_NE(out.refused[0].find("INVGOODS \"maybe\""), std::string::npos) << out.refused[0];
    }
  }
}

TEST_F(ClientImport, TheLimitRuleTheAreaTheTermsAndConsecutiveNumbers) {
  didodevo::CLIENT target;
  // The closing 0 stands for a column given to no field. The cells under it, "ignored" and "x",
  // are passed over without a refusal.
  const std::vector<int> fields = {target.fieldPos("SEARCHNAME"), target.fieldPos("LIMIT"), target.fieldPos("MLIMIT"),
                                   target.fieldPos("POINTS"), 0};
  // The two rows take the two sides of the limit rule: LIMIT 1000 with an empty MLIMIT ends with
  // 400, while LIMIT 0 keeps the 250 of the file. The 9 is the payment terms given by the caller,
  // not a column.
  const ImportOutcome out = ImportClients(
      target, fields, {{"Big Glass", "1000", "", "7", "ignored"}, {"Refer Glass", "0", "250", "", "x"}}, 9, true);
  EXPECT_EQ(out.imported, 2);
  EXPECT_TRUE(out.refused.empty());
  didodevo::CLIENT c;
  ASSERT_TRUE(Find(c, "Big Glass"));
  EXPECT_EQ(Num(c, "MLIMIT"), 400);
  EXPECT_EQ(Num(c, "POINTS"), 7) << "the file's area";
  EXPECT_EQ(Num(c, "TERMS"), 9);
  // Kept before the next Find moves c to the other client.
  const double first = Num(c, "CLIENTREF");
  ASSERT_TRUE(Find(c, "Refer Glass"));
  EXPECT_EQ(Num(c, "MLIMIT"), 250) << "as imported when the limit is not above 0";
  EXPECT_EQ(Num(c, "POINTS"), 0) << "no area in the file: none";
  // Clients of one import take successive numbers in the order of their rows.
  EXPECT_EQ(Num(c, "CLIENTREF"), first + 1);
}

TEST_F(ClientImport, RefusedRowsSayWhyAndTheOthersGoIn) {
  didodevo::CLIENT target;
  const int name = target.fieldPos("SEARCHNAME");
  // One refusal each: the fields and the row to import, whether the user may set credit limits,
  // and a piece of the reason expected.
  struct Case {
    const char* what;
    std::vector<int> fields;
    std::vector<std::string> row;
    bool creditRight;
    const char* reason;  // empty: imported
  };
  const Case cases[] = {
      {"the client number is the counter's",
       {name, target.fieldPos("CLIENTREF")},
       {"Key Glass", "77"},
       true,
       "CLIENTREF Cannot Be Imported"},
      {"the credit limit needs the right",
       {name, target.fieldPos("LIMIT")},
       {"Limit Glass", "5000"},
       false,
       "LIMIT Cannot Be Imported"},
      {"a number that does not read",
       {name, target.fieldPos("POSTCODE")},
       {"Post Glass", "20x0"},
       true,
       "Is Not A Number"},
      {"a number too wide", {name, target.fieldPos("POSTCODE")}, {"Wide Glass", "123456"}, true, "Too Wide"},
      {"a date that does not read",
       {name, target.fieldPos("OPENDATE")},
       {"Date Glass", "31/02/x"},
       true,
       "Is Not A Date"},
      {"no name", {name}, {""}, true, "No Client Name"},
      {"a name on file", {name}, {"Acme Glass"}, true, "Client Already On File"},
      {"a date that reads", {name, target.fieldPos("OPENDATE")}, {"Open Glass", "15/03/2026"}, true, ""},
  };
  // Puts the name on file in capitals before the cases run. The row "Acme Glass" is later refused
  // against it, which shows that capitals do not make a different client.
  ASSERT_EQ(ImportClients(target, {name}, {{"ACME GLASS"}}, 3, true).imported, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportOutcome out = ImportClients(target, c.fields, {c.row}, 3, c.creditRight);
    // An empty reason marks a row that should go in. It shows that a date column is not refused as
    // such.
    if (*c.reason == '\0') {
      EXPECT_EQ(out.imported, 1);
      continue;
    }
    EXPECT_EQ(out.imported, 0);
    ASSERT_EQ(out.refused.size(), 1u);
    EXPECT_NE(out.refused[0].find(c.reason), std::string::npos) << out.refused[0];
  }
  // Neither name is on file before this call, so the second row is refused against the first of
  // the same import, despite its small letters and trailing blank.
  const ImportOutcome twice = ImportClients(target, {name}, {{"Twin Glass"}, {"twin glass "}}, 3, true);
  EXPECT_EQ(twice.imported, 1) << "the second row repeats the first";
  ASSERT_EQ(twice.refused.size(), 1u);
  // Rows are numbered as in the file, with the heading as row 1. The first client is therefore row
  // 2 and the repeated one row 3.
  EXPECT_EQ(twice.refused[0].rfind("Row 3: ", 0), 0u) << twice.refused[0];
}

TEST_F(ClientImport, TheWindowSkipsTheHeadingAndTellsTheCounts) {
  const std::string file = folder_.sub("csv") + "clients.csv";
  // Writes the file anew, takes it through a new window and returns the outcome by value, so the
  // result outlives the window. The temporary stream closes at the end of its statement, so the
  // text is on disk before Populate reads it.
  const auto run = [&](const std::string& text) {
    std::ofstream(file) << text;
    CLIENTIMPORTCSV w(nullptr, "Clients - Accounts", 3);
    EXPECT_EQ(w.windowTitle(), "Import From A CSV File Into : Clients - Accounts");
    // The client number, the password and the balance are not offered for assignment, so a user
    // cannot map a column to them.
    for (int i = 0; i < w.FieldBox->count(); ++i) {
      const std::string f = w.FieldBox->item(i)->text().toStdString();
      EXPECT_NE(f, "CLIENTREF");
      EXPECT_NE(f, "INETPWORD");
      EXPECT_NE(f, "BALANCE");
    }
    EXPECT_TRUE(w.Populate(file));
    // AssignField works on the grid's current column, so the column is chosen first. Column 1 is
    // the first of the file.
    w.oGrid->setCurrentColumn(1);
    EXPECT_TRUE(w.AssignField(w.target()->fieldPos("SEARCHNAME")));
    w.SaveButton();
    return w.outcome();
  };
  // The heading is neither imported nor refused, so a file of one line gives two empty counts.
  const ImportOutcome headingOnly = run("Name\n");
  EXPECT_EQ(headingOnly.imported, 0);
  EXPECT_TRUE(headingOnly.refused.empty());
  const ImportOutcome one = run("Name\nFile Glass\n");
  EXPECT_EQ(one.imported, 1);
  EXPECT_NE(sink_.texts().back().find("1 Client(s) Imported, 0 Row(s) Refused"), std::string::npos)
      << sink_.texts().back();
}

// Stopped at any write (the workstation lost), the import leaves neither a
// client nor the counter moved; run again it gives each client once.
TEST_F(ClientImport, AKillAtAnyWriteLeavesNoClientAndTheNextRunGivesEachOnce) {
  const std::vector<std::vector<std::string>> rows = {
      {"Kill Glass One", "100"}, {"Kill Glass Two", "200"}, {"Kill Glass Three", "300"}};
  // Opens its own table on each call, since it is run again after every kill, and succeeds only
  // when all three rows went in.
  const auto import = [&] {
    didodevo::CLIENT target;
    const ImportOutcome out =
        ImportClients(target, {target.fieldPos("SEARCHNAME"), target.fieldPos("LIMIT")}, rows, 3, true);
    return out.imported == 3;
  };
  // Reads through a newly opened table, so it sees what is on file and not what an import still
  // holds.
  const auto count = [&] {
    didodevo::CLIENT c;
    int n = 0;
    for (const auto& row : rows) n += Find(c, row[0]) ? 1 : 0;
    return n;
  };
  // The operation is stopped at one write after another over the data folder, with the check run
  // after a stop, until it gets through to its end.
  glass_testing::KillTable t;
  t.folder = data_;
  t.op = import;
  t.check = [&] { EXPECT_EQ(count(), 0); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards the test itself: if hardly any write had been stopped, the equal states below would
  // prove little.
  EXPECT_GT(run.killed, 10);
  // The state is compared with the one before the import, so a counter that had moved would show
  // here even though no client was added.
  for (const std::string& state : run.states) EXPECT_EQ(state, run.before);
  EXPECT_EQ(count(), 3);
  // Called on the spot, so that the table is closed before the outcome is looked at.
  const ImportOutcome again = [&] {
    didodevo::CLIENT target;
    return ImportClients(target, {target.fieldPos("SEARCHNAME"), target.fieldPos("LIMIT")}, rows, 3, true);
  }();
  EXPECT_EQ(again.imported, 0);
  EXPECT_EQ(again.refused.size(), 3u) << "each client is on file once";
}

// Two workstations importing the same file at the same moment: whichever
// goes first, each client is on file once, and the other's rows are told
// "Client Already On File" (or, past the wait for the counter, not saved).
TEST_F(ClientImport, TwoWorkstationsImportingOneFileAtOnceLandEachClientOnce) {
  std::vector<std::vector<std::string>> rows;
  // Both imports take the same 60 names, from "Twice Glass 1" to "Twice Glass 60".
  for (int i = 1; i <= 60; ++i) rows.push_back({"Twice Glass " + std::to_string(i), "100"});
  // Each side answers with an empty text for a complete import and otherwise with what went wrong.
  // The result counts the complete ones in done and keeps the answers in told.
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(data_, [&](int) {
    // However slowly the other's import runs on a loaded machine: the wait
    // is not what this shows.
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    // Opened inside the operation, so each side works through a table of its own.
    didodevo::CLIENT target;
    const ImportOutcome out =
        ImportClients(target, {target.fieldPos("SEARCHNAME"), target.fieldPos("LIMIT")}, rows, 3, true);
    if (out.imported == 60 && out.refused.empty()) return std::string();
    // A refusal for a reason other than the two allowed is returned as the answer, so the failure
    // message shows it.
    for (const std::string& why : out.refused)
      if (why.find("Client Already On File : ") == std::string::npos && why.find("Not Saved") == std::string::npos)
        return why;
    // With some rows in and others refused the answer would be such as "part: 12", which the
    // checks below do not accept: one import lands whole and the other not at all.
    return out.imported == 0 ? std::string("refused") : "part: " + std::to_string(out.imported);
  });
  EXPECT_EQ(r.done, 1) << r.told[0] << " / " << r.told[1];
  EXPECT_EQ(r.told[0] == "refused" || r.told[1] == "refused", true) << r.told[0] << " / " << r.told[1];
  didodevo::CLIENT c;
  // Counts the records of each name. Find would stop at the first and miss a second.
  std::map<std::string, int> seen;
  for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1))
    ++seen[runtime::Trim(c.fieldGet("SEARCHNAME").text())];
  for (const auto& row : rows) EXPECT_EQ(seen[row[0]], 1) << row[0];
}

TEST_F(ClientImport, AFileWithCrLineEndsImportsItsRowsAndAFractionOfADollarIsRefused) {
  const std::string file = folder_.sub("csv") + "mac.csv";
  // Lines end in a carriage return alone, without a line feed, and binary mode writes the bytes as
  // they stand. A reader that split at line feeds would take all of it for the heading.
  std::ofstream(file, std::ios::binary) << "Name,Limit\rMac Glass,100\rRound Glass,12.7\r";
  {
    CLIENTIMPORTCSV w(nullptr, "Clients - Accounts", 3);
    ASSERT_TRUE(w.Populate(file));
    w.oGrid->setCurrentColumn(1);
    ASSERT_TRUE(w.AssignField(w.target()->fieldPos("SEARCHNAME")));
    w.oGrid->setCurrentColumn(2);
    ASSERT_TRUE(w.AssignField(w.target()->fieldPos("LIMIT")));
    // The button answers false because one row was refused, although the other has been imported.
    EXPECT_FALSE(w.SaveButton());
    EXPECT_EQ(w.outcome().imported, 1);
    ASSERT_EQ(w.outcome().refused.size(), 1u);
    // The amount is refused and not rounded to 13 or cut to 12, because the field holds whole
    // dollars.
    EXPECT_EQ(w.outcome().refused[0], "Row 3: LIMIT \"12.7\" Has More Decimals Than The Field");
    didodevo::CLIENT c;
    EXPECT_TRUE(Find(c, "Mac Glass"));
    EXPECT_EQ(Num(c, "LIMIT"), 100);
    EXPECT_FALSE(Find(c, "Round Glass"));
  }
  // A file of its heading alone imports nothing, and says so.
  const std::string empty = folder_.sub("csv") + "heading.csv";
  // The same line ending after a heading with no rows behind it.
  std::ofstream(empty, std::ios::binary) << "Name\r";
  CLIENTIMPORTCSV again(nullptr, "Clients - Accounts", 3);
  ASSERT_TRUE(again.Populate(empty));
  EXPECT_FALSE(again.SaveButton());
  EXPECT_EQ(sink_.texts().back(), "No Rows Found In " + empty);
}

}  // namespace
}  // namespace didodevo::clients
