#include "platform/grid/glass_grid.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <chrono>

#include "platform/grid/grid_footer.h"
#include "platform/grid/grid_header.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_table_view.h"
#include "platform/grid/grid_title.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace grid {

GlassGrid::GlassGrid(QWidget* parent) : QWidget(parent) {
  model_ = new GridModel(this);
  view_ = new GridTableView(this, false);
  view_->setHorizontalHeader(new GridHeader(this, view_));
  view_->setModel(model_);
  frozenView_ = new GridTableView(this, true);
  frozenView_->setHorizontalHeader(new GridHeader(this, frozenView_));
  frozenView_->setModel(model_);
  frozenView_->setSelectionModel(view_->selectionModel());
  frozenView_->hide();
  vscroll_ = new QScrollBar(Qt::Vertical, this);
  vscroll_->setTracking(false);
  footer_ = new GridFooter(this);
  footer_->setFixedRows(0);
  refreshTimer_ = new gui::CommandTimer(this);
  watchTimer_ = new gui::CommandTimer(this);
  watchTimer_->setInterval(kChangeWatchMs);
  filterTimer_ = new gui::CommandTimer(this);
  filterTimer_->setSingleShot(true);
  filterTimer_->setInterval(0);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  titleRow_ = new GridTitle(this);
  layout->addWidget(titleRow_, 0, 0, 1, 3);
  layout->addWidget(frozenView_, 1, 0);
  layout->addWidget(view_, 1, 1);
  layout->addWidget(vscroll_, 1, 2);
  layout->addWidget(footer_, 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  setFocusProxy(view_);

  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->verticalHeader()->setFixedWidth(16);
  frozenView_->verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
  frozenView_->verticalHeader()->hide();

  for (GridTableView* v : {view_, frozenView_}) {
    QHeaderView* h = v->horizontalHeader();
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) {
      if (!captionClicks_) return;
      if (GridColumn* c = columnOfModel(logical)) emit captionClicked(c, QGuiApplication::queryKeyboardModifiers());
    });
    connect(h, &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
      if (!captionClicks_) return;
      if (GridColumn* c = columnOfModel(logical)) emit captionDoubleClicked(c);
    });
    connect(h, &QHeaderView::sectionResized, this, [this, v, h](int logical, int oldSize, int newSize) {
      // Hiding a section sizes it to 0 and showing it gives back its old
      // size: neither is a width of the column.
      if (hidingSections_ || h->isSectionHidden(logical)) return;
      if (GridColumn* c = columnOfModel(logical)) {
        c->setWidth(newSize);
        // The other view keeps the width for when the column moves there.
        GridTableView* other = v == view_ ? frozenView_ : view_;
        {
          const QScopedValueRollback<bool> hold(hidingSections_, true);
          other->setColumnWidth(logical, newSize);
        }
        emit columnResized(c, oldSize, newSize);
      }
      footer_->update();
      applyFrozen();
    });
  }
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  connect(vscroll_, &QScrollBar::valueChanged, this, &GlassGrid::scrollBarMoved);
  // The periodic refresh is there for others' changes: it reads afresh.
  connect(refreshTimer_, &QTimer::timeout, this, [this] {
    if (window_) window_->forgetEmpty();
    refresh();
  });
  connect(watchTimer_, &QTimer::timeout, this, &GlassGrid::watchChanges);
  connect(filterTimer_, &QTimer::timeout, this, &GlassGrid::stepFilter);
  viewport_ = view_->viewport();
  viewport_->installEventFilter(this);
  searchLabel_ = new QLabel(tr("Searching..."), this);
  searchLabel_->setAutoFillBackground(true);
  searchLabel_->setFrameShape(QFrame::Box);
  searchLabel_->setMargin(3);
  searchLabel_->hide();
}

GlassGrid::~GlassGrid() {
  viewport_ = nullptr;  // what the views send while they go is not watched
  attachServer(nullptr);
  // The views ask the model while they are torn down: they go first,
  // while the columns still exist.
  delete frozenView_;
  delete view_;
  delete footer_;
}

void GlassGrid::onServerGone(xbase::DataServer&) {
  server_ = nullptr;
  use(nullptr);
  conditions_.clear();  // they read the server that is gone
}

void GlassGrid::attachServer(xbase::DataServer* server) {
  if (server_) server_->detach(this);
  server_ = server;
  if (server_) server_->attach(this);
  stamp_ = server_ ? server_->changeStamp() : 0;
  if (!server_) {
    watchTimer_->stop();
  } else if (watchTimer_->interval() > 0) {
    watchTimer_->start();
  }
}

