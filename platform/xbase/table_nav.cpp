// Table: moving the row pointer in natural order or along a tag, with the
// deleted-rows setting and the filter deciding which rows are seen.
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

void Table::Impl::goRecord(uint32_t r) {
  // A tag may lead to a record another object appended after our last count.
  if (r > dbf.count()) count();
  recno = r;
  eof = false;
  bof = false;
  invalidate();
}

void Table::Impl::setEof() {
  recno = dbf.count() + 1;
  eof = true;
  invalidate();
  cursorSynced = false;
}

bool Table::Impl::isVisible() {
  if (eof) return false;
  const bool hideDeleted = hidesDeleted();
  if (!hideDeleted && filterExpr.empty()) return true;
  // The remembered rows answer without reading the record; a row past them
  // (appended here since) is read.
  if (!filterExpr.empty() && filterRowsUsable() && recno <= filterRows.bits.records())
    return filterRows.bits.test(recno);
  bool visible = false;
  if (!filterExpr.empty() && lazyFilterVisible(&visible)) return visible;
  if (!load().ok()) return false;
  if (hideDeleted && rec[0] == kRecordDeleted) return false;
  if (!filterExpr.empty()) {
    const runtime::Value v = filterExpr.evaluate(valueContext);
    return v.isLogic() && v.logic();
  }
  return true;
}

void Table::Impl::moved() {
  // A move that ended on a failure, not past its last row: the command
  // running must not go on from the rows it saw (read_failure.h).
  if (!status.ok()) noteRead(status);
  if (quiet) return;
  if (!children.empty()) relateChildren();
  self->notify(kNotifyRecordChange);
}

bool Table::Impl::walkFirst(uint32_t* r) {
  if (order > 0) return orderFirst(r);
  if (count() == 0) return false;
  *r = 1;
  return true;
}

bool Table::Impl::walkLast(uint32_t* r) {
  if (order > 0) return orderLast(r);
  const uint32_t n = count();
  if (n == 0) return false;
  *r = n;
  return true;
}

bool Table::Impl::walkNext(uint32_t* r) {
  if (order > 0) return orderNext(r);
  if (eof) return false;
  uint32_t next = recno + 1;
  if (next > dbf.count() && count() < next) return false;
  *r = next;
  return true;
}

bool Table::Impl::walkPrev(uint32_t* r) {
  if (order > 0) return orderPrev(r);
  if (eof) return walkLast(r);
  if (recno <= 1) return false;
  *r = recno - 1;
  return true;
}

// With the filter's rows remembered: no row at all, or in natural order
// the next or previous one by its bit. False: walk as usual.
static bool JumpForward(Table::Impl& m, bool* settled) {
  if (m.filterExpr.empty() || !m.filterRowsUsable() || m.eof) return false;
  const RowBits& bits = m.filterRows.bits;
  if (m.recno > bits.records() || m.knownCount() > bits.records()) return false;
  if (bits.count() == 0) {
    m.setEof();
    *settled = false;
    return true;
  }
  if (m.order != 0) return false;
  const uint32_t r = bits.next(m.recno);
  if (r == 0) {
    m.setEof();
    *settled = false;
  } else {
    m.goRecord(r);
    *settled = true;
  }
  return true;
}

static bool JumpBackward(Table::Impl& m, bool* settled) {
  if (m.filterExpr.empty() || !m.filterRowsUsable() || m.eof) return false;
  const RowBits& bits = m.filterRows.bits;
  if (m.recno > bits.records()) return false;
  if (m.order != 0 && bits.count() != 0) return false;
  const uint32_t r = bits.prev(m.recno);
  if (r == 0) {
    *settled = false;
  } else {
    m.goRecord(r);
    *settled = true;
  }
  return true;
}

// A record the remembered rows pass, or one past them (read to be sure).
static bool PassesOrUnknown(const void* bits, uint32_t r) {
  const RowBits& b = *static_cast<const RowBits*>(bits);
  return r > b.records() || b.test(r);
}

// From the tag entry the cursor stands on to the nearest one in the walk's
// direction that the remembered rows may pass: false when none.
static bool FindInOrder(Table::Impl& m, bool forward, uint32_t* r) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  if (!c.Valid()) return false;
  const Status s = c.Find(forward != slot->reversed, PassesOrUnknown, &m.filterRows.bits);
  if (!s.ok()) {
    m.readFailed(s);
    return false;
  }
  if (!c.Valid() || !m.tagRecordHeld(c.recno())) return false;
  *r = c.recno();
  return true;
}

