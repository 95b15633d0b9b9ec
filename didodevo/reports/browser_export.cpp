/*
 * Turns the open columns of a browser into a report, so that what is on screen can be previewed,
 * printed or exported. OpenBrowserExport finds the browser in the active window and makes the
 * report window; its ProcessButton builds the structure with BrowserExportShape and the rows with
 * RunBrowserExport. Both walk the open columns from 1 upwards, and cells match headings by
 * position alone, so the two must keep the same order.
 */
#include "didodevo/reports/browser_export.h"

#include <algorithm>

#include "peldll/windows/bbrowser_color.h"
#include "platform/gui/command_dispatch.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

// The length a copied column needs when its own leaves it open.
int LengthFor(char type, int length) {
  // A memo's own length is raised to at least 254, so 10 becomes 254, while other types keep
  // theirs.
  if (length > 0) return type == 'M' ? std::max(length, 254) : length;
  switch (type) {
    case 'N':
      return 18;
    case 'D':
      return 8;
    case 'L':
      return 1;
    default:
      return 254;
  }
}

}  // namespace

peldll::ReportStructure BrowserExportShape(peldll::BBROWSERCOLORBASE& source) {
  peldll::ReportStructure shape;
  for (int i = 1; i <= source.openColumnCount(); ++i) {
    const grid::GridColumn* c = source.getOpenColumn(i);
    char type = c->valType();
    if (type != 'N' && type != 'D' && type != 'L') type = 'C';  // memos and the rest as text
    // The column's own type goes in here, not the mapped one: a memo is already 'C' in type and
    // would miss its minimum of 254.
    const int length = LengthFor(c->valType(), c->length());
    // A number column of open length gets four decimals, within the width of 18 from LengthFor.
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
  const unsigned count = table->keyCount();
  unsigned at = 0;
  // This moves the record pointer of the browser's own table, so the table is put back on its
  // first row afterwards, even when the run is aborted.
  for (bool more = table->goTop(); more && !table->eof(); more = table->skip(1)) {
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    peldll::ReportRow row;
    for (const grid::GridColumn* c : columns) {
      runtime::Value v = c->value(*table);
      if (v.isText()) {
        std::string text = v.text();
        // Text cells lose their commas for the same reason as the headings: "Smith, John" would
        // otherwise make two fields.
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
  // A window that forwards commands to a page is searched only within that page, so the browser
  // found is not one on another tab.
  if (auto* tabs = dynamic_cast<gui::CommandForwarder*>(active)) {
    if (QObject* p = tabs->commandPage()) page = p;
  }
  if (!page || !active) return nullptr;
  auto* grid = page->findChild<peldll::BBROWSERCOLORBASE*>();
  if (!grid || grid->openColumnCount() == 0) return nullptr;
  std::string title = active->windowTitle().toStdString();
  // A page with a title of its own adds it: "Clients" with a page "Orders" gives "Clients Orders".
  if (auto* w = qobject_cast<QWidget*>(page); w && w != active && !w->windowTitle().isEmpty()) {
    title = runtime::AllTrim(title) + " " + w->windowTitle().toStdString();
  }
  return new REPBROWSEREXPORT(owner, grid, title);
}

}  // namespace didodevo::reports