void GlassGrid::use(xbase::DataServer* server, const std::vector<std::string>& fields) {
  attachServer(server);
  columns_.clear();
  open_.clear();
  selection_.clear();
  selected_.clear();
  anchor_ = 0;
  window_.reset();
  if (server_) {
    if (fields.empty()) {
      for (int i = 1; i <= server_->fieldCount(); ++i) openColumn(addColumn(GridColumn(*server_, i)));
    } else {
      for (const std::string& f : fields) {
        const int pos = server_->fieldPos(runtime::AllTrim(f));
        if (pos > 0) openColumn(addColumn(GridColumn(*server_, pos)));
      }
    }
    // Made after the columns, so that opening them reads nothing yet.
    window_ = std::make_unique<RowWindow>(
        *server_, [this](xbase::DataServer& s, ServerContext& ctx, RowData& row) { readRow(s, ctx, row); });
    window_->setWalkBudget(walkBudget_);
  }
  rebuildViews();
  if (window_) {
    window_->setCapacity(visibleRowCount());
    window_->followServer();
  }
  rowsChanged();
}

GridColumn* GlassGrid::addColumn(GridColumn column) {
  columns_.push_back(std::make_unique<GridColumn>(std::move(column)));
  return columns_.back().get();
}

void GlassGrid::openColumn(GridColumn* column, int pos) {
  if (!column) return;
  open_.erase(std::remove(open_.begin(), open_.end(), column), open_.end());
  if (pos <= 0 || pos > static_cast<int>(open_.size())) {
    open_.push_back(column);
  } else {
    open_.insert(open_.begin() + (pos - 1), column);
  }
  if (window_) {
    rebuildViews();
    refresh();
  }
}

void GlassGrid::closeColumn(GridColumn* column) {
  open_.erase(std::remove(open_.begin(), open_.end(), column), open_.end());
  rebuildViews();
  refresh();
}

GridColumn* GlassGrid::getColumn(std::string_view name) const {
  const std::string n = runtime::Upper(runtime::AllTrim(name));
  for (const auto& c : columns_) {
    if (c->name() == n) return c.get();
  }
  return nullptr;
}

GridColumn* GlassGrid::getOpenColumn(int pos) const {
  if (pos < 1 || pos > static_cast<int>(open_.size())) return nullptr;
  return open_[static_cast<size_t>(pos - 1)];
}

GridColumn* GlassGrid::getOpenColumn(std::string_view name) const {
  GridColumn* c = getColumn(name);
  return c && openColumnNo(c) > 0 ? c : nullptr;
}

int GlassGrid::openColumnNo(const GridColumn* column) const {
  for (size_t i = 0; i < open_.size(); ++i) {
    if (open_[i] == column) return static_cast<int>(i) + 1;
  }
  return 0;
}

int GlassGrid::modelColumnOf(const GridColumn* column) const {
  const int n = openColumnNo(column);
  return n == 0 ? -1 : n - 1 + columnOffset();
}

GridColumn* GlassGrid::columnOfModel(int modelColumn) const { return getOpenColumn(modelColumn - columnOffset() + 1); }

void GlassGrid::readRow(xbase::DataServer& server, ServerContext& ctx, RowData& row) const {
  row.values.clear();
  row.columnConditions.clear();
  RowInfo info{server, ctx, row.orderPosition};
  row.condition = -1;
  for (size_t i = 0; i < conditions_.size(); ++i) {
    if (conditions_[i].holds(info)) {
      row.condition = static_cast<int>(i);
      break;
    }
  }
  for (const GridColumn* c : open_) {
    row.values.push_back(c->value(server));
    int own = -1;
    const auto& cc = c->colorConditions();
    for (size_t i = 0; i < cc.size(); ++i) {
      if (cc[i].holds(info)) {
        own = static_cast<int>(i);
        break;
      }
    }
    row.columnConditions.push_back(own);
  }
}

