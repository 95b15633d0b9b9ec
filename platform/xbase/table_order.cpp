// Table: selecting orders, walking a tag, seek, scopes, direction, key
// numbers, and the child side of relations.
#include <algorithm>
#include <cstring>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

namespace {

// The stored first/last entry, or the stored next/previous one.
Status StoredEnd(CdxCursor& c, bool last) { return last ? c.Last() : c.First(); }
Status StoredStep(CdxCursor& c, bool forward) { return forward ? c.Next() : c.Prev(); }

}  // namespace

bool Table::Impl::tagRecordHeld(uint32_t r) {
  if (r <= dbf.count() || r <= count()) return true;
  const OrderSlot* slot = current();
  status =
      Status(Code::kCorrupt, "\"" + slot->file->path + "\", tag " + slot->info.tag.name + ": record " +
                                 std::to_string(r) + " past the table's " + std::to_string(dbf.count()) + " records");
  return false;
}

Status Table::Impl::syncCursor(bool* exact) {
  OrderSlot* slot = current();
  *exact = false;
  Status s = load();
  if (!s.ok()) return s;
  std::string key;
  if (!keyOf(*slot, rec, recno, &key)) {
    // Outside the order (its FOR excludes it): nowhere to stand.
    slot->cursor->SetRange(slot->low, slot->high);
    cursorSynced = true;
    return Status::Ok();
  }
  s = slot->cursor->SeekEntry(key, recno);
  if (s.ok()) {
    *exact = true;
  } else if (s.code() != Code::kNotFound) {
    return s;
  }
  cursorSynced = true;
  return Status::Ok();
}

// Where a key stands against the filter's part of the tag, as the cursor
// compares its range: -1 before it, 1 past it, 0 inside.
static int PartSide(const KeyRange& part, std::string_view k) {
  if (part.low && std::memcmp(k.data(), part.low->data(), std::min(part.low->size(), k.size())) < 0) return -1;
  if (part.high && std::memcmp(k.data(), part.high->data(), std::min(part.high->size(), k.size())) > 0) return 1;
  return 0;
}

// Takes the cursor's record when it is valid. A walk moving storedForward
// keeps to the filter's part of the tag (no row outside it can pass): an
// entry short of it leads to its near end, one past it ends the walk.
static bool Take(Table::Impl& m, Status s, uint32_t* r, bool storedForward) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const KeyRange* part = s.ok() && c.Valid() && !m.filterExpr.empty() ? m.filterPart(*slot) : nullptr;
  if (part) {
    int side = PartSide(*part, c.key());
    if (side != 0 && (side < 0) == storedForward) {
      s = storedForward ? c.Seek(*part->low) : c.SeekLast(*part->high);
      side = s.ok() && c.Valid() ? PartSide(*part, c.key()) : 0;
    }
    if (side != 0) return false;
  }
  if (!s.ok()) {
    m.status = s;
    return false;
  }
  if (!c.Valid() || !m.tagRecordHeld(c.recno())) return false;
  *r = c.recno();
  return true;
}

// The first entry of the walk, at the filter's part when there is one.
static bool OrderEnd(Table::Impl& m, bool storedForward, uint32_t* r) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const KeyRange* part = m.filterPart(*slot);
  if (part && storedForward && part->low) return Take(m, c.Seek(*part->low), r, true);
  if (part && !storedForward && part->high) return Take(m, c.SeekLast(*part->high), r, false);
  return Take(m, StoredEnd(c, !storedForward), r, storedForward);
}

bool Table::Impl::orderFirst(uint32_t* r) { return OrderEnd(*this, !current()->reversed, r); }

bool Table::Impl::orderLast(uint32_t* r) { return OrderEnd(*this, current()->reversed, r); }

// One step in walk terms: forward is the walk's direction.
static bool OrderStep(Table::Impl& m, bool forward, uint32_t* r) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const bool storedForward = forward != slot->reversed;
  if (!m.cursorSynced) {
    bool exact = false;
    Status s = m.syncCursor(&exact);
    if (!s.ok()) {
      m.status = s;
      return false;
    }
    if (!exact) {
      // The cursor stands on the entry after where the record would be.
      if (storedForward) return Take(m, Status::Ok(), r, true);
      return Take(m, c.Valid() ? c.Prev() : c.Last(), r, false);
    }
  }
  if (!c.Valid()) return false;
  return Take(m, StoredStep(c, storedForward), r, storedForward);
}

