// The array list window: its place in its owner, the column totals that
// follow select-all, select-none and the user's selection, the column
// width count, and the print, preview, export and deletion of its own rows.
#include <gtest/gtest.h>

#include <QTest>

#include "peldll/reports/browse_bas_data.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/reports/report_data_export.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/crypt.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;

// A list of stock rows held by the window itself, as the program's lists are written.
class STOCKLIST : public peldll::BrowseBasData {
 public:
  explicit STOCKLIST(QObject* owner = nullptr) : BrowseBasData(owner) {
    setWindowTitle("Stock Counted");
    // Row i carries quantity i and value i * 12.5, so the six rows add up to 21 and 262.50. The
    // expected totals and row texts in the tests below all rest on these numbers.
    for (int i = 1; i <= 6; ++i) {
      EXPECT_TRUE(rows.appendRow({runtime::Value("Sheet " + std::to_string(i)), runtime::Value(i % 3 + 1),
                                  runtime::Value(double(i)), runtime::Value(i * 12.5)}));
    }
    rows.goTop();
    oGrid->use(&rows, {});
    oGrid->getColumn("PRODUCT")->setCaption("Product");
    oGrid->getColumn("QTY")->setCaption("Qty");
    oGrid->getColumn("VALUE")->setCaption("Value");
    oGrid->getColumn("VALUE")->setPicture("9,999.99");
    // Only the two numeric columns are marked for a total, which is why the footer of PRODUCT
    // stays empty whatever is selected.
    for (const char* name : {"QTY", "VALUE"}) oGrid->getColumn(name)->propertyPut("COLUMNTOTAL", runtime::Value(true));
    oGrid->SetColorCondition({});
    oGrid->SetWindow({}, {}, 0);
    // State 0 comes before the first SetColumnTotals, so the footers start with all rows;
    // SELECTNone moves it to -1 and SELECTAll to 1.
    nSelected = 0;
    SetColumnTotals();
  }
  // The table is a member of this class and is destroyed before the inherited part that holds the
  // grid, so the grid has to let go of it here, while it still exists.
  ~STOCKLIST() override { oGrid->use(nullptr); }

  // Notes the mode and puts a fresh report server in place before the base runs, because the base
  // prints through oReportServer; the print test expects it to be empty again afterwards.
  bool PrintReport(int mode) override {
    modes.push_back(mode);
    oReportServer = std::make_unique<RepTest>();
    return ReportCentreBase::PrintReport(mode);
  }
  // Keeps the parameters instead of passing them to the base, so the export test can read the file
  // name from them and nothing is mailed.
  void ExportMail(const runtime::Array& params) override { mailed.push_back(params); }

  xbase::MemTable rows{{{"PRODUCT", 'C', 30, 0}, {"TYPE", 'N', 2, 0}, {"QTY", 'N', 8, 0}, {"VALUE", 'N', 12, 2}}};
  std::vector<int> modes;
  std::vector<runtime::Array> mailed;
};

class ArrayList : public ReportCentreTest {
 protected:
  static QString Footer(STOCKLIST& w, const char* name) { return w.oGrid->getColumn(name)->footer(); }
  // The row counts from 0, so row 1 is "Sheet 2". The click goes to the viewport because
  // visualRect gives viewport coordinates, and the window must have been shown and laid out first.
  static void Click(STOCKLIST& w, int row, Qt::KeyboardModifiers keys = {}) {
    auto* view = w.oGrid->tableView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(view->model()->index(row, 1)).center());
  }
};

TEST_F(ArrayList, TotalsFollowTheSelectionStateAndTheUsersRows) {
  STOCKLIST w;
  w.resize(600, 300);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Footer(w, "QTY"), "21") << "all rows at first";
  EXPECT_EQ(Footer(w, "VALUE"), "262.50");
  w.SELECTNone();
  EXPECT_EQ(w.nSelected, -1);
  EXPECT_EQ(Footer(w, "VALUE"), "0.00") << "select none totals nothing";
  EXPECT_EQ(Footer(w, "QTY"), "0");
  w.SELECTAll();
  EXPECT_EQ(w.nSelected, 1);
  EXPECT_EQ(Footer(w, "VALUE"), "262.50") << "select all totals the selected rows, all of them";
  w.SELECTNone();
  // A plain click starts a new selection and the Ctrl click adds to it. Rows 1 and 4 hold
  // quantities 2 and 5 and values 25 and 62.50, which gives 7 and 87.50.
  Click(w, 1);
  Click(w, 4, Qt::ControlModifier);
  EXPECT_EQ(w.oGrid->selectionRowCount(), 2);
  EXPECT_EQ(Footer(w, "QTY"), "7") << "rows 2 and 5 the user picked";
  EXPECT_EQ(Footer(w, "VALUE"), "87.50");
  EXPECT_TRUE(Footer(w, "PRODUCT").isEmpty()) << "a text column has no total";

  EXPECT_EQ(w.nColumnWidth, 0) << "the grid laying out its columns is no resize by the user";
  int columns = w.oGrid->selectionColumnWidth();
  for (int pos = 1; pos <= w.oGrid->openColumnCount(); ++pos) {
    EXPECT_GT(w.oGrid->getOpenColumn(pos)->width(), 0) << pos;
    columns += w.oGrid->getOpenColumn(pos)->width();
  }
  EXPECT_EQ(w.width(), columns + 50) << "fitted to its columns before it was shown, when its rows did not fit";
  // Reports a change from 80 to 95 directly to the handler; the difference of 15 is what
  // nColumnWidth counts.
  w.ColumnResize(w.oGrid->getColumn("QTY"), 80, 95);
  EXPECT_EQ(w.nColumnWidth, 15);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.width(), columns + 30) << "fitted again, now that the six rows fit";
  EXPECT_GE(w.oGrid->tableView()->viewport()->width(), columns) << "no column cut off";
}