void GlassGrid::rebuildViews() {
  model_->columnsChanged();
  const QFontMetrics fm(view_->font());
  for (int pos = 1; pos <= openColumnCount(); ++pos) {
    GridColumn* c = getOpenColumn(pos);
    int w = c->width();
    if (w <= 0) {
      // A date is stored in 8 characters but shown in 10 ("27/12/2026").
      const int shown = c->valType() == 'D' ? std::max(c->length(), 10) : c->length();
      const int chars = std::clamp(std::max(shown, static_cast<int>(c->caption().size())), 4, 40);
      w = fm.horizontalAdvance(QLatin1Char('x')) * chars + 12;
    }
    // Never narrower than its caption on one line, with room for a sort
    // marker: a width given in pixels for one font is cut by a larger one.
    w = std::max(w, captionWidth(c->caption(), c->captionView()) + 6 + (c->captionSortMarker() != 0 ? 14 : 0));
    c->setWidth(w);
    const int mc = modelColumnOf(c);
    const QSignalBlocker b1(view_->horizontalHeader());
    const QSignalBlocker b2(frozenView_->horizontalHeader());
    view_->setColumnWidth(mc, w);
    frozenView_->setColumnWidth(mc, w);
  }
  fitGroupCaptions();
  if (selectionColumn_) {
    view_->setColumnWidth(0, kSelectionColumnWidth);
    frozenView_->setColumnWidth(0, kSelectionColumnWidth);
  }
  view_->horizontalHeader()->updateGeometry();
  applyFrozen();
}

int GlassGrid::captionWidth(const QString& caption, const std::optional<ViewStyle>& own) const {
  QFont f = own && own->font ? *own->font : captionView_.font.value_or(view_->horizontalHeader()->font());
  f.setBold(true);  // the search column's view may be bold
  return QFontMetrics(f).horizontalAdvance(caption);
}

void GlassGrid::fitGroupCaptions() {
  const int count = openColumnCount();
  for (int first = 1; first <= count;) {
    GridColumn* c = getOpenColumn(first);
    int last = first;
    int sum = c->width();
    while (last < count && !c->groupName().empty() && getOpenColumn(last + 1)->groupName() == c->groupName()) {
      sum += getOpenColumn(++last)->width();
    }
    if (!c->groupCaption().isEmpty()) {
      const std::optional<ViewStyle>& group = groupView_;
      const int need = captionWidth(c->groupCaption(), group) + 8;
      // The run's columns share what is missing, the last the remainder.
      const int columns = last - first + 1;
      const int missing = need - sum;
      for (int pos = first; missing > 0 && pos <= last; ++pos) {
        GridColumn* g = getOpenColumn(pos);
        const int share = missing / columns + (pos == last ? missing % columns : 0);
        g->setWidth(g->width() + share);
        const int mc = modelColumnOf(g);
        const QSignalBlocker b1(view_->horizontalHeader());
        const QSignalBlocker b2(frozenView_->horizontalHeader());
        view_->setColumnWidth(mc, g->width());
        frozenView_->setColumnWidth(mc, g->width());
      }
    }
    first = last + 1;
  }
}

void GlassGrid::applyFrozen() {
  const int total = model_->columnCount();
  const int frozenModel = frozen_ > 0 ? std::min(total, columnOffset() + frozen_) : 0;
  {
    const QScopedValueRollback<bool> hold(hidingSections_, true);
    for (int c = 0; c < total; ++c) {
      frozenView_->setColumnHidden(c, c >= frozenModel);
      view_->setColumnHidden(c, c < frozenModel);
    }
  }
  if (frozenModel > 0) {
    int width = frozenView_->frameWidth() * 2;
    for (int c = 0; c < frozenModel; ++c) width += frozenView_->columnWidth(c);
    frozenView_->verticalHeader()->show();
    frozenView_->verticalHeader()->setFixedWidth(16);
    width += 16;
    view_->verticalHeader()->hide();
    frozenView_->setFixedWidth(width);
    frozenView_->show();
  } else {
    frozenView_->hide();
    view_->verticalHeader()->show();
  }
  footer_->update();
}

void GlassGrid::refresh() {
  if (!window_) return;
  window_->refresh();
  rowsChanged();
}

void GlassGrid::recalculate() {
  rebuildViews();
  view_->horizontalHeader()->viewport()->update();
  frozenView_->horizontalHeader()->viewport()->update();
  updateCapacity();
  footer_->update();
}

void GlassGrid::reload() {
  if (!window_) return;
  window_->reload();
  rowsChanged();
}

void GlassGrid::goTop() {
  if (!window_) return;
  const uint32_t before = currentRecno();
  window_->goTop();
  rowsChanged();
  userMoved(static_cast<int>(before));
}

void GlassGrid::showFromTop() {
  notifySuspended_ = 0;
  searchStopped_ = false;
  if (!window_) return;
  window_->forgetEmpty();
  goTop();
  if (server_) stamp_ = server_->changeStamp();
  emit rowsRenewed();
}

