#pragma once
// What an expression of a layout sees: the fields of the rows being printed
// (its section's source, then the masters above it, each also by alias),
// the current values of the layout's totals and the report variables.
//
// A bare name is looked up in that order: the section's own fields, the
// masters' fields (nearest first), totals, variables. "ALIAS->NAME" reaches a
// visible source or a lookup source (one that no section walks; it shows its
// first row).
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/variables.h"
#include "platform/report/work_data.h"
#include "platform/xbase/expr_context.h"

namespace report {

// Running values of the layout's totals, shared by every context.
class TotalsState {
 public:
  explicit TotalsState(std::vector<std::string> names = {}, std::vector<TotalKind> kinds = {});
  int find(std::string_view name) const;  // -1 when absent
  void reset(int i);
  void resetAll();
  void add(int i, double value);  // counts one row; the value is ignored by kCount
  double value(int i) const;      // 0 before the first row
  int size() const { return static_cast<int>(names_.size()); }

 private:
  struct Acc {
    double sum = 0, min = 0, max = 0;
    long count = 0;
  };
  std::vector<std::string> names_;  // upper case
  std::vector<TotalKind> kinds_;
  std::vector<Acc> acc_;
};

class ScopeContext final : public xbase::EvalContext {
 public:
  // visible: the section's source first, then its masters, nearest first.
  // totals and variables may be null (sort and link keys see fields only).
  ScopeContext(std::vector<SourceRows*> visible, std::vector<SourceRows*> lookups, const TotalsState* totals,
               VariableTable* variables);

  int resolveField(std::string_view alias, std::string_view name) const override;
  char fieldType(int slot) const override;
  runtime::Value fieldValue(int slot) const override;
  bool isDeleted() const override { return false; }
  uint32_t recordNumber() const override;

  // The source and field position of "NAME" or "ALIAS->NAME" among the
  // visible and lookup sources; false when there is no such field.
  bool findField(std::string_view text, SourceRows** source, int* field) const;

  SourceRows* own() const { return visible_.empty() ? nullptr : visible_.front(); }

 private:
  struct Slot {
    enum Kind { kField, kTotal, kVariable } kind;
    SourceRows* source;
    int index;
  };
  int addSlot(Slot slot) const;

  std::vector<SourceRows*> visible_;
  std::vector<SourceRows*> lookups_;
  const TotalsState* totals_;
  VariableTable* variables_;
  // Resolution happens while compiling, through the const interface.
  mutable std::vector<Slot> slots_;
};

}  // namespace report
