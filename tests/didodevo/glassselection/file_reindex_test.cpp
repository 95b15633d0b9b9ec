// The selection edition's re-index window: its eight files, the run on a
// folder whose indexes are missing or damaged, a file another workstation
// holds open, and the pack.
#include "didodevo/glassselection/windows/file_reindex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/tables/table_desc.h"
#include "platform/os/path_resolve.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace file_reindex_test {

using didodevo::glassselection::FILEREINDEX1288;
using didodevo::glassselection::ReindexFiles1288;
using didodevo::glassselection::ReindexTables;

// Every test that builds a widget or uses the fixture calls this first, since Qt allows widgets
// only once a QApplication exists. The application is created on the first call and never deleted,
// so it outlives each test. QApplication keeps a reference to argc and uses argv for its whole
// life, which is why both are static rather than locals.
QApplication& App() {
  static int argc = 1;
  static char name[] = "file_reindex_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Takes the place of the message boxes, so a run that warns doesn't wait for a user. Messages and
// questions land in one list in the order they come; captions and button texts are dropped, and
// every question is answered with false.
class Warnings : public pel2dll::MessageSink {
 public:
  std::vector<std::string> texts;
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    texts.emplace_back(text);
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view text, std::string_view, std::string_view) override {
    texts.emplace_back(text);
    return false;
  }
};

// The tests read an empty result as "this index file does not exist", so check for it before
// passing the path to file_size.
std::string Cdx(const std::string& folder, const std::string& base) {
  return os::ResolvePath(folder + "/" + base + ".cdx");
}

// The eight files as their classes describe them, two supplier rows in
// each, the second deleted.
class ReindexFolder : public ::testing::Test {
 protected:
  // The application and the sink come before any table work. Only supplier.dbf is given rows; the
  // other seven files stay empty.
  void SetUp() override {
    App();
    pel2dll::SetMessageSink(&warnings);
    for (const auto& f : ReindexFiles1288()) {
      const std::string path = folder.file(f.base + ".dbf");
      ASSERT_TRUE(xbase::Table::Create(path, f.desc->Spec()).ok()) << f.base;
    }
    xbase::Table t;
    ASSERT_TRUE(t.open(folder.file("supplier.dbf"), {.shared = false}).ok());
    // The append leaves the new row current, so after the loop deleteRecord marks the row with 3.
    // The row with 7 stays live: recCount is 2 until a pack and 1 after it.
    for (int ref : {7, 3}) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(t.fieldPos("SREFNUM"), runtime::Value(ref)));
    }
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.commit().ok());
  }
  // The sink is a member of this fixture, so a pointer left registered would dangle once the test
  // object is destroyed.
  void TearDown() override { pel2dll::SetMessageSink(nullptr); }
  // Positions in the list from ReindexFiles1288(), not rows of the window's sorted list. A file
  // added there needs its position added here.
  std::vector<int> All() const { return {0, 1, 2, 3, 4, 5, 6, 7}; }
  Warnings warnings;
  glass_testing::TempFolder folder;
};

TEST(ReindexList, TheEightFilesInTheirOrder) {
  const auto files = ReindexFiles1288();
  ASSERT_EQ(files.size(), 8u);
  const char* titles[] = {"Suppliers",     "Corvan Universal Stock", "Counters 1",       "Counters 2",
                          "System Tables", "AS 1288 Span Constants", "AS 1288 Table A4", "Global Settings"};
  const char* bases[] = {"supplier", "cgstock", "gcp", "glass", "tables", "span1288", "tablea4", "globset"};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(files[i].title, titles[i]);
    EXPECT_EQ(files[i].base, bases[i]);
  }
  App();
  // The folder need not exist: the titles come from the file list, and no table is needed to show
  // or select them.
  FILEREINDEX1288 w("/nowhere/");
  EXPECT_EQ(w.windowTitle(), "Re Index Facility");
  // Sorting moves the titles away from their list positions: Suppliers is file 0 but row 6 here. A
  // selected row number therefore can't be used as a file index.
  EXPECT_EQ(w.titles(), (QStringList{"AS 1288 Span Constants", "AS 1288 Table A4", "Corvan Universal Stock",
                                     "Counters 1", "Counters 2", "Global Settings", "Suppliers", "System Tables"}))
      << "the list sorts its titles";
  EXPECT_EQ(w.selectedTitles().size(), 8) << "every file selected on opening";
  w.ClearButton();
  EXPECT_TRUE(w.selectedTitles().isEmpty());
  w.SelectAllButton();
  EXPECT_EQ(w.selectedTitles().size(), 8);
}

