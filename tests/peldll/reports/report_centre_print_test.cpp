// Printing from the report centre: the rows copied into the work table
// (all, the selected ones, the "Other" row, line spacing), the empty
// result, and a whole print to PDF through the report kit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "peldll/app/report_kit.h"
#include "peldll/reports/report_data_export.h"
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;

// Ten rows with known sums. Quantities 1 to 10 add up to 55 and values 10 to 100 to 550, so the
// expected "Other" totals below are these sums less the selected rows.
std::vector<StockRow> Ten() {
  std::vector<StockRow> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back({"P" + std::to_string(i), 1, double(i), i * 10.0});
  return rows;
}

struct PrintCase {
  const char* name;
  // Record numbers in the order they are selected. The order matters, because the work table is
  // expected to follow it and not the order of the result.
  std::vector<uint32_t> selected;
  bool other;
  // Work table records taken up by one printed row: 3 means the row and two blank ones after it,
  // while 0 adds no blank rows.
  int spacing;
  int totalMode;
  std::vector<std::string> rows;  // PRODUCT|QTY|VALUE of the work table
};

class WorkTable : public ReportCentreTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(WorkTable, HoldsTheRowsToPrint) {
  const PrintCase& c = GetParam();
  // Set before the print so that no kit from elsewhere is in use while the work table is examined.
  peldll::SetReportKit(nullptr);
  StockReport w;
  w.show();
  w.source = Ten();
  // Set before the run, so that the result is built with it. With 0 no column is totalled, and the
  // "Other" row is dropped even when asked for.
  w.totalMode = c.totalMode;
  w.ProcessButton();
  // The selection names records of the result, so it has to follow ProcessButton.
  Select(w, c.selected);
  w.lTotalNonSelected = c.other;
  w.SetLineSpacing(c.spacing);
  // Only the work table is looked at: the layout is missing, so the print stops at its warning.
  Record();
  // True is returned although the layout is missing, since the work table itself was filled.
  ASSERT_TRUE(w.PrintReport(1));
  EXPECT_EQ(w.oReportServer, nullptr);
  EXPECT_EQ(WorkRows("reptest.dbf", {"PRODUCT", "QTY", "VALUE"}), c.rows);
  EXPECT_EQ(w.Browser()->selectionRowCount(), static_cast<int>(c.selected.size())) << "the selection stays";
}

std::vector<std::string> AllTen() {
  std::vector<std::string> rows;
  for (int i = 1; i <= 10; ++i)
    rows.push_back("P" + std::to_string(i) + "|" + std::to_string(i) + "|" + std::to_string(i * 10));
  return rows;
}

