#include "platform/xbase/mem_table.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace xbase {

namespace {

std::string UpperName(std::string_view name) { return runtime::Upper(runtime::AllTrim(name)); }

// Cut or blank-padded to width characters of UTF-8 text.
std::string FitWidth(const std::string& text, int width) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == static_cast<size_t>(width)) return text.substr(0, i);
    ++chars;
  }
  return text + std::string(static_cast<size_t>(width) - chars, ' ');
}

// At most width characters of UTF-8 text.
std::string_view CutToWidth(std::string_view text, int width) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == static_cast<size_t>(width)) return text.substr(0, i);
    ++chars;
  }
  return text;
}

// C values are kept without their trailing blanks.
std::string_view TrimmedRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

const char* TypeWord(char type) {
  switch (type) {
    case 'N':
      return "a number";
    case 'D':
      return "a date";
    case 'L':
      return "a logical value";
    default:
      return "a text";
  }
}

bool ValidStructure(const std::vector<FieldSpec>& fields) {
  std::vector<std::string> names;
  for (const FieldSpec& f : fields) {
    std::string name = UpperName(f.name);
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return false;
    if (std::string_view("CNDLM").find(f.type) == std::string_view::npos) return false;
    if (f.type == 'C' && f.length < 1) return false;
    names.push_back(std::move(name));
  }
  return true;
}

}  // namespace

MemTable::MemTable(std::vector<FieldSpec> fields) : fields_(std::move(fields)) {
  open_ = ValidStructure(fields_);
  if (!open_) {
    fields_.clear();
    return;
  }
  for (FieldSpec& f : fields_) f.name = UpperName(f.name);
  columns_.resize(fields_.size());
  texts_.emplace_back();
  textIds_.emplace(std::string_view(texts_.front()), 0);
}

MemTable::~MemTable() = default;

// --- status

bool MemTable::fail(Code code, std::string message) {
  status_ = Status(code, std::move(message));
  return false;
}

bool MemTable::succeed() {
  status_ = Status::Ok();
  return true;
}

bool MemTable::checkOpen() { return open_ || fail(Code::kNotOpen, "the in-memory table has no valid structure"); }

bool MemTable::checkRow() { return !eof_ || fail(Code::kInvalidArgument, "no current row (end of file)"); }

// --- structure

int MemTable::fieldCount() const { return static_cast<int>(fields_.size()); }

const FieldSpec& MemTable::field(int pos) const {
  static const FieldSpec kNone;
  return pos >= 1 && pos <= fieldCount() ? fields_[static_cast<size_t>(pos - 1)] : kNone;
}

int MemTable::fieldPos(std::string_view name) const {
  const std::string up = UpperName(name);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == up) return static_cast<int>(i + 1);
  return 0;
}

// --- values

runtime::Value MemTable::blank(size_t column) const {
  const FieldSpec& f = fields_[column];
  switch (f.type) {
    case 'C':
      return std::string(static_cast<size_t>(f.length), ' ');
    case 'N':
      return 0.0;
    case 'D':
      return runtime::Date();
    case 'L':
      return false;
    default:
      return std::string();
  }
}

uint32_t MemTable::textId(std::string_view text) {
  if (text.empty()) return 0;
  uint32_t& recent = recentTexts_[std::hash<std::string_view>{}(text) % recentTexts_.size()];
  if (texts_[recent] == text) return recent;
  if (auto found = textIds_.find(text); found != textIds_.end()) return recent = found->second;
  const auto id = static_cast<uint32_t>(texts_.size());
  texts_.emplace_back(text);
  textIds_.emplace(std::string_view(texts_.back()), id);
  return recent = id;
}

runtime::Value MemTable::value(uint32_t row, size_t column) const {
  const FieldSpec& f = fields_[column];
  const Column& c = columns_[column];
  switch (f.type) {
    case 'N':
      return c.numbers[row];
    case 'D':
      return runtime::Date(c.dates[row]);
    case 'L':
      return c.logics[row] != 0;
    case 'C':
      return FitWidth(texts_[c.texts[row]], f.length);
    default:
      return texts_[c.texts[row]];
  }
}

