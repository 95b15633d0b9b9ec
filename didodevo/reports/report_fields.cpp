/*
 * Trims column values, builds client keys, tests dates against a period and turns a table that
 * could not be read into a refused report.
 */
#include "didodevo/reports/report_fields.h"

#include "peldll/tables/table_object.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::Trim(t.fieldGet(column).text()); }

runtime::Value TrimmedText(xbase::DataServer& t, const char* column, int width) {
  return runtime::Value(runtime::Left(Trimmed(t, column), width));
}

std::string ClientKey(double clientRef) { return runtime::Str(clientRef, 6); }

bool InPeriod(runtime::Date d, runtime::Date first, runtime::Date last) {
  return !d.isBlank() && !(d < first) && !(last < d);
}

void ScopeTo(peldll::TableObject& t, const runtime::Value& key) {
  xbase::Table& table = t.table();
  (void)table.setScope(xbase::ScopeEnd::kTop, key);
  (void)table.setScope(xbase::ScopeEnd::kBottom, key);
}

bool Unreadable(peldll::ReportRows& out, std::initializer_list<pel3dll::TableRef> tables) {
  std::string why = pel3dll::FirstNotOpenText(tables);
  // Failed walks are looked at only while no reason is known, so a table that is not open is named
  // first.
  for (const pel3dll::TableRef& t : tables)
    if (why.empty()) why = pel3dll::WalkFailureText(t);
  if (why.empty()) return false;
  // Rows gathered before the failure are dropped, so a partial list cannot pass for a complete
  // one.
  out.rows.clear();
  out.refused = why;
  return true;
}

}  // namespace didodevo::reports