bool Table::Impl::orderNext(uint32_t* r) {
  if (eof) return false;
  return OrderStep(*this, true, r);
}

bool Table::Impl::orderPrev(uint32_t* r) {
  if (eof) return orderLast(r);
  return OrderStep(*this, false, r);
}

bool Table::Impl::seekBytes(const std::string& key, bool soft, bool last) {
  OrderSlot* slot = current();
  CdxCursor& c = *slot->cursor;
  found = false;
  // The first match of the walk is the first stored one when walking
  // ascending; the last match is the other end.
  const bool storedForward = slot->reversed == last;
  Status s = storedForward ? c.Seek(key) : c.SeekLast(key);
  if (!s.ok()) {
    status = s;
    setEof();
    return false;
  }
  if (!c.Valid()) {
    if (last) return seekBytes(key, soft, false);
    setEof();
    return false;
  }
  if (!tagRecordHeld(c.recno())) {
    setEof();
    return false;
  }
  goRecord(c.recno());
  cursorSynced = true;
  const bool settled = last ? settleBackward() : settleForward();
  found = settled && !eof && c.Valid() && c.key().substr(0, key.size()) == key;
  if (found) return true;
  if (last) return seekBytes(key, soft, false);
  if (!soft || !settled) setEof();
  return false;
}

void Table::Impl::relateTo(const runtime::Value& rawKey, bool selective) {
  flush();
  if (order == 0) {
    // Into natural order a relation is a record number.
    const uint32_t n = rawKey.isNumber() && rawKey.number() >= 1 ? static_cast<uint32_t>(rawKey.number()) : 0;
    if (n >= 1 && (n <= dbf.count() || n <= count())) {
      goRecord(n);
      cursorSynced = false;
    } else {
      setEof();
    }
    moved();
    return;
  }
  OrderSlot* slot = current();
  std::string key;
  if (!KeyBytesOf(rawKey, slot->kind, slot->keyLength, &key)) {
    setEof();
    moved();
    return;
  }
  if (selective) {
    const runtime::Value shown = rawKey.isText() ? runtime::Value(ToUtf8(rawKey.text(), codePage)) : rawKey;
    slot->low = key;
    slot->high = key;
    slot->lowValue = slot->highValue = shown;
    slot->cursor->SetRange(slot->low, slot->high);
    // Inside the parent's move the filter's rows are checked, never found
    // anew: rows known for another scope are dropped, and this move reads
    // its records.
    if (filterRows.scoped) {
      dropFilterRows();
    } else if (filterRows.built || filterRows.lazy) {
      prepareFilter();
    }
    uint32_t r = 0;
    if (walkFirst(&r)) {
      goRecord(r);
      cursorSynced = true;
      settleForward();
    } else {
      setEof();
    }
    bof = eof;
  } else {
    if (filterRows.built || filterRows.lazy) prepareFilter();
    seekBytes(key, false, false);
  }
  moved();
}

// --- public

int Table::orderCount() const { return impl_->open ? static_cast<int>(impl_->orders.size()) : 0; }

const OrderInfo& Table::orderInfo(int number) const {
  static const OrderInfo kNone;
  if (number < 1 || number > orderCount()) return kNone;
  return impl_->orders[static_cast<size_t>(number - 1)]->info;
}

bool Table::setOrder(int number) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (number < 0 || number > orderCount())
    return m.fail(Code::kNotFound, "no order " + std::to_string(number) + " on \"" + m.path + "\"");
  m.flush();
  m.order = number;
  m.cursorSynced = false;
  if (m.filterRows.scoped) m.dropFilterRows();
  return true;
}

bool Table::setOrder(std::string_view tagName) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  const std::string want = runtime::Upper(runtime::AllTrim(tagName)).substr(0, 10);
  for (size_t i = 0; i < m.orders.size(); ++i) {
    if (runtime::Upper(m.orders[i]->info.tag.name).substr(0, 10) == want) return setOrder(static_cast<int>(i + 1));
  }
  return m.fail(Code::kNotFound, "no order \"" + std::string(tagName) + "\" on \"" + m.path + "\"");
}

