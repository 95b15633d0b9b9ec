#pragma once
// The stock sales volume windows: the stock sold month by month over a
// July to June year, from the orders whose chosen date (into production,
// created or invoiced) lies in the period; remakes, items without stock
// and the orders of an NCR are no sales. One row per stock item
// (REPSTOCKSALESVOLUMES "Stock Sales Volumes" and REPSTOCKSALESRATES
// "Stock Sales Analysis"), per item and client for the items that carry
// a client special price (REPSTOCKSPECIALRATES "Stock Sales Special
// Rates"), or per item and stock size, cut-to-size sales on a row of their
// own (REPSTOCKSIZEVOLUMES "Stock Sales - Sizes"). Each month holds the
// value, services, square metres, units, purchase cost, profit and the
// highest and lowest rate a square metre. The rows print through REPSSALE.
#include <string>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

enum class SalesKind { kVolumes, kAnalysis, kSpecialRates, kSizes };

struct SalesVolumeCriteria {
  SalesKind kind = SalesKind::kVolumes;
  int dateKind = 1;  // 1 into production (created, but for the volumes), 2 invoiced
  runtime::Date start, end;
  std::vector<int> types{}, departments{}, statuses{};  // empty: every one
  bool sizes = true, cutToSize = true;                  // the size window's two boxes
};

// The stock sales structure with the kind's columns closed.
peldll::ReportStructure SalesVolumeShape(SalesKind kind);
// The window's caption after a run.
std::string SalesVolumeCaption(SalesKind kind, int dateKind);
// The stock type rule: a sheet sold toughened passes with "Tough Sheets"
// or "Sheets", an annealed sheet with "Sheets", any other item with its type.
bool StockTypeChosen(const std::vector<int>& types, int stockType, bool toughened);
peldll::ReportRows RunSalesVolumes(const SalesVolumeCriteria& criteria, const peldll::RunProgress& progress);
// Opens the client details window of the client; false (nothing opened)
// for 0 or a client that is gone.
bool ShowReportClient(double clientRef, QObject* owner, peldll::BBROWSERCOLORBASE* caller);

class REPSTOCKSALESVOLUMES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKSALESVOLUMES(QObject* owner = nullptr, SalesKind kind = SalesKind::kVolumes);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The selected rows' totals of a measure (value, services, square
  // metres, units, purchase or profit) in each month.
  void GraphButton() override;
  SalesVolumeCriteria Criteria();
  // A double click on the stock or the client: the row's client.
  Q_INVOKABLE bool CDCACCOUNT();

 protected:
  SalesKind kind_;
};

class REPSTOCKSALESRATES : public REPSTOCKSALESVOLUMES {
  Q_OBJECT

 public:
  explicit REPSTOCKSALESRATES(QObject* owner = nullptr);
};

class REPSTOCKSPECIALRATES : public REPSTOCKSALESVOLUMES {
  Q_OBJECT

 public:
  explicit REPSTOCKSPECIALRATES(QObject* owner = nullptr);
};

class REPSTOCKSIZEVOLUMES : public REPSTOCKSALESVOLUMES {
  Q_OBJECT

 public:
  explicit REPSTOCKSIZEVOLUMES(QObject* owner = nullptr);
};

}  // namespace didodevo::reports
