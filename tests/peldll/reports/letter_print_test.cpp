// The letter print work table: its description, its file, emptying on
// every opening, exclusive use and the file argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peldll/reports/letprint.h"
#include "platform/os/file_spec.h"
#include "tests/peldll/tables/table_fixture.h"

namespace {

using peldll::LetterPrint;

// Opens the letter print table in throwaway folders and checks its columns, its life from one
// opening to the next and the reading of its file argument. Constructing a LetterPrint opens the
// table, and isOpen and status tell how that went. SetUp leaves a template in the work folder
// first, which the test of an opening without a template removes again. Since the table is held
// exclusively and emptied on opening, a test must let one object go before it can open the next.
class LetterPrintTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peldll::MakeTemplate(LetterPrint::Description(), folders_.work).ok()); }
  peldll::testing::TableFolders folders_;
};

TEST_F(LetterPrintTable, DescribesFiveColumnsAndNoIndex) {
  LetterPrint t;
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  struct Column {
    const char* symbol;
    char type;
    int width;
    const char* caption;
    const char* help;
    peldll::Label info;
  };
  // Each row is compared with three sources: the table's field description, the static field
  // information and the column in the file. The rows must stand in the order of FieldDesc, because
  // they are matched by index.
  const Column columns[] = {
      {"EMAIL", 'C', 50, "Email", "LetterPrint_email", LetterPrint::GetFieldInfoEMAIL()},
      {"KEY", 'N', 8, "Key", "LetterPrint_KEY", LetterPrint::GetFieldInfoKEY()},
      {"LABEL", 'C', 50, "Label", "LetterPrint_LABEL", LetterPrint::GetFieldInfoLABEL()},
      {"LETTER", 'M', 10, "Letter", "LetterPrint_LETTER", LetterPrint::GetFieldInfoLETTER()},
      {"PAGEHEAD", 'C', 100, "Pagehead", "LetterPrint_PAGEHEAD", LetterPrint::GetFieldInfoPAGEHEAD()},
  };
  const std::vector<peldll::FieldDescEntry> desc = t.FieldDesc();
  // The loop uses the same index for the expected columns, so a different count has to stop the
  // test here.
  ASSERT_EQ(desc.size(), 5u);
  for (size_t i = 0; i < desc.size(); ++i) {
    const Column& c = columns[i];
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(desc[i].symbol, c.symbol);
    EXPECT_EQ(desc[i].name, c.symbol);
    EXPECT_EQ(desc[i].format.type, c.type);
    EXPECT_EQ(desc[i].format.width, c.width);
    EXPECT_EQ(desc[i].format.decimals, 0);
    EXPECT_TRUE(desc[i].format.picture.empty());
    EXPECT_EQ(desc[i].format.label.caption, c.caption);
    EXPECT_EQ(desc[i].format.label.helpContext, c.help);
    EXPECT_EQ(c.info.name, c.symbol);
    EXPECT_EQ(c.info.caption, c.caption);
    EXPECT_EQ(c.info.description, "");
    EXPECT_EQ(c.info.helpContext, c.help);
    // The file holds the column with the description's type and width.
    const int pos = t.fieldPos(c.symbol);
    // Positions count from 1, so anything above 0 is a column that was found. The check must stop
    // the test before the position is used.
    ASSERT_GT(pos, 0);
    EXPECT_EQ(t.field(pos).type, c.type);
    // A memo column holds a reference to text kept elsewhere, so its length in the file is not
    // compared with the described width of 10.
    if (c.type != 'M') {
      EXPECT_EQ(t.field(pos).length, c.width);
    }
  }
  EXPECT_TRUE(t.IndexList().empty());
  EXPECT_EQ(t.orderCount(), 0);
  EXPECT_EQ(t.nOrder, 0);
  EXPECT_EQ(t.label().name, "LetterPrint");
  EXPECT_EQ(t.label().caption, "LetterPrint");
  EXPECT_EQ(t.label().helpContext, "LetterPrint");
  EXPECT_EQ(t.cName, "Letprint.dbf");
  // The separator is added before comparing, so the path may be kept with or without one at its
  // end.
  EXPECT_EQ(os::WithSeparator(t.cDBFPath), folders_.rep);
  EXPECT_FALSE(t.lSharedMode);
}

