#include "didodevo/pricing/special_price_form.h"

#include <string>

#include "didodevo/data/services/special_writes.h"
#include "helpers/pel2dll/message_sink.h"

namespace pricing {

SpecialPriceForm::SpecialPriceForm(peldll::TableObject& view, bool adding, double clientRef)
    : PelDataWindow(nullptr, &view, {runtime::Value(adding)}), view_(view), client_(clientRef) {
  // The list's own view: what the user typed stays with the row it was
  // typed for, whatever the list hears meanwhile.
  lHoldRecord = true;
}

bool SpecialPriceForm::CheckHeld(xbase::DataServer&) {
  const didodevo::services::PairRule* rule = didodevo::services::PairRuleOf(view_);
  if (rule == nullptr) return true;
  const double item = Item();
  const uint32_t mine = view_.recNo();
  if (lAction) {
    // The pair goes to the file before the look, so that another
    // workstation adding it at the same time finds this row.
    const bool put =
        view_.fieldPut("CLIENTREF", runtime::Value(client_)) && view_.fieldPut(rule->itemColumn, runtime::Value(item));
    const xbase::Status written = put ? view_.table().commit() : view_.status();
    if (!written.ok()) {
      pel2dll::WarningMessage("Unable To Store The Special Price - " + written.message());
      return false;
    }
  }
  const uint32_t first = didodevo::services::FindPairRow(view_, client_, item);
  if (first != 0 && first != mine) {
    pel2dll::WarningMessage(std::string(rule->duplicateText));
    return false;
  }
  return true;
}

void SpecialPriceForm::Saved() {
  saved_ = loadedRecord();
  if (saved) saved(client_);
}

}  // namespace pricing
