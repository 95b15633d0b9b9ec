// Glazier labels: comma-separated files in the attached-files folder read
// into the 20 label lines, added after the rows on show, and printed (all
// rows, or the selected ones when two or more are) on a registered label
// layout through the label work table, read back from the rendered PDF.
#include "didodevo/documents/windows/glazier_labels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/documents/windows/docket_print.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reports.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/documents/answering_sink.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::documents {
namespace glazier_labels_test {

using didodevo::testing::AddTo;
using runtime::Value;

// Qt allows one QApplication per process, so it is made only when no test before has made one.
// argc and argv are static because QApplication keeps using them for as long as it lives, and it
// is never deleted here.
void GuiApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Gives each test its own data folder with a layout register, a rep/ folder for the label work
// table and an att/ folder holding two comma-separated files and a text file.
class GlazierLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiApp();
    pel2dll::SetMessageSink(&sink_);
    folder_.Create(peldll::Reports::Description());
    report_ = folder_.path() + "rep/";
    attached_ = folder_.path() + "att/";
    std::filesystem::create_directory(report_);
    std::filesystem::create_directory(attached_);
    // Both paths are program-wide settings, not the window's, so TearDown blanks them again for
    // the tests that follow.
    pel3dll::SetRepPath(report_);
    pel3dll::SetAttPath(attached_);
    peldll::Reports reports;
    // Not marked LABELFILE, so the window must leave this one out of its layouts.
    AddTo(reports, {{"TITLE", "Sales Report"}, {"ORIGNAME", "repsales"}});
    AddTo(reports, {{"TITLE", "Pane Label"}, {"ORIGNAME", "replabel"}, {"LABELFILE", true}});
    // A customised layout goes by its USERNAME: the window must offer "ownlabel" and not the "x"
    // of ORIGNAME.
    AddTo(
        reports,
        {{"TITLE", "Own Label"}, {"ORIGNAME", "x"}, {"USERNAME", "ownlabel"}, {"LCUSTOM", true}, {"LABELFILE", true}});
    // Written before a-job.csv, so a list in name order cannot come from the order the files were
    // made in.
    Write("b-job.csv", "B1,B2\nB3\n");
    // Two labels: one of three values, and one of 25, five more than a label has lines, so v21 to
    // v25 must be dropped.
    Write("a-job.csv", "Smith,Kitchen,4mm Clear\n" + TwentyFive() + "\n");
    Write("notes.txt", "not offered\n");
  }
  void TearDown() override {
    // The sink is a member of the fixture and dies with it, so the program must stop pointing at
    // it first.
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetRepPath("");
    pel3dll::SetAttPath("");
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(attached_ + name) << text; }
  static std::string TwentyFive() {
    std::string s;
    // Gives "v1,v2" and so on up to "v25"; the comma goes before each value but the first.
    for (int n = 1; n <= 25; ++n) s += (n > 1 ? "," : "") + std::string("v") + std::to_string(n);
    return s;
  }
  // The grid's rows, each its 20 lines joined by "|" without trailing blanks.
  static std::vector<std::string> Rows(GLAZIERLABELS& w) {
    std::vector<std::string> out;
    xbase::MemTable* t = w.Table();
    for (uint32_t r = 1; r <= t->recCount(); ++r) {
      EXPECT_TRUE(t->goTo(r));
      std::string row;
      for (int n = 1; n <= 20; ++n)
        row += (n > 1 ? "|" : "") + runtime::Trim(t->fieldGet("LINE" + std::to_string(n)).text());
      // A row with no text at all gives npos, and npos + 1 wraps to 0, so it becomes an empty
      // string.
      out.push_back(row.substr(0, row.find_last_not_of('|') + 1));
    }
    return out;
  }
  // Replaces the selection, so a step with no files leaves nothing chosen. File 1 is a-job.csv and
  // file 2 is b-job.csv.
  static void Choose(GLAZIERLABELS& w, const std::vector<int>& files) {
    w.oListBox1->clearSelection();
    // " Not Specified" is the list's first item; a file's item follows at its value.
    for (int f : files) w.oListBox1->item(f)->setSelected(true);
  }
  static std::string PdfText(const std::string& pdf) { return shelltest::PdfText(pdf); }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string report_, attached_;
};

TEST_F(GlazierLabels, TheWindowOffersTheFilesAndTheLabelLayouts) {
  GLAZIERLABELS w;
  EXPECT_EQ(w.files(), (std::vector<std::string>{"a-job.csv", "b-job.csv"})) << "only comma-separated files";
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(w.layouts(), (std::vector<P>{{"Own Label", "ownlabel"}, {"Pane Label", "replabel"}}))
      << "the label layouts of the register, a customised one by its copy";
  EXPECT_EQ(w.ComboBox1(), 1);
  ASSERT_EQ(w.Table()->fieldCount(), 20u);
  EXPECT_TRUE(w.Table()->recCount() == 0);
  // isHidden tells whether the widget itself was hidden, so it can be asked although the window is
  // never shown.
  EXPECT_TRUE(w.oProcessButton->isHidden());
  EXPECT_TRUE(w.oExportButton->isHidden());
  EXPECT_TRUE(w.oTotalNonSelectedBox->isHidden());
  EXPECT_FALSE(w.oImportButton->isHidden());
}

