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
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace stock {

enum class SalesKind { kVolumes, kAnalysis, kSpecialRates, kSizes };

struct SalesVolumeCriteria {
  SalesKind kind = SalesKind::kVolumes;
  int dateKind = 1;  // 1 into production (created, but for the volumes), 2 invoiced
  runtime::Date start, end;
  std::vector<int> types{}, departments{}, statuses{};  // empty: every one
  bool sizes = true, cutToSize = true;                  // the size window's two boxes
};

// What one sold item adds to its month.
struct SaleItem {
  double metres = 0, nett = 0, services = 0, units = 0, purchasePrice = 0;
};
struct SaleMonth {
  double val = 0, serv = 0, vol = 0, unit = 0, pur = 0, pro = 0, high = 0, low = 0;
};
// Adds the item: its purchase is the price x metres rounded to cents, its
// rate nett / metres rounded to cents (0 when either is 0, and a rate of 0
// changes neither high nor low).
void AddSale(SaleMonth& month, const SaleItem& item);
// A year of sales (January first) through set(column, value): each
// measure's twelve month columns, their totals, and the value, volume and
// units a month over months.
void SetSaleYear(const std::array<SaleMonth, 12>& year, double months,
                 const std::function<void(const std::string&, runtime::Value)>& set);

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

}  // namespace stock
