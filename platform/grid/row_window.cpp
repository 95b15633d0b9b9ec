#include "platform/grid/row_window.h"

#include <algorithm>

#include "platform/xbase/table.h"

namespace grid {

namespace {

// The window's walk budget on its engine table for one read or move.
class Budget {
 public:
  Budget(xbase::DataServer& server, uint32_t entries) {
    if (entries == 0) return;
    table_ = EngineOf(server).table;
    if (!table_) return;
    before_ = table_->walkBudget();
    table_->setWalkBudget(entries);
  }
  ~Budget() {
    if (table_) table_->setWalkBudget(before_);
  }
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;

 private:
  xbase::Table* table_ = nullptr;
  uint32_t before_ = 0;
};

}  // namespace

// Suspends the server's notification for a read (unless someone else
// already did) and puts the server back on the current record at the end.
// A walk of every row (budgeted false) takes no walk budget.
class RowWindow::ReadScope {
 public:
  explicit ReadScope(RowWindow& w, bool budgeted = true)
      : w_(w), wasSuspended_(w.server_->notificationSuspended()), budget_(*w.server_, budgeted ? w.walkBudget_ : 0) {
    ++w_.moving_;
    w_.server_->suspendNotification();
  }
  ~ReadScope() {
    w_.restore();
    if (!wasSuspended_) w_.server_->resetNotification();
    --w_.moving_;
  }

 private:
  RowWindow& w_;
  bool wasSuspended_;
  Budget budget_;
};

// Marks the window's own moves of the server, notification left on.
class RowWindow::MoveScope {
 public:
  explicit MoveScope(RowWindow& w) : w_(w), budget_(*w.server_, w.walkBudget_) { ++w_.moving_; }
  ~MoveScope() { --w_.moving_; }

 private:
  RowWindow& w_;
  Budget budget_;
};

RowWindow::RowWindow(xbase::DataServer& server, Reader reader)
    : server_(&server), reader_(std::move(reader)), context_(server) {
  takeServerRecord();
}

void RowWindow::setCapacity(int rows) { capacity_ = std::max(1, rows); }

int RowWindow::currentRow() const { return currentEof_ ? -1 : rowOf(current_); }

int RowWindow::rowOf(uint32_t recno) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].recno == recno) return static_cast<int>(i);
  }
  return -1;
}

void RowWindow::takeServerRecord() {
  currentEof_ = server_->eof();
  current_ = currentEof_ ? 0 : server_->recNo();
}

void RowWindow::restore() {
  if (currentEof_ && server_->eof()) return;  // there already: no walk to the end
  if (currentEof_) {
    // The phantom row after the last: the bottom and one more.
    server_->goBottom();
    if (!server_->eof()) server_->skip(1);
  } else if (server_->eof() || server_->recNo() != current_) {
    server_->goTo(current_);
  }
}

void RowWindow::settle() {
  // A row that is no longer visible (deleted, filtered) gives way to the
  // visible one before it; a visible row stays.
  if (server_->eof()) return;
  server_->skip(1);
  // Stopped on the walk budget: what lies before is not looked at again.
  if (server_->eof() && cutOfMove() != 0) return;
  server_->skip(-1);
}

void RowWindow::readRow(RowData& row, uint32_t position) {
  row.recno = server_->recNo();
  row.deleted = server_->deleted();
  row.orderPosition = position;
  context_.setOrderPosition(position);
  if (reader_) reader_(*server_, context_, row);
}

void RowWindow::readForward() {
  // The server stands on the first row to show.
  rows_.clear();
  atTop_ = server_->bof();
  if (server_->eof()) {
    topPosition_ = 0;
    atBottom_ = true;
    return;
  }
  topPosition_ = server_->keyNo();
  if (topPosition_ <= 1) atTop_ = true;
  uint32_t position = topPosition_ == 0 ? 1 : topPosition_;
  while (static_cast<int>(rows_.size()) < capacity_ && !server_->eof()) {
    RowData row;
    readRow(row, position++);
    rows_.push_back(std::move(row));
    server_->skip(1);
  }
  atBottom_ = server_->eof();
  if (atBottom_) cutAt_ = cutOfMove();
  if (cutAt_ != 0) cut_ = true;
}

uint32_t RowWindow::cutOfMove() const {
  if (walkBudget_ == 0) return 0;
  const Engine engine = EngineOf(*server_);
  return engine.table ? engine.table->walkCut() : 0;
}

void RowWindow::startFill() {
  cut_ = false;
  cutFromBottom_ = false;
  cutAt_ = 0;
}

