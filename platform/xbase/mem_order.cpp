#include "platform/xbase/mem_order.h"

#include <algorithm>
#include <string_view>

#include "platform/xbase/cdx_key.h"

namespace xbase {

namespace {

// Text keys compare as if the shorter were padded with blanks.
int PaddedCompare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  const int c = a.substr(0, n).compare(b.substr(0, n));
  if (c != 0) return c < 0 ? -1 : 1;
  const bool aLonger = a.size() > n;
  for (char ch : aLonger ? a.substr(n) : b.substr(n)) {
    if (ch == ' ') continue;
    const bool above = static_cast<unsigned char>(ch) > ' ';
    return above == aLonger ? 1 : -1;
  }
  return 0;
}

bool Encode(const runtime::Value& v, char kind, std::string* key) {
  switch (kind) {
    case 'C':
      if (!v.isText()) return false;
      *key = v.text();
      return true;
    case 'N':
      if (!v.isNumber()) return false;
      *key = CdxNumericKey(v.number());
      return true;
    case 'D':
      if (!v.isDate()) return false;
      *key = CdxDateKey(v.date());
      return true;
    case 'L':
      if (!v.isLogic()) return false;
      *key = CdxLogicalKey(v.logic());
      return true;
    default:
      return false;
  }
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

MemOrder::MemOrder(TagSpec tag, Expression key, Expression condition, char kind)
    : tag_(std::move(tag)), key_(std::move(key)), condition_(std::move(condition)), kind_(kind) {}

Status MemOrder::Compile(const TagSpec& tag, const EvalContext& ctx, std::optional<MemOrder>* out) {
  std::string error;
  std::optional<Expression> key = Expression::Compile(tag.key, ctx, &error);
  if (!key) return Status(Code::kExpression, error);
  const char kind = key->resultType();
  if (kind != 'C' && kind != 'N' && kind != 'D' && kind != 'L')
    return Status(Code::kExpression, "The key \"" + tag.key + "\" gives no value to order by");
  Expression condition;
  if (!Blank(tag.condition)) {
    std::optional<Expression> c = Expression::Compile(tag.condition, ctx, &error);
    if (!c) return Status(Code::kExpression, error);
    if (c->resultType() != 'L' && c->resultType() != 'U')
      return Status(Code::kExpression, "\"" + tag.condition + "\" is not a condition");
    condition = std::move(*c);
  }
  *out = MemOrder(tag, std::move(*key), std::move(condition), kind);
  return Status::Ok();
}

bool MemOrder::keyOf(const EvalContext& ctx, std::string* key, bool* in, std::string* error) const {
  const runtime::Value v = key_.evaluate(ctx, error);
  if (v.isNil()) return false;
  if (!Encode(v, kind_, key)) {
    *error = "The key \"" + tag_.key + "\" changed its type";
    return false;
  }
  *in = true;
  if (!condition_.empty()) {
    const runtime::Value c = condition_.evaluate(ctx);
    *in = c.isLogic() && c.logic();
  }
  return true;
}

bool MemOrder::soughtKey(const runtime::Value& v, std::string* key) const { return Encode(v, kind_, key); }

int MemOrder::compare(const std::string& a, const std::string& b) const {
  if (kind_ == 'C') return PaddedCompare(a, b);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool MemOrder::before(const Entry& e, const std::string& key, uint32_t row) const {
  const int c = compare(e.key, key);
  return c < 0 || (c == 0 && e.row < row);
}

size_t MemOrder::lowerBound(const std::string& key, uint32_t row) const {
  auto it = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) { return before(e, key, row); });
  return static_cast<size_t>(it - entries_.begin());
}

void MemOrder::set(uint32_t row, std::string key, bool in) {
  if (row == rows_.size()) rows_.emplace_back();
  RowKey& rk = rows_[row];
  if (rk.in) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(lowerBound(rk.key, row)));
  rk.key = std::move(key);
  rk.in = false;
  if (!in) return;
  const size_t at = lowerBound(rk.key, row);
  if (tag_.unique) {
    const bool equalAfter = at < entries_.size() && compare(entries_[at].key, rk.key) == 0;
    const bool equalBefore = at > 0 && compare(entries_[at - 1].key, rk.key) == 0;
    if (equalAfter || equalBefore) return;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{rk.key, row});
  rk.in = true;
}

void MemOrder::clear() {
  entries_.clear();
  rows_.clear();
}

std::optional<size_t> MemOrder::indexOf(uint32_t row) const {
  if (row >= rows_.size() || !rows_[row].in) return std::nullopt;
  return lowerBound(rows_[row].key, row);
}

size_t MemOrder::placeOf(uint32_t row) const {
  return row < rows_.size() ? lowerBound(rows_[row].key, row) : entries_.size();
}

size_t MemOrder::bound(const std::string& sought, bool after) const {
  auto it = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
    const int c =
        kind_ == 'C' ? PaddedCompare(std::string_view(e.key).substr(0, sought.size()), sought) : compare(e.key, sought);
    return after ? c <= 0 : c < 0;
  });
  return static_cast<size_t>(it - entries_.begin());
}

bool MemOrder::matches(size_t index, const std::string& sought) const {
  const std::string& key = entries_[index].key;
  if (kind_ == 'C') return PaddedCompare(std::string_view(key).substr(0, sought.size()), sought) == 0;
  return key == sought;
}

}  // namespace xbase
