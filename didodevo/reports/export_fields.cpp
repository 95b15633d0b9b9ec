#include "didodevo/reports/export_fields.h"

#include <cstdio>

#include "didodevo/data/column_number.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

std::string DATEYMD(runtime::Date date) {
  char text[16];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year(), date.month(), date.day());
  return text;
}

peldll::ReportColumn ExportColumn(const char* name, const char* heading, bool hidden, int width) {
  return peldll::ReportColumn(name, 'C', width, 0, heading).Closed(hidden);
}

runtime::Value ExportField(const std::string& text, int width) {
  // A line break or other control character inside a cell would split or
  // upset the package's line; they are dropped.
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
  return runtime::Value(runtime::Left(runtime::StrTran(runtime::AllTrim(clean), ",", " "), width));
}

std::string ColumnText(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

std::string ColumnNumberText(xbase::DataServer& s, const char* column) { return runtime::NTrim(Num(s, column)); }

}  // namespace didodevo::reports
