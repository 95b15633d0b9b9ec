#pragma once
// What expressions see of a table: its fields by name (own name as alias
// too), the deleted flag and the record number of one record buffer. Raw
// contexts give texts as stored bytes (index keys are built on them); value
// contexts give UTF-8 (filters, locate, relations seen by the user).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/expr_context.h"
#include "platform/xbase/table.h"

namespace xbase {

class TableContext final : public EvalContext {
 public:
  TableContext(Table::Impl* impl, bool raw) : impl_(impl), raw_(raw) {}

  // Reads buf (a record image of recno) instead of the current record, until
  // reset(). The caller keeps buf alive meanwhile.
  void useBuffer(const std::string* buf, uint32_t recno) {
    buf_ = buf;
    bufRecno_ = recno;
  }
  void reset() { buf_ = nullptr; }

  int resolveField(std::string_view alias, std::string_view name) const override;
  char fieldType(int slot) const override;
  runtime::Value fieldValue(int slot) const override;
  bool isDeleted() const override;
  uint32_t recordNumber() const override;

 private:
  const std::string& buffer() const;

  Table::Impl* impl_;
  bool raw_;
  const std::string* buf_ = nullptr;
  uint32_t bufRecno_ = 0;
};

}  // namespace xbase
