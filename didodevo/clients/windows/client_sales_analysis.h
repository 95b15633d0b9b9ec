#pragma once
// CLIENTSALESANALYSIS ("Sales Analysis" of the client window): what the
// client bought in a fiscal year (1 July to 30 June), month by month with
// the annual total and the monthly average, by kind of sale, by stock
// product and by service; in money before tax or in quantities (square
// metres and service units). Print fills the work table REPSSALE from the
// grids and prints "repcanal.rpt".
//
// The run (ClientSalesAnalysisRun) reads only the client's orders invoiced
// in the year, on the client-and-invoice-date order, with their items and
// their items' services; remake orders count nothing.
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/runtime/date.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::clients {

struct SalesRow {
  std::string label;
  double annual = 0;
  double average = 0;
  std::array<double, 12> months{};  // July to June
};

struct SalesAnalysis {
  std::vector<SalesRow> totals;    // the ten kind-of-sale rows, "Total Sales" first
  std::vector<SalesRow> stock;     // "Total Stock" first, then by annual total, largest first
  std::vector<SalesRow> services;  // "Total Services $" first, then likewise
  bool aborted = false;
};

// The months the average divides by: 12 once the fiscal year ending in
// June of year is over on today; else the months of the current fiscal
// year elapsed, the current one included.
int AverageMonths(int year, runtime::Date today);

// The analysis of client clientRef for the fiscal year ending 30 June of
// year; money true: values before tax, false: square metres and service
// units (the delivery charge stays money). advance runs once per order;
// false from it stops the scan (aborted, the figures so far kept). Money
// values are rounded to the cent, the average too.
SalesAnalysis ClientSalesAnalysisRun(double clientRef, int year, bool money, runtime::Date today,
                                     const std::function<bool()>& advance = {});

// The rows as REPSSALE records: PRODUCT the label, LOWJUL the annual total,
// SERVJUL the average, VALJUL .. VALJUN the months; the totals, the stock
// and the service rows in turn. The number of records written; true in
// *refused when an append was refused (told). advance runs once per row;
// false from it ends the filling there.
int FillSalesWorkTable(peldll::TableObject& work, const SalesAnalysis& analysis, bool* refused = nullptr,
                       const std::function<bool()>& advance = {});

class CLIENTSALESANALYSIS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // client: the client window's client, on the client.
  CLIENTSALESANALYSIS(QObject* owner, didodevo::CLIENTPARENT& client);
  ~CLIENTSALESANALYSIS() override;

  QDateEdit* YEARVAR = nullptr;
  QComboBox* DOLLARBOX = nullptr;
  QPushButton* calculate = nullptr;
  QPushButton* print = nullptr;
  peldll::BBROWSERCOLOR* BAGG = nullptr;
  peldll::BBROWSERCOLOR* BSTOCK = nullptr;
  peldll::BBROWSERCOLOR* BSERVICE = nullptr;

  const SalesAnalysis& analysis() const { return analysis_; }
  Q_INVOKABLE void CALCULATEBUTTON();
  // Prints what the grids show (mode 1 preview); false with "No Data
  // Found." when they are empty.
  Q_INVOKABLE bool PRINTBUTTON(int mode = 1);

  // The year and the unit are criteria, not the client's fields: choosing
  // them offers no save.
  void EditChange(QWidget*) override {}
  void ButtonClick(QWidget*) override {}
  void ListBoxSelect(QWidget*) override {}

 private:
  void SETBROWSER(const std::vector<SalesRow>& rows, peldll::BBROWSERCOLOR& grid, const std::string& title,
                  std::unique_ptr<xbase::MemTable>& table);

  didodevo::CLIENTPARENT& client_;
  SalesAnalysis analysis_;
  bool calculated_ = false;
  std::unique_ptr<xbase::MemTable> totalsTable_, stockTable_, serviceTable_;
};

}  // namespace didodevo::clients