TEST_F(ArrayList, SizesAndCascadesItselfInItsOwner) {
  struct Case {
    int children, x, y;
  };
  // Owner 900 x 100: 630 x 70, placed on an effective height of 50 (a
  // subclass's columns may change the width afterwards).
  for (const Case& c : {Case{0, 70, 13}, Case{1, 70, 13}, Case{2, 90, 33}, Case{10, 270, 213}}) {
    // The owner is declared before the window so that the window is destroyed first and leaves its
    // parent; the other way round the owner would delete an object on the stack.
    QWidget owner;
    owner.resize(900, 100);
    for (int i = 0; i < c.children; ++i) new QWidget(&owner);
    peldll::BrowseBasData w(&owner);
    EXPECT_EQ(w.size(), QSize(630, 70)) << c.children;
    // Two children already present shift the window by 20 both ways and ten by 200. The position
    // is not held inside the owner: y reaches 213 in an owner 100 high.
    EXPECT_EQ(w.pos(), QPoint(c.x, c.y)) << c.children;
  }
}

TEST_F(ArrayList, PrintsAndPreviewsTheSelectedOrAllOfItsRows) {
  auto& sink = Record();
  STOCKLIST w;
  w.resize(600, 300);
  w.show();
  QCoreApplication::processEvents();
  // Nothing has been clicked yet, so the preview takes all six rows; the print below takes just
  // the two clicked ones.
  EXPECT_TRUE(w.PreviewButton());
  EXPECT_EQ(WorkRows("reptest.dbf", {"PRODUCT", "QTY", "VALUE"}),
            (std::vector<std::string>{"Sheet 1|1|12.50", "Sheet 2|2|25", "Sheet 3|3|37.50", "Sheet 4|4|50",
                                      "Sheet 5|5|62.50", "Sheet 6|6|75"}));
  Click(w, 4);
  Click(w, 1, Qt::ControlModifier);
  EXPECT_TRUE(w.PrintButton());
  EXPECT_EQ(WorkRows("reptest.dbf", {"PRODUCT", "QTY"}), (std::vector<std::string>{"Sheet 5|5", "Sheet 2|2"}))
      << "the selected rows in selection order";
  EXPECT_EQ(w.modes, (std::vector<int>{1, 2}));
  EXPECT_EQ(w.oReportServer, nullptr);
  EXPECT_TRUE(sink.texts().empty());

  // The rows are emptied behind the grid, which has to be refreshed before the button is tried; an
  // empty list gives a message and false.
  w.rows.zap();
  w.oGrid->refresh();
  EXPECT_FALSE(w.PrintButton());
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"No Records Found"});
}

TEST_F(ArrayList, DeletesTheSelectedRowsOfItsOwn) {
  auto& sink = Record();
  // The recorder answers yes to the confirmation, without which the deletion would not go ahead.
  sink.answer = true;
  STOCKLIST w;
  w.resize(600, 300);
  w.show();
  QCoreApplication::processEvents();
  Click(w, 4);
  Click(w, 1, Qt::ControlModifier);
  w.DeleteRecord();
  EXPECT_EQ(sink.boxes.back().text, "Confirm Delete Selected Record(s)");
  std::vector<std::string> left;
  for (w.rows.goTop(); !w.rows.eof(); w.rows.skip(1))
    left.push_back(runtime::AllTrim(w.rows.fieldGet("PRODUCT").text()));
  EXPECT_EQ(left, (std::vector<std::string>{"Sheet 1", "Sheet 3", "Sheet 4", "Sheet 6"}));
  // Quantities 1, 3, 4 and 6 are left, 21 less the deleted 2 and 5.
  EXPECT_EQ(Footer(w, "QTY"), "14") << "the totals cover the rows left";
}

TEST_F(ArrayList, ExportsItsOwnRows) {
  auto& sink = Record();
  app_.cEmailReport = "reports@harbour.example";
  STOCKLIST w;
  w.show();
  w.ExportButton();
  EXPECT_TRUE(sink.boxes.empty()) << sink.boxes[0].text;
  ASSERT_EQ(w.mailed.size(), 1u);
  const std::string file = w.ReportDataFileName();
  // The first parameter is itself an array, and its first entry is the name of the exported file.
  EXPECT_EQ(w.mailed[0][0].array()[0].text(), file);
  const auto lines = peldll::ReadReportDataFile(file, peldll::WebCipherKey());
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 7u) << "the header and the six rows";
  EXPECT_NE((*lines)[0].find("Stock Counted"), std::string::npos) << (*lines)[0];
  EXPECT_NE((*lines)[6].find("Sheet 6"), std::string::npos) << (*lines)[6];
}

}  // namespace
