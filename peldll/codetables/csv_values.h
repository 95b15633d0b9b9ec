#pragma once
// Reading an imported CSV cell into a field of the target table, and who
// may import into which table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"

namespace peldll {

// T, TRUE, Y, YES, 1 are true; F, FALSE, N, NO, 0 false (any case, blanks
// around ignored); an empty cell is false. Anything else: nothing.
std::optional<bool> ParseLogical(std::string_view text);

// The cell converted to the field's type: C and M the text as it stands,
// D read as a date in the system's date format, L as ParseLogical, others
// as a number through runtime::ReadNumber. Nothing when a logical cell is
// not one of the known words, a date cell with digits is no date
// (31/02/2026, 32/13/2026), or a number cell is no plain decimal, is too
// wide for the field or has more decimals than it (as CellProblem says).
std::optional<runtime::Value> CellValue(const xbase::FieldSpec& field, std::string_view text);

// Why the cell cannot be stored in the field: "Is Not A Logical Value",
// "Is Not A Date (dd/mm/yyyy)", "Is Not A Number" (an exponent, a sign or
// letters), "Is Too Wide For The Field" for a number wider than a numeric
// field, "Has More Decimals Than The Field" for one the field would round,
// or "Is Too Long For The Field" for a text with more characters (blanks
// after it aside) than its field; empty when it can.
std::string CellProblem(const xbase::FieldSpec& field, std::string_view text);

// The right that the generic import needs (the Utilities right).
inline constexpr int64_t kImportRight = 0x200;

// Whether a user with these rights may import into the table of that file
// base name and fields: the Utilities right is needed, and the security
// table and tables that hold passwords are never import targets.
bool ImportAllowed(int64_t rights, std::string_view tableName, const xbase::DataServer& table);

}  // namespace peldll
