#pragma once
// The small column readers and filters the client and invoice reports
// share.
#include <string>
#include <type_traits>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace peldll {
class TableObject;
}

namespace didodevo::reports {

// A text column's value without its trailing blanks.
std::string Trimmed(xbase::DataServer& t, const char* column);

// A text column's value without its trailing blanks, cut to width characters.
runtime::Value TrimmedText(xbase::DataServer& t, const char* column, int width);

// A client reference as the order and payment tags begin with it: six wide.
std::string ClientKey(double clientRef);

// Whether the date is set and within first..last, both included.
bool InPeriod(runtime::Date d, runtime::Date first, runtime::Date last);

// Holds the table's current order to the keys that begin with key.
void ScopeTo(peldll::TableObject& t, const runtime::Value& key);

// Runs visit on each record of t from its first in its order, telling
// progress (when set) before each; a false from it ends the walk and marks
// out aborted. A visit that answers bool ends the walk with false.
template <class Table, class Visit>
void WalkCounted(Table& t, const peldll::RunProgress& progress, peldll::ReportRows& out, Visit visit) {
  const unsigned count = t.keyCount();
  unsigned at = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    if constexpr (std::is_same_v<decltype(visit()), bool>) {
      if (!visit()) break;
    } else {
      visit();
    }
  }
}

}  // namespace didodevo::reports
