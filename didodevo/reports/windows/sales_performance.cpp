/*
 * Lets the user choose whose work is counted and by which date, runs the report and prints its
 * rows. The two combo boxes and the date pair become one PerformanceCriteria, which ProcessButton
 * hands to RunPerformance through the base class's RunReport. The subtitle is built from the same
 * criteria at that moment and kept, so a later print names the choices the rows were read with.
 */
#include "didodevo/reports/windows/sales_performance.h"

#include <array>
#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/reports/repsppr.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "peldll/app/app_accessors.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPSALESPERSONPERFORMANCE::REPSALESPERSONPERFORMANCE(QObject* owner) : SalesReportBase(owner) {
  setObjectName("REPSALESPERSONPERFORMANCE");
  cReportName = kPerformanceLayout;
  lNoGraph = true;
  // The number in each pair is what Criteria compares against, so the two must be changed
  // together.
  const auto pair = [](const char* text, double value) { return Value(runtime::Array{Value(text), Value(value)}); };
  SetComboBox1("Team Members", {pair("Order Entry", 1), pair("Sales Reps", 2)}, 1);
  FitCriteriaLabel(oCOMBOTEXT1, oComboBox1);
  SetComboBox2("Date", {pair("Order Into Production", 1), pair("Invoiced", 2)}, 2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetDatesThisMOnth();
  setWindowTitle("Order Entry Person Performance");
  cExportName = "Order Entry Person Performance";
}

PerformanceCriteria REPSALESPERSONPERFORMANCE::Criteria() {
  PerformanceCriteria c;
  c.first = sDate();
  c.last = eDate();
  // The combo box gives the number of the chosen pair: "Sales Reps" gives 2 and sets salesReps,
  // "Order Entry" gives 1 and leaves it false.
  c.salesReps = ComboBox1() == 2;
  c.intoProduction = ComboBox2() == 1;
  return c;
}

void REPSALESPERSONPERFORMANCE::ProcessButton() {
  const PerformanceCriteria c = Criteria();
  subtitle_ = "Order Entry Person Performance " + PerformanceSubtitle(c);
  aGroupNames = {"Team Member", "Orders", "Quotes"};
  (void)RunReport(PerformanceShape(), [&](const peldll::RunProgress& progress) { return RunPerformance(c, progress); });
}

runtime::Array REPSALESPERSONPERFORMANCE::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(subtitle_),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool REPSALESPERSONPERFORMANCE::PrintReport(int mode) {
  (void)PrintThrough<REPSPPR>(kPerformanceLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(),
                              kPerformanceLayout);
  // True does not mean that the layout went out: a declined or refused print ends here too.
  return true;
}

}  // namespace didodevo::reports
