/*
 * Shows the orders waiting for labels, prints the labels of the highlighted ones and, after a
 * second question, clears their LABELS. The list and the print run share one table object,
 * orders_, so the run stops the grid's notifications while it moves the record, then reloads the
 * grid. Printing and clearing are separate passes over the same record numbers.
 */
#include "didodevo/documents/windows/label_bulk.h"

#include <set>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

bool Ask(const std::string& text) {
  return pel2dll::CurrentMessageSink().AskDecision("Print Labels", text, "Continue", "Cancel");
}

}  // namespace

LABELBULK::LABELBULK(QObject* owner) : BrowseData(owner, nullptr, {}), orders_(std::make_shared<INVOICEBLIST>()) {
  setObjectName("LABELBULK");
  setWindowTitle("List of Orders - Labels To Be Printed");
  (void)orders_->setOrder("LABELS");
  if (OrderLinks().browser) {
    OrderLinks().browser(*oGrid, *orders_, peldll::ModuleID());
  } else {
    oGrid->use(orders_.get(), {"ORDER", "CUSTORDNO", "PRINTEDC", "TOBEDEL", "LABELS"});
  }
  setAMenu({12, 3, 4, 29});
  orders_->goTop();
  oGrid->goTop();
}

// The grid belongs to the base class and outlives orders_, which it knows by a plain pointer, so
// it is detached first.
LABELBULK::~LABELBULK() { oGrid->use(nullptr); }

void LABELBULK::PRINTCUTTINGTICKET() {
  printed_.clear();
  const std::vector<uint32_t>& picked = oGrid->selectedRecnos();
  // Without a highlighted order there is nothing to print or clear.
  if (picked.empty()) return;
  if (!Ask("Confirm Print Labels For Selected Orders")) return;
  // The set is for lookup; the walk below puts the records in list order. Records highlighted as
  // 9, then 4, print as 4, 9 if the list shows 4 first.
  const std::set<uint32_t> chosen(picked.begin(), picked.end());
  std::vector<uint32_t> recs;
  oGrid->suspendNotification();
  const uint32_t at = orders_->recNo();
  for ((void)orders_->goTop(); !orders_->eof(); (void)orders_->skip())
    if (chosen.count(orders_->recNo()) > 0) recs.push_back(orders_->recNo());
  for (uint32_t rec : recs) {
    if (!orders_->goTo(rec) || orders_->eof()) continue;
    const int order = static_cast<int>(orders_->fieldGet("ORDER").number());
    const bool perUnit = runtime::AllTrim(orders_->fieldGet("LABELS").text()) == "2";
    LabelPrinter printer(order);
    printer.licenceName = peldll::LicenceName();
    printer.print = print;
    printer.PRINTALL(2, perUnit);
    // Noted once PRINTALL returns, even if it produced no label.
    printed_.push_back(order);
  }
  // Cancel leaves LABELS as it was, so the same orders can be printed again.
  if (Ask("Hit Continue If Labels Printed Correctly - Orders Will Be Deleted From List")) {
    // Goes by record number, since clearing LABELS can move a record within the LABELS order and
    // would upset a walk by skip.
    for (uint32_t rec : recs) {
      if (!orders_->goTo(rec) || orders_->eof()) continue;
      // An order held elsewhere keeps its labels pending (the lock's warning told).
      pel2dll::RecordEdit edit(*orders_, pel2dll::EditMode::kLock);
      if (!edit) continue;
      edit.put("LABELS", runtime::Value(std::string()));
      (void)edit.commit();
    }
  }
  if (at != 0) (void)orders_->goTo(at);
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
  setAMenu({12, 3, 4, 29});
}

void LABELBULK::LOCATE() {
  if (OrderLinks().find) OrderLinks().find(*this, *orders_);
}

// Does nothing on an empty list or when no opener is installed, as does ViewForm, which differs in
// the second argument it passes.
void LABELBULK::ORDERITEM() {
  if (!orders_->eof() && OrderLinks().open) OrderLinks().open(orders_, true, oGrid);
}

void LABELBULK::PRINTDEBTORINVOICE() {
  if (orders_->eof() || !invoice) return;
  invoice(static_cast<int>(orders_->fieldGet("ORDER").number()), 1, false, false, false);
}

void LABELBULK::ViewForm() {
  if (!orders_->eof() && OrderLinks().open) OrderLinks().open(orders_, false, oGrid);
}

}  // namespace didodevo::documents
