#pragma once
// The conditions of a list window's filter and locate, built as a tree
// (column, comparison, typed value) and turned into an expression of the
// table layer with the value as a quoted literal: whatever the user types
// stays a value, never becomes code. The readable text shown to the user
// is generated from the same tree.
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"

namespace grid {
class GridColumn;
}

namespace peldll {

// One searchable column of a list window (see BrowseDataBase::ColumnSet).
struct SearchColumn {
  std::string caption;              // with the group caption appended
  std::vector<std::string> fields;  // the field or fields the column shows
  xbase::FieldSpec spec;            // of the first field
  std::string picture;
  grid::GridColumn* column = nullptr;
  bool compound = false;
};

// The comparisons of OperandList: 1 "Is Equal To", 2 "Is Less Than", 3 "Is
// Greater Than", 4 "Is Less Than And Equal To", 5 "Is Greater Than And
// Equal To", 6 "Does Not Equal", 7 "Contains".
inline constexpr int kFirstOperator = 1;
inline constexpr int kLastOperator = 7;
std::string OperatorCaption(int code);

struct SearchCondition {
  int column = 0;  // 1-based position among the window's column descriptors
  int op = 1;
  runtime::Value value;  // of the column's type (see TypedValue)
};

// Text typed by the user as a value of the field's type: N by Val, D as
// "dd/mm/yyyy", L from T/Y/F/N, C and M unchanged.
runtime::Value TypedValue(const std::string& text, const xbase::FieldSpec& spec);

// The expression the server evaluates: texts compared upper-cased
// ("UPPER(NAME) = 'SMITH'", "'MIT' $ UPPER(NAME)"), other types by value.
// nullopt when the comparison does not suit the column (Contains on a
// number) or the column names no plain field.
std::optional<std::string> ConditionExpression(const SearchCondition& c, const SearchColumn& column);
// "Name Is Equal To 'Smith'".
std::string ConditionText(const SearchCondition& c, const SearchColumn& column);

}  // namespace peldll