// With 7, 2 and 9 selected, "Other" gets 55 - 18 = 37 and 550 - 180 = 370; with 7 and 2 it gets 55
// - 9 = 46 and 460. A single selected row prints the whole result, and then there is no "Other"
// row even though it is switched on. Spacing 3 turns the three rows, "Other" among them, into nine
// records, the blank ones reading back as "|0|0".
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkTable,
    ::testing::Values(
        PrintCase{"NoSelectionPrintsEveryRow", {}, true, 0, 1, AllTen()},
        PrintCase{"OneSelectedRowCountsAsNone", {4}, true, 0, 1, AllTen()},
        PrintCase{"SelectedRowsInSelectionOrder", {7, 2, 9}, false, 0, 1, {"P7|7|70", "P2|2|20", "P9|9|90"}},
        PrintCase{
            "OtherTotalsTheRowsNotSelected", {7, 2, 9}, true, 0, 1, {"P7|7|70", "P2|2|20", "P9|9|90", "Other|37|370"}},
        PrintCase{"NoOtherWithoutATotalledColumn", {7, 2, 9}, true, 0, 0, {"P7|7|70", "P2|2|20", "P9|9|90"}},
        PrintCase{"LineSpacingAddsBlankRows",
                  {7, 2},
                  true,
                  3,
                  1,
                  {"P7|7|70", "|0|0", "|0|0", "P2|2|20", "|0|0", "|0|0", "Other|46|460", "|0|0", "|0|0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The "Other" row carries only its label and the totalled fields: TYPE
// is numeric but not totalled, so it stays empty there.
TEST_F(ReportCentreTest, TheOtherRowLeavesTheUntotalledFieldsEmpty) {
  peldll::SetReportKit(nullptr);
  Record();
  StockReport w;
  w.show();
  w.source = Ten();
  w.ProcessButton();
  Select(w, {7, 2, 9});
  w.lTotalNonSelected = true;
  ASSERT_TRUE(w.PrintReport(1));
  // The seven rows not selected each have TYPE 1, so a wrongly totalled TYPE would read 7 here and
  // not 0.
  EXPECT_EQ(WorkRows("reptest.dbf", {"PRODUCT", "TYPE", "QTY"}),
            (std::vector<std::string>{"P7|1|7", "P2|1|2", "P9|1|9", "Other|0|37"}));
}

TEST_F(ReportCentreTest, TheOtherRowWarnsOfATotalItCannotHold) {
  peldll::SetReportKit(nullptr);
  StockReport w;
  w.show();
  // QTY of the two big rows adds up to nine digits, one more than the field holds, while their
  // VALUE adds up to 3.
  w.source = {{"BIG1", 1, 60000000, 1}, {"BIG2", 1, 60000000, 2}, {"P3", 1, 3, 3}, {"P4", 1, 4, 4}};
  w.ProcessButton();
  Select(w, {3, 4});
  w.lTotalNonSelected = true;
  auto& sink = Record();
  ASSERT_TRUE(w.PrintReport(1));
  // The first 60000000 stays in the total and the second is left out. The overflow touches that
  // field alone: VALUE still counts both rows, 1 + 2 = 3.
  EXPECT_EQ(WorkRows("reptest.dbf", {"PRODUCT", "QTY", "VALUE"}),
            (std::vector<std::string>{"P3|3|3", "P4|4|4", "Other|60000000|3"}));
  ASSERT_FALSE(sink.texts().empty()) << "120,000,000 does not fit QTY's 8 digits: the user is told";
  EXPECT_EQ(sink.texts()[0], "The 'Other' Row Leaves Out Values Too Large For Its Total : QTY");
}

TEST_F(ReportCentreTest, PrintAndCsvExportTakeTheSameRows) {
  peldll::SetReportKit(nullptr);
  // No row, one row and several rows out of order: one selected row counts as none for the export
  // as well, and the selection order must be the same in both outputs.
  const std::vector<std::vector<uint32_t>> selections = {{}, {4}, {7, 2, 9}};
  for (const std::vector<uint32_t>& selected : selections) {
    StockReport w;
    w.show();
    w.source = Ten();
    w.ProcessButton();
    Select(w, selected);
    auto& sink = Record();
    sink.answer = true;
    ASSERT_TRUE(w.PrintReport(1));
    std::vector<std::string> printed;
    for (const std::string& row : WorkRows("reptest.dbf", {"PRODUCT"})) printed.push_back(row);
    w.ExportBrowserButton();
    std::ifstream csv(peldll::CsvFileName(pel3dll::SetTempPath(), w.cExportName));
    std::vector<std::string> exported;
    std::string line;
    // The heading has no counterpart in the work table, so it is read off before the rows are
    // compared.
    std::getline(csv, line);  // the heading
    while (std::getline(csv, line)) exported.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(exported, printed) << selected.size() << " selected";
  }
}

TEST_F(ReportCentreTest, AnEmptyResultPrintsNothing) {
  // Recording starts before the run, so the single text expected below also shows that a run
  // without rows puts up no message of its own.
  auto& sink = Record();
  StockReport w;
  w.show();
  w.ProcessButton();
  EXPECT_FALSE(w.PrintReport(2));
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"No Records Found"});
  EXPECT_EQ(w.oReportServer, nullptr) << "closed and cleared";
}

TEST_F(ReportCentreTest, AWorkTableThatDoesNotOpenPrintsNothing) {
  StockReport w;
  w.show();
  w.source = Ten();
  w.ProcessButton();
  // Opened after the run, so that what fails is the opening for the print and not the processing.
  // It stays open until the test ends, past the call to PrintReport.
  RepTest elsewhere;  // another window holds the work table
  ASSERT_TRUE(elsewhere.isOpen());
  auto& sink = Record();
  EXPECT_FALSE(w.PrintReport(2)) << "no print from a work table that is not there";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Unable To Connect To Data Source - Try Again"});
  EXPECT_EQ(w.oReportServer, nullptr) << "closed and cleared";
}

TEST_F(ReportCentreTest, PrintAndPreviewHandTheirModesOn) {
  Record();
  StockReport w;
  w.show();
  w.source = Ten();
  w.ProcessButton();
  // Clicked, not called, so that the connection from button to operation is tested too: Print
  // hands on 2 and Preview 1.
  w.oPrintButton->click();
  EXPECT_EQ(w.printMode, 2);
  w.oPreviewButton->click();
  EXPECT_EQ(w.printMode, 1);
}

TEST_F(ReportCentreTest, PrintsThroughTheLayoutToPdf) {
  Create(peldll::Reports::Description());
  // The stream is a temporary, closed at the end of this statement, so the layout is complete on
  // disk before the print reads it. Its source names the work table's file, which ties the fields
  // to the rows copied there.
  std::ofstream(pel3dll::SetRptPath() + "reptest.rpt") << R"({
    "glassReport": 1, "title": "Stock On Hand",
    "sources": [ { "alias": "STOCK", "file": "reptest.dbf" } ],
    "pageHeader": { "height": 26, "elements": [
      { "type": "variable", "variable": "head1", "x": 0, "y": 0, "w": 150, "h": 6 },
      { "type": "variable", "variable": "head2", "x": 0, "y": 6, "w": 150, "h": 6 },
      { "type": "variable", "variable": "head3", "x": 0, "y": 12, "w": 150, "h": 6 },
      { "type": "variable", "variable": "head4", "x": 0, "y": 18, "w": 150, "h": 6 } ] },
    "body": { "source": "STOCK", "detail": { "height": 6, "elements": [
      { "type": "field", "name": "product", "field": "PRODUCT", "x": 0, "y": 0, "w": 60, "h": 5 },
      { "type": "field", "name": "qty", "field": "QTY", "x": 70, "y": 0, "w": 20, "h": 5, "picture": "99,999" },
      { "type": "field", "name": "value", "field": "VALUE", "x": 100, "y": 0, "w": 30, "h": 5,
        "picture": "999,999.99" } ] } }
  })";
  auto& sink = Record();
  StockReport w;
  w.show();
  w.source = Stock();
  w.oListBox1->item(3)->setSelected(true);  // "Toughened"
  w.oProcessButton->click();
  // Records 1 and 2 of the restricted result, "Tough 6mm" and "Tough 10mm", and not of the six
  // source rows.
  Select(w, {1, 2});
  ASSERT_TRUE(w.PrintReport(3));
  EXPECT_TRUE(sink.boxes.empty()) << (sink.boxes.empty() ? "" : sink.boxes[0].text);
  const std::string pdf = pel3dll::SetTempPath() + "reptest.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = data_.path() + "reptest.txt";
  // Needs the pdftotext program on the path. The text is checked and not the bytes of the PDF, and
  // -layout keeps the words of a line together.
  ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + text).c_str()), 0);
  std::ifstream in(text);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  for (const char* expected :
       {"Harbour Glass", "Stock On Hand", "Toughened", "Tough 6mm", "Tough 10mm", "95.25", " to "}) {
    EXPECT_NE(content.find(expected), std::string::npos) << expected << " in\n" << content;
  }
  EXPECT_EQ(content.find("Clear 4mm"), std::string::npos) << "the list restricted the run";
}

}  // namespace
