#include "didodevo/pricing/windows/special_price_form.h"

#include <string>

#include "didodevo/business/client_history.h"
#include "didodevo/data/services/special_writes.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"

namespace didodevo::pricing {

SpecialPriceForm::SpecialPriceForm(std::unique_ptr<peldll::TableObject> view, bool adding, double clientRef)
    : PelDataWindow(nullptr, std::move(view), {runtime::Value(adding)}),
      view_(*OwnTable<peldll::TableObject>()),
      client_(clientRef) {}

bool SpecialPriceForm::CheckHeld(xbase::DataServer&) {
  const didodevo::services::PairRule* rule = didodevo::services::PairRuleOf(view_);
  if (rule == nullptr) return true;
  const uint32_t first = didodevo::services::FindPairRow(view_, client_, Item());
  if (first != 0 && first != view_.recNo()) {
    pel2dll::WarningMessage(std::string(rule->duplicateText));
    return false;
  }
  return true;
}

bool SpecialPriceForm::WriteRecord(xbase::DataServer& s) {
  // The row and the client's history line that tells of it are one change:
  // both on file or neither, a failure told by the change.
  pel2dll::ScopedChange change;
  uint32_t rec = 0;
  if (lAction && didodevo::services::PairRuleOf(view_) != nullptr) {
    // The look-up, the append and the key under the file lock.
    const xbase::Status st = didodevo::services::AppendSpecialRow(change, view_, client_, Item());
    if (!st.ok()) {
      // A pair the client has already leaves the change with nothing told.
      if (change) {
        change.abandon();
        pel2dll::WarningMessage(st.message());
      }
      return false;  // the form stays with what was typed
    }
    rec = view_.recNo();
  } else {
    rec = lAction ? change.append(view_) : change.lock(view_, loadedRecord());
    if (rec == 0) return false;
    if (!lAction) {
      AdoptLoaded(loadedRow(), s);
      // A record deleted since ends the change, told.
      if (!change.loadedAs(view_, rec, &loadedRow())) return false;
    }
    if (!CheckHeld(s)) return false;  // told; the change puts back what the check wrote
  }
  if (!change.wrote(SaveData(s), view_)) return false;
  if (!historyText.empty()) {
    didodevo::HistoryEntry line;
    line.clientRef = client_;
    line.text = historyText;
    line.logical = true;
    if (!didodevo::HISTORYSAVEARRAY(line, change)) return false;
  }
  if (!change.commit()) {
    if (!lAction) ConflictRefused(loadedRow(), s);
    return false;
  }
  SavedAs(rec, s);
  return true;
}

void SpecialPriceForm::Saved() {
  saved_ = loadedRecord();
  if (saved) saved(client_);
}

}  // namespace didodevo::pricing
