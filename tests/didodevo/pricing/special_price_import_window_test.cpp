// The special stock price CSV import window through the real window: the
// rows left in the grid (the first is the heading) are written for the
// client, each bad line told by its file line, and the account shown.
#include "didodevo/pricing/windows/special_price_import_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/report_server.h"
#include "quillet/file_edits.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

using didodevo::testing::AddRow;

// Products 45 and 46 are in stock and 77 is not, and client 123 already has a price row for 46. An
// import can so add a row (45), change one (46) or meet an unknown product (77).
class SpecialPriceCsvWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    ASSERT_TRUE(peldll::MakeTemplate(peldll::impcsv::Description(), folders_.work).ok());
    folders_.Create(didodevo::STOCK::Description());
    folders_.Create(didodevo::SPECIALPRICE::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 45.0}, {"PRODUCT", std::string("4mm Clear")}});
    AddRow(stock, {{"PRODUCTREF", 46.0}, {"PRODUCT", std::string("6mm Grey")}});
    didodevo::SPECIALPRICE p;
    AddRow(p, {{"CLIENTREF", 123.0}, {"PRODUCTREF", 46.0}, {"SHEETS", 5.0}, {"CUT", 9.0}});
  }
  // Gives -99 when the client has no row for the product, which keeps a missing row apart from a
  // stored price of 0. The optional count shows whether an import added a second row where it
  // should have changed the first.
  double Price(double product, const char* column, int* rows = nullptr) {
    didodevo::SPECIALPRICE p;
    double v = -99;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.fieldGet("CLIENTREF").number() == 123 && p.fieldGet("PRODUCTREF").number() == product) {
        v = p.fieldGet(column).number();
        ++n;
      }
    }
    if (rows) *rows = n;
    return v;
  }

  peldll::testing::TableFolders folders_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
};

TEST_F(SpecialPriceCsvWindow, WritesTheClientsRowsAndTellsEachBadLine) {
  const std::string path = folders_.Write("prices.csv",
                                          "Client,Product,Sqs,Blocks,IGU,Tough,Sheets,IGUT\r\n"
                                          "123,45,10.50,,,25.00,12,\r\n"
                                          "123,46,7,,,,,\r\n"
                                          "123,46,1.5x,,,,,\r\n"
                                          "124,45,1,1,1,1,1,1\r\n"
                                          "123,77,1,1,1,1,1,1\r\n");
  SPECIALSTOCKCSVIMPORT w(nullptr, 123);
  int refreshed = 0;
  w.saved = [&] { ++refreshed; };
  w.show();
  EXPECT_EQ(w.saveButton->text(), "Save To Client");
  w.mFile->setText(QString::fromStdString(path));
  QTest::mouseClick(w.loadButton, Qt::LeftButton);
  ASSERT_TRUE(w.saveButton->isEnabled());
  QTest::mouseClick(w.saveButton, Qt::LeftButton);
  EXPECT_EQ(refreshed, 1);
  int rows = 0;
  // The headings are not the column names: Sqs is stored in SHEETS, Tough in TOUGH1 and Sheets in
  // BLOCK.
  EXPECT_DOUBLE_EQ(Price(45, "SHEETS", &rows), 10.5);
  EXPECT_EQ(rows, 1);
  EXPECT_DOUBLE_EQ(Price(45, "TOUGH1"), 25);
  EXPECT_DOUBLE_EQ(Price(45, "BLOCK"), 12);
  EXPECT_DOUBLE_EQ(Price(46, "SHEETS", &rows), 7);
  EXPECT_EQ(rows, 1);
  EXPECT_DOUBLE_EQ(Price(46, "CUT"), 9) << "columns outside the file keep their value";
  EXPECT_EQ(Price(77, "SHEETS"), -99);
  const CsvImportOutcome& out = w.outcome();
  EXPECT_EQ(out.added, 1);
  EXPECT_EQ(out.changed, 1);
  EXPECT_EQ(out.otherClients, 1);
  EXPECT_EQ(out.skipped, 2);
  ASSERT_EQ(out.problems.size(), 2u);
  // A search from position 0 that returns 0 means the text starts with the prefix, so the rest of
  // the message is free to change.
  EXPECT_EQ(out.problems[0].rfind("Line 4: ", 0), 0u) << out.problems[0];
  EXPECT_EQ(out.problems[1].rfind("Line 6: ", 0), 0u) << out.problems[1];
  EXPECT_TRUE(sink_.saw(out.Summary()));
  EXPECT_FALSE(w.isVisible());
}

TEST_F(SpecialPriceCsvWindow, ADeletedRowIsNotWrittenAndTheFirstRowLeftIsTheHeading) {
  const std::string path = folders_.Write("prices.csv",
                                          "Client,Product,Sqs\r\n"
                                          "123,45,3\r\n"
                                          "123,46,8\r\n");
  SPECIALSTOCKCSVIMPORT w(nullptr, 123);
  w.show();
  ASSERT_TRUE(w.Populate(path));
  // The grid is put on its first row so that the deletion takes the heading.
  w.oGrid->goTop();
  w.DeleteRecord();  // the heading; "123,45,3" is now the first row left
  EXPECT_TRUE(w.SaveButton());
  EXPECT_EQ(Price(45, "SHEETS"), -99);
  EXPECT_DOUBLE_EQ(Price(46, "SHEETS"), 8);
  EXPECT_EQ(w.outcome().changed, 1);
  EXPECT_TRUE(w.outcome().problems.empty());
}

}  // namespace
}  // namespace didodevo::pricing