bool RowWindow::extend() {
  if (cutAt_ == 0 || static_cast<int>(rows_.size()) >= capacity_) return false;
  xbase::Table* table = EngineOf(*server_).table;
  if (!table) return false;
  const size_t before = rows_.size();
  const bool wasEmpty = rows_.empty();
  {
    ReadScope scope(*this);
    const uint32_t from = cutAt_;
    cutAt_ = 0;
    // Every entry before the one the last read stopped on was looked at.
    table->walkOn(from);
    if (server_->eof()) {
      cutAt_ = cutOfMove();
      cut_ = cutAt_ != 0;
      atBottom_ = true;
      return false;
    }
    if (wasEmpty) topPosition_ = server_->keyNo();
    uint32_t position = wasEmpty ? std::max<uint32_t>(topPosition_, 1) : rows_.back().orderPosition + 1;
    while (static_cast<int>(rows_.size()) < capacity_ && !server_->eof()) {
      RowData row;
      readRow(row, position++);
      rows_.push_back(std::move(row));
      server_->skip(1);
    }
    atBottom_ = server_->eof();
    cutAt_ = atBottom_ ? cutOfMove() : 0;
    cut_ = cutAt_ != 0;
  }
  // A list asked for its top and found nothing yet: the first row found is current.
  if (wasEmpty && currentEof_ && !rows_.empty()) commitCurrent(rows_.front().recno);
  return rows_.size() > before;
}

void RowWindow::resume() {
  if (!cut_) return;
  if (cutFromBottom_) {
    goBottom();
  } else if (currentEof_) {
    goTop();
  } else {
    refresh();
  }
}

bool RowWindow::showEmpty() {
  if (!knownEmpty_) return false;
  startFill();
  positionCount_ = server_->keyCount();
  rows_.clear();
  topPosition_ = 0;
  atTop_ = atBottom_ = true;
  return true;
}

void RowWindow::fillFrom(uint32_t top) {
  if (showEmpty()) return;
  startFill();
  ReadScope scope(*this);
  positionCount_ = server_->keyCount();
  if (top == 0) {
    server_->goTop();
  } else {
    server_->goTo(top);
    settle();
    if (server_->eof()) server_->goTop();
  }
  if (server_->eof()) {
    rows_.clear();
    topPosition_ = 0;
    atTop_ = atBottom_ = true;
    cutAt_ = cutOfMove();
    if (cutAt_ != 0) {
      // Nothing found yet: the rows come as the filter finds them.
      cut_ = true;
      return;
    }
    // From the top to the end without a row: nothing shows until a change.
    knownEmpty_ = true;
    showEmpty();
    return;
  }
  const bool fromFirst = server_->bof();
  readForward();
  if (fromFirst) atTop_ = true;
  if (static_cast<int>(rows_.size()) < capacity_ && !atTop_ && !cut_) {
    // Near the end: the window ends with the last row.
    const uint32_t first = rows_.empty() ? 0 : rows_.front().recno;
    if (first == 0) {
      server_->goBottom();
    } else {
      server_->goTo(first);
    }
    server_->skip(-(capacity_ - static_cast<long>(rows_.size())));
    const bool reachedTop = server_->bof();
    readForward();
    if (reachedTop) atTop_ = true;
  }
}

void RowWindow::fillFromBottom() {
  if (showEmpty()) return;
  startFill();
  {
    ReadScope scope(*this);
    server_->goBottom();
    bool cut = server_->eof() && cutOfMove() != 0;
    if (!server_->eof()) {
      server_->skip(-(capacity_ - 1));
      cut = cutOfMove() != 0;
    }
    const bool reachedTop = server_->bof() && !cut;
    positionCount_ = server_->keyCount();
    if (cut && server_->eof()) {
      rows_.clear();
      topPosition_ = 0;
      atTop_ = atBottom_ = true;
    } else {
      readForward();
      if (reachedTop) atTop_ = true;
    }
    if (cut) {
      // The rows before those shown are still being found.
      cut_ = cutFromBottom_ = true;
      atTop_ = false;
    }
  }
}

void RowWindow::fillEndingAt(uint32_t last) {
  if (showEmpty()) return;
  startFill();
  {
    ReadScope scope(*this);
    server_->goTo(last);
    server_->skip(-(capacity_ - 1));
    const bool cut = cutOfMove() != 0;
    const bool reachedTop = server_->bof() && !cut;
    positionCount_ = server_->keyCount();
    readForward();
    if (reachedTop) atTop_ = true;
    if (cut) cut_ = true;
  }
  if (rowOf(last) < 0) fillFrom(last);
}

void RowWindow::reload() {
  knownEmpty_ = false;
  const uint32_t top = rows_.empty() ? 0 : rows_.front().recno;
  takeServerRecord();
  // The same first row while it still shows the current record, else the
  // window starts at the current record.
  if (currentEof_ || rowOf(current_) >= 0) {
    fillFrom(top);
    if (currentEof_ || rowOf(current_) >= 0) return;
  }
  fillFrom(current_);
}

void RowWindow::refresh() {
  knownEmpty_ = false;  // asked to read again: rows may have come
  const uint32_t top = rows_.empty() ? 0 : rows_.front().recno;
  const int oldRow = currentRow();
  fillFrom(top);
  // A current record that vanished (deleted, filtered out) gives its place
  // to the row now at the same height.
  if (!currentEof_ && rowOf(current_) < 0 && oldRow >= 0 && !rows_.empty()) {
    bool hidden = false;
    {
      ReadScope scope(*this);
      server_->goTo(current_);
      settle();
      hidden = server_->eof() || server_->recNo() != current_;
    }
    if (hidden) commitCurrent(rows_[std::min<size_t>(static_cast<size_t>(oldRow), rows_.size() - 1)].recno);
  }
  if (rows_.empty() && !currentEof_) {
    MoveScope move(*this);
    server_->goTop();
    takeServerRecord();
  }
}

