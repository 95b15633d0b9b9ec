#include "peldll/windows/search_condition.h"

#include "helpers/pel3dll/filter_literal.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/typed_date.h"

namespace peldll {

std::string OperatorCaption(int code) {
  switch (code) {
    case 1:
      return "Is Equal To";
    case 2:
      return "Is Less Than";
    case 3:
      return "Is Greater Than";
    case 4:
      return "Is Less Than And Equal To";
    case 5:
      return "Is Greater Than And Equal To";
    case 6:
      return "Does Not Equal";
    case 7:
      return "Contains";
    default:
      return {};
  }
}

namespace {
const char* Symbol(int code) {
  switch (code) {
    case 1:
      return "=";
    case 2:
      return "<";
    case 3:
      return ">";
    case 4:
      return "<=";
    case 5:
      return ">=";
    case 6:
      return "<>";
    default:
      return nullptr;
  }
}

bool PlainName(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Shown(const runtime::Value& v) {
  if (v.isText()) return runtime::Trim(v.text());
  if (v.isNumber()) return runtime::NTrim(v.number());
  if (v.isDate()) return runtime::DTOC(v.date());
  if (v.isLogic()) return v.logic() ? "True" : "False";
  return {};
}
}  // namespace

runtime::Value TypedValue(const std::string& text, const xbase::FieldSpec& spec) {
  switch (spec.type) {
    case 'N': {
      std::string digits;
      for (char c : text) {
        if (c != ',' && c != '$' && c != ' ') digits += c;
      }
      return runtime::Value(runtime::Val(digits));
    }
    case 'D':
      return runtime::Value(ReadTypedDate(text).date);
    case 'L': {
      const std::string t = runtime::Upper(runtime::AllTrim(text));
      return runtime::Value(t == "T" || t == "Y" || t == ".T." || t == "TRUE" || t == "YES");
    }
    default:
      return runtime::Value(text);
  }
}

std::optional<std::string> ConditionExpression(const SearchCondition& c, const SearchColumn& column) {
  if (column.fields.empty()) return std::nullopt;
  const std::string field = runtime::Upper(runtime::AllTrim(column.fields.front()));
  if (!PlainName(field)) return std::nullopt;
  const char type = column.spec.type;
  const bool text = type == 'C' || type == 'M';
  // The value as the column's type, whatever the caller gave.
  runtime::Value v = c.value;
  if (text) {
    v = runtime::Value(runtime::Upper(v.isText() ? v.text() : Shown(v)));
  } else if (v.isText()) {
    v = TypedValue(v.text(), column.spec);
  }
  const std::string literal = pel3dll::FilterLiteral(text ? runtime::Value(runtime::Trim(v.text())) : v);
  const std::string subject = text ? "UPPER(" + field + ")" : field;
  if (c.op == 7) {
    if (!text) return std::nullopt;
    return literal + " $ " + subject;
  }
  const char* symbol = Symbol(c.op);
  if (!symbol) return std::nullopt;
  return subject + " " + symbol + " " + literal;
}

std::string ConditionText(const SearchCondition& c, const SearchColumn& column) {
  return column.caption + " " + OperatorCaption(c.op) + " '" + Shown(c.value) + "'";
}

}  // namespace peldll
