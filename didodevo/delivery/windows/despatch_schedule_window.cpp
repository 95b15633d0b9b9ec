/*
 * Turns the window's controls into criteria, runs the despatch schedule with them and hands the
 * rows to the report window as a fourteen-column table. The constructor fills the controls,
 * Criteria reads them back, and ProcessButton takes its criteria once before the run begins.
 * Printing and opening an order work afterwards on what the run left behind.
 */
#include "didodevo/delivery/windows/despatch_schedule_window.h"

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::delivery {

namespace {

runtime::Value DateValue(const runtime::Date& d) { return runtime::Value(d); }

}  // namespace

// Built once and returned by reference. The rows in ProcessButton are matched to these columns by
// position, so a column added or moved here must be moved there too.
const peldll::ReportStructure& DespatchScheduleShape() {
  static const peldll::ReportStructure shape = {
      {"Client", 'C', 40, 0, "Client"},
      {"Order", 'N', 8, 0, "Order"},
      {"Areaname", 'C', 30, 0, "Delivery Area"},
      {"invdate", 'D', 8, 0, "Created"},
      {"Custordno", 'C', 30, 0, "Customer Order No"},
      {"dockets", 'D', 8, 0, "Printed"},
      {"tobedel", 'D', 8, 0, "Required"},
      {"dindesp", 'D', 8, 0, "Into Desp"},
      {"deldate", 'D', 8, 0, "Delivered"},
      {"Balance", 'N', 12, 2, "Balance"},
      {"Quantity", 'N', 8, 2, "Quantity"},
      {"Metres", 'N', 12, 4, "Sq Metres"},
      {"Weight", 'N', 12, 4, "Weight"},
      {"Invoiced", 'D', 8, 0, "Invoiced"},
  };
  return shape;
}

DESPATCHSCHEDULE::DESPATCHSCHEDULE(QObject* owner) : ReportCentre(owner) {
  cReportName = "repdesp";
  setWindowTitle("Despatch Schedule - Orders");
  SetDatesThisMOnth();
  SetListBoxDB<didodevo::RUNAREA>("Delivery Areas", "", "AREANAME", "AREAREF", 0, 3);
  runtime::Array scopes;
  // Each entry pairs the scope's text with its number 1 to 3; that number is what Criteria casts
  // to DespatchScope, so the two must stay in step.
  for (int scope = 1; scope <= 3; ++scope)
    scopes.emplace_back(runtime::Array{runtime::Value(DespatchScopeText(scope)), runtime::Value(scope)});
  SetComboBox2("Scope", scopes, 1);
  SetCheckBox2("Exclude Delivered Orders");
  Box2(true);
}

DespatchCriteria DESPATCHSCHEDULE::Criteria() {
  DespatchCriteria c;
  c.from = sDate();
  c.to = eDate();
  // Selections that are not numbers are skipped, so the criteria can end up with no areas at all.
  for (const runtime::Value& v : ListBoxSelection3())
    if (v.isNumber()) c.areas.push_back(static_cast<int>(v.number()));
  c.scope = static_cast<DespatchScope>(ComboBox2());
  c.excludeDelivered = Box2();
  return c;
}

void DESPATCHSCHEDULE::ProcessButton() {
  const DespatchCriteria criteria = Criteria();
  (void)Run(DespatchScheduleShape(), [&](const peldll::RunProgress& progress) {
    peldll::ReportRows out;
    bool stopped = false;
    // The run finishes before the first row is copied, so stopped is settled by then. A false from
    // progress ends the run through the callback's own false, and the rows returned so far are
    // still shown, marked aborted.
    for (const DespatchRow& r : RunDespatchSchedule(criteria, [&](unsigned at, unsigned n) {
           stopped = !progress(at, n);
           return !stopped;
         }))
      out.rows.push_back({r.client, r.order, r.areaName, DateValue(r.created), r.customerOrder, DateValue(r.printed),
                          DateValue(r.required), DateValue(r.intoDespatch), DateValue(r.delivered), runtime::Value(),
                          r.quantity, r.metres, r.weight, runtime::Value()});
    out.aborted = stopped;
    return out;
  });
  // Set after the run, and only when there is a grid to carry the menu.
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCORDER", "Order"}});
}

runtime::Array DESPATCHSCHEDULE::Headings() {
  const std::string title = windowTitle().toStdString();
  return {runtime::Value(peldll::LicenceName()), runtime::Value(title + " - " + DespatchScopeText(ComboBox2())),
          runtime::Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool DESPATCHSCHEDULE::PrintReport(int mode) {
  // Must exist before the base class prints, and is released on both ways out so that no work
  // table outlives the print.
  oReportServer = std::make_unique<didodevo::REPUAO>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  peldll::AEmailgoprint({runtime::Value(windowTitle().toStdString())}, 1, cReportName, mode, Headings(),
                        outputName.empty() ? cReportName : outputName, 1, false);
  oReportServer.reset();
  return true;
}

// Does nothing without a table or when it stands past its last row, as after an empty run.
void DESPATCHSCHEDULE::CDCORDER() {
  xbase::MemTable* t = Table();
  if (!t || t->eof()) return;
  const runtime::Value order = t->fieldGet("ORDER");
  if (order.isNumber())
    (void)didodevo::orders::OpenOrder(order.number(), didodevo::orders::kItemsPage, nullptr, owner());
}

}  // namespace didodevo::delivery
