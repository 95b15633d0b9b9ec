// The layout registry list through the real window: registering the
// program's titles (whole titles only), switching between the original and
// the customised layout, the label flag, opening a layout in the designer
// and the Report Editor's menu symbols in the shell.
#include <gtest/gtest.h>

#include "peldll/app/report_print.h"
#include "peldll/reports/add_commands.h"
#include "peldll/reports/report_layout_files.h"
#include "peldll/reports/report_layout_list.h"
#include "platform/gui/shell_frame.h"
#include "platform/gui/window_registry.h"
#include "tests/peldll/reports/registry_fixture.h"

namespace {

using namespace registry_testing;
using peldll::ReportFileList;

// Opens the real list window over a registry table and layout files on disk, then checks what each
// action leaves in the records, the folder and the message boxes caught by sink_. Rows are seeded
// with Add, whose result is the record number later used to read fields back through Stored and
// Text. The window's actions work on the record its own reports() stands on, so a test moves there
// with goTo before calling one. Locks are staged by opening the table a second time, and the last
// test reaches the same actions through shell commands.
class LayoutList : public RegistryTest {
 protected:
  // The record whose title is that, 0 when none.
  uint32_t FindTitle(const std::string& title) {
    peldll::Reports t;
    for (t.goTop(); !t.eof(); t.skip()) {
      // Only the stored title is trimmed, so pass the wanted title without trailing blanks: "STOCK
      // LIST  " is found by "Stock List", not by "Stock List  ".
      if (runtime::Upper(runtime::Trim(t.fieldGet("TITLE").text())) == runtime::Upper(title)) return t.recNo();
    }
    return 0;
  }
  int CountTitle(const std::string& title) {
    // Counts to the end instead of stopping at the first match, so a title registered twice shows
    // as 2.
    int n = 0;
    peldll::Reports t;
    for (t.goTop(); !t.eof(); t.skip())
      n += runtime::Upper(runtime::Trim(t.fieldGet("TITLE").text())) == runtime::Upper(title);
    return n;
  }
};

TEST_F(LayoutList, RegistersTheTitlesItLacksComparingWholeTitles) {
  Add({"Quote Approval", "repqapp"});
  Add({"STOCK LIST  ", "repstock"});
  // Of the four titles offered two are already there, so two records are added: 2 + 2 = 4. "Stock
  // List" comes with another file name to show that a registered record keeps the one it has.
  ReportFileList list(
      nullptr, {{"Quote", "repquote"}, {"Stock List", "other"}, {"Quote Approval", "repqapp"}, {"Invoice", "invoice"}});
  EXPECT_EQ(list.windowTitle(), "List of Report Definition Files");
  struct Case {
    const char* title;
    int count;
    const char* origName;
  };
  const Case cases[] = {
      {"Quote", 1, "repquote"},          // the leading part of a registered title is its own report
      {"Stock List", 1, "repstock"},     // other letter case and trailing blanks: already registered
      {"Quote Approval", 1, "repqapp"},  // an exact match: not again
      {"Invoice", 1, "invoice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CountTitle(c.title), c.count);
    const uint32_t r = FindTitle(c.title);
    // Record 0 means not found, so the test stops before reading a field from it.
    ASSERT_NE(r, 0u);
    EXPECT_EQ(Text(r, "ORIGNAME"), c.origName);
  }
  const uint32_t quote = FindTitle("Quote");
  ASSERT_NE(quote, 0u);
  EXPECT_TRUE(IsToday(Stored(quote, "ADDED")));
  EXPECT_FALSE(Stored(quote, "LCUSTOM").logic());
  EXPECT_EQ(RecordCount(), 4u);
  EXPECT_EQ(list.oGrid->rowCount(), 4u) << "the list shows the whole registry";
}

TEST_F(LayoutList, ThePrintingPathRegistersALayoutWhoseNameBeginsARegisteredOne) {
  Add({"Quote Approval", "repquoteap"});
  WriteLayout("repquote.rpt", "Quote");
  const peldll::ReportFile file = peldll::RPTFileGet("repquote", "Quote");
  EXPECT_EQ(file.file, defs + "repquote.rpt");
  // Stops here when the second record is missing, because the next two lines read record 2.
  ASSERT_EQ(RecordCount(), 2u) << "the layout names are compared whole";
  EXPECT_EQ(Text(2, "ORIGNAME"), "repquote");
  EXPECT_EQ(Text(2, "TITLE"), "Quote");
  ReportFileList list(nullptr, {{"Quote", "repquote"}});
  EXPECT_EQ(RecordCount(), 2u) << "the list finds the title the printing path registered";
}

TEST_F(LayoutList, AnEmptyTitleListRegistersNothingAndARefusedAppendSkipsOnly) {
  Add({"Quote", "repquote"});
  {
    // The inner block closes this window before the lock below is taken.
    ReportFileList list(nullptr);
    EXPECT_EQ(RecordCount(), 1u);
  }
  peldll::Reports other;
  // The file lock is held through a second opening of the table, so the append made while the
  // window is constructed is refused. It must be released before the last window, which offers the
  // same title again.
  ASSERT_TRUE(other.table().lockFile());
  ReportFileList list(nullptr, {{"Invoice", "invoice"}});
  other.table().unlock();
  EXPECT_TRUE(sink_.saw("Unable to Add Record - File : REPORTS is Already in Use"));
  EXPECT_EQ(RecordCount(), 1u);
  ReportFileList again(nullptr, {{"Invoice", "invoice"}});
  EXPECT_EQ(RecordCount(), 2u) << "registered at the next opening";
}

TEST_F(LayoutList, SwitchesBetweenOriginalAndCustomisedAndTogglesTheLabelFlag) {
  Add({"Quote", "repquote"});
  // The name is already 20 characters, so the "U" put before it makes 21 and the final "t" is
  // lost.
  const uint32_t longName = Add({"Long", "abcdefghijklmnopqrst"});
  ReportFileList list(nullptr);
  list.reports().goTo(1);
  list.ReportLayoutCustomised();
  EXPECT_TRUE(Stored(1, "LCUSTOM").logic());
  EXPECT_EQ(Text(1, "USERNAME"), "Urepquote");
  list.ReportLayoutOriginal();
  EXPECT_FALSE(Stored(1, "LCUSTOM").logic());
  EXPECT_EQ(Text(1, "USERNAME"), "Urepquote") << "switching back keeps the copy's name";
  // Called twice because one method both sets and clears the flag.
  list.ReportSetAsLabel();
  EXPECT_TRUE(Stored(1, "LABELFILE").logic());
  list.ReportSetAsLabel();
  EXPECT_FALSE(Stored(1, "LABELFILE").logic());

  list.reports().goTo(longName);
  list.ReportLayoutCustomised();
  EXPECT_EQ(Text(longName, "USERNAME"), "Uabcdefghijklmnopqrs") << "cut to the field's 20 characters";

  peldll::Reports other;
  other.goTo(1);
  // LCUSTOM is false at this point, so a write that got past the lock would show as true.
  ASSERT_TRUE(other.table().lockRecord());
  list.reports().goTo(1);
  list.ReportLayoutCustomised();
  other.table().unlock();
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : REPORTS: Record In Use"));
  EXPECT_FALSE(Stored(1, "LCUSTOM").logic()) << "a locked record stays";
}

TEST_F(LayoutList, OpensTheCustomisedCopyMadeFromTheOriginalOnFirstUse) {
  WriteLayout("repquote.rpt", "Original Quote");
  Add({"Quote", "repquote"});
  ReportFileList list(nullptr);
  list.reports().goTo(1);
  list.ReportLayoutCustomised();
  // Switching to the customised layout only changed the record; the file is copied here, on
  // opening. The title read below shows that the copy holds the original's content.
  list.ViewForm();
  ASSERT_TRUE(Exists(defs + "Urepquote.rpt")) << "the copy is made when first opened";
  ASSERT_NE(list.lastDesigner(), nullptr);
  EXPECT_EQ(list.lastDesigner()->layout().title, "Original Quote");
  EXPECT_TRUE(list.lastDesigner()->isVisible());
  EXPECT_TRUE(IsToday(Stored(1, "EDITED")));
  list.lastDesigner()->close();

  // The copy, once there, is what opens; the original is not copied again.
  WriteLayout("Urepquote.rpt", "My Quote");
  list.ViewForm();
  ASSERT_NE(list.lastDesigner(), nullptr);
  EXPECT_EQ(list.lastDesigner()->layout().title, "My Quote");
  list.lastDesigner()->close();

  // Only the copy was overwritten with "My Quote", so the old title appearing again proves that
  // the original is what opens and that it was left unchanged.
  list.ReportLayoutOriginal();
  list.ViewForm();
  ASSERT_NE(list.lastDesigner(), nullptr);
  EXPECT_EQ(list.lastDesigner()->layout().title, "Original Quote");
  list.lastDesigner()->close();
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(LayoutList, AMissingLayoutOpensNothing) {
  struct Case {
    const char* name;
    Row row;
    // Whether a failed copy is reported before the missing file. That happens only for a row set
    // to its customised layout.
    bool copyWarned;
    const char* missing;
  };
  const Case cases[] = {
      {"original missing", {"Gone", "repgone"}, false, "repgone.rpt"},
      // The copy fails, and then the original is looked for all the same.
      {"customised and original missing", {"Gone Too", "repgone2", true, "Urepgone2"}, true, "repgone2.rpt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    // Rows from earlier cases stay in the registry, so each case works on the record number Add
    // returns.
    const uint32_t r = Add(c.row);
    ReportFileList list(nullptr);
    list.reports().goTo(r);
    list.ViewForm();
    EXPECT_EQ(list.lastDesigner(), nullptr);
    // The whole list of boxes is compared, so their order and number count too. The customised
    // case expects the copy error first and then the message naming repgone2.rpt, not
    // Urepgone2.rpt.
    std::vector<std::string> expected;
    if (c.copyWarned) expected.push_back("Error Copying File - Cannot Proceed");
    expected.push_back(defs + c.missing + " - Report Defininition File Not Found");
    std::vector<std::string> shown;
    for (const Box& b : sink_.boxes) shown.push_back(b.text);
    EXPECT_EQ(shown, expected);
    // EDITED is stamped only when a designer opens, so a failed opening leaves it blank.
    EXPECT_TRUE(Stored(r, "EDITED").date().isBlank());
  }
}

TEST_F(LayoutList, AStoredNameNeverReachesOutsideTheDefinitionsFolder) {
  // WriteLayout puts its file in the definitions folder, so the outer file is written there and
  // moved out before the inner one is made. Both have the same file name, and the title alone
  // tells which was opened.
  const std::string outside = folders_.root + "secret.rpt";
  WriteLayout("secret.rpt", "Outside");
  std::filesystem::rename(defs + "secret.rpt", outside);
  WriteLayout("secret.rpt", "Inside");
  const uint32_t r = Add({"Sneaky", "../secret"});
  ReportFileList list(nullptr);
  list.reports().goTo(r);
  list.ViewForm();
  ASSERT_NE(list.lastDesigner(), nullptr);
  EXPECT_EQ(list.lastDesigner()->layout().title, "Inside");
  list.lastDesigner()->close();
}

TEST_F(LayoutList, TheReportEditorsSymbolsOpenAndDriveTheListInTheShell) {
  WriteLayout("repquote.rpt", "Quote");
  // The titles must be set before REPORTLAYOUT runs, as the window registers them while it is
  // created; the single record found below comes from this list.
  peldll::reports::SetReportTitles({{"Quote", "repquote"}});
  peldll::reports::AddCommands(gui::Commands::shell());
  gui::ShellFrame shell;
  shell.resize(900, 700);
  shell.show();
  // The first command creates the window, hence kCreated. The later ones are answered by the
  // window already active, hence kWindow.
  EXPECT_EQ(shell.runCommand("REPORTLAYOUT"), gui::Answered::kCreated);
  auto* list = qobject_cast<ReportFileList*>(shell.activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(RecordCount(), 1u);
  EXPECT_EQ(list->aMenu(), (std::vector<int>{3, 4, 997}));
  EXPECT_EQ(shell.runCommand("REPORTLAYOUTCUSTOMISED"), gui::Answered::kWindow);
  EXPECT_TRUE(Stored(1, "LCUSTOM").logic());
  EXPECT_EQ(shell.runCommand("REPORTLAYOUTORIGINAL"), gui::Answered::kWindow);
  EXPECT_FALSE(Stored(1, "LCUSTOM").logic());
  EXPECT_EQ(shell.runCommand("REPORTSETASLABEL"), gui::Answered::kWindow);
  EXPECT_TRUE(Stored(1, "LABELFILE").logic());
  EXPECT_EQ(shell.runCommand("REPORTSELECTPRINTER"), gui::Answered::kWindow);
  ASSERT_NE(list->lastDialog(), nullptr) << "the dialog opened without blocking";
  EXPECT_TRUE(list->lastDialog()->isVisible());
  EXPECT_EQ(list->lastDialog()->mtitle->text(), "Quote");
  list->lastDialog()->CancelButton();
  // Window classes and report titles outlive this test, so they are taken back here to keep them
  // from reaching the tests that follow.
  gui::UnregisterWindowClass("REPORTLAYOUT");
  gui::UnregisterWindowClass("LETTERLIST");
  peldll::reports::SetReportTitles({});
}

}  // namespace
