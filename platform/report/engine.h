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
// - The sheet gets a row per printed detail row of the sheet section (per
//   label printed on a label sheet) and, where their bands print, rows for
//   the headers and footers of that section, of its groups and of the
//   sections above it, and for the report footer.
// REQUIRES: a QGuiApplication exists.
#include "platform/report/bound_report.h"
#include "platform/report/document.h"

namespace report {

// Renders the report with its variables as they are now into sink, page by
// page: a page goes to the sink when it is finished and is not kept, so the
// memory used does not grow with the rows. When a page-number element shows
// {pages}, a first pass counts the pages. The bound report's row cursors and
// totals are used and left changed; rendering again gives the same pages and
// rows. False when the sink stopped it.
bool RenderTo(BoundReport& report, DocumentSink& sink);

// The whole document in memory (the preview's and the tests').
Document Render(BoundReport& report);

}  // namespace report