void GlassGrid::goBottom() {
  if (!window_) return;
  const uint32_t before = currentRecno();
  window_->goBottom();
  rowsChanged();
  userMoved(static_cast<int>(before));
}

void GlassGrid::skip(long n) {
  if (!window_) return;
  const uint32_t before = currentRecno();
  window_->moveCurrent(n);
  rowsChanged();
  userMoved(static_cast<int>(before));
}

void GlassGrid::followServer() {
  if (!window_) return;
  const uint32_t before = currentRecno();
  window_->followServer();
  rowsChanged();
  userMoved(static_cast<int>(before));
}

uint32_t GlassGrid::currentRecno() const { return window_ ? window_->currentRecno() : 0; }

uint32_t GlassGrid::firstVisibleRecno() const {
  return window_ && !window_->rows().empty() ? window_->rows().front().recno : 0;
}

uint32_t GlassGrid::lastVisibleRecno() const {
  return window_ && !window_->rows().empty() ? window_->rows().back().recno : 0;
}

int GlassGrid::visibleRowCount() const {
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  return std::max(1, view_->viewport()->height() / rowHeight);
}

uint32_t GlassGrid::rowCount() const { return window_ ? window_->positionCount() : 0; }

void GlassGrid::updateTotals() {
  std::vector<GridColumn*> columns;
  for (GridColumn* c : open_) {
    if (c->footerKind() == FooterKind::kSum || c->footerKind() == FooterKind::kAverage) columns.push_back(c);
  }
  if (columns.empty() || !window_) return;
  std::vector<double> sums(columns.size(), 0.0);
  long rows = 0;
  window_->forEachRow([&](xbase::DataServer& s) {
    ++rows;
    for (size_t i = 0; i < columns.size(); ++i) sums[i] += columns[i]->value(s).number();
  });
  for (size_t i = 0; i < columns.size(); ++i) {
    GridColumn* c = columns[i];
    if (c->footerKind() == FooterKind::kAverage && rows == 0) {
      c->setFooter(QString());
      continue;
    }
    const double v = c->footerKind() == FooterKind::kSum ? sums[i] : sums[i] / static_cast<double>(rows);
    c->setFooter(QString::fromStdString(runtime::AllTrim(runtime::Transform(runtime::Value(v), c->picture()))));
  }
  footer_->update();
}

void GlassGrid::forEachRow(const std::function<void(xbase::DataServer&)>& visit) {
  if (window_) window_->forEachRow(visit);
}

void GlassGrid::forEachRecord(const std::vector<uint32_t>& recnos,
                              const std::function<void(xbase::DataServer&)>& visit) {
  if (window_) window_->forEachRecord(recnos, visit);
}

void GlassGrid::suspendNotification() { ++notifySuspended_; }

void GlassGrid::resetNotification() {
  notifySuspended_ = 0;
  reload();
  if (server_) stamp_ = server_->changeStamp();
  emit rowsRenewed();
}

void GlassGrid::setChangeWatchTime(int ms) {
  watchTimer_->stop();
  watchTimer_->setInterval(std::max(0, ms));
  if (ms <= 0) return;
  if (server_) watchTimer_->start();
}

int GlassGrid::changeWatchTime() const { return watchTimer_->isActive() ? watchTimer_->interval() : 0; }

void GlassGrid::watchChanges() {
  if (!server_ || !window_ || notifySuspended_ > 0 || window_->moving()) return;
  const uint64_t now = server_->changeStamp();
  if (now == 0 || now == stamp_) return;
  stamp_ = now;
  const uint32_t before = currentRecno();
  window_->reload();
  rowsChanged();
  if (before != currentRecno()) emit currentChanged(currentRecno());
  emit rowsRenewed();
}

void GlassGrid::setAutoRefreshTime(int ms) {
  if (ms <= 0) {
    refreshTimer_->stop();
    refreshTimer_->setInterval(0);
    return;
  }
  refreshTimer_->start(ms);
}

int GlassGrid::autoRefreshTime() const { return refreshTimer_->isActive() ? refreshTimer_->interval() : 0; }

int GlassGrid::currentColumn() const {
  const QModelIndex cur = view_->currentIndex();
  if (!cur.isValid()) return openColumnCount() > 0 ? 1 : 0;
  return std::max(1, cur.column() - columnOffset() + 1);
}