bool RowWindow::refreshCurrentRow() {
  const int r = currentRow();
  if (r < 0) return false;
  ReadScope scope(*this);
  readRow(rows_[static_cast<size_t>(r)], rows_[static_cast<size_t>(r)].orderPosition);
  return true;
}

void RowWindow::commitCurrent(uint32_t recno) {
  MoveScope move(*this);
  if (server_->eof() || server_->recNo() != recno) server_->goTo(recno);
  takeServerRecord();
}

void RowWindow::goTop() {
  if (showEmpty()) return;
  {
    MoveScope move(*this);
    server_->goTop();
    takeServerRecord();
  }
  if (currentEof_ && cutOfMove() != 0) {
    // Nothing found yet within the budget: the rows come as the filter finds them.
    startFill();
    cutAt_ = cutOfMove();
    cut_ = true;
    positionCount_ = server_->keyCount();
    rows_.clear();
    topPosition_ = 0;
    atTop_ = atBottom_ = true;
    return;
  }
  if (currentEof_) {
    // The walk from the top found no row: no second walk to show none.
    knownEmpty_ = true;
    positionCount_ = server_->keyCount();
    showEmpty();
    return;
  }
  fillFrom(0);
}

void RowWindow::goBottom() {
  if (showEmpty()) return;
  {
    MoveScope move(*this);
    server_->goBottom();
    takeServerRecord();
  }
  fillFromBottom();
}

void RowWindow::scroll(long n) {
  if (n == 0 || rows_.empty()) return;
  if ((n > 0 && atBottom_) || (n < 0 && atTop_)) return;
  uint32_t top = 0;
  bool pastEnd = false;
  {
    ReadScope scope(*this);
    server_->goTo(rows_.front().recno);
    settle();
    server_->skip(n);
    pastEnd = server_->eof();
    top = pastEnd ? 0 : server_->recNo();
  }
  if (pastEnd) {
    fillFromBottom();
  } else {
    fillFrom(top);
  }
}

void RowWindow::showPosition(uint32_t p) {
  const uint32_t count = server_->keyCount();
  if (count == 0) {
    fillFrom(0);
    return;
  }
  p = std::clamp<uint32_t>(p, 1, count);
  uint32_t top = 0;
  bool pastEnd = false;
  {
    ReadScope scope(*this);
    if (server_->orderNumber() == 0) {
      // Natural order: the position is the record number.
      server_->goTo(p);
      settle();
    } else {
      server_->goToKeyNo(p);
    }
    pastEnd = server_->eof();
    top = pastEnd ? 0 : server_->recNo();
  }
  if (pastEnd) {
    fillFromBottom();
  } else {
    fillFrom(top);
  }
}

bool RowWindow::moveCurrent(long n) {
  if (rows_.empty() && currentEof_) return false;
  const int r = currentRow();
  if (r >= 0) {
    const long target = r + n;
    if (target >= 0 && target < static_cast<long>(rows_.size())) {
      commitCurrent(rows_[static_cast<size_t>(target)].recno);
      return true;
    }
    if ((target < 0 && atTop_) || (target >= static_cast<long>(rows_.size()) && atBottom_)) {
      // The edge of the order: the first or last row becomes current.
      commitCurrent(target < 0 ? rows_.front().recno : rows_.back().recno);
      return true;
    }
  }
  {
    MoveScope move(*this);
    if (currentEof_) {
      server_->goBottom();
    } else {
      server_->goTo(current_);
    }
    server_->skip(n);
    if (server_->eof()) server_->goBottom();
    takeServerRecord();
  }
  if (currentEof_) {
    fillFrom(0);
  } else if (n > 0) {
    fillEndingAt(current_);
  } else {
    fillFrom(current_);
  }
  return true;
}

bool RowWindow::setCurrentRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  commitCurrent(rows_[static_cast<size_t>(row)].recno);
  return true;
}

void RowWindow::followServer() {
  takeServerRecord();
  if (currentEof_) {
    fillFrom(rows_.empty() ? 0 : rows_.front().recno);
    return;
  }
  if (rowOf(current_) >= 0) return;
  fillFrom(current_);
}

void RowWindow::forEachRecord(const std::vector<uint32_t>& recnos,
                              const std::function<void(xbase::DataServer&)>& visit) {
  ReadScope scope(*this, false);
  for (uint32_t r : recnos) {
    if (server_->goTo(r)) visit(*server_);
  }
}

void RowWindow::forEachRow(const std::function<void(xbase::DataServer&)>& visit) {
  ReadScope scope(*this, false);
  for (server_->goTop(); !server_->eof(); server_->skip(1)) visit(*server_);
}

}  // namespace grid