TEST_F(ReindexFolder, MissingAndDamagedIndexesAreBuiltFromTheDescriptions) {
  std::filesystem::remove(Cdx(folder.path(), "supplier"));
  folder.write("cgstock.cdx", std::string(1024, 'x'));  // damaged beyond reading
  std::vector<std::string> shown;
  // The false asks for a re-index without a pack, so the deleted supplier must still be counted at
  // the end. The callback keeps only the file line of each progress report.
  const auto run = ReindexTables(folder.path(), ReindexFiles1288(), All(), false,
                                 [&](int, const std::string& file, const std::string&) { shown.push_back(file); });
  EXPECT_TRUE(run.ok);
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
  EXPECT_EQ(run.currentFile, "Re-Indexing : Completed");
  EXPECT_EQ(run.currentTag, "System Ready For Use");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Re-Indexing : AS 1288 Span Constants"), shown.end());
  for (const auto& f : ReindexFiles1288()) {
    SCOPED_TRACE(f.title);
    xbase::Table t;
    // Opened exclusively, so this also needs the run to have let go of its tables.
    ASSERT_TRUE(t.open(folder.file(f.base + ".dbf"), {.shared = false}).ok());
    EXPECT_TRUE(t.checkStructure(f.desc->Spec()).ok()) << t.checkStructure(f.desc->Spec()).message();
    // A description without indexes calls for no .cdx, so there is none to look for.
    if (f.desc->indexes.empty()) continue;
    EXPECT_FALSE(Cdx(folder.path(), f.base).empty());
  }
  // The suppliers' index was built over the rows the file holds.
  xbase::Table s;
  ASSERT_TRUE(s.open(folder.file("supplier.dbf")).ok());
  ASSERT_TRUE(s.setOrder("SSREFNUM"));
  // Finding 7 shows that the new index was filled from the existing rows; an index created empty
  // would have the right structure and still miss it.
  EXPECT_TRUE(s.seek(runtime::Value(7)));
  EXPECT_EQ(s.recCount(), 2u) << "a re-index removes nothing";
}

TEST_F(ReindexFolder, AFileHeldOpenElsewhereStopsTheRunAndKeepsItsIndex) {
  // Another workstation has the code tables open.
  xbase::Table other;
  // A second handle in the same process plays the other workstation. It must stay open across the
  // run, which needs the file to itself.
  ASSERT_TRUE(other.open(folder.file("tables.dbf")).ok());
  const std::string cdx = Cdx(folder.path(), "tables");
  ASSERT_FALSE(cdx.empty());
  const auto before = std::filesystem::file_size(cdx);
  const auto run = ReindexTables(folder.path(), ReindexFiles1288(), All(), false);
  EXPECT_FALSE(run.ok);
  // One warning gives the cause and the second says that the data can't be used; the cause comes
  // first.
  ASSERT_EQ(run.warnings.size(), 2u);
  EXPECT_EQ(
      run.warnings[0],
      "Cannot Open Selected File - System Tables Is Open On Another Workstation Or In Another Window; Close It There "
      "And Try Again");
  EXPECT_EQ(run.warnings[1], "Re-Indexing : Data is Unsafe to Use!  Exit the Program and Re-Try");
  EXPECT_EQ(run.currentFile, "Re-Indexing : Failed");
  EXPECT_EQ(run.currentTag, "System Unsafe To Use");
  ASSERT_FALSE(Cdx(folder.path(), "tables").empty()) << "its index is left as it was";
  // The size stands in for the content: an index dropped or rebuilt smaller would show here, and
  // the check below proves it is still usable.
  EXPECT_EQ(std::filesystem::file_size(cdx), before);
  EXPECT_TRUE(other.setOrder(1)) << "the other workstation goes on with its index";
  // A file missing from the folder stops the run too.
  other.close();
  std::filesystem::remove(folder.file("tablea4.dbf"));
  // The other handle had to be closed before this run, or the first warning could name System
  // Tables instead of the missing file.
  const auto missing = ReindexTables(folder.path(), ReindexFiles1288(), All(), false);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.warnings[0],
            "Cannot Open Selected File - AS 1288 Table A4 (tablea4.dbf) Is Not In The Data Folder");
}

