// The CSV import window through the real dialog: loading, column mapping,
// logical values, the lock and the rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "peldll/app/progress.h"
#include "peldll/codetables/csv_values.h"
#include "platform/runtime/date.h"
#include "peldll/codetables/import_csv.h"
#include "peldll/tables/report_server.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"

namespace {

using namespace windows_testing;
using peldll::ImportCSV;

constexpr int kName = 2, kAmount = 3, kJoined = 4, kActive = 5;  // field positions of the clients

class CsvImport : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The import windows load their file into this work table, so its template has to be there
    // before the first Populate().
    ASSERT_TRUE(peldll::MakeTemplate(peldll::impcsv::Description(), folders_.work).ok());
    path_ = folders_.data + "clients.dbf";
    // The client table starts with no visible rows, so an empty Stored() is enough to show that a
    // refused save wrote nothing.
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), 0, grid_testing::ClientRows(0));
    target_ = grid_testing::OpenShared(path_);
  }
  // Loads text, deletes the heading and maps column n to fields[n - 1].
  void LoadAndMap(ImportCSV& w, const std::string& text, const std::vector<int>& fields) {
    // A failed ASSERT in a helper leaves the helper alone; the calling test goes on, and its later
    // checks may fail as a consequence.
    ASSERT_TRUE(w.Populate(folders_.Write("in.csv", text)));
    // DeleteRecord takes the current row, so the grid must stand on the heading first. Left in,
    // the heading would be treated as data.
    w.oGrid->goTop();
    w.DeleteRecord();
    for (size_t n = 1; n <= fields.size(); ++n) {
      // AssignField maps whichever column is current, so the column is set before each call. With
      // {kActive, kName, kAmount}, column 1 goes to field 5, column 2 to field 2 and column 3 to
      // field 3.
      w.oGrid->setCurrentColumn(static_cast<int>(n));
      ASSERT_TRUE(w.AssignField(fields[n - 1]));
    }
  }
  std::vector<std::string> Stored() {
    std::vector<std::string> rows;
    // A handle of its own reads what is stored, whatever row target_ stands on.
    auto t = grid_testing::OpenShared(path_);
    // The skip is in the loop header so that passing over a deleted row still moves on.
    for (t->goTop(); !t->eof(); t->skip(1)) {
      if (t->deleted()) continue;  // as the program shows the table
      rows.push_back(runtime::Trim(t->fieldGet("NAME").text()) + " " + runtime::NTrim(t->fieldGet("AMOUNT").number()) +
                     " " + (t->fieldGet("ACTIVE").logic() ? "T" : "F"));
    }
    return rows;
  }

  // Whether a progress window is still on screen.
  static bool ProgressShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<peldll::Progress*>(w) && w->isVisible()) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order, so target_ lets go of the table before folders_ ends.
  peldll::testing::TableFolders folders_;
  std::string path_;
  std::unique_ptr<xbase::Table> target_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(CsvImport, MapsColumnsConvertsLogicalsAndSavesOnce) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  w.show();
  // The columns stand in another order than the table's fields, and each row spells its logical
  // value differently, so both the mapping and the conversion show in the stored rows.
  LoadAndMap(w, "Active,Name,Amount\r\nyes,SMITH,12.5\r\nF,JONES,3\r\n1,BROWN,0\r\nfalse,GREEN,1\r\n",
             {kActive, kName, kAmount});
  // Assignments are looked up by the work table's column name: FLD02 is the file's second column,
  // which was mapped to NAME.
  EXPECT_EQ(w.Assignment("FLD02"), kName);
  EXPECT_EQ(w.oGrid->getOpenColumn(2)->caption(), "NAME");
  ASSERT_TRUE(w.SaveButton());
  // 12.5 comes back from the two-decimal field as 12.50, while whole amounts print without
  // decimals.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"SMITH 12.50 T", "JONES 3 F", "BROWN 0 T", "GREEN 1 F"}));
  EXPECT_TRUE(sink_.saw("Saved!"));
  EXPECT_FALSE(ProgressShown()) << "the progress window closes before \"Saved!\"";
  EXPECT_FALSE(w.saveButton->isEnabled()) << "the same rows are not appended twice";
}