TEST_F(GlazierLabels, EachLineOfTheChosenFilesIsOneLabelAddedAfterTheRowsOnShow) {
  GLAZIERLABELS w;
  const std::string twenty = "v1|v2|v3|v4|v5|v6|v7|v8|v9|v10|v11|v12|v13|v14|v15|v16|v17|v18|v19|v20";
  // The steps share one window and build on each other: 2 rows, then 2 + 4 = 6, then still 6 when
  // no file is chosen.
  struct Step {
    std::vector<int> files;  // the files' values in the list
    std::vector<std::string> rows;
  } steps[] = {
      {{1}, {"Smith|Kitchen|4mm Clear", twenty}},
      {{2, 1}, {"Smith|Kitchen|4mm Clear", twenty, "Smith|Kitchen|4mm Clear", twenty, "B1|B2", "B3"}},
      {{}, {"Smith|Kitchen|4mm Clear", twenty, "Smith|Kitchen|4mm Clear", twenty, "B1|B2", "B3"}},
  };
  // The files carry 1, 2 ... in name order; the list's own order wins over the clicks.
  for (const Step& s : steps) {
    Choose(w, s.files);
    w.ImportButton();
    EXPECT_EQ(Rows(w), s.rows) << s.files.size();
  }
}

TEST_F(GlazierLabels, TheRowsPrintOnTheChosenLayoutAllOrTheSelectedOnes) {
  GLAZIERLABELS w;
  std::vector<std::pair<int, std::string>> printed;
  std::vector<std::string> texts;
  // Stands in for the printer: it notes the mode and layout, then renders what the label work
  // table holds at that moment. The PDF is drawn on replabel whatever layout was chosen; the
  // choice is checked only through the noted pair.
  w.print = [&](int mode, const std::string& layout) {
    printed.emplace_back(mode, layout);
    const std::string pdf = folder_.path() + "glazier" + std::to_string(printed.size()) + ".pdf";
    std::string why;
    ASSERT_TRUE(
        RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/replabel.rpt", report_, {}, pdf, &why))
        << why;
    texts.push_back(PdfText(pdf));
  };
  EXPECT_FALSE(w.PrintReport(2));
  EXPECT_TRUE(printed.empty()) << "an empty grid prints nothing";
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_EQ(sink_.shown.back(), "No Records Found");

  Choose(w, {1, 2});
  w.ImportButton();
  // Records 1 and 2 come from a-job.csv (Smith, then v1 to v20), 3 and 4 from b-job.csv (B1 and
  // B2, then B3). The selections below use these numbers.
  ASSERT_EQ(w.Table()->recCount(), 4u);
  struct Case {
    std::vector<uint32_t> selected;
    std::vector<std::string> present, absent;
  } cases[] = {
      {{}, {"Smith", "v19", "B1", "B3"}, {"v21"}},
      {{3}, {"Smith", "B1", "B3"}, {}},          // one row selected: all rows
      {{4, 1}, {"Smith", "B3"}, {"B1", "v19"}},  // two: only those
  };
  for (const Case& c : cases) {
    w.Browser()->selectNone();
    for (uint32_t r : c.selected) w.Browser()->selectRecord(r, true);
    // Hands the window the number of selected rows, which decides between all rows and the
    // selected ones.
    w.RowSelect(w.Browser()->selectionRowCount());
    ASSERT_TRUE(w.PrintReport(1));
    // A failed ASSERT inside the print hook leaves only the hook, so the test checks here that a
    // text did arrive.
    ASSERT_FALSE(texts.empty());
    for (const std::string& p : c.present) EXPECT_NE(texts.back().find(p), std::string::npos) << p << texts.back();
    for (const std::string& a : c.absent) EXPECT_EQ(texts.back().find(a), std::string::npos) << a << texts.back();
  }
  // The first print took the layout the window opened with, number 1 in the list; choosing number
  // 2 changes the next one.
  EXPECT_EQ(printed.front(), (std::pair<int, std::string>{1, "ownlabel"}));
  w.ComboBox1(2);
  ASSERT_TRUE(w.PrintReport(2));
  EXPECT_EQ(printed.back(), (std::pair<int, std::string>{2, "replabel"}));
}

TEST_F(GlazierLabels, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  GLAZIERLABELS w;
  Choose(w, {1, 2});
  w.ImportButton();
  w.resize(1100, 600);
  w.show();
  // Lets Qt lay out and paint the window before it is grabbed.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(dir) + "/documents-glazier-labels.png"));
}

}  // namespace glazier_labels_test
}  // namespace didodevo::documents
