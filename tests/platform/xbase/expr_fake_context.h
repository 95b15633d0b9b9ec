#pragma once
// A one-row context for expression tests and the fuzz target: named fields
// with a type and a value, an optional alias per field, the deleted flag and
// the record number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/symbol.h"
#include "platform/runtime/value.h"
#include "platform/xbase/expr_context.h"

namespace xbase::testing {

class FakeContext : public EvalContext {
 public:
  struct Field {
    std::string alias;  // empty: the context's own
    std::string name;
    char type;  // C N D L M, or another letter for "unknown"
    runtime::Value value;
  };

  std::vector<Field> fields;
  bool deleted = false;
  uint32_t recno = 1;

  void add(std::string name, char type, runtime::Value value, std::string alias = {}) {
    fields.push_back({std::move(alias), std::move(name), type, std::move(value)});
  }
  void set(std::string_view name, runtime::Value value) {
    fields[static_cast<size_t>(resolveField({}, name))].value = std::move(value);
  }

  int resolveField(std::string_view alias, std::string_view name) const override {
    for (size_t i = 0; i < fields.size(); ++i)
      if (runtime::SameName(fields[i].alias, alias) && runtime::SameName(fields[i].name, name))
        return static_cast<int>(i);
    return -1;
  }
  char fieldType(int slot) const override { return fields[static_cast<size_t>(slot)].type; }
  runtime::Value fieldValue(int slot) const override { return fields[static_cast<size_t>(slot)].value; }
  bool isDeleted() const override { return deleted; }
  uint32_t recordNumber() const override { return recno; }
};

// One row with a field of every type, the peer tables' key fields, an
// aliased field and a field of unknown type.
inline FakeContext SampleRow() {
  using runtime::Date;
  FakeContext c;
  c.add("NAME", 'C', "Smith     ");
  c.add("CODE", 'N', -42);
  c.add("DAT", 'D', Date::FromYmd(2024, 1, 31));
  c.add("ACTIVE", 'L', true);
  c.add("NOTES", 'M', "line one\r\nline two");
  c.add("ID", 'N', 7);
  c.add("SKU", 'C', "AB-12   ");
  c.add("ADDED", 'D', Date::FromYmd(2023, 6, 15));
  c.add("PRICE", 'N', 150.5);
  c.add("INSTOCK", 'L', true);
  c.add("BLANKD", 'D', Date());
  c.add("ANY", '?', 3);
  c.add("REF", 'N', 99, "PARENT");
  c.recno = 12;
  return c;
}

}  // namespace xbase::testing
