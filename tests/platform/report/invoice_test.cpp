// The master-detail example (an invoice): header, its lines by order number,
// their services and notes by line key; several invoices in one job.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <regex>

#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

class Invoice : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
  }

  std::string render(int invoices, int lines) {
    WriteInvoiceTables(folder_, invoices, lines);
    const std::string pdf = folder_ + "/inv.pdf";
    Headings h;
    h.heads = {"Clearview Glass Pty Ltd", "A.B.N. 12 345 678 901", "4 Quarry Road"};
    const report::Status s = Export(ExampleLayout("invoice.rpt"), folder_, report::ExportKind::kPdf, pdf, h);
    EXPECT_TRUE(s.ok()) << s.message();
    return pdf;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

// Positions of the lines of one invoice in text, in the order they appear.
std::vector<size_t> LinePositions(const std::string& text, int order, int lines) {
  std::vector<size_t> at;
  for (int j = 1; j <= lines; ++j)
    at.push_back(text.find("Line " + std::to_string(j) + " of " + std::to_string(order)));
  return at;
}

TEST_F(Invoice, EachInvoiceShowsItsOwnLinesInOrderWithTheirServicesAndNotes) {
  const std::string pdf = render(3, 5);
  ASSERT_EQ(PdfPageCount(pdf), 3);  // one invoice per page
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("invoice " + std::to_string(k));
    const int order = 5000 + k;
    const std::string text = PdfPageText(pdf, k);
    EXPECT_NE(text.find("Invoice No: " + std::to_string(order)), std::string::npos);
    EXPECT_NE(text.find("Client " + std::to_string(k)), std::string::npos);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);  // numbered per invoice
    const std::vector<size_t> at = LinePositions(text, order, 5);
    for (size_t j = 0; j < at.size(); ++j) {
      ASSERT_NE(at[j], std::string::npos) << "line " << j + 1 << "\n" << text;
      if (j > 0) {
        EXPECT_LT(at[j - 1], at[j]);
      }
    }
    // No line of another invoice on this one.
    EXPECT_EQ(Count(text, "Line 1 of "), 1);
    // Services follow the odd lines, between them and the next line.
    for (size_t j : {0u, 2u}) {
      const std::string between = text.substr(at[j], at[j + 1] - at[j]);
      EXPECT_NE(between.find("+ Polish Edges - Flat"), std::string::npos) << between;
    }
    EXPECT_EQ(Count(text, "+ Polish Edges"), 3);
    // The note of line 2, wrapped onto two lines, sits between lines 2 and 3.
    const std::string afterTwo = text.substr(at[1], at[2] - at[1]);
    EXPECT_NE(afterTwo.find("Deliver to the rear entrance"), std::string::npos) << afterTwo;
    EXPECT_NE(afterTwo.find("Fragile: lean on A-frame."), std::string::npos) << afterTwo;
    // Per-invoice totals: goods 10j + k over 5 lines, 3 services of 5.00.
    const double goods = 150 + 5 * k;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", goods);
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("Goods +") + expected))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Services +15\\.00"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("15 pieces"))) << text;
    EXPECT_NE(text.find("quoting invoice " + std::to_string(order)), std::string::npos);
  }
  // Amount due only where a balance is owing (invoice 1 has none).
  EXPECT_EQ(PdfPageText(pdf, 1).find("Amount due"), std::string::npos);
  EXPECT_NE(PdfPageText(pdf, 2).find("Amount due"), std::string::npos);
}

TEST_F(Invoice, ALongInvoiceRunsOnWithItsHeaderOnEveryPage) {
  const std::string pdf = render(2, 45);
  const int pages = PdfPageCount(pdf);
  ASSERT_GE(pages, 4);
  // The first invoice's pages are numbered among themselves, then the second's.
  const std::string p1 = PdfPageText(pdf, 1), p2 = PdfPageText(pdf, 2);
  EXPECT_NE(p1.find("Invoice No: 5001"), std::string::npos);
  EXPECT_NE(p2.find("Invoice No: 5001"), std::string::npos);
  const std::string last = PdfPageText(pdf, pages);
  EXPECT_NE(last.find("Invoice No: 5002"), std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(p1, m, std::regex("Page 1 of (\\d+)")));
  const int firstPages = std::stoi(m[1]);
  EXPECT_NE(last.find("Page " + std::to_string(pages - firstPages) + " of " + std::to_string(pages - firstPages)),
            std::string::npos)
      << last;
  // Totals only at the end of each invoice; every line printed once.
  EXPECT_EQ(p1.find("Goods"), std::string::npos);
  int lines = 0;
  for (int p = 1; p <= pages; ++p) lines += Count(PdfPageText(pdf, p), "6mm Clear Float");
  EXPECT_EQ(lines, 90);
  EXPECT_EQ(Count(PdfText(pdf), "Goods "), 2);
}

}  // namespace
