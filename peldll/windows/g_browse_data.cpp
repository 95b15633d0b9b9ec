/*
 * Adapts the list window for windows that draw on themselves and can change grids. SetBrowser
 * installs the keys on the new grid and empties the search captions, which makes the next
 * ColumnSet rebuild them from that grid. FilterSet relies on ColumnSet for the dialog's choices
 * and on cFilterExpr for its answer. Captions go through SetCaption, which adds the module name
 * under the shell.
 */
#include "peldll/windows/g_browse_data.h"

#include <QPainter>

#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/server_context.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

gBrowseDataBase::gBrowseDataBase(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : BrowseDataBase(owner, server, extra) {
  nModule = static_cast<unsigned>(ModuleID(0));
}

void gBrowseDataBase::SetCaption(const QString& caption) {
  QString text = caption.trimmed();
  if (dynamic_cast<PelShellWindow*>(owner())) text += QStringLiteral(" : ") + QString::fromStdString(ShellModuleName());
  setWindowTitle(text);
}

// The base is taken once, from the first title that is not empty, so a new suffix replaces the
// last one instead of following it. With module "Stock", the title "Glass : Stock" gives the base
// "Glass", and the suffix " A" then shows "Glass A : Stock".
bool gBrowseDataBase::CaptionSet(const QString& suffix) {
  if (captionBase_.isEmpty()) {
    // The base is the caption as given, without the module name that the
    // caption write adds again, so the caption never grows.
    captionBase_ = windowTitle();
    const QString module = QStringLiteral(" : ") + QString::fromStdString(ShellModuleName());
    if (dynamic_cast<PelShellWindow*>(owner()) && captionBase_.endsWith(module)) captionBase_.chop(module.size());
  }
  SetCaption(captionBase_ + suffix);
  return true;
}

void gBrowseDataBase::SetBrowser(BBROWSERCOLOR* g) {
  // Runs first, so that clearing the keys below also removes those set up by the base class.
  BrowseDataBase::SetBrowser(g);
  if (!g) return;
  // No Shift+Tab here.
  g->clearKeyCommands();
  g->addKeyCommand(QKeySequence(Qt::Key_Delete), [this] { DeleteRecord(); });
  g->addKeyCommand(QKeySequence(Qt::Key_Home), [this] { gopagetop(); });
  g->addKeyCommand(QKeySequence(Qt::Key_End), [this] { gopagebottom(); });
  g->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { arrowright(); });
  g->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { arrowleft(); });
  g->addKeyCommand(QKeySequence(Qt::Key_Backspace), [this] { BackSpace(); });
  g->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Backspace), [this] { ControlBackSpace(); });
  g->addKeyCommand(QKeySequence(Qt::Key_Tab), [this] { TabKeyNext(); });
  g->recalculate();
  // The column descriptions point to columns of the grid they were built from, so they must be
  // rebuilt after a change of grid.
  aCaptions.clear();
}

void gBrowseDataBase::ColumnSet() {
  // Filled captions mean the work is done; only emptying them forces a rebuild.
  if (!aCaptions.empty() || !Browser() || !Browser()->server()) return;
  xbase::DataServer& s = *Browser()->server();
  aColumnDesc.clear();
  for (int pos = 1; pos <= s.fieldCount(); ++pos) {
    grid::GridColumn* c = Browser()->getOpenColumn(runtime::Upper(s.field(pos).name));
    if (!c || c->caption().trimmed().isEmpty()) continue;
    const std::string caption = c->caption().toStdString();
    // Both lists grow together, so one index serves both. The search caption loses its "*", while
    // the description keeps the caption as shown.
    aCaptions.push_back(runtime::AllTrim(runtime::StrTran(caption, "*")));
    aColumnDesc.push_back({caption, {runtime::Upper(s.field(pos).name)}, s.field(pos), c->picture(), c, false});
  }
}

void gBrowseDataBase::CaptionDoubleClick(grid::GridColumn* column) {
  if (!Browser() || !column) return;
  // openColumnNo gives 0 for a column that is not open, and the search field then stays as it is.
  const int n = Browser()->openColumnNo(column);
  if (n != 0) Browser()->SearchColumnSet(n);
}

void gBrowseDataBase::CellDoubleClick(grid::GridColumn*) { ViewForm(); }

void gBrowseDataBase::SELECTAll() {
  if (Browser()) Browser()->selectAll();
}

void gBrowseDataBase::SELECTNone() {
  if (Browser()) Browser()->selectNone();
}

void gBrowseDataBase::KeyCtrlZero() {
  nRefreshSeconds = 10;
  SetRefreshTimer();
  KeyCtrlQuestion();
}

void gBrowseDataBase::FilterSet() {
  ColumnSet();
  const std::string before = cFilterExpr;
  // Emptied before the dialog so that an expression found afterwards can only be a new one.
  cFilterExpr.clear();
  RunSearchDialog({this, aCaptions, aColumnDesc, false, false});
  // A cancelled dialog applies nothing: the filter in force stays as it is.
  if (cFilterExpr.empty()) {
    cFilterExpr = before;
    return;
  }
  if (Browser() && Browser()->server()) {
    std::string error;
    Browser()->suspendNotification();
    if (!grid::SetFilterOn(*Browser()->server(), cFilterExpr, &error)) WarnUser(error);
    Browser()->showFromTop();
    EnableMenuOperation("FilterRemove", true);
    EnableMenuOperation("FilterShow", true);
  }
}

void gBrowseDataBase::FilterRemove() {
  // As the list windows do: the expression goes with the filter and the
  // filter's menu commands are disabled.
  BrowseDataBase::FilterRemove();
}

void gBrowseDataBase::SetWindowWidthTo(int width) {
  if (width != 0) resize(width, height());
}

void gBrowseDataBase::paintEvent(QPaintEvent* event) {
  BrowseDataBase::paintEvent(event);
  // Created after the base class has painted, since Qt allows one active painter per widget. Draw
  // comes last and so paints over the shapes.
  QPainter p(this);
  surface_.Paint(p);
  Draw(p);
}

void gBrowseDataBase::FocusGained() { PelDataWindow::FocusGained(); }

}  // namespace peldll
