#include "peldll/windows/browse_data.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/table_object.h"
#include "peldll/windows/column_stats.h"
#include "peldll/windows/server_tables.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/server_context.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace {

std::string NoStars(const std::string& s) { return runtime::AllTrim(runtime::StrTran(s, "*")); }

// A part of a sort key on several columns whose text order is the order of
// the column's values: numbers shifted past zero by one digit more than
// the field holds and written at a fixed width, dates as yyyymmdd,
// logicals as F before T.
std::string SortPart(const grid::GridColumn& c) {
  if (c.propertyExist("SortString")) return c.propertyGet("SortString").text();
  const std::string f = "server:" + c.fieldName();
  switch (c.valType()) {
    case 'N': {
      const int d = c.fieldSpec().decimals;
      const int whole = std::clamp(c.fieldSpec().length > 0 ? c.fieldSpec().length - d : 15, 1, 15);
      const std::string offset = "1" + std::string(static_cast<size_t>(whole), '0');
      return "STR(" + f + " + " + offset + ", " + std::to_string(whole + d + 3) + ", " + std::to_string(d) + ")";
    }
    case 'D':
      return "DTOS(" + f + ")";
    case 'L':
      return "IIF(" + f + ", \"T\", \"F\")";
    default:
      return f;
  }
}

}  // namespace

int CascadeOffset(int childWindows) { return 20 * (10 % (childWindows + 1)) + 10; }

