// The file outputs read back as their readers see them: the spreadsheet's
// cells (unzipped), the HTML as XML, the PDF's document information.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>

#include "platform/report/file_outputs.h"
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

TEST_F(Exports, TheSpreadsheetOfAGroupedListHasItsHeadingsAndTotals) {
  std::string written;
  const report::Status s = exportTo("grouped_list.rpt", report::ExportKind::kSpreadsheet, "soh.xls", &written);
  ASSERT_TRUE(s.ok()) << s.message();
  // Office Open XML is written under its own extension.
  EXPECT_EQ(written, folder_ + "/soh.xlsx");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder_ + "/soh.xls")));
  // Sorted by department: Annealed (department 2, refs 2001...) first. Each
  // group's heading and total in bold, in the columns they stand over on the
  // page; numbers as numbers ("2", not text), values of the expression.
  const std::vector<std::string> expected = {
      "A=Ref* B=Product* C=Quantity* D=Price* E=Value*", "A=Department: Annealed*",
      "A=2001 B=Annealed item 1 C=2 D=12.5 E=25",        "A=2002 B=Annealed item 2 C=3 D=13.5 E=40.5",
      "A=2003 B=Annealed item 3 C=4 D=14.5 E=58",        "A=2004 B=Annealed item 4 C=5 D=15.5 E=77.5",
      "B=Total Annealed (4 lines)* C=14* E=201*",        "A=Department: Mirror*",
      "A=1001 B=Mirror item 1 C=1 D=12.5 E=12.5",        "A=1002 B=Mirror item 2 C=2 D=13.5 E=27",
      "A=1003 B=Mirror item 3 C=3 D=14.5 E=43.5",        "A=1004 B=Mirror item 4 C=4 D=15.5 E=62",
      "B=Total Mirror (4 lines)* C=10* E=145*",          "B=Grand total (8 lines)* C=24* E=346*",
  };
  EXPECT_EQ(XlsxRows(written), expected);
}

TEST_F(Exports, TheSpreadsheetOfSeveralDocumentsNamesEachLinesDocument) {
  std::string written;
  ASSERT_TRUE(exportTo("invoice.rpt", report::ExportKind::kSpreadsheet, "inv.xlsx", &written).ok());
  // The marked section's lines, each invoice's together under its number,
  // and each invoice's totals after its lines as the page shows them.
  const std::vector<std::string> expected = {
      "A=Invoice* B=Qty* C=Size* D=Description* E=Amount*",
      "A=5001 B=1 C=610 x 910 D=Line 1 of 5001 6mm Clear Float E=11",
      "A=5001 B=2 C=620 x 920 D=Line 2 of 5001 6mm Clear Float E=21",
      "A=5001 B=3 C=630 x 930 D=Line 3 of 5001 6mm Clear Float E=31",
      "A=5001* B=6 pieces* D=Goods* E=63*",
      "A=5001* D=Services* E=10*",
      "A=5001* D=Delivery* E=25*",
      "A=5001* D=GST 10%* E=9.8*",
      "A=5001* D=Total* E=107.8*",
      "A=5002 B=1 C=610 x 910 D=Line 1 of 5002 6mm Clear Float E=12",
      "A=5002 B=2 C=620 x 920 D=Line 2 of 5002 6mm Clear Float E=22",
      "A=5002 B=3 C=630 x 930 D=Line 3 of 5002 6mm Clear Float E=32",
      "A=5002* B=6 pieces* D=Goods* E=66*",
      "A=5002* D=Services* E=10*",
      "A=5002* D=Delivery* E=25*",
      "A=5002* D=GST 10%* E=10.1*",
      "A=5002* D=Total* E=111.1*",
      "A=5002* D=Amount due* E=12.5*",
  };
  EXPECT_EQ(XlsxRows(written), expected);
}

TEST_F(Exports, TheSpreadsheetOfALabelSheetHasARowPerLabel) {
  WriteTable(folder_ + "/label.dbf", LabelRows());
  std::string written;
  ASSERT_TRUE(exportTo("labels.rpt", report::ExportKind::kSpreadsheet, "labels.xlsx", &written).ok());
  const std::vector<std::string> rows = XlsxRows(written);
  // Copies 4, 0, 7 and 20: a row for each label printed, in order.
  ASSERT_EQ(rows.size(), 1u + 4 + 7 + 20);
  auto stock = [&](size_t from, size_t to, const std::string& name) {
    for (size_t i = from; i < to; ++i) EXPECT_NE(rows[i].find("B=" + name), std::string::npos) << i << ": " << rows[i];
  };
  stock(1, 5, "6.38mm Laminated Clear");
  stock(5, 12, "10mm Toughened Grey");
  stock(12, 32, "5mm Mirror");
}