void GlassGrid::setCurrentColumn(int pos) {
  if (pos < 1 || pos > openColumnCount() || !window_) return;
  const int row = std::max(0, window_->currentRow());
  syncing_ = true;
  view_->selectionModel()->setCurrentIndex(model_->index(row, pos - 1 + columnOffset()), QItemSelectionModel::NoUpdate);
  syncing_ = false;
}

void GlassGrid::skipToCell(int pos) {
  setCurrentColumn(pos);
  view_->scrollTo(view_->currentIndex());
}

void GlassGrid::setSelectionMode(SelectionMode mode) {
  selectionMode_ = mode;
  selection_.clear();
  selected_.clear();
  syncCurrentIndex();
}

void GlassGrid::setSelectionColumn(bool on) {
  if (selectionColumn_ == on) return;
  selectionColumn_ = on;
  rebuildViews();
  rowsChanged();
}

void GlassGrid::selectAll() {
  if (!window_) return;
  selection_.clear();
  selected_.clear();
  window_->forEachRow([this](xbase::DataServer& s) { selectRecord(s.recNo(), true); });
  model_->rowsChanged();
}

void GlassGrid::selectNone() {
  selection_.clear();
  selected_.clear();
  if (selectionMode_ == SelectionMode::kSingle && currentRecno() != 0) selectRecord(currentRecno(), true);
  model_->rowsChanged();
}

void GlassGrid::selectRecord(uint32_t recno, bool on) {
  if (recno == 0) return;
  if (on) {
    if (selected_.insert(recno).second) selection_.push_back(recno);
  } else if (selected_.erase(recno) > 0) {
    selection_.erase(std::remove(selection_.begin(), selection_.end(), recno), selection_.end());
  }
}

bool GlassGrid::isRowSelected(uint32_t recno) const { return selected_.count(recno) > 0; }

void GlassGrid::toggleSelection(uint32_t recno) {
  if (recno == 0) return;
  selectRecord(recno, !isRowSelected(recno));
  anchor_ = recno;
  model_->rowsChanged();
  emit rowsSelected(selectionRowCount());
}

void GlassGrid::selectRange(uint32_t from, uint32_t to) {
  if (!window_) return;
  // Rows between the two, walked in order: both ends are found on the way.
  bool inside = false;
  bool done = false;
  window_->forEachRow([&](xbase::DataServer& s) {
    if (done) return;
    const uint32_t r = s.recNo();
    const bool end = r == from || r == to;
    if (end && !inside) {
      inside = true;
      selectRecord(r, true);
      if (from == to) done = true;
      return;
    }
    if (inside) {
      selectRecord(r, true);
      if (end) done = true;
    }
  });
}

void GlassGrid::userSelect(int row, Qt::KeyboardModifiers modifiers) {
  if (selectionMode_ != SelectionMode::kMultiple || !window_) return;
  const auto& rows = window_->rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const uint32_t recno = rows[static_cast<size_t>(row)].recno;
  if (modifiers & Qt::ControlModifier) {
    selectRecord(recno, !isRowSelected(recno));
    anchor_ = recno;
  } else if ((modifiers & Qt::ShiftModifier) && anchor_ != 0) {
    selectRange(anchor_, recno);
  } else {
    selection_.clear();
    selected_.clear();
    selectRecord(recno, true);
    anchor_ = recno;
  }
  model_->rowsChanged();
  emit rowsSelected(selectionRowCount());
}

void GlassGrid::keyMoved(int row, Qt::KeyboardModifiers modifiers) {
  // Ctrl moves the current row and leaves the selection alone.
  if (modifiers & Qt::ControlModifier) return;
  userSelect(row, modifiers & Qt::ShiftModifier);
}

void GlassGrid::userMoved(int oldRecno) {
  if (selectionMode_ == SelectionMode::kSingle) {
    selection_.clear();
    selected_.clear();
    if (currentRecno() != 0) selectRecord(currentRecno(), true);
  }
  model_->rowsChanged();
  if (static_cast<uint32_t>(oldRecno) != currentRecno()) emit currentChanged(currentRecno());
}

bool GlassGrid::searching() const { return window_ && window_->cut() && !searchStopped_; }

void GlassGrid::stopSearch() {
  if (!searching()) return;
  searchStopped_ = true;
  filterTimer_->stop();
  showSearching();
}

void GlassGrid::setSearchSteps(uint32_t walkBudget, uint32_t stepRows, int sliceMs) {
  walkBudget_ = walkBudget;
  stepRows_ = std::max<uint32_t>(1, stepRows);
  searchSliceMs_ = std::max(0, sliceMs);
  if (window_) window_->setWalkBudget(walkBudget_);
}

