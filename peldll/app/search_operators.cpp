/*
 * Turns a chosen comparison and a value into pieces of expression text. The code number links the
 * parts: it indexes both constant tables, travels in the entries OperandList hands out, and is
 * what OperandLiteral and OperandSymbol look up. SearchConvert does not depend on it and only
 * renders the value side.
 */
#include "peldll/app/search_operators.h"

#include "helpers/pel3dll/filter_literal.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
// The position is the code, so slot 0 is a blank filler and both tables must keep the same order:
// code 5 is "Is Greater Than And Equal To" here and " >= " below.
constexpr const char* kCaptions[8] = {"",
                                      "Is Equal To",
                                      "Is Less Than",
                                      "Is Greater Than",
                                      "Is Less Than And Equal To",
                                      "Is Greater Than And Equal To",
                                      "Does Not Equal",
                                      "Contains"};
constexpr const char* kOperators[8] = {"", " = ", " < ", " > ", " <= ", " >= ", " <> ", " $ "};

// Indexes kCaptions unchecked, so only codes 0 to 7 may be passed.
runtime::Array Entries(std::initializer_list<int> codes) {
  runtime::Array out;
  for (int code : codes) out.emplace_back(runtime::Array{runtime::Value(kCaptions[code]), runtime::Value(code)});
  return out;
}
}  // namespace

// Types are compared exactly: "c" or "C " gets the empty list.
runtime::Array OperandList(std::string_view fieldType) {
  if (fieldType.empty()) return Entries({1, 2, 3, 4, 5, 6, 7});
  if (fieldType == "C") return Entries({1, 6, 7});
  if (fieldType == "N" || fieldType == "D") return Entries({1, 2, 3, 4, 5, 6});
  if (fieldType == "L") return Entries({1, 6});
  if (fieldType == "M") return Entries({7});
  return {};
}

std::string OperandLiteral(const runtime::Array& entries, const runtime::Value& code) {
  for (const runtime::Value& e : entries) {
    // Entries that are not arrays, or hold fewer than two elements, are passed over.
    if (e.isArray() && e.array().size() >= 2 && runtime::Equal(e.array()[1], code)) return e.array()[0].text();
  }
  return {};
}

// The range test keeps a code such as 9 from reading past the table.
std::string OperandSymbol(int code) { return code >= 1 && code <= 7 ? kOperators[code] : ""; }

std::string SearchConvert(const runtime::Value& value) {
  switch (value.kind()) {
    case runtime::Value::Kind::Number:
      return runtime::Str(value.number());
    case runtime::Value::Kind::Date:
      return "ctod('" + runtime::DTOC(value.date()) + "')";
    // Quoted by the filter-literal rule, so no text can end its literal early.
    case runtime::Value::Kind::Text:
      return pel3dll::FilterLiteral(value);
    case runtime::Value::Kind::Logic:
      return value.logic() ? "True" : "False";
    case runtime::Value::Kind::Array:
      return "Array";
    default:
      return "Unknown Variable";
  }
}

}  // namespace peldll
