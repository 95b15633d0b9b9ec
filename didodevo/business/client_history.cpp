/*
 * Turns a history entry into one record of the client history table, by two routes that share
 * Fill. Within a caller's change the new row waits for that change to commit; on its own the entry
 * is appended, filled and committed here. HISTORYADD only gathers an entry from the tables'
 * current records and takes the second route.
 */
#include "didodevo/business/client_history.h"

#include <memory>

#include "didodevo/data/clients/history.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

std::string HistoryText(const std::string& text, double amount) { return HISTORY::LineText(text, amount); }

namespace {
double Ref(xbase::DataServer* t, const char* column) {
  // A closed table, or one past its last record, counts as none as well.
  return t != nullptr && t->isOpen() && !t->eof() ? t->fieldGet(column).number() : 0.0;
}

// The fields of e into history's current record.
bool Fill(HISTORY& history, const HistoryEntry& e) {
  switch (e.kind) {
    // The puts are chained, so the first one refused stops the rest and SAVEBASE is not reached.
    case HistoryEntry::Kind::kData:
      // The references as given (the tables the caller stood on).
      return history.fieldPut("CLIENTREF", runtime::Value(e.clientRef)) &&
             history.fieldPut("ORDER", runtime::Value(e.order)) &&
             history.fieldPut("DESCRIPT", runtime::Value(HISTORY::LineText(e.text, e.amount))) &&
             history.fieldPut("ALERTFLAG", runtime::Value(e.alert)) &&
             history.fieldPut("DELREF", runtime::Value(e.delref)) &&
             history.fieldPut("JOBREF", runtime::Value(e.jobref)) &&
             history.fieldPut("HIDEIT", runtime::Value(e.hidden)) && history.SAVEBASE(!e.logical);
    // This kind and the next pass on the client, order and text alone; amount, flags and other
    // references are ignored.
    case HistoryEntry::Kind::kNotification:
      return history.SAVENOTIFICATION(e.clientRef, e.order, e.text);
    case HistoryEntry::Kind::kEmail:
      return history.SAVEEMAIL(e.clientRef, e.order, e.text);
  }
  return false;
}
}  // namespace

bool HISTORYSAVEARRAY(const HistoryEntry& e, pel3dll::ScopedChange& within) {
  // The table outlives this call: the change's owner commits the row.
  const auto history = std::make_shared<HISTORY>();
  within.keep(history);
  const uint32_t rec = within.append(*history);
  // Record number 0 means nothing was appended, and Fill must not run then, as it would write to
  // whatever record is current.
  return rec != 0 && within.wrote(Fill(*history, e), *history);
}

bool HISTORYSAVEARRAY(const HistoryEntry& e) {
  HISTORY history;
  if (!history.isOpen()) {
    pel3dll::LogMessage("Client History Not Written - " + history.status().message());
    return false;
  }
  pel3dll::WebRecordEdit edit(history, pel3dll::EditMode::kAppend, false);
  if (!edit) return false;  // logged
  const bool ok = Fill(history, e);
  if (!ok) {
    // The edit takes the new line back.
    pel3dll::LogMessage("Client History Not Written - " + history.status().message());
    return false;
  }
  return edit.commit(xbase::kNotifyFieldChange);
}

bool HISTORYADD(xbase::DataServer* client, xbase::DataServer* order, const std::string& text, double amount,
                bool logical, bool alert, double delref, double jobref, bool hidden) {
  // The kind stays kData, so the amount and both flags take effect.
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
