#pragma once
// Fixtures of the report kit's tests: a Qt application, a fresh folder per
// test, work tables written through the table engine, the example layouts,
// and readers of what the kit writes (pdftotext, the spreadsheet's cells).
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/report/report.h"
#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"

namespace report_test {

// Creates the process's QApplication once (offscreen in the test run).
void EnsureApp();

struct Rows {
  std::vector<xbase::FieldSpec> fields;
  std::vector<std::vector<runtime::Value>> rows;
};

// Writes a DBF (with an FPT when a field is a memo) holding rows.
void WriteTable(const std::string& path, const Rows& table);

// The example layouts of platform/report/examples.
std::string ExampleLayout(const std::string& name);

// Work tables of the three examples.
Rows StockRows(int perDepartment, const std::vector<std::string>& departments);
void WriteInvoiceTables(const std::string& folder, int invoices, int linesPerInvoice);
Rows LabelRows();

// The variables the printing path sets before every output.
struct Headings {
  std::string footer = "Glass Office - Corvan Glass 2024 - repsoh";
  std::vector<std::string> heads = {"Clearview Glass Pty Ltd", "Stock On Hand", "As At : 31/01/2024"};
};

// Opens layout over the work tables of folder, sets the headings and writes
// kind to out.
report::Status Export(const std::string& layout, const std::string& folder, report::ExportKind kind,
                      const std::string& out, const Headings& headings = Headings());

// Text of a PDF by pdftotext (-layout keeps the columns); empty when the
// tool fails.
std::string PdfText(const std::string& pdf, bool layout = true);
// Text of page n (1-based) only.
std::string PdfPageText(const std::string& pdf, int page);
int PdfPageCount(const std::string& pdf);

// The cells of the first sheet of an xlsx, "A1=text" per line, read with
// python3's zipfile (the file as any Office Open XML reader sees it).
std::vector<std::string> XlsxCells(const std::string& xlsx);

// The rows of the first sheet of an xlsx, one line per row: its cells as
// "A=text", a "*" after a bold cell, separated by blanks.
std::vector<std::string> XlsxRows(const std::string& xlsx);

// How often needle occurs in hay.
int Count(const std::string& hay, const std::string& needle);

}  // namespace report_test
