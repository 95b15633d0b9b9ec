/*
 * Turns the selections of a criteria list into code filters and fills report rows by column name.
 * Codes reduces a selection to the list that Chosen tests. A row starts in BlankRow and is filled
 * by PutColumn, which finds its place through ColumnAt. Nothing is kept between calls.
 */
#include "didodevo/stock/windows/stock_report_common.h"

#include <algorithm>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

bool Inactive(xbase::DataServer& s) {
  const runtime::Value v = s.fieldGet("INACTIVE");
  return v.isLogic() && v.logic();
}

std::vector<int> Codes(const runtime::Array& selection) {
  std::vector<int> codes;
  for (const runtime::Value& v : selection) {
    // A selection of 0, 3 and 5 gives {3, 5}; entries that are not numbers are dropped as well.
    if (v.isNumber() && v.number() != 0) codes.push_back(static_cast<int>(v.number()));
  }
  return codes;
}

bool Chosen(const std::vector<int>& chosen, int code) {
  return chosen.empty() || std::find(chosen.begin(), chosen.end(), code) != chosen.end();
}

std::string CodeText(const runtime::Array& pairs, int code) {
  for (const runtime::Value& p : pairs) {
    if (!p.isArray() || p.array().size() < 2 || !p.array()[1].isNumber()) continue;
    // A pair with the right code but no text is passed over and the search goes on.
    if (static_cast<int>(p.array()[1].number()) == code && p.array()[0].isText()) {
      return runtime::Trim(p.array()[0].text());
    }
  }
  return {};
}

runtime::Array StockTypeChoices(bool allTypes) {
  runtime::Array types;
  for (const didodevo::settings::CodePair& t : didodevo::settings::ASTOCKTYPES(allTypes)) {
    types.push_back(runtime::Value(runtime::Array{t.text, static_cast<double>(t.code)}));
  }
  return types;
}

peldll::ReportRow BlankRow(const peldll::ReportStructure& shape) {
  peldll::ReportRow row;
  row.reserve(shape.size());
  for (const peldll::ReportColumn& col : shape) {
    row.push_back(col.type == 'C' ? runtime::Value(std::string()) : runtime::Value(0.0));
  }
  return row;
}

size_t ColumnAt(const peldll::ReportStructure& shape, const std::string& name) {
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i].name == name) return i;
  }
  return shape.size();
}

void PutColumn(peldll::ReportRow& row, const peldll::ReportStructure& shape, const std::string& name,
               runtime::Value v) {
  const size_t i = ColumnAt(shape, name);
  // The bound is the row's own size, so ColumnAt's answer for a missing name stores nothing in a
  // row BlankRow made from the same shape.
  if (i < row.size()) row[i] = std::move(v);
}

}  // namespace didodevo::stock
