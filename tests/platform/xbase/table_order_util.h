#pragma once
// What a tag must hold, computed from the records by the expression
// compiler: the keys of the records its FOR admits, in key order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/cdx_key.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/table.h"

namespace xbase::testing {

// An expression context over a table's current record, texts as stored bytes.
class StoredContext : public EvalContext {
 public:
  explicit StoredContext(Table& t) : t_(t) {}
  int resolveField(std::string_view, std::string_view name) const override { return t_.fieldPos(name) - 1; }
  char fieldType(int slot) const override { return t_.field(slot + 1).type; }
  runtime::Value fieldValue(int slot) const override {
    const char type = t_.field(slot + 1).type;
    if (type == 'C') return runtime::Value(t_.fieldBytes(slot + 1));
    return t_.fieldGet(slot + 1);
  }
  bool isDeleted() const override { return t_.deleted(); }
  uint32_t recordNumber() const override { return t_.recNo(); }

 private:
  Table& t_;
};

struct Entry {
  std::string key;
  uint32_t recno;
  runtime::Value value;  // the key expression's value
};

inline std::string KeyBytes(const runtime::Value& v, size_t keyLength) {
  if (v.isNumber()) return CdxNumericKey(v.number());
  if (v.isDate()) return CdxDateKey(v.date());
  if (v.isLogic()) return CdxLogicalKey(v.logic());
  return CdxCharacterKey(v.text(), keyLength);
}

// The entries of tag (by its texts) in walk order. Leaves t positioned anywhere.
inline std::vector<Entry> ExpectedWalk(Table& t, const TagSpec& tag, size_t keyLength) {
  StoredContext ctx(t);
  std::string error;
  std::optional<Expression> key = Expression::Compile(tag.key, ctx, &error);
  EXPECT_TRUE(key.has_value()) << error;
  std::optional<Expression> cond;
  if (!tag.condition.empty()) {
    cond = Expression::Compile(tag.condition, ctx, &error);
    EXPECT_TRUE(cond.has_value()) << error;
  }
  std::vector<Entry> out;
  if (!key) return out;
  const uint32_t n = t.recCount();
  for (uint32_t r = 1; r <= n; ++r) {
    t.goTo(r);
    if (cond) {
      const runtime::Value c = cond->evaluate(ctx);
      if (!(c.isLogic() && c.logic())) continue;
    }
    const runtime::Value v = key->evaluate(ctx);
    out.push_back(Entry{KeyBytes(v, keyLength), r, v});
  }
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.recno < b.recno; });
  if (tag.unique) {
    out.erase(std::unique(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
              out.end());
  }
  if (tag.descending) std::reverse(out.begin(), out.end());
  return out;
}

inline std::vector<uint32_t> Recnos(const std::vector<Entry>& entries) {
  std::vector<uint32_t> out;
  for (const Entry& e : entries) out.push_back(e.recno);
  return out;
}

inline std::vector<uint32_t> WalkForward(Table& t) {
  std::vector<uint32_t> out;
  for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
  return out;
}

inline std::vector<uint32_t> WalkBackward(Table& t) {
  std::vector<uint32_t> out;
  for (t.goBottom(); !t.bof() && !t.eof(); t.skip(-1)) out.push_back(t.recNo());
  std::reverse(out.begin(), out.end());
  return out;
}

// The width of tag's key: a character key's value width on the blank record.
inline size_t KeyLengthOf(Table& t, const TagSpec& tag) {
  t.goTo(t.recCount() + 1);
  StoredContext ctx(t);
  std::optional<Expression> e = Expression::Compile(tag.key, ctx);
  const runtime::Value v = e ? e->evaluate(ctx) : runtime::Value();
  return v.isText() ? v.text().size() : size_t{8};
}

// Every tag of t walked both ways equals the sort its texts give.
inline void ExpectTagsMatchRecords(Table& t) {
  for (int o = 1; o <= t.orderCount(); ++o) {
    const OrderInfo info = t.orderInfo(o);
    ASSERT_TRUE(t.setOrder(0));
    const std::vector<uint32_t> want = Recnos(ExpectedWalk(t, info.tag, KeyLengthOf(t, info.tag)));
    ASSERT_TRUE(t.setOrder(o));
    EXPECT_EQ(WalkForward(t), want) << "tag " << info.tag.name << " forwards";
    EXPECT_EQ(WalkBackward(t), want) << "tag " << info.tag.name << " backwards";
    EXPECT_EQ(t.keyCount(), want.size()) << "tag " << info.tag.name;
  }
}

}  // namespace xbase::testing