TEST_F(CsvImport, AnUnknownLogicalIsReportedAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::string csv;
    std::vector<int> fields;
    std::string box;
  };
  const Case cases[] = {
      {"logical",
       "Name,Active\r\nSMITH,T\r\nJONES,not\r\n",
       {kName, kActive},
       "Nothing Saved:\nRow 2, ACTIVE: \"not\" Is Not A Logical Value"},
      // AMOUNT is N 10,2: 123456789.00 needs 12 places.
      {"number",
       "Name,Amount\r\nSMITH,12\r\nJONES,123456789\r\n",
       {kName, kAmount},
       "Nothing Saved:\nRow 2, AMOUNT: \"123456789\" Is Too Wide For The Field"},
  };
  // JONES is on the file's third line but is told as row 2, since the deleted heading does not
  // count. SMITH before it is valid, so an empty table also shows that the good row is not kept
  // when a later one fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share sink_, so it is emptied for the count of one box to hold for this case
    // alone.
    sink_.boxes.clear();
    ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
    LoadAndMap(w, c.csv, c.fields);
    EXPECT_FALSE(w.SaveButton());
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, c.box);
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(sink_.saw("Saved!"));
  }
}

TEST(CsvCells, AnImpossibleDateIsRefusedNeverBlanked) {
  const xbase::FieldSpec due{"DUE", 'D', 8, 0};
  struct Case {
    const char* cell;
    bool taken;
  };
  // 2024 is a leap year and 2025 is not, so 29 February is taken in the one and refused in the
  // other. An empty cell is a valid empty date, not a problem.
  const Case cases[] = {{"05/01/2026", true},  {"29/02/2024", true},  {"", true},
                        {"31/02/2026", false}, {"29/02/2025", false}, {"32/13/2026", false}};
  for (const Case& c : cases) {
    // CellValue and CellProblem must agree: a cell has a value exactly when its problem text is
    // empty. A cell refused by one and taken by the other would be saved wrongly or refused
    // without a reason.
    const std::optional<runtime::Value> v = peldll::CellValue(due, c.cell);
    EXPECT_EQ(v.has_value(), c.taken) << c.cell;
    EXPECT_EQ(peldll::CellProblem(due, c.cell), c.taken ? "" : "Is Not A Date (dd/mm/yyyy)") << c.cell;
    // Printing the date back must give the cell's own text. Were 05/01/2026 read month first, it
    // would come back as 01/05/2026.
    if (v && *c.cell) {
      EXPECT_EQ(runtime::DTOC(v->date()), c.cell);
    }
  }
}

TEST(CsvCells, ANumberIsReadExactlyOrRefusedNeverGuessed) {
  const xbase::FieldSpec amount{"AMOUNT", 'N', 10, 2};
  struct Case {
    std::string cell;
    const char* problem;
    double value;
  };
  // Zeros past the second decimal lose nothing, so 12.500 is taken, while 12.505 is refused
  // instead of rounded. Forms a C number parser would accept, such as 1e5, nan and 0x10, are no
  // numbers here. The last two cells have 310 and 400 digits, beyond the range of a double, and
  // must still be told as too wide, not as unreadable.
  const std::vector<Case> cases = {
      {"12.5", "", 12.5},
      {"12.500", "", 12.5},
      {"12.505", "Has More Decimals Than The Field", 0},
      {".5", "", 0.5},
      {"-0", "", 0},
      {"", "", 0},
      {"1e5", "Is Not A Number", 0},
      {"nan", "Is Not A Number", 0},
      {"inf", "Is Not A Number", 0},
      {"0x10", "Is Not A Number", 0},
      {"12abc", "Is Not A Number", 0},
      {"1" + std::string(309, '0'), "Is Too Wide For The Field", 0},
      {"1" + std::string(399, '0'), "Is Too Wide For The Field", 0},
  };
  for (const Case& c : cases) {
    // The trace name is cut to 20 characters, or the 400-digit cell would fill the failure
    // message.
    SCOPED_TRACE(c.cell.substr(0, 20));
    EXPECT_EQ(peldll::CellProblem(amount, c.cell), c.problem);
    const std::optional<runtime::Value> v = peldll::CellValue(amount, c.cell);
    // An empty problem text means that the cell is taken, so a value is expected exactly then.
    EXPECT_EQ(v.has_value(), !*c.problem);
    if (v) {
      EXPECT_EQ(v->number(), c.value);
    }
  }
}