bool MemTable::put(uint32_t row, size_t column, const runtime::Value& value) {
  const FieldSpec& f = fields_[column];
  Column& c = columns_[column];
  if (value.isNil()) {
    // Zeros are the blank of every type: 0, the blank date, false, no text.
    switch (f.type) {
      case 'N':
        c.numbers[row] = 0;
        break;
      case 'D':
        c.dates[row] = 0;
        break;
      case 'L':
        c.logics[row] = 0;
        break;
      default:
        c.texts[row] = 0;
        break;
    }
    return true;
  }
  const bool fits = (f.type == 'C' || f.type == 'M') ? value.isText()
                    : f.type == 'N'                  ? value.isNumber()
                    : f.type == 'D'                  ? value.isDate()
                                                     : value.isLogic();
  if (!fits) return fail(Code::kInvalidArgument, f.name + " takes " + TypeWord(f.type == 'M' ? 'C' : f.type));
  switch (f.type) {
    case 'N':
      c.numbers[row] = runtime::Round(value.number(), f.decimals);
      break;
    case 'D':
      c.dates[row] = value.date().julian();
      break;
    case 'L':
      c.logics[row] = value.logic() ? 1 : 0;
      break;
    default: {
      const std::string_view text =
          f.type == 'C' ? TrimmedRight(CutToWidth(value.text(), f.length)) : std::string_view(value.text());
      if (text != texts_[c.lastText]) c.lastText = textId(text);
      c.texts[row] = c.lastText;
      break;
    }
  }
  return true;
}

runtime::Value MemTable::fieldGet(int pos) {
  if (!checkOpen()) return {};
  if (pos < 1 || pos > fieldCount()) {
    fail(Code::kInvalidArgument, "no field " + std::to_string(pos) + " in the in-memory table");
    return {};
  }
  const size_t column = static_cast<size_t>(pos - 1);
  return eof_ ? blank(column) : value(cur_, column);
}

bool MemTable::fieldPut(int pos, const runtime::Value& value) {
  if (!checkOpen()) return false;
  if (pos < 1 || pos > fieldCount())
    return fail(Code::kInvalidArgument, "no field " + std::to_string(pos) + " in the in-memory table");
  if (!checkRow() || !put(cur_, static_cast<size_t>(pos - 1), value)) return false;
  rekey(cur_);
  notify(kNotifyFieldChange);
  return succeed();
}

// --- changes

void MemTable::addRow() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    Column& c = columns_[i];
    switch (fields_[i].type) {
      case 'N':
        c.numbers.push_back(0);
        break;
      case 'D':
        c.dates.push_back(0);
        break;
      case 'L':
        c.logics.push_back(0);
        break;
      default:
        c.texts.push_back(0);
        break;
    }
  }
  deleted_.push_back(0);
  stand(static_cast<uint32_t>(rowCount() - 1));
}

bool MemTable::append() {
  if (!checkOpen()) return false;
  addRow();
  rekey(cur_);
  notify(kNotifyAppend);
  return succeed();
}

bool MemTable::appendRow(const std::vector<runtime::Value>& values) {
  if (!checkOpen()) return false;
  // A blank row, then the values up to a bad one.
  addRow();
  bool ok = true;
  for (size_t c = 0; ok && c < fields_.size() && c < values.size(); ++c) ok = put(cur_, c, values[c]);
  rekey(cur_);
  notify(kNotifyAppend);
  return ok && succeed();
}

bool MemTable::deleteRecord() {
  if (!checkOpen() || !checkRow()) return false;
  deleted_[cur_] = 1;
  rekey(cur_);  // keys and conditions may read DELETED()
  notify(kNotifyDelete);
  return succeed();
}

bool MemTable::recall() {
  if (!checkOpen() || !checkRow()) return false;
  deleted_[cur_] = 0;
  rekey(cur_);
  notify(kNotifyRecordChange);
  return succeed();
}

bool MemTable::zap() {
  if (!checkOpen()) return false;
  for (Column& c : columns_) c = Column();
  deleted_.clear();
  deleted_.shrink_to_fit();
  textIds_.clear();
  recentTexts_.fill(0);
  texts_.resize(1);
  textIds_.emplace(std::string_view(texts_.front()), 0);
  for (Order& o : orders_) o.index.clear();
  setEof();
  bof_ = true;
  notify(kNotifyFileChange);
  return succeed();
}

bool MemTable::pack() {
  if (!checkOpen()) return false;
  // Each column closes up over the deleted rows.
  auto closeUp = [this](auto& values) {
    size_t to = 0;
    for (size_t from = 0; from < values.size(); ++from)
      if (!deleted_[from]) values[to++] = values[from];
    values.resize(to);
  };
  for (size_t i = 0; i < fields_.size(); ++i) {
    Column& c = columns_[i];
    switch (fields_[i].type) {
      case 'N':
        closeUp(c.numbers);
        break;
      case 'D':
        closeUp(c.dates);
        break;
      case 'L':
        closeUp(c.logics);
        break;
      default:
        closeUp(c.texts);
        break;
    }
  }
  deleted_.assign(static_cast<size_t>(std::count(deleted_.begin(), deleted_.end(), 0)), 0);
  for (Order& o : orders_) rebuild(o.index, false);
  top();
  notify(kNotifyFileChange);
  return succeed();
}

