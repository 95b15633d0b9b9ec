#pragma once
// STATIONSTATS: the "Statistics" page of the station window: the station's
// load per product within the window's dates and priorities ("Calculate
// Stats"), and a production batch made of the records at the station of
// the selected product rows. The batch itself is made by the batch dialog
// of the production batches, which the batch window offers by name
// (kStationBatch).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/production/station_stats.h"
#include <QPointer>

#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/gui/services.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

// Makes a new production batch at station of the records (order items, or
// service lines when serviceLines) whose batchField takes the number; the
// batch window offers it.
inline constexpr gui::Service<void(double station, const std::string& batchField, bool serviceLines,
                                   const std::vector<uint32_t>& records)>
    kStationBatch{"StationBatch"};

// STATIONSTATSITEMS: the items behind one product row of the statistics,
// each once; a batch is made of the selected items, and "Details" opens an
// item's order.
class STATIONSTATSITEMS : public peldll::BrowseData {
  Q_OBJECT

 public:
  STATIONSTATSITEMS(QObject* owner, double station, const std::string& kind, const StationRates& rates,
                    const StatsRange& range, const StatsRow& product, const std::string& batchField);
  ~STATIONSTATSITEMS() override;
  xbase::MemTable& items() const { return *table_; }
  Q_INVOKABLE void PRODUCTIONBATCHPRINT();
  // The selected items into their optimiser jobs.
  Q_INVOKABLE void OPTIMISEORDER();
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }

 private:
  double station_;
  bool serviceLines_;
  std::string batchField_;
  std::unique_ptr<xbase::MemTable> table_;
};

class STATIONSTATS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  STATIONSTATS(QObject* owner, double station, const std::string& kind, const StationRates& rates);
  ~STATIONSTATS() override;

  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  const StationStatsResult& last() const { return stats_; }
  void CALCULATEBUTTON(runtime::Date start, runtime::Date end, int low, int high);
  // A new batch of the records at the station of the selected rows (the
  // current row when none is selected).
  Q_INVOKABLE void PRODUCTIONBATCHPRINT();
  // The current row's product: its items waiting to be cut here, within the
  // dates of the last calculation, into their optimiser jobs.
  Q_INVOKABLE void OPTIMISEORDER();
  // The items of the current product row (a double click on the row).
  STATIONSTATSITEMS* SHOWITEMS();
  // "Station Schedule": the station's schedule report over the last
  // calculation's dates and priorities; refused before a calculation.
  Q_INVOKABLE void REPSTATIONSCHEDULE();

 private:
  void Show();
  StatsRange range_;

  double station_;
  std::string kind_;
  StationRates rates_;
  StationStatsResult stats_;
  std::unique_ptr<xbase::MemTable> table_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
};

}  // namespace didodevo::production
