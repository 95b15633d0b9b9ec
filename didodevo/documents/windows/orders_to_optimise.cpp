/*
 * Lists printed orders and puts the items of the highlighted ones into optimiser jobs.
 * OPTIMISEORDER gathers the orders, refuses or asks about each, and hands the accepted ones to
 * OptimiseCurrent, which adds the items and dates the order. The grid, the checks and the details
 * window share one order table, so its current record decides which order a method works on.
 */
#include "didodevo/documents/windows/orders_to_optimise.h"

#include <set>

#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/documents/windows/order_list_links.h"
#include "didodevo/production/batch_optimiser_jobs.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

// A blank date and a value that is not a date both count as not filled.
bool Filled(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

}  // namespace

std::string AlreadyOptimisedText(double delref, double job) {
  return "Item " + runtime::NTrim(delref) + " Already Optimised in Job :" + runtime::NTrim(job);
}

ORDERLISTOA::ORDERLISTOA(QObject* owner) : BrowseData(owner, nullptr, {}), orders_(std::make_shared<INVOICEBLIST>()) {
  setObjectName("ORDERLISTOA");
  setWindowTitle("List of Orders");
  (void)orders_->setOrder("IORDER");
  (void)orders_->table().setDescending(true);
  (void)orders_->table().setFilter(".not. empty(printedc)");
  (void)items_.setOrder("DORDER");
  if (OrderLinks().browser)
    OrderLinks().browser(*oGrid, *orders_, peldll::ModuleID());
  else
    oGrid->use(orders_.get(), {"ORDER", "CUSTORDNO", "PRINTEDC", "DELDATE", "OPDATE"});
  oGrid->SetWindow({{"ORDER", 0, 2, "IORDER"}, {"CUSTORDNO", 0, 1, "ICUSTNO"}}, {}, 0);
  setAMenu({12, 3, 4, 994});
  // Order, direction and filter decide where goTop lands, so this comes after they are set, first
  // for the table and then for the grid.
  orders_->goTop();
  oGrid->goTop();
}

// Members are destroyed before the base class, so the grid lets go of the table while both still
// exist.
ORDERLISTOA::~ORDERLISTOA() { oGrid->use(nullptr); }

void ORDERLISTOA::ORDERTABITEM() {
  if (!orders_->eof() && OrderLinks().open) OrderLinks().open(orders_, true, oGrid);
}

void ORDERLISTOA::LOCATE() {
  if (OrderLinks().find) OrderLinks().find(*this, *orders_);
}

QString ORDERLISTOA::ToolTipGet(uint32_t recno, int column) {
  if (column <= 0 || recno == 0) return {};
  // The tooltip call takes no record number and works on the current record. The table is
  // therefore moved to recno and put back afterwards, or hovering would change the current order.
  const uint32_t at = orders_->recNo();
  if (!orders_->goTo(recno)) return {};
  const std::string tip = orders_->SHOWCLIENTTOOLTIP(peldll::ModuleID());
  if (at != recno) (void)orders_->goTo(at);
  return QString::fromStdString(tip);
}

// Works on the order that orders_ stands on and returns true when at least one item was added.
bool ORDERLISTOA::OptimiseCurrent() {
  GLASS settings;
  settings.goTop();
  const double order = Num(*orders_, "ORDER");
  bool added = false;
  // The record numbers are gathered before anything is added, so that work on items_ in the second
  // loop cannot upset the walk through DORDER. Lines with PRODUCTREF 0 are left out.
  std::vector<uint32_t> lines;
  if (items_.seek(Value(order)))
    for (; !items_.eof() && Num(items_, "ORDER") == order; items_.skip())
      if (Num(items_, "PRODUCTREF") != 0) lines.push_back(items_.recNo());
  for (uint32_t rec : lines) {
    if (!items_.goTo(rec)) continue;
    // An item already in an open job stays there: adding it again would
    // count its pieces and metres twice.
    const double job = Num(items_, "OPTJOB");
    // A job number alone does not hold an item back; the job must be found and still be open. With
    // OPTJOB 37, an open job 37 skips the item, while a closed or deleted job 37 lets it be added
    // again.
    if (job != 0 && jobs_.setOrder("JOB") && jobs_.seek(Value(job)) && !jobs_.fieldGet("OPSTATUS").logic()) {
      pel2dll::WarningMessage(AlreadyOptimisedText(Num(items_, "DELREF"), job));
      continue;
    }
    if (production::ADDOPTIMISERJOB(items_, settings, jobs_)) added = true;
  }
  if (!added) return false;
  // The date is written only once an item has been added; it is what makes OPTIMISEORDER ask
  // before optimising the order again.
  pel2dll::RecordEdit edit(*orders_, pel2dll::EditMode::kLock);
  if (edit) {
    edit.put("OPDATE", Value(runtime::Date::Today()));
    (void)edit.commit();
  }
  return true;
}

void ORDERLISTOA::OPTIMISEORDER() {
  peldll::Progress progress(peldll::MainShell(), 1, 10, "Optimising");
  progress.Show();
  // The loops below move the table the grid shows, so the grid is kept from following until the
  // end.
  oGrid->suspendNotification();
  const std::vector<uint32_t>& picked = oGrid->selectedRecnos();
  const std::set<uint32_t> chosen(picked.begin(), picked.end());
  std::vector<uint32_t> recs;
  // Walking the table puts the picked records in list order, whatever order they were highlighted
  // in: picks 9, 4, 7 in a list running 7, 9, 4 are handled as 7, 9, 4.
  if (!chosen.empty())
    for ((void)orders_->goTop(); !orders_->eof(); (void)orders_->skip())
      if (chosen.count(orders_->recNo()) > 0) recs.push_back(orders_->recNo());
  for (uint32_t rec : recs) {
    if (!orders_->goTo(rec) || orders_->eof()) continue;
    // Each refusal skips just this order and the run goes on. A delivered order gets this message
    // alone, even if it is also not in production.
    if (Filled(*orders_, "DELDATE")) {
      pel2dll::WarningMessage("Order Delivered - Cannot Optimise");
      continue;
    }
    if (!Filled(*orders_, "PRINTEDC")) {
      pel2dll::WarningMessage("Order Not In Production - Cannot Optimise");
      continue;
    }
    if (Filled(*orders_, "OPDATE") && !pel2dll::CurrentMessageSink().AskDecision(
                                          "Warning!",
                                          "Order " + runtime::NTrim(Num(*orders_, "ORDER")) + " Already Optimised on " +
                                              runtime::DTOC(orders_->fieldGet("OPDATE").date()),
                                          "Yes", "No"))
      continue;
    // Progress counts only orders that passed the checks. Stopping here leaves the orders already
    // handled in their jobs.
    if (!progress.Advance()) break;
    (void)OptimiseCurrent();
  }
  oGrid->resetNotification();
  oGrid->refresh();
}

}  // namespace didodevo::documents