TEST_F(LetterPrintTable, EveryOpeningStartsEmptyAndRowsKeepTheirOrder) {
  {
    // The inner block closes the table at its end. Without that the second opening below would
    // meet a table still in use.
    LetterPrint t;
    ASSERT_TRUE(t.isOpen()) << t.status().message();
    EXPECT_EQ(t.recCount(), 0u);
    for (const char* address : {"a@example.com", "b@example.com"}) {
      ASSERT_TRUE(t.table().append());
      // A setter returns the value it was given. For a fixed-width column the padding shows only
      // when the record is read again, as it is further down.
      EXPECT_EQ(t.LETTER(std::string("Dear ") + address), std::string("Dear ") + address);
      t.EMAIL(address);
    }
    EXPECT_TRUE(t.table().commit().ok());
    ASSERT_TRUE(t.goTo(1));
    // The address has 13 characters and the column 50, so 37 blanks follow it.
    EXPECT_EQ(t.EMAIL(), "a@example.com" + std::string(50 - 13, ' '));
    EXPECT_EQ(t.KEY(), 0) << "never set";
    EXPECT_EQ(t.LABEL(), std::string(50, ' '));
    EXPECT_EQ(t.PAGEHEAD(), std::string(100, ' '));
    EXPECT_EQ(t.KEY(42), 42);
    ASSERT_TRUE(t.goTo(2));
    // Memo text comes back at its own length, without padding.
    EXPECT_EQ(t.LETTER(), "Dear b@example.com");
    EXPECT_EQ(t.recCount(), 2u);
  }
  LetterPrint again;
  ASSERT_TRUE(again.isOpen());
  EXPECT_EQ(again.recCount(), 0u) << "the rows of the last run are gone";
  EXPECT_TRUE(again.eof());
}

TEST_F(LetterPrintTable, OneRunAtATimeHoldsTheTable) {
  LetterPrint first;
  ASSERT_TRUE(first.isOpen());
  // A committed row gives the second opener something that it could wrongly empty.
  ASSERT_TRUE(first.table().append());
  first.EMAIL("kept@example.com");
  EXPECT_TRUE(first.table().commit().ok());
  // It opens while the first object still holds the file. Emptying must therefore wait until
  // exclusive use has been gained.
  LetterPrint second;
  EXPECT_FALSE(second.isOpen());
  EXPECT_FALSE(second.status().ok());
  EXPECT_EQ(first.recCount(), 1u) << "the failed opener empties nothing";
}

TEST_F(LetterPrintTable, WithoutATemplateTheTableIsMadeFromItsDescription) {
  std::filesystem::remove(folders_.work + "LETPRINT.DBF");
  // The memo file goes as well, so nothing of the template remains from which a table could be
  // made.
  std::filesystem::remove(folders_.work + "LETPRINT.FPT");
  LetterPrint t;
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  EXPECT_EQ(t.recCount(), 0u);
  EXPECT_NE(t.fieldPos("LETTER"), 0) << "with its memo column";
}

TEST_F(LetterPrintTable, AFileArgumentNamesTheFolderAndTheFile) {
  // A bare name opens in the working folder: make that the fixture's, so the
  // run leaves nothing beside whoever started it.
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(folders_.root);
  // Restores the working folder even when an assertion ends the test early. It runs before the
  // fixture's folders are destroyed, so the process does not stand in a folder being removed.
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{started};
  struct Case {
    std::string file;
    std::string folder;
    std::string name;
  };
  // Read after the change of folder, so this is the fixture's root as the system reports it.
  const std::string cwd = os::CurrentFolder();
  // Windows spellings are turned into local ones: backslashes become slashes, the two leading ones
  // of a share become one, and a drive letter is dropped, so "F:\runs\Run4.DBF" gives "/runs/" and
  // "Run4.DBF". The file name keeps its case.
  const Case cases[] = {
      {folders_.rep + "Letprint.dbf", folders_.rep, "Letprint.dbf"},
      {folders_.root + "other/Run2.dbf", folders_.root + "other/", "Run2.dbf"},
      {"\\\\server\\share\\letters\\Run3.dbf", "/server/share/letters/", "Run3.dbf"},
      {"F:\\runs\\Run4.DBF", "/runs/", "Run4.DBF"},
      {"Run5.dbf", cwd, "Run5.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Whether the table opened is not asked, since a folder such as /server/share/letters/ need
    // not exist; only the split into folder and name counts.
    LetterPrint t(peldll::OpenArgs{c.file});
    EXPECT_EQ(os::WithSeparator(t.cDBFPath), c.folder);
    EXPECT_EQ(t.cName, c.name);
  }
}

}  // namespace