int Table::orderNumber() const { return impl_->open ? impl_->order : 0; }

std::string Table::orderName() const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  return s ? s->info.tag.name : std::string();
}

bool Table::setDescending(bool descending) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "natural order has no direction");
  s->reversed = descending;
  return true;
}

bool Table::descending() const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  return s && s->reversed;
}

bool Table::setScope(ScopeEnd end, const runtime::Value& bound) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "natural order has no scope");
  // The top of a walk is the low end of the stored order, unless walked backwards.
  const bool low = (end == ScopeEnd::kTop) != s->reversed;
  std::optional<std::string>& side = low ? s->low : s->high;
  runtime::Value& shown = low ? s->lowValue : s->highValue;
  if (bound.isNil()) {
    side.reset();
    shown = runtime::Value();
  } else {
    const runtime::Value stored = bound.isText() ? runtime::Value(FromUtf8(bound.text(), m.codePage)) : bound;
    std::string key;
    if (!KeyBytesOf(stored, s->kind, s->keyLength, &key))
      return m.fail(Code::kInvalidArgument, "the scope value does not suit the key of order " + s->info.tag.name);
    side = key;
    shown = bound;
  }
  s->cursor->SetRange(s->low, s->high);
  m.cursorSynced = false;
  if (m.filterRows.scoped) m.dropFilterRows();
  return true;
}

runtime::Value Table::scope(ScopeEnd end) const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  if (!s) return {};
  const bool low = (end == ScopeEnd::kTop) != s->reversed;
  return low ? s->lowValue : s->highValue;
}

void Table::clearScope() {
  setScope(ScopeEnd::kTop, runtime::Value());
  setScope(ScopeEnd::kBottom, runtime::Value());
}

bool Table::seek(const runtime::Value& key, bool soft, bool last) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.flush();
  m.prepareFilter();
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "seek needs an order on \"" + m.path + "\"");
  const runtime::Value stored = key.isText() ? runtime::Value(FromUtf8(key.text(), m.codePage)) : key;
  std::string bytes;
  if (!KeyBytesOf(stored, s->kind, s->keyLength, &bytes)) {
    m.found = false;
    return m.fail(Code::kInvalidArgument, "the sought value does not suit the key of order " + s->info.tag.name);
  }
  m.seekBytes(bytes, soft, last);
  m.moved();
  return m.found;
}

bool Table::found() const { return impl_->open && impl_->found; }

uint32_t Table::keyNo() {
  Impl& m = *impl_;
  if (!m.checkOpen() || m.eof) return 0;
  OrderSlot* s = m.current();
  if (!s) return m.recno;
  bool exact = m.cursorSynced && s->cursor->Valid() && s->cursor->recno() == m.recno;
  if (!exact) {
    Status st = m.syncCursor(&exact);
    if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
    if (!exact) return 0;
  }
  uint64_t n = 0;
  Status st = s->cursor->KeyNo(&n);
  if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
  if (s->reversed) {
    uint64_t total = 0;
    st = s->cursor->KeyCount(&total);
    if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
    n = total - n + 1;
  }
  return static_cast<uint32_t>(n);
}

bool Table::goToKeyNo(uint32_t n) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return goTo(n) && !m.eof;
  m.flush();
  m.prepareFilter();
  uint64_t total = 0;
  Status st = s->cursor->KeyCount(&total);
  if (!st.ok()) return m.noteRead(st), m.fail(st);
  if (n == 0 || n > total) {
    m.setEof();
    m.moved();
    return false;
  }
  st = s->cursor->GoToKeyNo(s->reversed ? total - n + 1 : n);
  if (!st.ok()) return m.noteRead(st), m.fail(st);
  if (!s->cursor->Valid() || !m.tagRecordHeld(s->cursor->recno())) {
    m.setEof();
    m.moved();
    return false;
  }
  m.goRecord(s->cursor->recno());
  m.cursorSynced = true;
  m.settleForward();
  m.bof = false;
  m.moved();
  return !m.eof;
}

uint32_t Table::keyCount() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return 0;
  OrderSlot* s = m.current();
  if (!s) return m.count();
  uint64_t n = 0;
  Status st = s->cursor->KeyCount(&n);
  if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
  return static_cast<uint32_t>(n);
}

}  // namespace xbase
