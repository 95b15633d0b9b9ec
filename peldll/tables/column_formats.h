#pragma once
// Column formats: how one table column is described to the rest of the
// system (label, type letter, width, decimals, display picture).
//
// A format is a plain value. The shared formats below cover the widths and
// pictures that recur across the tables; a table's own column formats are
// named <Table>_<FIELD> and are either a shared format taken whole (its
// label, width and picture included, so a column declared 8 wide on
// CHARACTER8 is 10 wide) or a format of their own made with OwnFormat.
//
// Every format here is a constant expression, so a table's column formats
// may be defined from the shared ones in any file without depending on the
// order in which static objects are initialised.
#include <string_view>

#include "platform/runtime/value.h"

namespace peldll {

// The label of a column or of a table object.
struct Label {
  std::string_view name;  // symbol, upper case for the shared formats
  std::string_view caption;
  std::string_view description;
  std::string_view helpContext;
};

struct ColumnFormat {
  Label label;
  char type = 'C';  // "C" "N" "D" "L" "M"
  int width = 0;
  int decimals = 0;
  std::string_view picture;  // empty: none ("9" digit, "," thousands, "." point)

  // A work-table column counts as numeric when its type letter is "N".
  constexpr bool isNumeric() const { return type == 'N'; }
  constexpr bool hasPicture() const { return !picture.empty(); }
};

// A column format of its own, built directly on the platform's field
// specification: label {field, caption, "", helpContext}, no picture.
constexpr ColumnFormat OwnFormat(std::string_view field, std::string_view caption, std::string_view helpContext,
                                 char type, int width, int decimals = 0) {
  return ColumnFormat{{field, caption, "", helpContext}, type, width, decimals, ""};
}

// A column format of its own that takes a shared format's picture: label
// {field, caption, "", helpContext}, the column's type, width and decimals.
constexpr ColumnFormat OwnFormatOn(std::string_view field, std::string_view caption, std::string_view helpContext,
                                   char type, int width, int decimals, const ColumnFormat& shared) {
  return ColumnFormat{{field, caption, "", helpContext}, type, width, decimals, shared.picture};
}

// The shared formats. The label name is the format's name in upper case.
inline constexpr ColumnFormat DOLLAR8{{"DOLLAR8", "", "", ""}, 'N', 8, 2, "99,999.99"};
inline constexpr ColumnFormat Dollar10{{"DOLLAR10", "", "", ""}, 'N', 10, 2, "9,999,999.99"};
inline constexpr ColumnFormat Dollar12{{"DOLLAR12", "  ", "", ""}, 'N', 12, 2, "999,999,999.99"};
// Nine integer digits in the picture, as Dollar12, though the width holds twelve.
inline constexpr ColumnFormat DOLLAR15{{"DOLLAR15", "", "", ""}, 'N', 15, 2, "999,999,999.99"};
inline constexpr ColumnFormat Numeric1{{"NUMERIC1", "", "", ""}, 'N', 1, 0, "9"};
inline constexpr ColumnFormat Numeric2{{"NUMERIC2", "", "", ""}, 'N', 2, 0, "99"};
inline constexpr ColumnFormat Numeric3{{"NUMERIC3", "", " ", ""}, 'N', 3, 0, "999"};
inline constexpr ColumnFormat Numeric4{{"NUMERIC4", "", "", ""}, 'N', 4, 0, "9999"};
inline constexpr ColumnFormat Numeric6{{"NUMERIC6", "", "", ""}, 'N', 6, 0, "999,999"};
inline constexpr ColumnFormat Numeric8{{"NUMERIC8", "", "", ""}, 'N', 8, 0, "99,999,999"};
inline constexpr ColumnFormat NUMERIC10{{"NUMERIC10", "", "", ""}, 'N', 10, 0, "9,999,999,999"};
inline constexpr ColumnFormat numeric20{{"NUMERIC20", "", "", ""}, 'N', 20, 0, ""};
inline constexpr ColumnFormat Percent52{{"PERCENT52", "", "", ""}, 'N', 5, 2, "99.99"};
inline constexpr ColumnFormat Percent63{{"PERCENT63", "", "", ""}, 'N', 6, 3, "99.999"};
inline constexpr ColumnFormat Percent72{{"PERCENT72", "", " ", ""}, 'N', 7, 2, "9,999.99"};
inline constexpr ColumnFormat Percent82{{"PERCENT82", "", "", ""}, 'N', 8, 2, "99,999.99"};
inline constexpr ColumnFormat Percent83{{"PERCENT83", "", "", ""}, 'N', 8, 3, "9,999.999"};
inline constexpr ColumnFormat Percent84{{"PERCENT84", "", "", ""}, 'N', 8, 4, "999.9999"};
inline constexpr ColumnFormat Percent12{{"PERCENT12", "", "", ""}, 'N', 12, 4, "9,999,999.9999"};
// A numeric format of type "N", not a floating-point type.
inline constexpr ColumnFormat Float126{{"FLOAT126", "", "", ""}, 'N', 12, 6, ""};
inline constexpr ColumnFormat character1{{"CHARACTER1", "", "", ""}, 'C', 1, 0, ""};
// 10 wide, not 8.
inline constexpr ColumnFormat CHARACTER8{{"CHARACTER8", "", "", ""}, 'C', 10, 0, ""};
inline constexpr ColumnFormat CHARACTER10{{"CHARACTER10", "", "", ""}, 'C', 10, 0, ""};
inline constexpr ColumnFormat Character20{{"CHARACTER20", "", "", ""}, 'C', 20, 0, ""};
inline constexpr ColumnFormat Character25{{"CHARACTER25", "", "", ""}, 'C', 25, 0, ""};
inline constexpr ColumnFormat Character30{{"CHARACTER30", "", "", ""}, 'C', 30, 0, ""};
inline constexpr ColumnFormat Character50{{"CHARACTER50", "", "", ""}, 'C', 50, 0, ""};
inline constexpr ColumnFormat Char100{{"CHAR100", "", "", ""}, 'C', 100, 0, ""};
inline constexpr ColumnFormat Char200{{"CHAR200", "", "", ""}, 'C', 200, 0, ""};

// The shared format of that name, matched without regard to case
// ("NUMERIC6" finds Numeric6); nullptr when there is none.
const ColumnFormat* FindColumnFormat(std::string_view name);

// Whether a value may be stored in a column of this format: a number whose
// text fits the width with the decimals, a text no longer than the width
// (memo: any text), a date, a logical; nil (no value) always fits.
bool Accepts(const ColumnFormat& format, const runtime::Value& value);

}  // namespace peldll
