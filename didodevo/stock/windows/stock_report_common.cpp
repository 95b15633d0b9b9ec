#include "didodevo/stock/windows/stock_report_common.h"

#include <algorithm>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/strfuncs.h"

namespace stock {

bool Inactive(xbase::DataServer& s) {
  const runtime::Value v = s.fieldGet("INACTIVE");
  return v.isLogic() && v.logic();
}

std::vector<int> Codes(const runtime::Array& selection) {
  std::vector<int> codes;
  for (const runtime::Value& v : selection) {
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
    if (static_cast<int>(p.array()[1].number()) == code && p.array()[0].isText()) {
      return runtime::Trim(p.array()[0].text());
    }
  }
  return {};
}

runtime::Array StockTypeChoices(bool allTypes) {
  runtime::Array types;
  for (const didodevo::CodePair& t : didodevo::ASTOCKTYPES(allTypes)) {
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
  if (i < row.size()) row[i] = std::move(v);
}

bool EachSoldLine(didodevo::INVOICE& orders, didodevo::DELIVERYLIST& items, runtime::Date start, runtime::Date end,
                  const char* dateColumn, const peldll::RunProgress& progress,
                  const std::function<void(runtime::Date date, double ref)>& visit) {
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, runtime::Value(start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(end));
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) return false;
    if (Number(orders, "NCRREF") != 0) continue;
    runtime::Date date;
    if (dateColumn != nullptr) {
      date = orders.fieldGet(dateColumn).date();
      if (date.isBlank()) continue;
    }
    const double order = Number(orders, "ORDER");
    if (!items.seek(runtime::Value(order))) continue;
    for (; !items.eof() && Number(items, "ORDER") == order; (void)items.skip(1)) {
      const double ref = Number(items, "PRODUCTREF");
      if (ref == 0 || Number(items, "REBATCH") != 0) continue;
      visit(date, ref);
    }
  }
  return true;
}

}  // namespace stock
