#pragma once
// The layout engine: walks a bound layout's rows and places its bands on
// pages.
//
// - Each page starts with the page header (unless the layout leaves it off
//   the first page) and any group header marked repeatHeader of the groups
//   still open, and ends with the page footer at the bottom margin.
// - A band never splits: one that does not fit below the last goes to the
//   next page (an empty page takes it whatever its height, cut at the page
//   edge). A group header moves with the first detail row below it.
// - Group headers are evaluated on the group's first row, footers on its
//   last; totals count a row before its detail band prints, so a detail
//   band shows running totals and a footer the whole group's.
// - A label sheet prints each row's copies (rounded; none for 0 or less, at
//   most 10,000) across then down, or down first.
// - {page} and {pages} in page-number elements count the pages of the
//   document (of each row, with resetPageNumbers).
// REQUIRES: a QGuiApplication exists.
#include "platform/report/bound_report.h"
#include "platform/report/document.h"

namespace report {

// Renders the report with its variables as they are now. The bound report's
// row cursors and totals are used and left changed; rendering again gives
// the same document.
Document Render(BoundReport& report);

}  // namespace report
