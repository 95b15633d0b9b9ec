/*
 * Lays out the span table's columns for a grid and wraps that grid in a shared, read-as-you-go
 * list window. The same column list supplies first the field order and then the captions and
 * widths, so the two cannot drift apart.
 */
#include "didodevo/glassselection/windows/span_browser.h"

#include "peldll/tables/span1288.h"
#include "peldll/windows/bbrowser_color.h"

namespace didodevo::glassselection {

std::vector<SpanColumn> SpanBrowserColumns() {
  std::vector<SpanColumn> columns = {{"THICK", "Thick", 50}, {"GLASSTYPE", "Type", 80}, {"GTYPEN", "", 0}};
  static const struct {
    const char* band;
    const char* caption;
  } kBands[] = {{"100", "AR=1"},   {"125", "AR=1.25"}, {"150", "AR=1.5"}, {"175", "AR=1.75"}, {"200", "AR=2"},
                {"250", "AR=2.5"}, {"300", "AR=3"},    {"500", "AR=5"},   {"000", "2 Sides"}};
  for (int k = 1; k <= 4; ++k) {
    for (const auto& b : kBands) {
      // Field names join the constant's number and the band: k = 1 with band "125" gives ASP1125,
      // captioned "AR=1.25,K1". Three leading columns plus 4 x 9 make 39.
      columns.push_back({"ASP" + std::to_string(k) + b.band, std::string(b.caption) + ",K" + std::to_string(k), 90});
    }
  }
  return columns;
}

void SPANBROWSER(peldll::BBROWSERCOLOR& grid, peldll::Span1288& span) {
  const std::vector<SpanColumn> columns = SpanBrowserColumns();
  std::vector<std::string> fields;
  for (const SpanColumn& c : columns) fields.push_back(c.field);
  grid.SetColorCondition({});
  grid.use(&span, fields);
  for (const SpanColumn& c : columns) {
    grid::GridColumn* column = grid.getColumn(c.field);
    // GTYPEN has an empty caption, so it keeps the grid's own heading and width.
    if (!column || c.caption.empty()) continue;
    column->setCaption(QString::fromStdString(c.caption));
    column->setWidth(c.width);
  }
  grid.SetWindow({}, {}, 0);
}

SpanConstantsList::SpanConstantsList(QObject* owner)
    : BrowseData(owner), span_(std::make_unique<peldll::Span1288>(peldll::OpenArgs{.shared = true})) {
  setObjectName("SPAN1288LIST");
  setWindowTitle("AS 1288 Span Constants");
  if (span_->isOpen()) SPANBROWSER(*oGrid, *span_);
  setAMenu({4});
}

// span_ is destroyed before the base class part, so the grid must let go of the table first.
SpanConstantsList::~SpanConstantsList() { oGrid->use(nullptr); }

}  // namespace didodevo::glassselection
