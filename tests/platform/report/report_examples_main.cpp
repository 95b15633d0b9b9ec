// report_examples OUTDIR: writes the sample work tables of the three example
// layouts into OUTDIR and renders each example there as a PDF (and the
// grouped list also as a spreadsheet and HTML), for a reader to look at.
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: report_examples OUTDIR\n");
    return 2;
  }
  EnsureApp();
  const std::string out = argv[1];
  WriteTable(out + "/repsoh.dbf", StockRows(24, {"Annealed", "Laminated", "Mirror", "Toughened"}));
  WriteInvoiceTables(out, 2, 6);
  WriteTable(out + "/label.dbf", LabelRows());
  // A logo for the invoice, named as the settings might hold it: the kit
  // takes only its file name and finds it beside the work tables.
  QImage logo(240, 150, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  {
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor("#9cc8e0"));
    p.setPen(QPen(QColor("#2f5d7c"), 6));
    p.drawRect(QRectF(20, 15, 120, 120));
    p.setBrush(QColor("#c7e3f1"));
    p.drawRect(QRectF(100, 35, 120, 100));
  }
  logo.save(QString::fromStdString(out + "/logo.png"));
  Headings list;
  Headings invoice;
  invoice.footer = "Glass Office - Corvan Glass 2024 - repinv";
  invoice.heads = {
      "Clearview Glass Pty Ltd",   "A.B.N. 12 345 678 901", "4 Quarry Road, Welshpool WA 6106", "", "", "", "", "", "",
      "C:\\Glass\\Logos\\logo.png"};
  Headings labels;
  labels.heads = {};
  struct Job {
    const char* layout;
    report::ExportKind kind;
    const char* file;
    const Headings* headings;
  } jobs[] = {
      {"grouped_list.rpt", report::ExportKind::kPdf, "grouped_list.pdf", &list},
      {"grouped_list.rpt", report::ExportKind::kSpreadsheet, "grouped_list.xlsx", &list},
      {"grouped_list.rpt", report::ExportKind::kHtml, "grouped_list.html", &list},
      {"invoice.rpt", report::ExportKind::kPdf, "invoice.pdf", &invoice},
      {"labels.rpt", report::ExportKind::kPdf, "labels.pdf", &labels},
  };
  int failed = 0;
  for (const Job& j : jobs) {
    const report::Status s = Export(ExampleLayout(j.layout), out, j.kind, out + "/" + j.file, *j.headings);
    std::printf("%s: %s\n", j.file, s.ok() ? "written" : s.message().c_str());
    failed += !s.ok();
  }
  return failed ? 1 : 0;
}
