#pragma once
// The report variables: those a layout declares (with a type and a default)
// and those every layout knows without declaring them, "pelfooter" and
// "head" followed by a number (head1, head2, ...), which the printing path
// sets before every output.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/runtime/value.h"

namespace report {

class VariableTable {
 public:
  // Starts with the layout's declared variables at their defaults.
  explicit VariableTable(const std::vector<Variable>& declared = {});

  // The slot of a known name (creating the slot of an always-known one on
  // first use); -1 for an unknown name. Names compare case-insensitively.
  int slot(std::string_view name);

  // 'C', 'N', 'D', 'L' for a declared variable; '?' for an always-known one
  // (its type is the type of what the caller sets).
  char type(int slot) const;

  // The value of a slot: what the caller set, else the default; an
  // always-known variable nobody set is the empty text.
  runtime::Value value(int slot) const;

  // Sets a variable, declared or not. A declared variable takes the value in
  // its own type: a text "12.5" for N becomes 12.5, "31/01/2024" for D a
  // date, "T"/"Y" for L true; anything for C its text form.
  void set(std::string_view name, const runtime::Value& value);

 private:
  struct Entry {
    std::string name;  // upper case
    char type;
    runtime::Value value;
  };
  int find(std::string_view name) const;
  std::vector<Entry> entries_;
};

// Whether name is one of the variables every layout knows (pelfooter, headN).
bool IsStandardVariable(std::string_view name);

// A value in type ('C', 'N', 'D', 'L'; anything else leaves it as it is).
runtime::Value ConvertTo(const runtime::Value& value, char type);

}  // namespace report
