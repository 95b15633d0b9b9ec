#pragma once
// A rendered report: pages of placed items with every value already turned
// into text, and the sheet rows for the spreadsheet export. The outputs
// (PDF, printer, preview, HTML, spreadsheet) only draw or write it, so they
// all show the same thing; the file outputs and the printer take it page by
// page from a DocumentSource, the preview holds it whole. Positions are millimetres from the page's
// top left corner.
#include <QImage>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/layout.h"
#include "platform/runtime/value.h"

namespace report {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct TextItem {
  Rect box;
  std::string text;
  FontSpec font;
  HAlign align = HAlign::kLeft;
  VAlign valign = VAlign::kTop;
  bool wrap = false;
  std::string color = "#000000";
  // A note printed with its formatting: the stored RTF, drawn in the box
  // (bold, italic, underline, sizes, colours, alignment, lines); text keeps
  // what it reads, for the outputs that carry no formatting.
  std::string rtf;
};

struct LineItem {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.2;
  std::string color = "#000000";
};

struct BoxItem {
  Rect box;
  double lineWidth = 0.2;  // 0: no frame
  std::string color = "#000000";
  std::string fill;  // empty: not filled
};

struct ImageItem {
  Rect box;
  QImage image;  // drawn scaled into the box, keeping its proportions
};

struct BarcodeItem {
  Rect box;
  // Widths in modules, bar first, alternating bar and space (quiet zones
  // not included).
  std::vector<int> modules;
  std::string text;  // printed under the bars when not empty
  FontSpec font;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem, BarcodeItem>;

struct Page {
  double width = 210, height = 297;  // as printed
  bool landscape = false;
  std::vector<Item> items;
  int number = 1;  // within its document
  int count = 1;   // pages of its document
};

// One row of the spreadsheet. Detail rows hold the sheet section's values;
// heading rows (group and section headers) and total rows (group, section
// and report footers) hold their bands' values in the columns they stand
// over on the page, so the sheet shows the report's structure.
enum class SheetRowKind { kDetail, kHeading, kTotal };

struct SheetRow {
  SheetRowKind kind = SheetRowKind::kDetail;
  std::vector<runtime::Value> cells;  // one per heading; nil: empty cell
  std::vector<std::string> formats;   // per cell; empty (or short): the column's
};

// The spreadsheet: a column per value element of the sheet section's
// detail band, left to right, after a document column when several
// documents' lines are output.
struct Sheet {
  std::string name;
  std::vector<std::string> headings;
  std::vector<std::string> numberFormats;  // spreadsheet format per column; empty: general
  std::vector<SheetRow> rows;
};

// Where a report goes while it renders: pages and sheet rows, one at a time
// and in order, so that no output holds more than a page.
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  // Once, before any page or row: the title and the sheet's name, headings
  // and formats (its rows empty). False stops the rendering.
  virtual bool begin(const std::string& title, const Sheet& columns) = 0;
  // A finished page (its number and count set). False stops the rendering.
  virtual bool page(Page&& page) = 0;
  virtual bool sheetRow(SheetRow&& row) = 0;
};

// Produces a document into a sink, as often as asked, the same each time
// (the printer renders again for each collated copy it must make itself).
// False: the sink stopped it.
using DocumentSource = std::function<bool(DocumentSink&)>;

struct Document {
  std::string title;
  std::vector<Page> pages;
  Sheet sheet;

  // Adds other's pages after these (several documents in one print job);
  // the sheet keeps these rows and gains other's when the columns agree.
  void append(Document other);
};

// A source replaying a document held in memory (the preview's).
// REQUIRES: doc outlives the source.
DocumentSource SourceOf(const Document& doc);

// A sink that keeps everything: the whole document in memory.
class DocumentCollector : public DocumentSink {
 public:
  bool begin(const std::string& title, const Sheet& columns) override;
  bool page(Page&& page) override;
  bool sheetRow(SheetRow&& row) override;
  Document take() { return std::move(doc_); }

 private:
  Document doc_;
};

}  // namespace report
