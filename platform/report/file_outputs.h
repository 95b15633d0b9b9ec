#pragma once
// A rendered document written to a file. Each writer builds the file under a
// temporary name beside path and puts it in place only when complete, so a
// failure leaves no half-written file (and an older file at path unchanged).
// REQUIRES: a QGuiApplication exists (for fonts and images).
#include <string>

#include "platform/report/document.h"
#include "platform/report/status.h"

namespace report {

// PDF: every page at its size, text as text (searchable, extractable),
// title in the document information.
Status WritePdf(const Document& doc, const std::string& path);

// Office Open XML spreadsheet (libxlsxwriter): the sheet's headings in bold
// in row 1 (frozen), one row per detail row; numbers, dates and logicals in
// their cell types, numbers in the columns' formats, texts as texts.
Status WriteSpreadsheet(const Document& doc, const std::string& path);

// XHTML: one block per page, each item placed where it is on the page
// (millimetres), images and bar codes inline, page breaks for printing. The
// file is well-formed XML, so any XML reader takes it.
Status WriteHtml(const Document& doc, const std::string& path);

}  // namespace report
