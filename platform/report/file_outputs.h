#pragma once
// A rendered document written to a file. Each writer takes the document
// page by page (and row by row) from its source, so it holds one page at a
// time, builds the file under a temporary name beside path and puts it in
// place only when complete: a failure leaves no half-written file (and an
// older file at path unchanged).
// REQUIRES: a QGuiApplication exists (for fonts and images).
#include <string>

#include "platform/report/document.h"
#include "platform/report/status.h"

namespace report {

// PDF: every page at its size, text as text (searchable, extractable),
// title in the document information.
Status WritePdf(const DocumentSource& source, const std::string& path);
Status WritePdf(const Document& doc, const std::string& path);
// The same with copies, each page repeated in turn or, collated, the whole
// document again for each copy. A write the disk refuses (full, or a folder
// that cannot be written) fails with the system's reason and leaves no file.
Status WritePdf(const DocumentSource& source, const std::string& path, int copies, bool collate);

// Office Open XML spreadsheet (libxlsxwriter, in its constant-memory mode):
// the sheet's headings in bold in row 1 (frozen), then its rows in order,
// heading and total rows in bold; numbers, dates and logicals in their cell
// types, numbers in the cell's or else the column's format, texts as texts.
// Text that is not valid UTF-8 is mended (runtime::MendUtf8: each stray
// byte read as Windows-1252), so the file always opens.
Status WriteSpreadsheet(const DocumentSource& source, const std::string& path);
Status WriteSpreadsheet(const Document& doc, const std::string& path);

// XHTML: one block per page, each item placed where it is on the page
// (millimetres), images and bar codes inline, page breaks for printing. The
// file is well-formed XML, so any XML reader takes it.
Status WriteHtml(const DocumentSource& source, const std::string& path);
Status WriteHtml(const Document& doc, const std::string& path);

}  // namespace report
