/*
 * Sets up the choice of one sales team member, a period, a top-clients limit and the date that
 * counts, then runs and prints that member's summary. ProcessButton goes on only when Criteria
 * could fill its structure, and RunSalesSummary then gets the rows under the base class's
 * RunReport. Printing selects all rows first and passes them through REPTOP50 with headings read
 * from the window at that time.
 */
#include "didodevo/reports/windows/sales_team_summary.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reptop50.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPSALESPERSONSUMMARY::REPSALESPERSONSUMMARY(QObject* owner) : SalesReportBase(owner) {
  setObjectName("REPSALESPERSONSUMMARY");
  lNoGraph = true;
  runtime::Array members = SALESPERSONARRAY();
  SetListBox2("Sales Team Member", members, 1);
  FitListCaption(oLISTTEXT2, oListBox2, oAllButton2, oClearButton2);
  SetCheckBox2("Include GST");
  Box2(true);
  const auto pair = [](const char* text, double value) { return Value(runtime::Array{Value(text), Value(value)}); };
  // The number of each pair goes unchanged into the criteria's top, so "Top 50" gives 50 and "All"
  // gives 0.
  SetComboBox1("Top nn Clients", {pair("All", 0), pair("Top 100", 100), pair("Top 50", 50), pair("Top 20", 20)}, 0);
  oComboBox1->setCurrentIndex(oComboBox1->findText("All"));
  FitCriteriaLabel(oCOMBOTEXT1, oComboBox1);
  SetComboBox2("Date", {pair("Into Production", 1), pair("Invoiced", 2)}, 2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetDatesThisYear();
  setWindowTitle("Team Member Sales Summary");
  cExportName = "Team Member Sales Summary";
  cReportName = kSalesSummaryLayout;
}

bool REPSALESPERSONSUMMARY::Criteria(SalesSummaryCriteria* c) {
  const Value member = ListBox2();
  // Nil means that no member is chosen. The check comes before anything is written to c, so a
  // refused call leaves the caller's structure as it was.
  if (member.isNil()) {
    pel2dll::WarningMessage("Please Select A Sales Team Member");
    return false;
  }
  c->member = member.number();
  c->first = sDate();
  c->last = eDate();
  c->includeGst = Box2();
  c->intoProduction = ComboBox2() == 1;
  c->top = ComboBox1();
  // The limit travels twice, as a number in top and as its shown text here; an empty combo text is
  // taken as "All".
  const std::string text = oComboBox1->currentText().toStdString();
  c->topText = text.empty() ? "All" : text;
  return true;
}

void REPSALESPERSONSUMMARY::ProcessButton() {
  SalesSummaryCriteria c;
  // Without a member nothing is run, and the rows of an earlier run stay in the grid.
  if (!Criteria(&c)) return;
  (void)RunReport(SalesSummaryShape(),
                  [&](const peldll::RunProgress& progress) { return RunSalesSummary(c, progress); });
}

runtime::Array REPSALESPERSONSUMMARY::PrintHeadings() const {
  std::string member;
  // With no current item the name stays empty but keeps its place, so the headings are four in
  // number either way.
  if (oListBox2 && oListBox2->currentItem()) member = oListBox2->currentItem()->text().toStdString();
  return {Value(peldll::LicenceName()), Value(member), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool REPSALESPERSONSUMMARY::PrintReport(int mode) {
  SELECTAll();  // the fifteen rows print whatever was selected
  (void)PrintThrough<REPTOP50>(kSalesSummaryLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(), "");
  return true;
}

}  // namespace didodevo::reports
