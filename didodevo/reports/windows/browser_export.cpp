#include "didodevo/reports/windows/browser_export.h"

#include <algorithm>

#include "peldll/windows/bbrowser_color.h"
#include "platform/gui/command_dispatch.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

// The length a copied column takes: room for whatever the source column
// shows (a computed column's length is its picture's, not its values').
int LengthFor(char type, int length) {
  switch (type) {
    case 'N':
      return std::max(length, 18);
    case 'D':
      return 8;
    case 'L':
      return 1;
    default:
      return std::max(length, 254);
  }
}

}  // namespace

peldll::ReportStructure BrowserExportShape(peldll::BBROWSERCOLORBASE& source) {
  peldll::ReportStructure shape;
  for (int i = 1; i <= source.openColumnCount(); ++i) {
    const grid::GridColumn* c = source.getOpenColumn(i);
    char type = c->valType();
    if (type != 'N' && type != 'D' && type != 'L') type = 'C';  // memos and the rest as text
    const int length = LengthFor(c->valType(), c->length());
    const int decimals = type == 'N' ? (c->length() > 0 ? c->fieldSpec().decimals : 4) : 0;
    // A comma in the heading would add a field to the CSV line.
    std::string caption = c->caption().toStdString();
    std::replace(caption.begin(), caption.end(), ',', ' ');
    shape.push_back(peldll::ReportColumn("CFIELD" + std::to_string(i), type, length, decimals, caption).Total(0));
  }
  return shape;
}

peldll::ReportRows RunBrowserExport(peldll::BBROWSERCOLORBASE& source, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  xbase::DataServer* table = source.server();
  if (!table) return out;
  std::vector<const grid::GridColumn*> columns;
  for (int i = 1; i <= source.openColumnCount(); ++i) columns.push_back(source.getOpenColumn(i));
  // The rows as the grid walks them (in its order, scope and filter), taken
  // first: the bar lets events run, and a repaint of the source may move its
  // table meanwhile. Each row is then read at its record, through the grid's
  // relations (a service line and its item).
  std::vector<uint32_t> recnos;
  source.forEachRow([&](xbase::DataServer& shown) { recnos.push_back(shown.recNo()); });
  const unsigned count = static_cast<unsigned>(recnos.size());
  unsigned at = 0;
  for (uint32_t rec : recnos) {
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    if (!table->goTo(rec)) continue;
    peldll::ReportRow row;
    for (const grid::GridColumn* c : columns) {
      runtime::Value v = c->value(*table);
      if (v.isText()) {
        std::string text = v.text();
        std::replace(text.begin(), text.end(), ',', ' ');
        v = runtime::Value(text);
      }
      row.push_back(std::move(v));
    }
    out.rows.push_back(std::move(row));
  }
  (void)table->goTop();
  return out;
}

REPBROWSEREXPORT::REPBROWSEREXPORT(QObject* owner, peldll::BBROWSERCOLORBASE* source, const std::string& title)
    : SalesReportBase(owner), source_(source) {
  setObjectName("REPBROWSEREXPORT");
  lNoGraph = true;
  setWindowTitle(QString::fromStdString(title));
  cExportName = runtime::AllTrim(title);
}

void REPBROWSEREXPORT::ProcessButton() {
  if (!source_) return;
  (void)RunReport(BrowserExportShape(*source_),
                  [&](const peldll::RunProgress& progress) { return RunBrowserExport(*source_, progress); });
  for (QWidget* b : std::initializer_list<QWidget*>{oPreviewButton, oPrintButton, oExportButton}) {
    if (b) b->setEnabled(false);
  }
}

QWidget* OpenBrowserExport(QWidget* active, QObject* owner) {
  QObject* page = active;
  if (auto* tabs = dynamic_cast<gui::CommandForwarder*>(active)) {
    if (QObject* p = tabs->commandPage()) page = p;
  }
  if (!page || !active) return nullptr;
  auto* grid = page->findChild<peldll::BBROWSERCOLORBASE*>();
  if (!grid || grid->openColumnCount() == 0) return nullptr;
  std::string title = active->windowTitle().toStdString();
  if (auto* w = qobject_cast<QWidget*>(page); w && w != active && !w->windowTitle().isEmpty()) {
    title = runtime::AllTrim(title) + " " + w->windowTitle().toStdString();
  }
  return new REPBROWSEREXPORT(owner, grid, title);
}

}  // namespace didodevo::reports