TEST_F(CsvImport, LogicalWords) {
  // Case and surrounding blanks do not matter, and an empty cell counts as false. Any other word
  // must give no value at all: taking "not" or "2" for false would store a wrong value without a
  // message.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"T", true},  {"true", true},        {"Y", true},          {"yes", true},       {" 1 ", true},
      {"F", false}, {"FALSE", false},      {"n", false},         {"No", false},       {"0", false},
      {"", false},  {"not", std::nullopt}, {"ja", std::nullopt}, {"2", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(peldll::ParseLogical(text), expected) << text;
}

TEST_F(CsvImport, EmptyColumnsAreLeftOutAndAFileIsNeededFirst) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  // No file has been loaded yet, so there is no column to assign; the refusal has to come with its
  // reason.
  EXPECT_FALSE(w.AssignField(kName));
  EXPECT_TRUE(sink_.saw("CSV File Must Be Loaded To Assign Fields"));
  EXPECT_FALSE(w.Populate(""));
  EXPECT_TRUE(sink_.saw("Please Select A File To Import"));
  EXPECT_FALSE(w.saveButton->isEnabled());
  ASSERT_TRUE(w.Populate(folders_.Write("gap.csv", "a,,c\r\nd,,f\r\n")));
  ASSERT_EQ(w.oGrid->openColumnCount(), 2);
  // The second value is empty in both rows, so its column is not shown. The grid's second column
  // is then the file's third and keeps the name FLD03: a column's place in the grid and its number
  // in the file can differ.
  EXPECT_EQ(w.oGrid->getOpenColumn(2)->name(), "FLD03");
  EXPECT_TRUE(w.saveButton->isEnabled());
}

// Two workstations sharing the report folder: the second to load a file
// while the first holds the import buffer is told why, and loads it once
// the first has closed its import.
TEST_F(CsvImport, ABufferHeldByAnotherWorkstationIsToldAsSuch) {
  const std::string path = folders_.Write("both.csv", "a,b\r\n");
  // The first window is held by pointer so that the test can end it midway, while the second lives
  // on.
  auto first = std::make_unique<ImportCSV>(nullptr, target_.get(), peldll::kImportRight);
  ASSERT_TRUE(first->Populate(path));
  ImportCSV second(nullptr, target_.get(), peldll::kImportRight);
  EXPECT_FALSE(second.Populate(path));
  EXPECT_TRUE(sink_.saw("Unable To Load " + path + " - " + std::string(peldll::kImportBufferInUseText)))
      << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  // Destroying the window frees the buffer. The second window was refused once and must be able to
  // load without being opened again.
  first.reset();
  EXPECT_TRUE(second.Populate(path));
}

TEST_F(CsvImport, AStrayEndOfFileByteRefusesTheFileByItsLine) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  const std::string path = folders_.Write("stray.csv", "a,b\r\nc\x1A,d\r\ne,f\r\n");
  EXPECT_FALSE(w.Populate(path)) << "one row of three would be loaded unsaid";
  EXPECT_TRUE(
      sink_.saw("Unable To Load " + path + " - Line 2: an end-of-file byte (0x1A) stands before the end of the file"));
  EXPECT_FALSE(w.saveButton->isEnabled());
  // The closing byte of an old DOS file is no stray.
  ASSERT_TRUE(w.Populate(folders_.Write("dos.csv", "a,b\r\nc,d\r\n\x1A")));
  // The closing byte adds no column of its own: both rows still have two values.
  EXPECT_EQ(w.oGrid->openColumnCount(), 2);
}

TEST_F(CsvImport, ALineKeepsItsFirst105ValuesOf100Characters) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  std::string line = std::string(120, 'x');
  // Each value from the second on is its own position in the line, up to 107. FLD105 must
  // therefore hold "105", and the last two values are dropped.
  for (int i = 2; i <= 107; ++i) line += "," + std::to_string(i);
  ASSERT_TRUE(w.Populate(folders_.Write("wide.csv", line + "\r\n")));
  EXPECT_EQ(w.oGrid->openColumnCount(), 105);
  w.work()->goTop();
  EXPECT_EQ(w.work()->fieldGet("FLD01").text(), std::string(100, 'x'));
  EXPECT_EQ(runtime::Trim(w.work()->fieldGet("FLD105").text()), "105");
}