static bool FindsInOrder(const Table::Impl& m) {
  return m.order != 0 && m.cursorSynced && !m.filterExpr.empty() && m.filterRowsUsable();
}

bool Table::Impl::walkCutHere() {
  if (walkBudget == 0 || !filterRowsLazy()) return false;
  if (!walkStopped && ++walkSpent <= walkBudget) return false;
  walkStopped = false;
  walkCutAt = recno;
  setEof();
  return true;
}

bool Table::Impl::settleForward() {
  // Every row shows: no walk to make (the common step of a plain list).
  if (!eof && filterExpr.empty() && !hidesDeleted()) return true;
  bool settled = false;
  if (JumpForward(*this, &settled)) {
    if (settled) cursorSynced = order == 0;
    return settled;
  }
  ReadAhead::Walk walk(readAhead);
  const uint64_t wrong = wrongRows;
  while (!isVisible()) {
    if (wrongRows != wrong) return false;  // at EOF: the tag gave a wrong row
    if (walkCutHere()) return false;
    if (walkBudget == 0 && lazyWalkTooLong()) return settleForward();
    uint32_t r = 0;
    if (!(FindsInOrder(*this) ? FindInOrder(*this, true, &r) : walkNext(&r))) {
      setEof();
      return false;
    }
    goRecord(r);
    cursorSynced = true;
  }
  return true;
}

// A tag's order over a file larger than the mapping holds at once: past
// this many rows tested, one pass and the remembered rows serve a long walk
// better than bringing pages in again.
constexpr uint32_t kScatteredInPlaceMost = 1024;

bool Table::Impl::filtersInPlace() const {
  if (!filterCondition || walkBudget != 0 || dirty || !dbf.readsInPlace()) return false;
  if (inPlaceVain && filterRowsUsable()) return false;
  return order == 0 || inPlaceTested <= kScatteredInPlaceMost || dbf.fitsInPlace();
}

bool Table::Impl::settle(bool forward, bool inPlace) {
  // Past this many rows in vain, the remembered rows (one pass at most)
  // cost less than testing on.
  constexpr int kInPlaceMost = 64;
  for (int tested = 0; inPlace && !eof && tested < kInPlaceMost; ++tested) {
    const char* stored = dbf.recordInPlace(recno, true);
    if (!stored) break;
    if (rowFromTag() && !checkRowInPlace(stored)) return false;
    ++inPlaceTested;
    if (filterPasses(stored, recno, hidesDeleted())) {
      inPlaceVain = false;
      rec.assign(stored, dbf.recordLength());
      loaded = true;
      // The long walk of a tag's order: the rows are found once from here on.
      if (!filtersInPlace() && !inPlaceVain) {
        prepareFilter();
        completeFilterRows();
      }
      return true;
    }
    uint32_t r = 0;
    if (!(forward ? walkNext(&r) : walkPrev(&r))) {
      if (forward) setEof();
      return false;
    }
    goRecord(r);
    cursorSynced = true;
  }
  if (inPlace) {
    inPlaceVain = !eof;
    prepareFilter();
  }
  return forward ? settleForward() : settleBackward();
}

bool Table::Impl::settleBackward() {
  bool settled = false;
  if (JumpBackward(*this, &settled)) {
    if (settled) cursorSynced = order == 0;
    return settled;
  }
  ReadAhead::Walk walk(readAhead);
  const uint64_t wrong = wrongRows;
  while (!isVisible()) {
    if (wrongRows != wrong) return false;
    if (walkCutHere()) return false;
    if (walkBudget == 0 && lazyWalkTooLong()) return settleBackward();
    uint32_t r = 0;
    if (!(FindsInOrder(*this) ? FindInOrder(*this, false, &r) : walkPrev(&r))) return false;
    goRecord(r);
    cursorSynced = true;
  }
  return true;
}

bool Table::goTop() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.beginMove();
  m.positionAnew();
  m.flush();
  const bool inPlace = m.filtersInPlace();
  if (!inPlace) m.prepareFilter();
  uint32_t r = 0, last = 0;
  if (!inPlace && m.filterEnds(&r, &last)) {
    if (r == 0) {
      m.setEof();
    } else {
      m.goRecord(r);
      m.cursorSynced = false;
    }
  } else if (m.walkFirst(&r)) {
    m.goRecord(r);
    m.cursorSynced = true;
    m.settle(true, inPlace);
  } else {
    m.setEof();
  }
  m.bof = m.eof;  // no visible row: both ends at once
  m.moved();
  return true;
}

