/*
 * Puts the despatch schedule on a report window. The constructor sets up the controls, Criteria
 * reads them back, and ProcessButton passes the rows of RunDespatchSchedule to the report in the
 * column order of DespatchScheduleShape. The row built there and the shape must be changed
 * together, since values are matched to columns by position.
 */
#include "didodevo/delivery/despatch_schedule_window.h"

#include "didodevo/data/production/runarea.h"

namespace delivery {

namespace {

runtime::Value DateValue(const runtime::Date& d) { return runtime::Value(d); }

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid.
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
  // The values 1 to 3 are those of DespatchScope, which lets Criteria cast the selection straight
  // back.
  for (int scope = 1; scope <= 3; ++scope)
    scopes.emplace_back(runtime::Array{runtime::Value(DespatchScopeText(scope)), runtime::Value(scope)});
  SetComboBox2("Scope", scopes, 1);
  SetCheckBox2("Exclude Delivered Orders");
  Box2(true);
  // The order work table and its layout are not there yet.
  lNoPrint = true;
}

DespatchCriteria DESPATCHSCHEDULE::Criteria() {
  DespatchCriteria c;
  c.from = sDate();
  c.to = eDate();
  // With nothing selected the list stays empty, which the run takes as every area.
  for (const runtime::Value& v : ListBoxSelection3())
    if (v.isNumber()) c.areas.push_back(static_cast<int>(v.number()));
  c.scope = static_cast<DespatchScope>(ComboBox2());
  c.excludeDelivered = Box2();
  return c;
}

void DESPATCHSCHEDULE::ProcessButton() {
  // Read once before the run, so the rows all follow the same criteria.
  const DespatchCriteria criteria = Criteria();
  (void)Run(DespatchScheduleShape(), [&](const peldll::RunProgress& progress) {
    peldll::ReportRows out;
    bool stopped = false;
    for (const DespatchRow& r : RunDespatchSchedule(criteria, [&](unsigned at, unsigned n) {
           // The answer is kept as well as returned: false ends the schedule early, and the rows
           // gathered so far go out marked as aborted.
           stopped = !progress(at, n);
           return !stopped;
         }))
      out.rows.push_back({r.client, r.order, r.areaName, DateValue(r.created), r.customerOrder, DateValue(r.printed),
                          DateValue(r.required), DateValue(r.intoDespatch), DateValue(r.delivered), runtime::Value(),
                          r.quantity, r.metres, r.weight, runtime::Value()});
    out.aborted = stopped;
    return out;
  });
}

}  // namespace delivery