// --- orders

void MemTable::rekey(uint32_t row) {
  ctx_.row = row;
  for (Order& o : orders_) {
    std::string key, error;
    bool in = false;
    if (!o.index.keyOf(ctx_, &key, &in, &error)) {
      key.clear();
      in = false;
    }
    o.index.set(row, std::move(key), in);
  }
}

Status MemTable::rebuild(MemOrder& order, bool strict) {
  order.clear();
  for (uint32_t row = 0; row < rowCount(); ++row) {
    ctx_.row = row;
    std::string key, error;
    bool in = false;
    if (!order.keyOf(ctx_, &key, &in, &error)) {
      if (strict) return Status(Code::kExpression, "row " + std::to_string(row + 1) + ": " + error);
      key.clear();
      in = false;
    }
    order.set(row, std::move(key), in);
  }
  return Status::Ok();
}

MemOrder* MemTable::current() { return order_ > 0 ? &orders_[static_cast<size_t>(order_ - 1)].index : nullptr; }

bool MemTable::reversed() const {
  if (order_ == 0) return false;
  const Order& o = orders_[static_cast<size_t>(order_ - 1)];
  return o.index.tag().descending != o.backwards;
}

Status MemTable::createOrder(const TagSpec& tag) {
  if (!checkOpen()) return status_;
  ctx_.row = eof_ ? static_cast<uint32_t>(rowCount()) : cur_;
  std::optional<MemOrder> order;
  Status s = MemOrder::Compile(tag, ctx_, &order);
  if (s.ok()) s = rebuild(*order, true);
  if (!s.ok()) {
    status_ = s;
    return s;
  }
  const std::string name = UpperName(tag.name).substr(0, 10);
  auto same = std::find_if(orders_.begin(), orders_.end(),
                           [&](const Order& o) { return UpperName(o.index.tag().name).substr(0, 10) == name; });
  if (same != orders_.end()) {
    *same = Order{std::move(*order)};
  } else {
    orders_.push_back(Order{std::move(*order)});
    same = orders_.end() - 1;
  }
  order_ = static_cast<int>(same - orders_.begin()) + 1;
  notify(kNotifyFileChange);
  status_ = Status::Ok();
  return status_;
}

void MemTable::clearOrders() {
  orders_.clear();
  order_ = 0;
  if (open_) notify(kNotifyFileChange);
}

int MemTable::orderCount() const { return static_cast<int>(orders_.size()); }

bool MemTable::setOrder(int number) {
  if (!checkOpen()) return false;
  if (number < 0 || number > orderCount())
    return fail(Code::kNotFound, "no order " + std::to_string(number) + " in the in-memory table");
  order_ = number;
  return succeed();
}

bool MemTable::setOrder(std::string_view tagName) {
  if (!checkOpen()) return false;
  const std::string want = UpperName(tagName).substr(0, 10);
  for (size_t i = 0; i < orders_.size(); ++i)
    if (UpperName(orders_[i].index.tag().name).substr(0, 10) == want) return setOrder(static_cast<int>(i + 1));
  return fail(Code::kNotFound, "no order \"" + std::string(tagName) + "\" in the in-memory table");
}

int MemTable::orderNumber() const { return order_; }

bool MemTable::setDescending(bool descending) {
  if (!checkOpen()) return false;
  if (order_ == 0) return fail(Code::kInvalidArgument, "natural order has no direction");
  orders_[static_cast<size_t>(order_ - 1)].backwards = descending;
  return succeed();
}

bool MemTable::descending() const { return order_ > 0 && orders_[static_cast<size_t>(order_ - 1)].backwards; }

// --- walking

bool MemTable::walkFirst(uint32_t* row) {
  const MemOrder* o = current();
  if (!o) {
    if (rowCount() == 0) return false;
    *row = 0;
    return true;
  }
  if (o->size() == 0) return false;
  *row = o->rowAt(reversed() ? o->size() - 1 : 0);
  return true;
}

bool MemTable::walkLast(uint32_t* row) {
  const MemOrder* o = current();
  if (!o) {
    if (rowCount() == 0) return false;
    *row = static_cast<uint32_t>(rowCount() - 1);
    return true;
  }
  if (o->size() == 0) return false;
  *row = o->rowAt(reversed() ? 0 : o->size() - 1);
  return true;
}

