// The label-sheet example: the copies field gives each row's label count,
// labels fill the sheet across and down, bar codes carry the row's code.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/report/barcode.h"
#include "platform/report/layout_json.h"
#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

class Labels : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
    WriteTable(folder_ + "/label.dbf", LabelRows());
  }

  report::Document render(const std::string& layout) {
    report::Report r;
    EXPECT_TRUE(r.open(layout, folder_).ok());
    const report::Status s = r.connect();
    EXPECT_TRUE(s.ok()) << s.message();
    report::Document doc;
    EXPECT_TRUE(r.render(&doc).ok());
    return doc;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

TEST_F(Labels, EachRowPrintsAsManyLabelsAsItsCopiesField) {
  const std::string pdf = folder_ + "/labels.pdf";
  Headings none;
  none.heads = {};
  const report::Status s = Export(ExampleLayout("labels.rpt"), folder_, report::ExportKind::kPdf, pdf, none);
  ASSERT_TRUE(s.ok()) << s.message();
  // 4 + 0 + 7 + 20 labels, 24 to a sheet.
  EXPECT_EQ(PdfPageCount(pdf), 2);
  const std::string text = PdfText(pdf);
  EXPECT_EQ(Count(text, "6.38mm Laminated Clear"), 4);
  EXPECT_EQ(Count(text, "4mm Clear Float"), 0);
  EXPECT_EQ(Count(text, "10mm Toughened Grey"), 7);
  EXPECT_EQ(Count(text, "5mm Mirror"), 20);
  EXPECT_EQ(Count(PdfPageText(pdf, 2), "5mm Mirror"), 7);
}

TEST_F(Labels, LabelsFillTheSheetAcrossThenDownOrDownFirst) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(ExampleLayout("labels.rpt"), &layout).ok());
  // The stock name's top left corner on each label, in printing order.
  auto corners = [](const report::Document& doc) {
    std::vector<std::pair<double, double>> out;
    for (const report::Item& item : doc.pages.front().items) {
      const auto* t = std::get_if<report::TextItem>(&item);
      if (t && t->font.bold) out.emplace_back(t->box.x, t->box.y);
    }
    return out;
  };
  const auto across = corners(render(ExampleLayout("labels.rpt")));
  ASSERT_EQ(across.size(), 24u);
  EXPECT_NEAR(across[1].first - across[0].first, 63.5 + 2.5, 1e-6);  // next label to the right
  EXPECT_NEAR(across[1].second, across[0].second, 1e-6);
  EXPECT_NEAR(across[3].second - across[0].second, 33.9, 1e-6);  // 4th starts the second row
  EXPECT_NEAR(across[0].first, 7.2 + 3, 1e-6);
  EXPECT_NEAR(across[0].second, 13.1 + 6, 1e-6);

  layout.labels->downFirst = true;
  const std::string path = folder_ + "/down.rpt";
  ASSERT_TRUE(report::WriteLayoutFile(layout, path).ok());
  const auto down = corners(render(path));
  ASSERT_EQ(down.size(), 24u);
  EXPECT_NEAR(down[1].first, down[0].first, 1e-6);  // next label below
  EXPECT_NEAR(down[1].second - down[0].second, 33.9, 1e-6);
  EXPECT_NEAR(down[8].first - down[0].first, 66, 1e-6);  // 9th starts the second column
}

TEST_F(Labels, BarCodesCarryTheRowsCode) {
  const report::Document doc = render(ExampleLayout("labels.rpt"));
  std::vector<const report::BarcodeItem*> codes;
  for (const report::Item& item : doc.pages.front().items) {
    if (const auto* b = std::get_if<report::BarcodeItem>(&item)) codes.push_back(b);
  }
  ASSERT_EQ(codes.size(), 24u);
  EXPECT_EQ(codes.front()->modules, report::EncodeCode39("  12   345"));
  EXPECT_EQ(codes.front()->text, "  12   345");
  EXPECT_EQ(codes[4]->modules, report::EncodeCode39("  31  2201"));
}

}  // namespace
