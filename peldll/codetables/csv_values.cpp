#include "peldll/codetables/csv_values.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "helpers/pel3dll/counters.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number_read.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/field_codec.h"

namespace peldll {

std::optional<bool> ParseLogical(std::string_view text) {
  const std::string t = runtime::Upper(runtime::AllTrim(text));
  if (t.empty() || t == "F" || t == "FALSE" || t == "N" || t == "NO" || t == "0") return false;
  if (t == "T" || t == "TRUE" || t == "Y" || t == "YES" || t == "1") return true;
  return std::nullopt;
}

namespace {

// The one reader of numbers from outside, for the value and its refusal
// alike: what the field cannot hold as written is no value.
std::string NumberProblem(const xbase::FieldSpec& field, std::string_view text, std::optional<double>& number) {
  const runtime::NumberRead n = runtime::ReadNumber(text, {field.length, field.decimals});
  if (!n.ok) return n.why.rfind("is too wide", 0) == 0 ? "Is Too Wide For The Field" : "Is Not A Number";
  std::string bytes(static_cast<size_t>(field.length), ' ');
  if (!xbase::EncodeField(field, runtime::Value(n.value), bytes.data()).ok()) return "Is Too Wide For The Field";
  // Digits past the field's decimals would be rounded away unsaid.
  const std::string t = runtime::AllTrim(text);
  if (const size_t point = t.find('.'); point != std::string::npos) {
    const size_t last = t.find_last_not_of('0');
    if (last != std::string::npos && last > point && last - point > static_cast<size_t>(std::max(field.decimals, 0)))
      return "Has More Decimals Than The Field";
  }
  number = n.value;
  return {};
}

}  // namespace

std::optional<runtime::Value> CellValue(const xbase::FieldSpec& field, std::string_view text) {
  switch (field.type) {
    case 'C':
    case 'M':
      return runtime::Value(std::string(text));
    case 'D': {
      // A cell with digits that is no date (31/02/2026) is refused, not
      // stored blank; an empty cell is the blank date.
      const std::string t = runtime::AllTrim(text);
      const runtime::Date d = runtime::CTOD(t);
      if (d.isBlank() && t.find_first_of("0123456789") != std::string::npos) return std::nullopt;
      return runtime::Value(d);
    }
    case 'L': {
      const std::optional<bool> b = ParseLogical(text);
      if (!b) return std::nullopt;
      return runtime::Value(*b);
    }
    default: {
      std::optional<double> number;
      if (!NumberProblem(field, text, number).empty()) return std::nullopt;
      return runtime::Value(*number);
    }
  }
}

std::string CellProblem(const xbase::FieldSpec& field, std::string_view text) {
  if (field.type == 'N' || field.type == 'F') {
    std::optional<double> number;
    return NumberProblem(field, text, number);
  }
  if (field.type == 'C' && runtime::Utf8Length(runtime::Trim(text)) > static_cast<size_t>(field.length))
    return "Is Too Long For The Field";
  const std::optional<runtime::Value> value = CellValue(field, text);
  if (!value) return field.type == 'D' ? "Is Not A Date (dd/mm/yyyy)" : "Is Not A Logical Value";
  return {};
}

bool ImportAllowed(int64_t rights, std::string_view tableName, const xbase::DataServer& table) {
  if (!pel3dll::SecurityExpand(rights, kImportRight)) return false;
  if (runtime::Upper(tableName) == "SECMEN") return false;
  for (int i = 1; i <= table.fieldCount(); ++i) {
    if (runtime::Upper(table.field(i).name).rfind("PASS", 0) == 0) return false;
  }
  return true;
}

}  // namespace peldll
