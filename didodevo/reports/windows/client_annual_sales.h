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

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kAnnualSalesLayout[] = "repcliann";

enum class AnnualData { kTotals = 1, kStock = 2, kServices = 3 };
enum class AnnualDate { kInvoiced = 1, kIntoProduction = 2 };

struct AnnualSalesCriteria {
  double clientRef = 0;
  AnnualData data = AnnualData::kServices;
  AnnualDate date = AnnualDate::kIntoProduction;
  runtime::Date start, end;
};

// The stock sales grid as this report shows it: the item's name ("Item"),
// the post code, the year's value, volume and units with the averages, and
// per month value, volume and units; the reference stays closed. No column
// has a footer total: the grid's first row is the total.
const peldll::ReportStructure& AnnualSalesShape();
// The rows: "Totals" the ten kinds of sale in their order; "Stock" and
// "Services" their total row (reference 0) first, then one row per stock
// item or service met, by reference.
peldll::ReportRows RunAnnualSales(const AnnualSalesCriteria& criteria, const peldll::RunProgress& progress);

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
