#pragma once
// A rendered report: pages of placed items with every value already turned
// into text, and the detail rows as a table for the spreadsheet export. The
// outputs (PDF, printer, preview, HTML, spreadsheet) only draw or write it,
// so they all show the same thing. Positions are millimetres from the page's
// top left corner.
#include <QImage>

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

// The detail rows of one section as a table: a column per value element of
// its detail band, left to right.
struct Sheet {
  std::string name;
  std::vector<std::string> headings;
  std::vector<std::string> numberFormats;  // spreadsheet format per column; empty: general
  std::vector<std::vector<runtime::Value>> rows;
};

struct Document {
  std::string title;
  std::vector<Page> pages;
  Sheet sheet;

  // Adds other's pages after these (several documents in one print job);
  // the sheet keeps these rows and gains other's when the columns agree.
  void append(Document other);
};

}  // namespace report