TEST_F(CsvImport, TheFieldListIsSortedAndAssignsTheFieldsPosition) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  w.show();
  ASSERT_EQ(w.FieldBox->count(), 6);
  EXPECT_EQ(w.FieldBox->item(0)->text(), "ACTIVE");
  EXPECT_EQ(w.FieldBox->item(5)->text(), "REGION");
  ASSERT_TRUE(w.Populate(folders_.Write("in.csv", "SMITH,JONES\r\n")));
  w.oGrid->setCurrentColumn(2);
  // The click goes to the item's own rectangle in the list's viewport, so the assignment is made
  // by the mouse as a user would make it, not by a call to AssignField.
  QListWidgetItem* amount = w.FieldBox->findItems("AMOUNT", Qt::MatchExactly).front();
  QTest::mouseClick(w.FieldBox->viewport(), Qt::LeftButton, {}, w.FieldBox->visualItemRect(amount).center());
  EXPECT_EQ(w.Assignment("FLD02"), kAmount) << "the field's position, not its place in the list";
  EXPECT_EQ(w.oGrid->getOpenColumn(2)->caption(), "AMOUNT");
  // Another field replaces the assignment; of two columns on one field the right one wins.
  ASSERT_TRUE(w.AssignField(kName));
  w.oGrid->setCurrentColumn(1);
  ASSERT_TRUE(w.AssignField(kName));
  ASSERT_TRUE(w.SaveButton());
  // Both columns now go to NAME. SMITH from column 1 is overwritten by JONES from column 2, and
  // AMOUNT, no longer assigned, stays 0. The file has no heading, so no row was deleted before
  // saving.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"JONES 0 F"}));
  ASSERT_TRUE(w.Populate(folders_.Write("next.csv", "A,B\r\n")));
  EXPECT_EQ(w.Assignment("FLD02"), 0) << "a new file starts without assignments";
}

TEST_F(CsvImport, WithoutATargetTheFieldsAreHiddenAndSaveIsForTheClient) {
  // A null target needs no right: 0 is enough to load here, while the same 0 with a target is
  // refused.
  ImportCSV w(nullptr, nullptr, 0);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Import From A CSV File");
  EXPECT_FALSE(w.FieldBox->isVisible());
  EXPECT_FALSE(w.hint->isVisible());
  EXPECT_EQ(w.saveButton->text(), "Save To Client");
  EXPECT_TRUE(w.GetFields().empty());
  // The path goes through the edit and the button, the way a user picks a file, where other tests
  // call Populate directly.
  w.mFile->setText(QString::fromStdString(folders_.Write("in.csv", "a,b\r\n")));
  EXPECT_TRUE(w.ImportButton()) << "derived windows read the loaded rows themselves";
  EXPECT_TRUE(w.saveButton->isEnabled());
}

TEST_F(CsvImport, ATargetLockedElsewhereGetsNothing) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  LoadAndMap(w, "h\r\nSMITH\r\n", {kName});
  // A second handle on the same file plays the other workstation. It must hold its lock for the
  // whole of SaveButton.
  auto other = grid_testing::OpenShared(path_);
  ASSERT_TRUE(other->lockFile());
  EXPECT_FALSE(w.SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Lock File - File : CLIENTS is Already in Use - Please Try Again"));
  EXPECT_FALSE(ProgressShown());
  other->unlock();
  EXPECT_TRUE(Stored().empty());
  // Nothing was appended, so Save stays enabled for another try, unlike after a successful save.
  EXPECT_TRUE(w.saveButton->isEnabled());
}

TEST_F(CsvImport, TheImportNeedsTheUtilitiesRight) {
  ImportCSV w(nullptr, target_.get(), 0);
  // The right is checked when the window is made: the message has been shown before any file is
  // chosen, and Populate then refuses as well.
  EXPECT_FALSE(w.allowed());
  EXPECT_TRUE(sink_.saw("You Are Not Allowed To Import Into CLIENTS"));
  EXPECT_FALSE(w.Populate(folders_.Write("in.csv", "a\r\n")));
  xbase::MemTable secured({{"USERID", 'C', 10, 0}, {"PASSWORD", 'C', 60, 0}});
  // The right alone is not enough. STAFF, with its USERID and PASSWORD columns, is refused even
  // though the right is given. The next two calls differ in the table name alone, so SECMEN is
  // refused for its name while CLIENTS with the same fields is allowed.
  EXPECT_FALSE(peldll::ImportAllowed(peldll::kImportRight, "STAFF", secured));
  EXPECT_FALSE(peldll::ImportAllowed(peldll::kImportRight, "SECMEN", *target_));
  EXPECT_TRUE(peldll::ImportAllowed(peldll::kImportRight, "CLIENTS", *target_));
}