void GlassGrid::showSearching() {
  const bool on = window_ && window_->cut();
  if (!on) {
    searchLabel_->hide();
    return;
  }
  searchLabel_->setText(searchStopped_ ? tr("Search stopped") : tr("Searching..."));
  searchLabel_->adjustSize();
  const QRect data = view_->geometry();
  searchLabel_->move(data.left() + 24, data.bottom() - searchLabel_->height() - 4);
  searchLabel_->raise();
  searchLabel_->show();
}

void GlassGrid::stepFilter() {
  // While a search shows, steps run for searchSliceMs_ before keys and
  // paints are served; otherwise one step of stepRows_ (a few milliseconds).
  const auto slice = std::chrono::milliseconds(searchSliceMs_);
  if (!server_ || !window_ || window_->moving() || searchStopped_) return;
  const Engine engine = EngineOf(*server_);
  if (!engine.table || engine.table->filter().empty()) return;
  const auto began = std::chrono::steady_clock::now();
  bool done = engine.table->advanceFilter(stepRows_);
  while (!done && window_->cut() && std::chrono::steady_clock::now() - began < slice)
    done = engine.table->advanceFilter(stepRows_);
  if (!done) filterTimer_->start();
  if (window_->cut()) {
    // The rows found so far fill the page; the whole of it once all are known.
    const uint32_t before = currentRecno();
    if (done) {
      window_->resume();
    } else {
      window_->extend();
    }
    rowsChanged();
    if (before != currentRecno()) emit currentChanged(currentRecno());
    return;
  }
  // The bar follows the rows found so far; exact once the last step is done.
  updateScrollBar();
}

void GlassGrid::rowsChanged() {
  if (!filterTimer_->isActive()) filterTimer_->start();
  model_->rowsChanged();
  if (rowHeightVariable_ && window_) {
    view_->resizeRowsToContents();
    for (int r = 0; r < model_->rowCount(); ++r) {
      const int h = std::min(rowHeightMax_, view_->rowHeight(r));
      view_->setRowHeight(r, h);
      frozenView_->setRowHeight(r, h);
    }
  }
  if (selectionMode_ == SelectionMode::kSingle) {
    selection_.clear();
    selected_.clear();
    if (currentRecno() != 0) selectRecord(currentRecno(), true);
  }
  updateScrollBar();
  syncCurrentIndex();
  showSearching();
  for (GridColumn* c : open_) {
    if (c->footerKind() != FooterKind::kPosition || !server_) continue;
    c->setFooter(server_->eof() ? QString()
                                : QStringLiteral("%1/%2").arg(server_->keyNo()).arg(window_->positionCount()));
  }
  footer_->update();
  view_->viewport()->update();
  frozenView_->viewport()->update();
}

void GlassGrid::updateCapacity() {
  if (!window_) return;
  const int n = visibleRowCount();
  if (n == window_->capacity()) return;
  window_->setCapacity(n);
  window_->refresh();
  rowsChanged();
}

namespace {

// Under a filter the bar counts the rows the filter passes, as far as they
// are known, not the order's entries: false when the table cannot tell.
// The bar's positions stand for the order positions first..last, the part
// of the order the filter keeps its walks to.
struct Filtered {
  uint32_t rows = 0;
  uint32_t first = 1, last = 0;
  uint32_t span() const { return last >= first ? last - first + 1 : 1; }
};

bool FilteredRows(xbase::DataServer* server, const RowWindow& w, Filtered* out) {
  if (!server) return false;
  const Engine engine = EngineOf(*server);
  bool exact = false;
  if (!engine.table || engine.table->filter().empty() || !engine.table->filterEstimate(&out->rows, &exact))
    return false;
  out->first = 1;
  out->last = w.positionCount();
  if (server->orderNumber() != 0) engine.table->filterSpan(&out->first, &out->last);
  return true;
}

// Where the rows shown stand among the filtered rows (0 .. most): their
// share of the part's positions, the ends exact.
int FilteredValue(const RowWindow& w, const Filtered& f, int most) {
  if (w.atTop() || w.topPosition() <= f.first) return 0;
  if (w.atBottom()) return most;
  const uint64_t at = uint64_t{w.topPosition() - f.first} * f.rows / f.span();
  return static_cast<int>(std::min<uint64_t>(at, static_cast<uint64_t>(most)));
}

}  // namespace

