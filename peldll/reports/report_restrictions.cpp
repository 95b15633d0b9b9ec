#include "peldll/reports/report_restrictions.h"

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/sec_men.h"

namespace peldll {

bool ReportWindowAllowed(const std::string& caption, const std::string& symbol) {
  const int payNo = static_cast<int>(pel3dll::SetPayno());
  if (payNo == 0) return true;
  SecMen table;
  // Restrictions that could not be read (the table held by a Re-index,
  // damaged, or missing from a folder that must have it) grant nothing.
  if (!pel3dll::OpenOrAbsent(table)) {
    pel2dll::WarningMessage(pel3dll::NotOpenText(table));
    return false;
  }
  if (!table.isOpen()) return true;  // a folder that never had one
  const bool hidden = SecMen::Hides(table.Restrictions(payNo), caption, symbol);
  table.close();
  if (!hidden) return true;
  pel2dll::WarningMessage("Report Restricted : " + caption);
  return false;
}

}  // namespace peldll