bool Table::goBottom() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.beginMove();
  m.positionAnew();
  m.flush();
  const bool inPlace = m.filtersInPlace();
  if (!inPlace) m.prepareFilter();
  uint32_t r = 0, first = 0;
  if (!inPlace && m.filterEnds(&first, &r)) {
    if (r == 0) {
      m.setEof();
      m.bof = true;
    } else {
      m.goRecord(r);
      m.cursorSynced = false;
    }
  } else if (m.walkLast(&r)) {
    m.goRecord(r);
    m.cursorSynced = true;
    if (!m.settle(false, inPlace)) {
      m.setEof();
      m.bof = true;
    }
  } else {
    m.setEof();
    m.bof = true;
  }
  m.moved();
  return true;
}

bool Table::skip(long n) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.beginMove();
  m.flush();
  const bool inPlace = m.filtersInPlace();
  if (!inPlace) m.prepareFilter();
  if (n == 0) {
    m.invalidate();
    m.moved();
    return true;
  }
  uint32_t first = 0, last = 0;
  const bool ends = !inPlace && !m.filterExpr.empty() && m.filterEnds(&first, &last);
  if (n > 0) {
    m.bof = false;
    for (long i = 0; i < n && !m.eof; ++i) {
      uint32_t r = 0;
      if ((ends && m.recno == last) || !m.walkNext(&r)) {
        m.setEof();
        break;
      }
      m.goRecord(r);
      m.cursorSynced = true;
      if (!m.settle(true, inPlace)) break;
    }
  } else {
    for (long i = 0; i < -n; ++i) {
      const bool fromEof = m.eof;
      const uint32_t here = m.recno;
      uint32_t r = 0;
      if (ends && fromEof && last != 0) {
        // From the end: the last row at once.
        m.goRecord(last);
        m.cursorSynced = false;
        continue;
      }
      if ((ends && !fromEof && m.recno == first) || !m.walkPrev(&r)) {
        if (fromEof) {
          m.bof = true;  // nothing before the end: an empty view
        } else {
          m.goRecord(here);
          m.bof = true;
        }
        break;
      }
      m.goRecord(r);
      m.cursorSynced = true;
      if (!m.settle(false, inPlace)) {
        if (fromEof) {
          m.setEof();
        } else {
          m.goRecord(here);
          m.cursorSynced = false;
        }
        m.bof = true;
        break;
      }
    }
  }
  m.moved();
  return true;
}

bool Table::goTo(uint32_t recno) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.beginMove();
  m.positionAnew();
  m.flush();
  if (recno >= 1 && (recno <= m.dbf.count() || recno <= m.count())) {
    m.goRecord(recno);
    m.cursorSynced = false;
    m.moved();
    return true;
  }
  m.setEof();
  m.moved();
  return m.fail(Code::kNotFound, "no record " + std::to_string(recno) + " in \"" + m.path + "\"");
}

void Table::setWalkBudget(uint32_t entries) { impl_->walkBudget = entries; }

bool Table::walkOn(uint32_t from) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.beginMove();
  m.positionAnew();
  if (from == 0 || from > m.count()) {
    m.setEof();
    m.moved();
    return false;
  }
  m.flush();
  m.prepareFilter();
  m.goRecord(from);
  m.cursorSynced = false;
  const bool shows = m.settleForward();
  m.moved();
  return shows;
}
uint32_t Table::walkBudget() const { return impl_->walkBudget; }
uint32_t Table::walkCut() const { return impl_->walkCutAt; }

bool Table::eof() const { return !impl_->open || impl_->eof; }
bool Table::bof() const { return !impl_->open || impl_->bof; }

uint32_t Table::recNo() const {
  if (!impl_->open) return 0;
  // A row's number is used as the row: one a tag gave is checked first.
  if (!impl_->loaded && impl_->rowFromTag()) impl_->load();
  return impl_->eof ? impl_->dbf.count() + 1 : impl_->recno;
}

uint32_t Table::recCount() {
  if (!impl_->checkOpen()) return 0;
  return impl_->count();
}

bool Table::deleted() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.eof) return false;
  if (Status got = m.load(); !got.ok()) m.noteRead(got);  // a row that did not read
  return m.rec[0] == kRecordDeleted;
}

}  // namespace xbase