void GlassGrid::updateScrollBar() {
  settingScroll_ = true;
  Filtered filtered;
  if (!window_) {
    vscroll_->setRange(0, 0);
  } else if (FilteredRows(server_, *window_, &filtered)) {
    const int count = static_cast<int>(std::min<uint32_t>(filtered.rows, 0x7FFFFFFF));
    const int most = std::max(0, count - static_cast<int>(window_->rows().size()));
    vscroll_->setRange(0, most);
    vscroll_->setPageStep(std::max(1, window_->capacity()));
    vscroll_->setValue(FilteredValue(*window_, filtered, most));
  } else {
    const int count = static_cast<int>(std::min<uint32_t>(window_->positionCount(), 0x7FFFFFFF));
    const int shown = static_cast<int>(window_->rows().size());
    vscroll_->setRange(0, std::max(0, count - shown));
    vscroll_->setPageStep(std::max(1, window_->capacity()));
    vscroll_->setValue(window_->topPosition() > 0 ? static_cast<int>(window_->topPosition()) - 1 : 0);
  }
  // Shown only when the rows do not all fit: the list windows leave room
  // for it only then.
  vscroll_->setVisible(vscroll_->maximum() > 0);
  settingScroll_ = false;
}

void GlassGrid::scrollBarMoved(int value) {
  if (settingScroll_ || !window_) return;
  Filtered filtered;
  if (FilteredRows(server_, *window_, &filtered) && filtered.rows > 0) {
    const int most = vscroll_->maximum();
    const long diff = value - FilteredValue(*window_, filtered, most);
    if (diff == 0) return;
    if (value >= most) {
      // The end: the last rows that pass, wherever the estimate stood.
      window_->showPosition(std::max(filtered.last, filtered.first));
    } else if (value == 0) {
      window_->showPosition(filtered.first);
    } else if (std::labs(diff) <= window_->capacity()) {
      window_->scroll(diff);
    } else {
      const uint64_t at = uint64_t{static_cast<uint32_t>(value)} * filtered.span() / filtered.rows;
      window_->showPosition(filtered.first + static_cast<uint32_t>(at));
    }
    rowsChanged();
    return;
  }
  const long here = window_->topPosition() > 0 ? static_cast<long>(window_->topPosition()) - 1 : 0;
  const long diff = value - here;
  if (diff == 0) return;
  if (std::labs(diff) <= window_->capacity()) {
    window_->scroll(diff);
  } else {
    window_->showPosition(static_cast<uint32_t>(value) + 1);
  }
  rowsChanged();
}

void GlassGrid::syncCurrentIndex() {
  if (!window_) return;
  syncing_ = true;
  const int r = window_->currentRow();
  const QModelIndex cur = view_->currentIndex();
  int col = cur.isValid() ? cur.column() : columnOffset();
  if (col < columnOffset()) col = columnOffset();
  if (r >= 0 && col < model_->columnCount()) {
    view_->selectionModel()->setCurrentIndex(model_->index(r, col), QItemSelectionModel::NoUpdate);
  } else {
    view_->selectionModel()->clearCurrentIndex();
  }
  syncing_ = false;
}

void GlassGrid::onNotify(xbase::DataServer&, int code) {
  if (notifySuspended_ > 0 || !window_ || window_->moving()) return;
  const uint32_t before = currentRecno();
  if (code == xbase::kNotifyFieldChange) {
    window_->refreshCurrentRow();
    model_->rowsChanged();
    return;
  }
  // Another filter (or order) searches anew.
  if (code == xbase::kNotifyFileChange) searchStopped_ = false;
  window_->reload();
  rowsChanged();
  stamp_ = server_ ? server_->changeStamp() : 0;
  if (before != currentRecno()) emit currentChanged(currentRecno());
  emit rowsRenewed();
}

void GlassGrid::setFrozenColumns(int n) {
  frozen_ = std::max(0, n);
  applyFrozen();
}

void GlassGrid::setColorConditions(std::vector<ColorCondition> conditions) {
  conditions_ = std::move(conditions);
  refresh();
}

void GlassGrid::addColorCondition(ColorCondition c) { conditions_.push_back(std::move(c)); }

void GlassGrid::setCaptionView(ViewStyle v) {
  captionView_ = std::move(v);
  for (GridTableView* tv : {view_, frozenView_}) {
    if (captionView_.font) tv->horizontalHeader()->setFont(*captionView_.font);
    tv->horizontalHeader()->viewport()->update();
    tv->horizontalHeader()->updateGeometry();
  }
}

