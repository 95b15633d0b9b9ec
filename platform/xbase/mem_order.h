#pragma once
// One order of a MemTable: every row's key, and the keys of the rows in the
// order kept sorted (ties by row), the way a CDX tag keeps them. Keys are
// order-preserving bytes: texts as they are (compared as if padded with
// blanks, so "AB" equals "AB  "), numbers and dates as CDX encodes them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

class MemOrder {
 public:
  // Compiles tag's key and FOR condition against ctx. The key must give a
  // text, a number, a date or a logic; the condition a logic.
  static Status Compile(const TagSpec& tag, const EvalContext& ctx, std::optional<MemOrder>* out);

  const TagSpec& tag() const { return tag_; }
  // The key type letter: C N D L.
  char kind() const { return kind_; }

  // The key bytes of ctx's current row; false when the key does not
  // evaluate to the order's type (*error says why). *in is false when the
  // FOR condition does not hold.
  bool keyOf(const EvalContext& ctx, std::string* key, bool* in, std::string* error) const;
  // The bytes of a sought value; false when its type does not suit the key.
  bool soughtKey(const runtime::Value& v, std::string* key) const;

  // Rows are 0-based. set() places row (new or changed) under key: out of the
  // order when in is false, and on a unique order when an equal key is
  // there already. REQUIRES: row <= rowCount(); a new row is the next one.
  void set(uint32_t row, std::string key, bool in);
  // Forgets every row.
  void clear();
  uint32_t rowCount() const { return static_cast<uint32_t>(rows_.size()); }

  // Entries in ascending key order.
  size_t size() const { return entries_.size(); }
  uint32_t rowAt(size_t index) const { return entries_[index].row; }
  // The entry index of row; nullopt when the row is not in the order.
  std::optional<size_t> indexOf(uint32_t row) const;
  // Where row stands or would stand: its entry index, or that of the first
  // entry after its key.
  size_t placeOf(uint32_t row) const;

  // Seek support, over entry indexes in ascending order: the first entry
  // whose key, cut to the sought text's length, is >= sought (> when after
  // is true). Text keys compare on the sought length; others in full.
  size_t bound(const std::string& sought, bool after) const;
  // Whether entry index's key matches sought as seek means it.
  bool matches(size_t index, const std::string& sought) const;

 private:
  struct Entry {
    std::string key;
    uint32_t row;
  };
  struct RowKey {
    std::string key;
    bool in = false;
  };

  MemOrder(TagSpec tag, Expression key, Expression condition, char kind);
  int compare(const std::string& a, const std::string& b) const;
  // Ascending by key, then row.
  bool before(const Entry& e, const std::string& key, uint32_t row) const;
  size_t lowerBound(const std::string& key, uint32_t row) const;

  TagSpec tag_;
  Expression key_;
  Expression condition_;
  char kind_;
  std::vector<Entry> entries_;
  std::vector<RowKey> rows_;
};

}  // namespace xbase