bool MemTable::walkNext(uint32_t from, uint32_t* row) {
  const MemOrder* o = current();
  if (!o) {
    if (from + 1 >= rowCount()) return false;
    *row = from + 1;
    return true;
  }
  const std::optional<size_t> at = o->indexOf(from);
  if (reversed()) {
    // A row outside the order stands just before placeOf.
    const size_t above = at ? *at : o->placeOf(from);
    if (above == 0) return false;
    *row = o->rowAt(above - 1);
    return true;
  }
  const size_t next = at ? *at + 1 : o->placeOf(from);
  if (next >= o->size()) return false;
  *row = o->rowAt(next);
  return true;
}

bool MemTable::walkPrev(uint32_t from, uint32_t* row) {
  const MemOrder* o = current();
  if (!o) {
    if (from == 0 || rowCount() == 0) return false;
    *row = std::min<uint32_t>(from, static_cast<uint32_t>(rowCount())) - 1;
    return true;
  }
  const std::optional<size_t> at = o->indexOf(from);
  if (reversed()) {
    const size_t next = at ? *at + 1 : o->placeOf(from);
    if (next >= o->size()) return false;
    *row = o->rowAt(next);
    return true;
  }
  const size_t above = at ? *at : o->placeOf(from);
  if (above == 0) return false;
  *row = o->rowAt(above - 1);
  return true;
}

bool MemTable::holds(const Expression& e, uint32_t row) {
  ctx_.row = row;
  const runtime::Value v = e.evaluate(ctx_);
  return v.isLogic() && v.logic();
}

bool MemTable::visible(uint32_t row) {
  if (deleted_[row] && DeletedHidden()) return false;
  return filter_.empty() || holds(filter_, row);
}

bool MemTable::settle(uint32_t* row, bool forward) {
  while (!visible(*row)) {
    if (!(forward ? walkNext(*row, row) : walkPrev(*row, row))) return false;
  }
  return true;
}

void MemTable::stand(uint32_t row) {
  cur_ = row;
  eof_ = false;
  bof_ = false;
}

void MemTable::setEof() {
  eof_ = true;
  cur_ = static_cast<uint32_t>(rowCount());
}

void MemTable::top() {
  uint32_t r = 0;
  if (walkFirst(&r) && settle(&r, true)) {
    stand(r);
  } else {
    setEof();
    bof_ = true;
  }
}

bool MemTable::goTop() {
  if (!checkOpen()) return false;
  top();
  moved();
  return succeed();
}

bool MemTable::goBottom() {
  if (!checkOpen()) return false;
  uint32_t r = 0;
  if (walkLast(&r) && settle(&r, false)) {
    stand(r);
  } else {
    setEof();
    bof_ = true;
  }
  moved();
  return succeed();
}

bool MemTable::skip(long n) {
  if (!checkOpen()) return false;
  for (long i = 0; i < n && !eof_; ++i) {
    uint32_t r = 0;
    if (!walkNext(cur_, &r) || !settle(&r, true)) {
      setEof();
      bof_ = false;
      break;
    }
    stand(r);
  }
  for (long i = 0; i < -n; ++i) {
    uint32_t r = 0;
    const bool ok = eof_ ? walkLast(&r) && settle(&r, false) : walkPrev(cur_, &r) && settle(&r, false);
    if (!ok) {
      bof_ = true;  // on the first row, or at EOF of an empty view
      break;
    }
    stand(r);
  }
  moved();
  return succeed();
}

bool MemTable::goTo(uint32_t recno) {
  if (!checkOpen()) return false;
  if (recno >= 1 && recno <= rowCount()) {
    stand(recno - 1);
    moved();
    return succeed();
  }
  setEof();
  moved();
  return fail(Code::kNotFound, "no row " + std::to_string(recno) + " in the in-memory table");
}

uint32_t MemTable::recNo() const {
  if (!open_) return 0;
  return eof_ ? static_cast<uint32_t>(rowCount()) + 1 : cur_ + 1;
}

uint32_t MemTable::recCount() { return static_cast<uint32_t>(rowCount()); }

bool MemTable::deleted() { return open_ && !eof_ && deleted_[cur_] != 0; }

// --- seek and key numbers

std::optional<size_t> MemTable::visibleEntry(const MemOrder& order, std::ptrdiff_t index, bool up) {
  for (std::ptrdiff_t i = index; i >= 0 && static_cast<size_t>(i) < order.size(); i += up ? 1 : -1)
    if (visible(order.rowAt(static_cast<size_t>(i)))) return static_cast<size_t>(i);
  return std::nullopt;
}