void GlassGrid::setDataView(ViewStyle v) {
  dataView_ = std::move(v);
  for (GridTableView* tv : {view_, frozenView_}) tv->setShowGrid(dataView_.gridLines != 0);
  model_->rowsChanged();
}

void GlassGrid::setGroupView(ViewStyle v) {
  groupView_ = std::move(v);
  for (GridTableView* tv : {view_, frozenView_}) tv->horizontalHeader()->viewport()->update();
}

void GlassGrid::setFooterView(ViewStyle v) {
  footerView_ = std::move(v);
  footer_->update();
}

void GlassGrid::setTitle(const QString& text) {
  title_ = text;
  titleRow_->relayout();
}

void GlassGrid::setTitleView(ViewStyle v) {
  titleView_ = std::move(v);
  titleRow_->relayout();
}

void GlassGrid::setAutoTitleHeight(bool on) {
  autoTitleHeight_ = on;
  titleRow_->relayout();
}

void GlassGrid::setTitleHeight(int px) {
  titleHeight_ = std::max(0, px);
  autoTitleHeight_ = false;
  titleRow_->relayout();
}

int GlassGrid::titleRowHeight() const { return titleRow_->isVisibleTo(this) ? titleRow_->height() : 0; }

void GlassGrid::setSelectedBackground(QBrush b) {
  selectedBackground_ = std::move(b);
  model_->rowsChanged();
}

void GlassGrid::setGridFont(const QFont& f) {
  view_->setFont(f);
  frozenView_->setFont(f);
  const int h = QFontMetrics(f).height() + 6;
  view_->verticalHeader()->setDefaultSectionSize(h);
  frozenView_->verticalHeader()->setDefaultSectionSize(h);
  updateCapacity();
}

void GlassGrid::setLogicAsCheckBox(bool on) {
  logicCheckBox_ = on;
  model_->rowsChanged();
}

void GlassGrid::setRowHeightVariable(bool on) {
  rowHeightVariable_ = on;
  if (!on) {
    const int h = view_->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < model_->rowCount(); ++r) {
      view_->setRowHeight(r, h);
      frozenView_->setRowHeight(r, h);
    }
  }
  rowsChanged();
}

void GlassGrid::setRowHeightMax(int px) { rowHeightMax_ = std::max(1, px); }

void GlassGrid::setFooterHeight(int px) { footer_->setFixedRows(std::max(0, px)); }

int GlassGrid::footerHeight() const { return footer_->isVisibleTo(this) ? footer_->height() : 0; }

void GlassGrid::setFooterVisible(bool on) { setFooterHeight(on ? view_->fontMetrics().height() + 8 : 0); }

void GlassGrid::setColumnMove(bool on) { view_->horizontalHeader()->setSectionsMovable(on); }

void GlassGrid::setColumnResize(bool on) {
  for (GridTableView* tv : {view_, frozenView_}) {
    tv->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
  }
}

void GlassGrid::addKeyCommand(const QKeySequence& key, std::function<void()> command) {
  keyCommands_.emplace_back(key, std::move(command));
}

bool GlassGrid::runKeyCommand(const QKeyEvent* event) {
  if (keyCommands_.empty()) return false;
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  int key = event->key();
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    mods |= Qt::ShiftModifier;
  }
  const QKeySequence pressed(QKeyCombination(mods, static_cast<Qt::Key>(key)));
  for (const auto& [seq, command] : keyCommands_) {
    if (seq == pressed) {
      command();
      return true;
    }
  }
  // Keys that Qt reports with Shift for the character they type ("+", "?").
  if (mods & Qt::ShiftModifier) {
    const QKeySequence unshifted(QKeyCombination(mods & ~Qt::ShiftModifier, static_cast<Qt::Key>(key)));
    for (const auto& [seq, command] : keyCommands_) {
      if (seq == unshifted && key != Qt::Key_Tab) {
        command();
        return true;
      }
    }
  }
  return false;
}

void GlassGrid::setContextMenu(ContextPlace place, QMenu* menu) { menus_[place] = menu; }

QMenu* GlassGrid::contextMenu(ContextPlace place) const {
  auto it = menus_.find(place);
  return it == menus_.end() ? nullptr : it->second.data();
}

QWidget* GlassGrid::dataViewport() const { return view_; }

void GlassGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateCapacity();
  showSearching();
}

bool GlassGrid::eventFilter(QObject* watched, QEvent* event) {
  if (viewport_ != nullptr && watched == viewport_ && event->type() == QEvent::Resize) {
    gui::Later(this, [this] { updateCapacity(); });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace grid