BrowseDataBase::BrowseDataBase(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : PelDataWindow(ListTable(), owner, server, extra) {}

BrowseDataBase::~BrowseDataBase() = default;

void BrowseDataBase::SetBrowser(BBROWSERCOLOR* g) {
  oBrowser = g;
  if (!oBrowser) return;
  oBrowser->setSelectionMode(grid::SelectionMode::kMultiple);
  // The row selector: a check box per row that shows and toggles the selection.
  oBrowser->setSelectionColumn(true);
  oBrowser->setLogicAsCheckBox(true);
  oBrowser->setRowHeightVariable(true);
  oBrowser->setRowHeightMax(80);
  oBrowser->setColumnMove(true);
  oBrowser->setColumnResize(true);
  oBrowser->setCaptionClicks(true);
  const BrowserSettings s = CurrentBrowserSettings();
  if (s.font != 0 || s.textPitch != 0) oBrowser->setGridFont(SettingsFont(s.font, s.textPitch));
  nRefreshSeconds = static_cast<unsigned>(s.refreshSeconds);
  SetRefreshTimer();
  oBrowser->clearKeyCommands();
  oBrowser->addKeyCommand(QKeySequence(Qt::Key_Delete), [this] { DeleteRecord(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::Key_Home), [this] { gopagetop(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::Key_End), [this] { gopagebottom(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { arrowright(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { arrowleft(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::Key_Backspace), [this] { BackSpace(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_Backspace), [this] { ControlBackSpace(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::Key_Tab), [this] { TabKeyNext(); });
  oBrowser->addKeyCommand(QKeySequence(Qt::SHIFT | Qt::Key_Tab), [this] { TabKeyPrevious(); });
  // A list on a window's page gives Tab back to the window, so its tabs and
  // buttons can be reached again; a list window keeps it for its search column.
  oBrowser->setTabLeaves(
      [this] { return !isWindow() && !(parentWidget() && parentWidget()->inherits("QMdiSubWindow")); });
  oBrowser->setCurrentColumn(1);
  connect(oBrowser, &grid::GlassGrid::captionClicked, this, &BrowseDataBase::CaptionClick, Qt::UniqueConnection);
  connect(oBrowser, &grid::GlassGrid::captionDoubleClicked, this, &BrowseDataBase::CaptionDoubleClick,
          Qt::UniqueConnection);
  connect(oBrowser, &grid::GlassGrid::footerDoubleClicked, this, &BrowseDataBase::FooterDoubleClick,
          Qt::UniqueConnection);
  connect(oBrowser, &grid::GlassGrid::cellDoubleClicked, this, &BrowseDataBase::CellDoubleClick, Qt::UniqueConnection);
  connect(oBrowser, &grid::GlassGrid::rowsSelected, this, &BrowseDataBase::RowSelect, Qt::UniqueConnection);
  connect(oBrowser, &grid::GlassGrid::selectorDoubleClicked, this, &BrowseDataBase::DidodevoDoubleClick,
          Qt::UniqueConnection);
  oBrowser->setToolTipProvider([this](uint32_t recno, int column) {
    if (!oBrowser->isRowSelected(recno) || column <= 0) return QString();
    return ToolTipGet(recno, column);
  });
}

QString BrowseDataBase::ToolTipGet(uint32_t, int) { return {}; }

bool BrowseDataBase::DeleteRight() {
  if (NMODULE == 0 || NMODULE > 31) return true;
  return pel3dll::SecurityExpand(UserRights(), int64_t{1} << (NMODULE - 1));
}

// --- navigation

void BrowseDataBase::gotop() {
  if (oBrowser) oBrowser->goTop();
}
void BrowseDataBase::gobottom() {
  if (oBrowser) oBrowser->goBottom();
}
void BrowseDataBase::skipnext() {
  if (oBrowser) oBrowser->skip(1);
}
void BrowseDataBase::skipprevious() {
  if (oBrowser) oBrowser->skip(-1);
}
void BrowseDataBase::gopagetop() {
  if (!oBrowser || !oBrowser->server() || oBrowser->firstVisibleRecno() == 0) return;
  oBrowser->server()->goTo(oBrowser->firstVisibleRecno());
  oBrowser->followServer();
}
void BrowseDataBase::gopagebottom() {
  if (!oBrowser || !oBrowser->server() || oBrowser->lastVisibleRecno() == 0) return;
  oBrowser->server()->goTo(oBrowser->lastVisibleRecno());
  oBrowser->followServer();
}
void BrowseDataBase::arrowleft() {
  if (oBrowser) oBrowser->skipToCell(1);
}
void BrowseDataBase::arrowright() {
  if (oBrowser) oBrowser->skipToCell(oBrowser->openColumnCount());
}
void BrowseDataBase::BrowserFocus() {
  if (oBrowser) oBrowser->dataViewport()->setFocus();
}

// --- search order (table grids) and caption

void BrowseDataBase::BackSpace() {
  if (oBrowser) oBrowser->SearchKeyReduce();
}
void BrowseDataBase::ControlBackSpace() {
  if (!oBrowser) return;
  oBrowser->SearchKeyReSet();
  oBrowser->SearchKey();
}
void BrowseDataBase::TabKeyNext() {
  if (oBrowser) oBrowser->SearchFieldIncrement(1);
}
void BrowseDataBase::TabKeyPrevious() {
  if (oBrowser) oBrowser->SearchFieldIncrement(-1);
}
void BrowseDataBase::ColumnSort(int n) {
  if (oBrowser) oBrowser->SearchColumnGet(n);
}

bool BrowseDataBase::CaptionSet(const QString& suffix) {
  if (cCaptionBase.isEmpty()) cCaptionBase = windowTitle();
  setWindowTitle(cCaptionBase + suffix);
  if (auto* o = dynamic_cast<GridOwner*>(owner())) o->CaptionSet(suffix);
  return true;
}

void BrowseDataBase::CaptionDoubleClick(grid::GridColumn* column) {
  if (!oBrowser || !column) return;
  if (!lBAS) {
    const int n = oBrowser->openColumnNo(column);
    if (n != 0) oBrowser->SearchColumnSet(n);
    return;
  }
  sortArray(column);
}

void BrowseDataBase::sortArray(grid::GridColumn* clicked) {
  auto* mem = dynamic_cast<xbase::MemTable*>(oBrowser->server());
  if (!mem || clicked->computed()) return;
  int further = 0;
  for (int i = 1; i <= oBrowser->openColumnCount(); ++i) {
    if (i <= static_cast<int>(aSortColumns.size())) {
      SortColumn& e = aSortColumns[static_cast<size_t>(i - 1)];
      if (e.primary) {
        e.primary = false;
        e.selected = false;
      }
      if (e.selected) ++further;
    }
    grid::GridColumn* c = oBrowser->getOpenColumn(i);
    c->setCaptionView(oBrowser->HighLightViewNormal());
    c->setCaptionSortMarker(0);
  }
  bool descending = false;
  auto it = std::find_if(aSortColumns.begin(), aSortColumns.end(),
                         [&](const SortColumn& e) { return e.caption == clicked->caption(); });
  if (it != aSortColumns.end()) {
    it->selected = true;
    it->primary = true;
    it->descending = !it->descending;
    it->order = 0;
    clicked->setCaptionView(oBrowser->HighLightViewDark());
    clicked->setCaptionSortMarker(it->descending ? grid::kSortDescending : grid::kSortAscending);
    descending = it->descending;
  }
  std::string key;
  if (further < 1) {
    key = clicked->propertyExist("SortString") ? clicked->propertyGet("SortString").text()
                                               : "server:" + clicked->fieldName();
  } else {
    std::vector<SortColumn> sorted = aSortColumns;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SortColumn& a, const SortColumn& b) { return a.order < b.order; });
    for (const SortColumn& e : sorted) {
      if (!e.selected) continue;
      grid::GridColumn* c = oBrowser->getColumn(e.name);
      if (!c) continue;
      if (!key.empty()) key += " + ";
      key += SortPart(*c);
    }
  }
  oBrowser->recalculate();
  mem->clearOrders();
  const xbase::Status s = mem->createOrder({"BROWSE", key, "", descending, false});
  if (!s.ok()) WarnUser(s.message());
  oBrowser->goTop();
}

void BrowseDataBase::CaptionClick(grid::GridColumn* column, Qt::KeyboardModifiers modifiers) {
  if (!oBrowser || !column || column->computed() || !lBAS || !(modifiers & Qt::ControlModifier)) return;
  auto it = std::find_if(aSortColumns.begin(), aSortColumns.end(),
                         [&](const SortColumn& e) { return e.caption == column->caption(); });
  if (it == aSortColumns.end()) return;
  it->selected = !it->selected;
  if (it->selected) {
    column->setCaptionView(oBrowser->HighLightViewDark());
  } else {
    it->primary = false;
    it->order = 0;
    column->setCaptionView(oBrowser->HighLightViewNormal());
  }
  oBrowser->recalculate();
  int highest = 0;
  for (const SortColumn& e : aSortColumns) {
    if (e.selected) highest = std::max(highest, e.order);
  }
  it->order = highest + 1;
}

// --- selection

void BrowseDataBase::SELECTAll() {
  if (!oBrowser) return;
  oBrowser->selectAll();
  oBrowser->FooterPut();
}
void BrowseDataBase::SELECTNone() {
  if (!oBrowser) return;
  oBrowser->selectNone();
  oBrowser->FooterPut();
}
void BrowseDataBase::RowSelect(int count) {
  if (oBrowser && count > 1) oBrowser->FooterPut();
}
void BrowseDataBase::RowVariableEn() {
  if (!oBrowser) return;
  oBrowser->RowVariable(true);
  oBrowser->recalculate();
  oBrowser->refresh();
}
void BrowseDataBase::RowVariableDis() {
  if (!oBrowser) return;
  oBrowser->RowVariable(false);
  oBrowser->recalculate();
  oBrowser->refresh();
}

// --- refresh interval

void BrowseDataBase::SetRefreshTimer() {
  if (!oBrowser) return;
  oBrowser->SetRefreshTime(static_cast<int>(nRefreshSeconds) * 1000);
  oBrowser->refresh();
}
void BrowseDataBase::KeyCtrlPlus() {
  ++nRefreshSeconds;
  SetRefreshTimer();
  KeyCtrlQuestion();
}
void BrowseDataBase::KeyCtrlMinus() {
  if (nRefreshSeconds > 0) --nRefreshSeconds;
  SetRefreshTimer();
  KeyCtrlQuestion();
}
void BrowseDataBase::KeyCtrlPeriod() {
  nRefreshSeconds = 0;
  SetRefreshTimer();
  KeyCtrlQuestion();
}
void BrowseDataBase::KeyCtrlZero() {
  nRefreshSeconds = static_cast<unsigned>(CurrentBrowserSettings().refreshSeconds);
  SetRefreshTimer();
  KeyCtrlQuestion();
}
void BrowseDataBase::KeyCtrlQuestion() {
  InformUser("Browser Refresh Is Set To " + std::to_string(nRefreshSeconds) + " Seconds");
}

// --- searchable columns

void BrowseDataBase::ColumnSet() {
  if (!aCaptions.empty() || !oBrowser || !oBrowser->server()) return;
  xbase::DataServer& s = *oBrowser->server();
  aColumnDesc.clear();
  aSortColumns.clear();
  auto captionOf = [](const grid::GridColumn& c) {
    std::string caption = runtime::AllTrim(c.caption().toStdString());
    if (!c.groupCaption().isEmpty()) caption += " " + c.groupCaption().toStdString();
    return caption;
  };
  for (int pos = 1; pos <= s.fieldCount(); ++pos) {
    const std::string name = runtime::Upper(s.field(pos).name);
    grid::GridColumn* c = oBrowser->getColumn(name);
    if (c && c->valType() != 'M') c = oBrowser->getOpenColumn(name);
    if (!c || runtime::AllTrim(c->caption().toStdString()).empty() || c->computed()) continue;
    const std::string caption = captionOf(*c);
    aCaptions.push_back(NoStars(caption));
    aColumnDesc.push_back({caption, {name}, s.field(pos), c->picture(), c, false});
  }
  for (int pos = 1; pos <= oBrowser->openColumnCount(); ++pos) {
    grid::GridColumn* c = oBrowser->getOpenColumn(pos);
    const runtime::Value fields = c->propertyGet("Fields");
    if (!fields.isArray() || fields.array().empty()) continue;
    const int field = s.fieldPos(runtime::AllTrim(fields.array().front().text()));
    if (field <= 0) continue;
    std::vector<std::string> names;
    for (const runtime::Value& f : fields.array()) names.push_back(runtime::Upper(runtime::AllTrim(f.text())));
    const std::string caption = captionOf(*c);
    aCaptions.push_back(NoStars(caption));
    aColumnDesc.push_back({caption, names, s.field(field), c->picture(), c,
                           c->propertyExist("FieldCompound") && c->propertyGet("FieldCompound").logic()});
  }
  // The grid's extra search fields, each searching a field of its own
  // through an open column (the caption keeps its "*" here).
  for (const SearchField& f : oBrowser->searchFields()) {
    if (f.searchName.empty() || !f.searchSpec) continue;
    grid::GridColumn* c = oBrowser->getOpenColumn(f.column);
    if (!c || runtime::AllTrim(c->caption().toStdString()).empty()) continue;
    const std::string caption = captionOf(*c);
    aCaptions.push_back(runtime::AllTrim(caption));
    aColumnDesc.push_back({caption, {runtime::Upper(f.searchName)}, *f.searchSpec, c->picture(), c, false});
  }
}

std::optional<xbase::FieldSpec> BrowseDataBase::FieldSpecification(const std::string& caption) const {
  for (size_t i = 0; i < aCaptions.size(); ++i) {
    if (aCaptions[i] == caption) return aColumnDesc[i].spec;
  }
  return std::nullopt;
}

// --- filter and locate

void BrowseDataBase::LocatePut(const SearchCondition& c) {
  if (c.column < 1 || c.column > static_cast<int>(aColumnDesc.size())) return;
  const SearchColumn& d = aColumnDesc[static_cast<size_t>(c.column - 1)];
  const std::optional<std::string> expr = ConditionExpression(c, d);
  if (!expr) return;
  cSearchExpr = *expr;
  cSearchText = ConditionText(c, d);
  nSearchColumn = c.column;
  searchCondition = c;
}

void BrowseDataBase::FilterPut(const SearchCondition& c) {
  if (c.column < 1 || c.column > static_cast<int>(aColumnDesc.size())) return;
  ++filterPuts_;
  const SearchColumn& d = aColumnDesc[static_cast<size_t>(c.column - 1)];
  const std::optional<std::string> expr = ConditionExpression(c, d);
  if (!expr) return;
  cFilterExpr = *expr;
  cFilterText = ConditionText(c, d);
  nFilterColumn = c.column;
  filterCondition = c;
}

void BrowseDataBase::LocateExpressionPut(const std::string& expression, const std::string& text) {
  if (expression.empty()) return;
  cSearchExpr = expression;
  cSearchText = text;
  nSearchColumn = 0;
  searchCondition.reset();
}

void BrowseDataBase::FilterExpressionPut(const std::string& expression, const std::string& text) {
  if (expression.empty()) return;
  ++filterPuts_;
  cFilterExpr = expression;
  cFilterText = text;
  nFilterColumn = 0;
  filterCondition.reset();
}

void BrowseDataBase::applyLocate() {
  if (cSearchExpr.empty() || !oBrowser || !oBrowser->server()) return;
  grid::LocateOn(*oBrowser->server(), cSearchExpr);
  oBrowser->followServer();
  EnableMenuOperation("LocatePlusNext", true);
  EnableMenuOperation("LocatePlusShow", true);
  oBrowser->refresh();
}

void BrowseDataBase::LocatePlus() {
  ColumnSet();
  RunSearchDialog({this, aCaptions, aColumnDesc, true, lBAS});
  applyLocate();
}

void BrowseDataBase::LocatePlusNext() {
  if (!oBrowser || !oBrowser->server() || !grid::HasContinue(*oBrowser->server())) return;
  grid::ContinueOn(*oBrowser->server());
  oBrowser->followServer();
}

void BrowseDataBase::LocatePlusShow() { InformUser("Current Search : " + cSearchText + " - " + cSearchExpr); }

void BrowseDataBase::FilterSet() {
  ColumnSet();
  if (cSearchExpr.empty()) {
    const int puts = filterPuts_;
    RunSearchDialog({this, aCaptions, aColumnDesc, false, lBAS});
    // A cancelled dialog applies nothing new: the filter in force stays.
    if (filterPuts_ == puts) return;
  } else {
    cFilterExpr = cSearchExpr;
    cFilterText = cSearchText;
    nFilterColumn = nSearchColumn;
    filterCondition = searchCondition;
    cSearchExpr.clear();
  }
  if (!cFilterExpr.empty() && oBrowser && oBrowser->server()) {
    std::string error;
    // The grid reads its rows once, from the top, under the new filter.
    oBrowser->suspendNotification();
    if (!grid::SetFilterOn(*oBrowser->server(), cFilterExpr, &error)) WarnUser(error);
    oBrowser->showFromTop();
    EnableMenuOperation("FilterRemove", true);
    EnableMenuOperation("FilterShow", true);
  }
  if (oBrowser) oBrowser->FooterPut();
}

void BrowseDataBase::FilterRemove() {
  if (oBrowser && oBrowser->server()) {
    oBrowser->suspendNotification();
    grid::SetFilterOn(*oBrowser->server(), "");
    oBrowser->showFromTop();
  }
  cFilterExpr.clear();
  cFilterText.clear();
  filterCondition.reset();
  EnableMenuOperation("FilterRemove", false);
  EnableMenuOperation("FilterShow", false);
  if (oBrowser) oBrowser->FooterPut();
}

void BrowseDataBase::FilterShow() { InformUser("Current Filter : " + cFilterText); }

namespace {
// The readable form the parameters build: "Upper(NAME)  Is Equal To 'ABC'".
std::string ParameterText(const SearchColumn& d, int op, const runtime::Value& value) {
  std::string field = d.fields.empty() ? std::string() : d.fields.front();
  runtime::Value v = value;
  if (d.spec.type == 'C' || d.spec.type == 'M') {
    field = "Upper(" + field + ") ";
    if (v.isText()) v = runtime::Value(runtime::Upper(v.text()));
  }
  std::string shown;
  if (v.isNumber()) {
    shown = runtime::Str(v.number());
  } else if (v.isDate()) {
    shown = runtime::DTOC(v.date());
  } else if (v.isLogic()) {
    shown = v.logic() ? "True" : "False";
  } else {
    shown = v.text();
  }
  return field + " " + OperatorCaption(op) + " '" + shown + "'";
}
}  // namespace

std::string BrowseDataBase::FilterParameters(const std::string& caption, int op, const runtime::Value& value) {
  ColumnSet();
  for (size_t i = 0; i < aCaptions.size(); ++i) {
    if (aCaptions[i] != caption) continue;
    FilterPut({static_cast<int>(i) + 1, op, value});
    cFilterText = ParameterText(aColumnDesc[i], op, value);
    return cFilterText;
  }
  return {};
}

std::string BrowseDataBase::SearchParameters(const std::string& caption, int op, const runtime::Value& value) {
  ColumnSet();
  for (size_t i = 0; i < aCaptions.size(); ++i) {
    if (aCaptions[i] != caption) continue;
    LocatePut({static_cast<int>(i) + 1, op, value});
    cSearchText = ParameterText(aColumnDesc[i], op, value);
    return cSearchText;
  }
  return {};
}

void BrowseDataBase::ColumnFooterSet() {
  if (!oBrowser) return;
  for (int pos = 1; pos <= oBrowser->openColumnCount(); ++pos) {
    oBrowser->getOpenColumn(pos)->setFooter(QString());
    oBrowser->getOpenColumn(pos)->setFooterBackground(std::nullopt);
  }
  int height = 0;
  const int line = 18;
  auto put = [&](int column, const std::string& prefix, const std::string& expr, int colour) {
    if (column < 1 || column > static_cast<int>(aColumnDesc.size())) return;
    grid::GridColumn* c = aColumnDesc[static_cast<size_t>(column - 1)].column;
    if (!c) return;
    height += line;
    QString text = c->footer();
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    c->setFooter(text + QString::fromStdString(prefix + expr));
    c->setFooterBackground(QBrush(PaletteColor(colour)));
  };
  if (!cSearchExpr.empty()) put(nSearchColumn, "Search = ", cSearchExpr, 315);
  if (!cFilterExpr.empty()) put(nFilterColumn, "Filter = ", cFilterExpr, 101);
  oBrowser->setFooterHeight(height);
  oBrowser->recalculate();
}

// --- deletion

bool BrowseDataBase::offersDelete() const {
  return std::find(aMenu().begin(), aMenu().end(), 1) != aMenu().end() ||
         std::find(aMenu().begin(), aMenu().end(), 989) != aMenu().end();
}

void BrowseDataBase::DeleteRecord() {
  if (offersDelete() && DeleteOK() && DeleteRight()) {
    DeleteRows({});
  } else {
    InformUser("Delete Function Not Available.");
  }
}

bool BrowseDataBase::DeleteRows(const std::string& text) {
  if (!oBrowser || !oBrowser->server()) return false;
  // Nothing highlighted: the row the focus is on is the one meant.
  std::vector<uint32_t> rows = oBrowser->selectedRecnos();
  if (rows.empty() && oBrowser->currentRecno() != 0) rows.push_back(oBrowser->currentRecno());
  if (rows.empty()) {
    InformUser("No Record Selected - Nothing Deleted");
    return false;
  }
  const std::string message = text.empty() ? "Confirm Delete Selected Item(s)" : text;
  if (!AskDeleteRecords(message)) return false;
  xbase::DataServer& s = *oBrowser->server();
  std::optional<pel3dll::TableRef> target = LockTargetOf(s);
  oBrowser->suspendNotification();
  for (uint32_t r : rows) {
    if (!s.goTo(r)) continue;
    if (target) {
      pel2dll::RecordEdit edit(*target, pel2dll::EditMode::kLock, false);
      if (edit && DeleteHeldOK(s) && edit.deleteRecord())
        (void)edit.commit(xbase::kNotifyDelete);  // a refusal is told; the row stays
    } else if (auto* mem = dynamic_cast<xbase::MemTable*>(&s)) {
      (void)mem->deleteRecord();  // a row just reached in memory deletes
    }
  }
  oBrowser->selectNone();
  oBrowser->resetNotification();
  oBrowser->refresh();
  return true;
}

std::string BrowseDataBase::DeleteQuestion(const std::string& name, const std::string& plural) const {
  const size_t selected = oBrowser ? oBrowser->selectedRecnos().size() : 0;
  if (selected > 1) return "Confirm Delete " + std::to_string(selected) + " Selected " + plural;
  return "Confirm Delete " + name;
}

bool BrowseDataBase::RecordClose() {
  if (!oBrowser || !oBrowser->server()) return false;
  std::optional<pel3dll::TableRef> target = LockTargetOf(*oBrowser->server());
  return target && pel2dll::DbRelease(*target, xbase::kNotifyRecordChange);
}

// --- statistics

void BrowseDataBase::FooterDoubleClick(grid::GridColumn* column) {
  if (!oBrowser || !column || !lBAS || column->valType() != 'N') return;
  ColumnFigures figures;
  auto add = [&](xbase::DataServer& s) { figures.add(column->value(s).number()); };
  if (oBrowser->selectionRowCount() == 0) {
    oBrowser->forEachRow(add);
  } else {
    oBrowser->forEachRecord(oBrowser->selectedRecnos(), add);
  }
  auto* dialog = new ColumnStats(WindowOwner(this));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->ValuePut(QString::fromStdString(column->propertyGet("GroupName").text()), column->caption(), figures,
                   column->picture());
  stats_ = dialog;
  dialog->show();
}

void BrowseDataBase::WindowStats() {
  if (!oBrowser || !oBrowser->server()) return;
  xbase::DataServer& s = *oBrowser->server();
  uint32_t rows = 0;
  // The rows a filter passes are counted by the table when it remembers them.
  const grid::Engine engine = grid::EngineOf(s);
  if (lBAS) {
    rows = s.recCount();
  } else if (!engine.table || !engine.table->filteredCount(&rows)) {
    oBrowser->forEachRow([&](xbase::DataServer&) { ++rows; });
  }
  InformUser(windowTitle().trimmed().toStdString() + " = " + std::to_string(rows) +
             " ; File = " + std::to_string(s.recCount()));
}

void BrowseDataBase::WindowRefresh() {
  if (oBrowser) oBrowser->SetWindowColumns();
}

// --- mouse

bool BrowseDataBase::DidodevoDoubleClick() {
  ViewForm();
  return true;
}

void BrowseDataBase::CellDoubleClick(grid::GridColumn* column) {
  if (!column) return;
  if (column->propertyExist("CDCMethod")) {
    const QString method = QString::fromStdString(column->propertyGet("CDCMethod").text());
    if (gui::InvokeCommand(this, method)) return;
  }
  ViewForm();
}

// --- menus, focus, size

void BrowseDataBase::SetMenu(const std::vector<int>& codes) {
  PelDataWindow::SetMenu(codes);
  if (!cSearchExpr.empty()) {
    EnableMenuOperation("LocatePlusNext", true);
    EnableMenuOperation("LocatePlusShow", true);
  }
  if (!cFilterExpr.empty()) {
    EnableMenuOperation("FilterRemove", true);
    EnableMenuOperation("FilterShow", true);
  }
}

void BrowseDataBase::FocusGained() {
  PelDataWindow::FocusGained();
  if (oBrowser) {
    oBrowser->SearchKeyReSet();
    oBrowser->SearchKey();
  }
}

bool BrowseDataBase::event(QEvent* event) {
  // Losing activation: every command that carries a menu code goes off
  // until the next window installs its own.
  if (event->type() == QEvent::WindowDeactivate && isWindow()) Deactivate();
  // A child frame of the shell tells its activation through its state.
  if (event->type() == QEvent::ParentChange) {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && frame != frame_) {
      frame_ = frame;
      connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
        if ((was & Qt::WindowActive) && !(now & Qt::WindowActive)) Deactivate();
      });
    }
  }
  return PelDataWindow::event(event);
}

void BrowseDataBase::Deactivate() {
  // A shell that is going (hidden first) leaves its menu alone.
  PelShellWindow* shell = MainShell();
  if (!shell || !shell->isVisible()) return;
  // Another window in front has its own commands already (a frame tells
  // its deactivation after the next one's activation): they stay.
  if (QWidget* front = shell->activeChildWindow(); front != nullptr && front != this && !front->isAncestorOf(this))
    return;
  if (CorvanMenu* menu = ShellMenu()) menu->SetMenuKill();
}

void BrowseDataBase::closeEvent(QCloseEvent* event) {
  if (CorvanMenu* menu = ShellMenu()) menu->SetMenuKill();
  PelDataWindow::closeEvent(event);
}

void BrowseDataBase::showEvent(QShowEvent* event) {
  PelDataWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // A list whose table cannot be used says so, naming the table and what
  // mends it, rather than show an empty grid.
  auto* table = dynamic_cast<TableObject*>(oBrowser != nullptr ? oBrowser->server() : nullptr);
  if (table != nullptr && !pel3dll::OpenOrAbsent(*table)) pel2dll::WarningMessage(pel3dll::NotOpenText(*table));
}

void BrowseDataBase::resizeEvent(QResizeEvent* event) {
  PelDataWindow::resizeEvent(event);
  // A list on a window's page is as wide as the page its window gives it.
  if (!isWindow() && !(parentWidget() && parentWidget()->inherits("QMdiSubWindow"))) return;
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  const int width = this->width();
  int wanted = width;
  if (nWidthMin == -1 && nWindowWidth > 0) {
    wanted = std::min(width, nWindowWidth);
  } else if (!frame->isMaximized() && nWidthMin >= 0) {
    if (nWindowWidth > 0 && width > nWindowWidth) wanted = nWindowWidth;
  } else if (frame->isMaximized() && nWidthMin >= 0 && nWindowWidth > 0) {
    wanted = std::min(nWindowWidth, ShellWidth());
  }
  // The rule is about the window; its frame adds its own borders.
  const int borders = frame != this ? frame->width() - this->width() : 0;
  if (wanted != width && !frame->isMaximized()) frame->resize(wanted + borders, frame->height());
}

// --- BrowseData

BBROWSERCOLOR* FillWithGrid(QWidget* window, const QString& objectName) {
  auto* grid = new BBROWSERCOLOR(window);
  auto* layout = new QHBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  window->setWindowTitle(QStringLiteral("DataWindow Caption"));
  window->setObjectName(objectName);
  grid->setObjectName(QStringLiteral("BDATA"));
  return grid;
}

BrowseData::BrowseData(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : BrowseDataBase(owner, server, extra) {
  oGrid = FillWithGrid(this, QStringLiteral("BrowseData"));
  SetBrowser(oGrid);
  PlaceInOwner();
}

void BrowseData::PlaceInOwner() {
  auto* ownerWidget = qobject_cast<QWidget*>(owner());
  if (!ownerWidget || isMaximized()) return;
  QWidget* area = ownerWidget;
  int children = static_cast<int>(ownerWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
  if (auto* shell = qobject_cast<gui::ShellFrame*>(ownerWidget)) {
    area = shell->mdiArea();
    children = static_cast<int>(shell->childWindows().size());
  }
  const int W = area->width(), H = area->height();
  const int w = static_cast<int>(ShellWidth() * 0.8);
  const int h = H * 7 / 10;
  resize(w, h);
  const int effective = std::min(h, H - 50);
  const int offset = CascadeOffset(children);
  move(W / 20, (H - effective) / 12 + offset);
}

}  // namespace peldll