TEST_F(ReindexFolder, TheWindowsButtonsRunOverTheSelectedFilesAndPackRemovesTheDeleted) {
  // The window is given its folder with a trailing slash, while ReindexTables above gets it
  // without one.
  FILEREINDEX1288 w(folder.path() + "/");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ClearButton();
  QTest::mouseClick(w.findChild<QPushButton*>("ReIndexButton"), Qt::LeftButton);
  // An empty selection counts as a completed run, not as an error, and shows no message.
  EXPECT_EQ(w.findChild<QLabel*>("CURRENTFILE")->text(), "Re-Indexing : Completed") << "nothing selected";
  EXPECT_TRUE(warnings.texts.empty());
  w.SelectAllButton();
  QTest::mouseClick(w.findChild<QPushButton*>("PackButton"), Qt::LeftButton);
  EXPECT_EQ(w.findChild<QLabel*>("CURRENTFILE")->text(), "Packing : Completed");
  EXPECT_EQ(w.findChild<QLabel*>("CURRENTTAG")->text(), "System Ready For Use");
  EXPECT_TRUE(warnings.texts.empty());
  xbase::Table s;
  ASSERT_TRUE(s.open(folder.file("supplier.dbf")).ok());
  EXPECT_EQ(s.recCount(), 1u) << "the deleted supplier is gone";
  // Left open, this handle would block the next run on Suppliers, and the first warning would not
  // be the one about Counters 1.
  s.close();
  // Held open elsewhere: the user is told, and the window stays.
  xbase::Table other;
  ASSERT_TRUE(other.open(folder.file("gcp.dbf")).ok());
  QTest::mouseClick(w.findChild<QPushButton*>("ReIndexButton"), Qt::LeftButton);
  // The same two warnings as from ReindexTables, here passed on by the window to the message sink.
  ASSERT_EQ(warnings.texts.size(), 2u);
  EXPECT_NE(warnings.texts[0].find("Counters 1 Is Open On Another Workstation"), std::string::npos);
  EXPECT_EQ(w.findChild<QLabel*>("CURRENTTAG")->text(), "System Unsafe To Use");
  EXPECT_TRUE(w.isVisible());
  // Enter runs the re-index again; Escape closes the window.
  other.close();
  // Emptied so that the check after the Enter key speaks for that run alone and not for the failed
  // one before it.
  warnings.texts.clear();
  // The keys are sent to the list itself, so they must work while it has the focus and not only
  // from the buttons.
  QTest::keyClick(w.findChild<QWidget*>("DataFileBox"), Qt::Key_Return);
  EXPECT_EQ(w.findChild<QLabel*>("CURRENTFILE")->text(), "Re-Indexing : Completed");
  EXPECT_TRUE(warnings.texts.empty());
  QTest::keyClick(w.findChild<QWidget*>("DataFileBox"), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace file_reindex_test
