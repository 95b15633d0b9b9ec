// The file outputs read back as their readers see them: the spreadsheet's
// cells (unzipped), the HTML as XML, the PDF's document information.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
    WriteTable(folder_ + "/repsoh.dbf", StockRows(4, {"Mirror", "Annealed"}));
    WriteInvoiceTables(folder_, 2, 3);
  }

  report::Status exportTo(const std::string& layout, report::ExportKind kind, const std::string& file,
                          std::string* written, const std::string& title = {}) {
    report::Report r;
    report::Status s = r.open(ExampleLayout(layout), folder_);
    if (s.ok()) s = r.connect();
    if (!s.ok()) return s;
    r.setVariable("head1", runtime::Value("Clearview Glass Pty Ltd"));
    return r.exportTo(kind, folder_ + "/" + file, title, written);
  }

  bool has(const std::vector<std::string>& cells, const std::string& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  }

  QTemporaryDir dir_;
  std::string folder_;
};

TEST_F(Exports, TheSpreadsheetHoldsTheDetailRowsInTheirTypes) {
  std::string written;
  const report::Status s = exportTo("grouped_list.rpt", report::ExportKind::kSpreadsheet, "soh.xls", &written);
  ASSERT_TRUE(s.ok()) << s.message();
  // Office Open XML is written under its own extension.
  EXPECT_EQ(written, folder_ + "/soh.xlsx");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder_ + "/soh.xls")));
  const std::vector<std::string> cells = XlsxCells(written);
  for (const char* heading : {"A1=Ref", "B1=Product", "C1=Quantity", "D1=Price", "E1=Value"}) {
    EXPECT_TRUE(has(cells, heading)) << heading;
  }
  // Sorted by department: Annealed (department 2, refs 2001...) first.
  EXPECT_TRUE(has(cells, "A2=2001"));
  EXPECT_TRUE(has(cells, "B2=Annealed item 1"));
  EXPECT_TRUE(has(cells, "C2=2"));   // a number, not "2" as text
  EXPECT_TRUE(has(cells, "D2=12.5"));
  EXPECT_TRUE(has(cells, "E2=25"));  // the expression's value
  EXPECT_TRUE(has(cells, "B9=Mirror item 4"));
  EXPECT_FALSE(has(cells, "A10=")) << "one row per detail row";
  int rows = 0;
  for (const std::string& c : cells) rows += c.rfind("A", 0) == 0;
  EXPECT_EQ(rows, 9);
}

TEST_F(Exports, TheSpreadsheetOfADocumentIsItsMarkedSection) {
  std::string written;
  ASSERT_TRUE(exportTo("invoice.rpt", report::ExportKind::kSpreadsheet, "inv.xlsx", &written).ok());
  const std::vector<std::string> cells = XlsxCells(written);
  EXPECT_TRUE(has(cells, "A1=Qty"));
  EXPECT_TRUE(has(cells, "C1=Description"));
  EXPECT_TRUE(has(cells, "D1=Amount"));
  // The lines of both invoices, each invoice's lines together.
  EXPECT_TRUE(has(cells, "C2=Line 1 of 5001 6mm Clear Float"));
  EXPECT_TRUE(has(cells, "C4=Line 3 of 5001 6mm Clear Float"));
  EXPECT_TRUE(has(cells, "C5=Line 1 of 5002 6mm Clear Float"));
  EXPECT_TRUE(has(cells, "B5=610 x 910"));
  EXPECT_TRUE(has(cells, "D7=32"));
  EXPECT_FALSE(has(cells, "C8=")) << "6 lines";
}

TEST_F(Exports, TheHtmlIsWellFormedWithOneBlockPerPage) {
  std::string written;
  ASSERT_TRUE(exportTo("invoice.rpt", report::ExportKind::kHtml, "inv.html", &written, "Invoices").ok());
  QFile f(QString::fromStdString(written));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An HTML reader takes the style sheet's text as it stands: no entities.
  const std::string raw = f.readAll().toStdString();
  const size_t style = raw.find("<style>");
  ASSERT_NE(style, std::string::npos);
  EXPECT_EQ(raw.substr(style, raw.find("</style>") - style).find('&'), std::string::npos);
  f.seek(0);
  QXmlStreamReader xml(&f);
  int pages = 0, images = 0;
  QString title;
  std::vector<std::string> texts;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QString cls = xml.attributes().value("class").toString();
    if (xml.name() == QLatin1String("title")) title = xml.readElementText();
    if (xml.name() == QLatin1String("div") && cls == "page") ++pages;
    if (xml.name() == QLatin1String("img")) ++images;
    if (xml.name() == QLatin1String("div") && cls.startsWith("t")) texts.push_back(xml.readElementText().toStdString());
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(images, 0);  // no logo given
  EXPECT_EQ(title, "Invoices");
  auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  EXPECT_LT(at("Invoice No: 5001"), at("Line 1 of 5001 6mm Clear Float"));
  EXPECT_LT(at("Line 1 of 5001 6mm Clear Float"), at("Line 2 of 5001 6mm Clear Float"));
  EXPECT_LT(at("Line 3 of 5001 6mm Clear Float"), at("Invoice No: 5002"));
  EXPECT_LT(at("Invoice No: 5002"), static_cast<long>(texts.size()));
  EXPECT_NE(at("Clearview Glass Pty Ltd"), static_cast<long>(texts.size()));
}

TEST_F(Exports, ThePdfCarriesTheTitle) {
  std::string written;
  ASSERT_TRUE(exportTo("grouped_list.rpt", report::ExportKind::kPdf, "soh.pdf", &written, "Stock at Welshpool").ok());
  EXPECT_EQ(written, folder_ + "/soh.pdf");
  FILE* p = popen(("pdfinfo '" + written + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096] = {};
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_NE(std::string(buf, n).find("Stock at Welshpool"), std::string::npos) << buf;
}

TEST_F(Exports, AnExportIntoAFolderThatIsNotThereFails) {
  std::string written = "unchanged";
  for (report::ExportKind kind : {report::ExportKind::kPdf, report::ExportKind::kSpreadsheet, report::ExportKind::kHtml}) {
    const report::Status s = exportTo("grouped_list.rpt", kind, "missing/out.file", &written);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Cannot write"), std::string::npos) << s.message();
  }
  EXPECT_EQ(written, "unchanged");
}

}  // namespace