TEST_F(Exports, AHeadingOrTotalOverAColumnOfValuesJoinsThemAsText) {
  // Two values over one column on the page read as one text in its cell;
  // a total alone keeps its number and its own picture's format.
  WriteTable(folder_ + "/two.dbf",
             Rows{{{"NAME", 'C', 10, 0}, {"QTY", 'N', 6, 2}},
                  {{runtime::Value("a"), runtime::Value(1.5)}, {runtime::Value("b"), runtime::Value(2.25)}}});
  const std::string layout = folder_ + "/two.rpt";
  QFile f(QString::fromStdString(layout));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"json({"glassReport": 1, "sources": [{"alias": "T", "file": "two.dbf"}],
    "totals": [{"name": "qtySum", "expression": "QTY"}],
    "body": {"source": "T", "detail": {"height": 5, "elements": [
        {"type": "field", "field": "NAME", "x": 0, "w": 30},
        {"type": "field", "field": "QTY", "x": 40, "w": 20, "align": "right"}]},
      "footer": {"height": 5, "elements": [
        {"type": "text", "text": "Sum", "x": 0, "w": 10},
        {"type": "text", "text": "of", "x": 12, "w": 10},
        {"type": "total", "total": "qtySum", "picture": "9,999.9", "x": 40, "w": 20, "align": "right"}]}}})json");
  f.close();
  report::Report r;
  ASSERT_TRUE(r.open(layout, folder_).ok());
  const report::Status s = r.connect();
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(r.exportTo(report::ExportKind::kSpreadsheet, folder_ + "/two.xlsx").ok());
  const std::vector<std::string> expected = {"A=NAME* B=QTY*", "A=a B=1.5", "A=b B=2.25", "A=Sum of* B=3.75*"};
  EXPECT_EQ(XlsxRows(folder_ + "/two.xlsx"), expected);
}

// Text that is not UTF-8 (a Windows program's bytes) is mended, never
// written into a sheet no reader opens.
TEST_F(Exports, TheSpreadsheetMendsTextThatIsNotUtf8) {
  report::Document doc;
  doc.sheet.name = "Caf\xC9 sheet";
  doc.sheet.headings = {"Na\xEFme"};
  doc.sheet.rows.push_back({report::SheetRowKind::kDetail, {runtime::Value("CAF\xC9")}, {}});
  doc.sheet.rows.push_back({report::SheetRowKind::kDetail, {runtime::Value("CAF\xC3\x89")}, {}});
  const std::string file = folder_ + "/mended.xlsx";
  ASSERT_TRUE(report::WriteSpreadsheet(doc, file).ok());
  const std::vector<std::string> expected = {"A=Na\xC3\xAFme*", "A=CAF\xC3\x89", "A=CAF\xC3\x89"};
  EXPECT_EQ(XlsxRows(file), expected);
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
  for (report::ExportKind kind :
       {report::ExportKind::kPdf, report::ExportKind::kSpreadsheet, report::ExportKind::kHtml}) {
    const report::Status s = exportTo("grouped_list.rpt", kind, "missing/out.file", &written);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Cannot write"), std::string::npos) << s.message();
  }
  EXPECT_EQ(written, "unchanged");
}

// The finished workbook is renamed over its target: a pipe, or a link to
// one, is refused and stays.
TEST_F(Exports, TheSpreadsheetIsNotPutInPlaceOfAnythingButAPlainFile) {
  ASSERT_EQ(::mkfifo((folder_ + "/pipe.xlsx").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder_ + "/pipe.xlsx", folder_ + "/link.xlsx");
  for (const char* file : {"pipe.xlsx", "link.xlsx"}) {
    SCOPED_TRACE(file);
    std::string written = "unchanged";
    const report::Status s = exportTo("grouped_list.rpt", report::ExportKind::kSpreadsheet, file, &written);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message(), std::string("Not A File That Can Be Written - ") + folder_ + "/" + file);
    EXPECT_EQ(written, "unchanged");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ + "/pipe.xlsx"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/link.xlsx"));
}

}  // namespace
