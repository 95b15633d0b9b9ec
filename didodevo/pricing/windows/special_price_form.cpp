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
  if (!lAction || didodevo::services::PairRuleOf(view_) == nullptr) return PelDataWindow::WriteRecord(s);
  // The look-up, the append and the key under the file lock, in one change
  // with the history line.
  pel2dll::ScopedChange change;
  const xbase::Status st = didodevo::services::AppendSpecialRow(change, view_, client_, Item());
  if (!st.ok()) {
    // A pair the client has already leaves the change with nothing told.
    if (change) {
      change.abandon();
      pel2dll::WarningMessage(st.message());
    }
    return false;  // the form stays with what was typed
  }
  const uint32_t rec = view_.recNo();
  if (!change.wrote(SaveData(s), view_) || !SaveBeside(change) || !change.commit()) return false;
  SavedAs(rec, s);
  return true;
}

bool SpecialPriceForm::SaveBeside(pel3dll::ScopedChange& change) {
  // The row and the client's history line that tells of it: both on file
  // or neither, a failure told by the change.
  if (historyText.empty()) return true;
  didodevo::HistoryEntry line;
  line.clientRef = client_;
  line.text = historyText;
  line.logical = true;
  return didodevo::HISTORYSAVEARRAY(line, change);
}

void SpecialPriceForm::Saved() {
  saved_ = loadedRecord();
  if (saved) saved(client_);
}

}  // namespace didodevo::pricing
