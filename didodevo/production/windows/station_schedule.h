#pragma once
// STATIONSCHEDULE (and STATIONSCHEDULE1 to 4): the schedule pages of the
// station window: the order items (service lines at servicing and painting
// stations) pending at the station (tab 4), available to it (5), completed
// by it (6), and an assembly station's pending and available components
// (13, 14), in the order the station works them. "Transfer To Another
// Station" and "Transfer To Another Production Stream" move the selected
// rows; "Export Data" writes the grid's columns to a CSV file under a safe
// name in the temporary folder. The grid is the station item grid of the
// station's kind (the service grid at servicing and painting stations).
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::production {

// The tag a kind's rows are read by on a schedule tab; empty when the kind
// has no rows on that tab.
std::string ScheduleTag(const std::string& kind, int tab);
// A file name made of a title: no folder separators, no "..", no control or
// other characters a file name must not hold; "Export" when nothing is left.
std::string SafeExportName(const std::string& title);

class STATIONSCHEDULE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // title: the station's name and the tab's caption, for the export.
  STATIONSCHEDULE(QObject* owner, double station, const std::string& kind, int tab, std::string title);
  ~STATIONSCHEDULE() override;

  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  xbase::DataServer* rows() const;
  Q_INVOKABLE void TRANSFERSTAT();
  // The items of the selected rows to another production stream.
  Q_INVOKABLE void TRANSFERPS();
  // "Create Production Batch": the batch print dialog over the rows ticked
  // when it first prints.
  Q_INVOKABLE void PRODUCTIONBATCHPRINT();
  QWidget* batchDialog() const { return batchDialog_; }
  // The item references of the selected rows (the current row when none
  // is selected).
  std::vector<double> ChosenItems();
  // Opens the report centre's grid export (REPBROWSEREXPORT) over this
  // page's grid, titled with the station and the tab; its "Export To CSV"
  // writes <temporary folder>/<title>.csv. Null when it cannot be opened.
  Q_INVOKABLE QWidget* BROWSEREXPORT();
  // "Station Volumes": the station's item report in this page's state.
  Q_INVOKABLE void REPSTATIONVOLUME();
  void Reload();

 private:
  double station_;
  std::string kind_;
  int tab_;
  std::string title_;
  std::unique_ptr<DELIVERYLISTPROD> items_;  // the rows, or the item of the current service line
  std::unique_ptr<DELSERVLIST> lines_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
  QPointer<QWidget> batchDialog_;
};

}  // namespace didodevo::production
