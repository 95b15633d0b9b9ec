#pragma once
// What an expression sees of the row it runs on: the fields of a table (and
// of related tables, through an alias), the deleted flag and the record
// number. Tables, the in-memory table and test doubles implement it.
#include <cstdint>
#include <string_view>

#include "platform/runtime/value.h"

namespace xbase {

class EvalContext {
 public:
  virtual ~EvalContext() = default;

  // The slot of a field, looked up once when an expression compiles. alias
  // is empty for the context's own fields (written "NAME", "server:NAME" or
  // "FIELD->NAME") and the written alias otherwise ("CLIENTS->NAME"); names
  // and aliases compare case-insensitively. -1 when unknown. Slots are the
  // context's own numbering; only fieldType and fieldValue read them.
  virtual int resolveField(std::string_view alias, std::string_view name) const = 0;

  // Type letter of a resolved slot: 'C', 'N', 'D', 'L', or 'M' (a memo, read
  // as text). Any other letter: the type is known only from the value, and
  // type errors surface at evaluation.
  virtual char fieldType(int slot) const = 0;

  // The current row's value of a resolved slot: text for C and M, a number,
  // a date or a logic (at end of file the blank of the type). A value of
  // another kind than fieldType announced is an evaluation error, not a crash.
  virtual runtime::Value fieldValue(int slot) const = 0;

  // The current row's deleted flag and record number (DELETED(), RECNO()).
  virtual bool isDeleted() const = 0;
  virtual uint32_t recordNumber() const = 0;
};

}  // namespace xbase