bool MemTable::seek(const runtime::Value& key, bool soft, bool last) {
  if (!checkOpen()) return false;
  found_ = false;
  MemOrder* o = current();
  if (!o) return fail(Code::kInvalidArgument, "seek needs an order on the in-memory table");
  std::string sought;
  if (!o->soughtKey(key, &sought))
    return fail(Code::kInvalidArgument, "the sought value does not suit the key of order " + o->tag().name);
  // Entries are ascending; a walk from the low end meets the matches'
  // lowest first, one from the high end their highest.
  auto candidate = [&](bool fromLow) {
    return fromLow ? visibleEntry(*o, static_cast<std::ptrdiff_t>(o->bound(sought, false)), true)
                   : visibleEntry(*o, static_cast<std::ptrdiff_t>(o->bound(sought, true)) - 1, false);
  };
  std::optional<size_t> at = candidate(reversed() == last);
  found_ = at && o->matches(*at, sought);
  // No match: the position is the first row after the sought value in the walk.
  if (!found_ && last) at = candidate(!reversed());
  if (found_ || (soft && at)) {
    stand(o->rowAt(*at));
  } else {
    setEof();
  }
  moved();
  succeed();
  return found_;
}

uint32_t MemTable::keyNo() {
  if (!open_ || eof_) return 0;
  const MemOrder* o = current();
  if (!o) return cur_ + 1;
  const std::optional<size_t> at = o->indexOf(cur_);
  if (!at) return 0;
  return static_cast<uint32_t>(reversed() ? o->size() - *at : *at + 1);
}

uint32_t MemTable::keyCount() {
  const MemOrder* o = current();
  return o ? static_cast<uint32_t>(o->size()) : recCount();
}

// --- filter and locate

Status MemTable::compileCondition(std::string_view text, Expression* out) {
  ctx_.row = eof_ ? static_cast<uint32_t>(rowCount()) : cur_;
  std::string error;
  std::optional<Expression> e = Expression::Compile(text, ctx_, &error);
  if (!e) return Status(Code::kExpression, error);
  if (e->resultType() != 'L' && e->resultType() != 'U')
    return Status(Code::kExpression, "\"" + std::string(text) + "\" is not a condition");
  *out = std::move(*e);
  return Status::Ok();
}

Status MemTable::setFilter(std::string_view expr) {
  if (!checkOpen()) return status_;
  if (expr.find_first_not_of(" \t") == std::string_view::npos) {
    clearFilter();
    return status_ = Status::Ok();
  }
  Expression e;
  Status s = compileCondition(expr, &e);
  if (!s.ok()) return status_ = s;
  filter_ = std::move(e);
  filterText_ = std::string(expr);
  notify(kNotifyFileChange);
  return status_ = Status::Ok();
}

void MemTable::clearFilter() {
  filter_ = Expression();
  filterText_.clear();
  if (open_) notify(kNotifyFileChange);
}

bool MemTable::locateFrom(bool fromTop) {
  uint32_t r = 0;
  bool more = fromTop ? walkFirst(&r) : !eof_ && walkNext(cur_, &r);
  for (; more; more = walkNext(r, &r)) {
    if (visible(r) && holds(locate_, r)) {
      stand(r);
      moved();
      return succeed();
    }
  }
  setEof();
  moved();
  succeed();
  return false;
}

bool MemTable::locate(std::string_view expr) {
  if (!checkOpen()) return false;
  Expression e;
  Status s = compileCondition(expr, &e);
  if (!s.ok()) {
    status_ = s;
    return false;
  }
  locate_ = std::move(e);
  return locateFrom(true);
}

bool MemTable::continueLocate() {
  if (!checkOpen()) return false;
  if (locate_.empty()) return fail(Code::kInvalidArgument, "no locate to continue");
  return locateFrom(false);
}

// --- what expressions see

int MemTable::RowContext::resolveField(std::string_view alias, std::string_view name) const {
  return alias.empty() ? table_.fieldPos(name) - 1 : -1;
}

char MemTable::RowContext::fieldType(int slot) const { return table_.fields_[static_cast<size_t>(slot)].type; }

runtime::Value MemTable::RowContext::fieldValue(int slot) const {
  const size_t column = static_cast<size_t>(slot);
  return row < table_.rowCount() ? table_.value(row, column) : table_.blank(column);
}

bool MemTable::RowContext::isDeleted() const { return row < table_.rowCount() && table_.deleted_[row] != 0; }

uint32_t MemTable::RowContext::recordNumber() const { return row + 1; }

}  // namespace xbase
