#pragma once
// STATIONSTATS: the "Statistics" page of the station window: the station's
// load per product within the window's dates and priorities ("Calculate
// Stats"), and a production batch made of the records at the station of
// the selected product rows. The batch itself is made by the batch dialog
// of the production batches, which the program hands in through
// SetStationBatchHook.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/production/station_stats.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

// Makes a new production batch at station of the records (order items, or
// service lines when serviceLines) whose batchField takes the number.
using StationBatchHook = std::function<void(double station, const std::string& batchField, bool serviceLines,
                                            const std::vector<uint32_t>& records)>;
void SetStationBatchHook(StationBatchHook hook);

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

 private:
  void Show();

  double station_;
  std::string kind_;
  StationRates rates_;
  StationStatsResult stats_;
  std::unique_ptr<xbase::MemTable> table_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
};

}  // namespace didodevo::production
