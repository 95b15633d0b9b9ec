#pragma once
// REPCASALES ("Client Annual Sales - <client>"): one client's sales month
// by month over a July to June year, by kind of sale ("Totals"), by stock
// item ("Stock") or by service ("Services"), with the value, the volume and
// the count of lines a month, the year's totals and the monthly averages
// (always a twelfth). Orders count by their invoice date ("Invoiced") or
// the date they went into production ("Into Production"); remake (NCR)
// orders never count. The grid is the stock sales grid with the columns
// this report does not use closed; Print and Preview copy it into REPSSALE
// and print "repcliann"; Graph charts the selected rows across the months.
#include <string>

#include "didodevo/reports/client_annual_sales_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPCASALES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPCASALES(QObject* owner = nullptr);

  // Makes it the report of that client: caption, "Data Type" ("Services"
  // chosen) and "Report Type" ("Into Production" chosen).
  void SETCLIENT(const std::string& clientName, double clientRef);
  double clientRef() const { return clientRef_; }
  AnnualSalesCriteria Criteria() const;
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The selected rows across the months, one measure at a time ("Volume"
  // chosen at first).
  void GraphButton() override;
  // The heading values the print hands the layout (head1 to head6).
  runtime::Array PrintHeadings() const;

 private:
  double clientRef_ = 0;
  std::string clientName_;
};

}  // namespace didodevo::reports