// Each file as other programs write it: every line end and encoding, and
// the values the table cannot hold refused by their row, nothing saved.
TEST_F(CsvImport, EveryLineEndAndEncodingGivesTheSameRowsOrRefusesNamingTheRow) {
  struct Encoding {
    const char* name;
    std::string bom;
    std::string e;  // É in the file
  };
  const Encoding encodings[] = {
      {"UTF-8", "", "\xC3\x89"}, {"UTF-8 with a BOM", "\xEF\xBB\xBF", "\xC3\x89"}, {"Latin-1", "", "\xC9"}};
  const char* const ends[] = {"\n", "\r\n", "\r"};
  // Expected texts are in UTF-8 whatever the file's encoding, since the table's values are read
  // back as UTF-8.
  const std::string e = "\xC3\x89";
  struct Case {
    const char* name;
    std::string line;         // the third line, after a heading and a right row; ~ is É
    bool cut;                 // the file ends without a line end
    std::string loadRefusal;  // what Load tells, after "Unable To Load <file> - "
    std::string saveRefusal;  // what Save tells
    std::vector<std::string> rows;
  };
  // NAME holds 20 characters, counted as letters and not as bytes. É and 19 X are 21 bytes in
  // UTF-8 but 20 characters and fit; É and 20 X are 21 characters and are refused.
  const Case cases[] = {
      {"a doubled quote",
       "\"SYD \"\"NEW\"\" NEY\",3,01/02/2026",
       false,
       "",
       "",
       {"CAF" + e + " 01/01/2026", "SYD \"NEW\" NEY 01/02/2026"}},
      {"20 characters with a two-byte letter fit",
       "~" + std::string(19, 'X') + ",2,",
       false,
       "",
       "",
       {"CAF" + e + " 01/01/2026", e + std::string(19, 'X') + " " + runtime::DTOC(runtime::Date())}},
      {"a NUL byte", std::string("CA") + '\0' + "FE,2,01/01/2026", false, "Line 3: holds a NUL byte", "", {}},
      {"a value one longer than its column",
       "~" + std::string(20, 'X') + ",2,",
       false,
       "",
       "Nothing Saved:\nRow 2, NAME: \"" + e + std::string(20, 'X') + "\" Is Too Long For The Field",
       {}},
      {"1,5 is no number", "BROWN,\"1,5\",", false, "", "Nothing Saved:\nRow 2, AMOUNT: \"1,5\" Is Not A Number", {}},
      {"31/02/2026 is no date",
       "BROWN,1,31/02/2026",
       false,
       "",
       "Nothing Saved:\nRow 2, JOINED: \"31/02/2026\" Is Not A Date (dd/mm/yyyy)",
       {}},
      {"a truncated last line", "BRO", true, "Line 3: the line is cut short (1 of 3 values)", "", {}},
  };
  // The 7 cases, 3 encodings and 3 line ends make 63 files, and the running number gives each its
  // own name.
  int n = 0;
  for (const Case& c : cases) {
    for (const Encoding& enc : encodings) {
      for (const char* end : ends) {
        SCOPED_TRACE(std::string(c.name) + ", " + enc.name + ", " + (end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR"));
        std::string line = c.line;
        // The loop ends because none of the replacing bytes is itself a ~.
        for (size_t at; (at = line.find('~')) != std::string::npos;) line.replace(at, 1, enc.e);
        // The second line is valid in each file, so a refusal of the third also shows that the
        // good row before it is not kept.
        const std::string text =
            enc.bom + "Name,Amount,Joined" + end + "CAF" + enc.e + ",1.5,01/01/2026" + end + line + (c.cut ? "" : end);
        const std::string file = folders_.Write("m" + std::to_string(++n) + ".csv", text);
        sink_.boxes.clear();
        ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
        if (!c.loadRefusal.empty()) {
          EXPECT_FALSE(w.Populate(file));
          EXPECT_TRUE(sink_.saw("Unable To Load " + file + " - " + c.loadRefusal));
          // A file refused while loading leaves nothing to map or save.
          continue;
        }
        ASSERT_TRUE(w.Populate(file));
        w.oGrid->goTop();
        w.DeleteRecord();
        const int fields[] = {kName, kAmount, kJoined};
        for (int col = 1; col <= 3; ++col) {
          w.oGrid->setCurrentColumn(col);
          ASSERT_TRUE(w.AssignField(fields[col - 1]));
        }
        // The table is not emptied between rounds, so each round compares with the count it
        // started from.
        const size_t had = Stored().size();
        if (!c.saveRefusal.empty()) {
          EXPECT_FALSE(w.SaveButton());
          ASSERT_FALSE(sink_.boxes.empty());
          EXPECT_EQ(sink_.boxes.back().text, c.saveRefusal);
          EXPECT_EQ(Stored().size(), had);
          continue;
        }
        ASSERT_TRUE(w.SaveButton());
        auto t = grid_testing::OpenShared(path_);
        std::vector<std::string> rows;
        // Reading starts behind the rows of earlier rounds: with 2 rows there before, the new ones
        // begin at record 3. This holds while no record is deleted, because Stored() leaves
        // deleted ones out of its count.
        for (t->goTo(static_cast<uint32_t>(had) + 1); !t->eof(); t->skip(1))
          rows.push_back(runtime::Trim(t->fieldGet("NAME").text()) + " " + runtime::DTOC(t->fieldGet("JOINED").date()));
        EXPECT_EQ(rows, c.rows);
      }
    }
  }
}

TEST_F(CsvImport, ALetterTheTablesCodePageLacksRefusesTheFileByItsLine) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  const std::string file = folders_.Write("han.csv", "Name\r\nCAF\xC3\x89\r\n\xE4\xB8\xAD\r\n");
  EXPECT_FALSE(w.Populate(file)) << "it would be stored as '?'";
  EXPECT_TRUE(
      sink_.saw("Unable To Load " + file + " - Line 3: \"\xE4\xB8\xAD\" holds a character the table cannot hold"));
  EXPECT_FALSE(w.saveButton->isEnabled());
}

TEST_F(CsvImport, AFileWithoutRowsChangesNothing) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  LoadAndMap(w, "Name\r\n", {kName});  // the heading deleted, no row is left
  EXPECT_FALSE(w.SaveButton());
  EXPECT_TRUE(sink_.saw("No Rows Found In " + folders_.root + "in.csv"));
  EXPECT_TRUE(Stored().empty());
}

