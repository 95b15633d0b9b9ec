/*
 * Appends one record to the client history table from a filled HistoryEntry. HISTORYADD builds the
 * entry from the current client and order records and hands it to HISTORYSAVEARRAY, which opens
 * the table, adds a record, writes the fields and releases it. A failure to open or write is
 * logged and comes back as false.
 */
#include "didodevo/app/client_history.h"

#include <ctime>

#include "didodevo/data/orders/named_table.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

// A zero amount means none was given and adds nothing: "Paid  " with 0 gives "Paid".
std::string HistoryText(const std::string& text, double amount) {
  std::string out = runtime::Trim(text);
  if (amount != 0) out += " - Amount : " + runtime::Transform(runtime::Value(amount), "$999,999,999.99");
  return out;
}

namespace {
// A null, closed or end-of-file table gives 0, so an entry can be saved without a client or an
// order.
double Ref(xbase::DataServer* t, const char* column) {
  return t != nullptr && t->isOpen() && !t->eof() ? t->fieldGet(column).number() : 0.0;
}
std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}
}  // namespace

bool HISTORYSAVEARRAY(const HistoryEntry& e) {
  orders::NamedTable history("CLIHIST.dbf");
  if (!history.isOpen()) {
    pel3dll::LogMessage("Client History Not Written - " + history.status().message());
    return false;
  }
  xbase::Table& t = history.table();
  if (!pel3dll::WebAddRecNS(t)) return false;
  // The && chain stops at the first refused write, so the status logged below belongs to that
  // field.
  bool ok = t.fieldPut("CLIENTREF", e.clientRef) && t.fieldPut("ORDER", e.order);
  switch (e.kind) {
    // INTFLAG stores the opposite of logical: true is written as false, the value the other two
    // kinds write.
    case HistoryEntry::Kind::kData:
      ok = ok && t.fieldPut("DESCRIPT", HistoryText(e.text, e.amount)) && t.fieldPut("ALERTFLAG", e.alert) &&
           t.fieldPut("DELREF", e.delref) && t.fieldPut("JOBREF", e.jobref) && t.fieldPut("HIDEIT", e.hidden) &&
           t.fieldPut("INTFLAG", !e.logical);
      break;
    case HistoryEntry::Kind::kNotification:
      ok = ok && t.fieldPut("DESCRIPT", e.text) && t.fieldPut("NOTIFIE", true) && t.fieldPut("INTFLAG", false);
      break;
    case HistoryEntry::Kind::kEmail:
      ok = ok && t.fieldPut("DESCRIPT", e.text) && t.fieldPut("INTFLAG", false);
      break;
  }
  ok = ok && t.fieldPut("PAY_NO", static_cast<double>(pel3dll::SetPayno())) &&
       t.fieldPut("EVENTDATE", runtime::Date::Today()) && t.fieldPut("EVENTTIME", TimeOfDay());
  if (!ok) {
    pel3dll::LogMessage("Client History Not Written - " + t.status().message());
    (void)t.deleteRecord();
  }
  // Runs after a failed write too, so the record just added is not left held.
  const bool released = pel3dll::WebDbRelease(t, 1);
  return ok && released;
}

bool HISTORYADD(xbase::DataServer* client, xbase::DataServer* order, const std::string& text, double amount,
                bool logical, bool alert, double delref, double jobref, bool hidden) {
  HistoryEntry e;
  e.clientRef = Ref(client, "CLIENTREF");
  e.order = Ref(order, "ORDER");
  e.text = text;
  e.amount = amount;
  e.logical = logical;
  e.alert = alert;
  e.delref = delref;
  e.jobref = jobref;
  e.hidden = hidden;
  return HISTORYSAVEARRAY(e);
}

}  // namespace didodevo
