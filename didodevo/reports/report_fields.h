#pragma once
// The small column readers and filters the client and invoice reports
// share.
#include <initializer_list>
#include <string>
#include <type_traits>

#include "helpers/pel3dll/record_lock.h"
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

// True, with out's rows gone and out.refused naming it, when one of tables
// cannot be read: there but not open (another workstation holds it
// exclusively, its index would not open), or its last seek or walk failed.
// A run never lists from a table it could not read: it lists nothing.
bool Unreadable(peldll::ReportRows& out, std::initializer_list<pel3dll::TableRef> tables);

// Runs visit on each record of t from its first in its order, telling
// progress (when set) before each; a false from it ends the walk and marks
// out aborted. A visit that answers bool ends the walk with false. A walk
// of t, or a seek of one of the tables visit reads (also), that fails ends
// it as Unreadable says.
template <class Table, class Visit>
void WalkCounted(Table& t, const peldll::RunProgress& progress, peldll::ReportRows& out, Visit visit,
                 std::initializer_list<pel3dll::TableRef> also = {}) {
  const unsigned count = t.keyCount();
  unsigned at = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    bool go = true;
    if constexpr (std::is_same_v<decltype(visit()), bool>) {
      go = visit();
    } else {
      visit();
    }
    if (Unreadable(out, also)) return;
    if (!go) break;
  }
  (void)Unreadable(out, {t});
}

}  // namespace didodevo::reports