// Stopped at any write of its save (the workstation lost), the import
// leaves the table as it was; run again, it gives each row once.
TEST_F(CsvImport, AKillAtAnyWriteLeavesTheTableAsItWasAndTheNextRunGivesEachRowOnce) {
  std::string text = "Name,Amount\r\n";
  for (int i = 1; i <= 30; ++i) text += "NAME" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  const std::string file = folders_.Write("rows.csv", text);
  // The fixture's handle is closed so that it does not stay open while op is killed and run again
  // with handles of its own.
  target_.reset();
  glass_testing::KillTable t;
  t.folder = folders_.data;
  t.op = [&] {
    // The work table is filled from the file on each run, so a new run does not depend on what a
    // killed one left there. The steps are those of the window: load, delete the heading, map,
    // save.
    peldll::impcsv work;
    if (!work.AppendDelimited(file).ok()) return false;
    work.goTop();
    if (!work.table().deleteRecord() || !work.table().commit().ok()) return false;  // the heading
    auto target = grid_testing::OpenShared(path_);
    return peldll::SaveImportedRows(*target, work, {{"FLD01", kName}, {"FLD02", kAmount}}, {});
  };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // There must be more stops than the 30 rows; with few or none, the check for whole states would
  // prove little.
  EXPECT_GT(run.killed, 30);
  EXPECT_TRUE(run.wholeEachTime()) << "a kill left part of the file";
  const std::vector<std::string> rows = Stored();
  // 30 rows and not more: the killed runs before the finished one left none of theirs behind.
  ASSERT_EQ(rows.size(), 30u);
  for (int i = 1; i <= 30; ++i)
    EXPECT_EQ(rows[static_cast<size_t>(i - 1)], "NAME" + std::to_string(i) + " " + std::to_string(i) + " F");
}

}  // namespace
