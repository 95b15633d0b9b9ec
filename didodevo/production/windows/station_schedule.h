#pragma once
// STATIONSCHEDULE (and STATIONSCHEDULE1 to 4): the schedule pages of the
// station window: the order items (service lines at servicing and painting
// stations) pending at the station (tab 4), available to it (5), completed
// by it (6), and an assembly station's pending and available components
// (13, 14), in the order the station works them. "Transfer To Another
// Station" and "Transfer To Another Production Stream" move the selected
// rows; "Export Data" writes the grid's columns to a CSV file under a safe
// name in the temporary folder. The grid is the station item grid of the
// station's kind (the service grid at servicing and painting stations). A
// page is a list window: its rows are selected, filtered, searched and
// counted by the list lines as on the window's other list pages; Details (a
// double click) opens the row's order on its items.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::production {

// The tag a kind's rows are read by on a schedule tab; empty when the kind
// has no rows on that tab.
std::string ScheduleTag(const std::string& kind, int tab);
// A file name made of a title: no folder separators, no "..", no control or
// other characters a file name must not hold; "Export" when nothing is left.
std::string SafeExportName(const std::string& title);

class STATIONSCHEDULE : public peldll::BrowseData {
  Q_OBJECT

 public:
  // title: the station's name and the tab's caption, for the export.
  STATIONSCHEDULE(QObject* owner, double station, const std::string& kind, int tab, std::string title);
  ~STATIONSCHEDULE() override;

  peldll::BBROWSERCOLOR* grid() const { return oGrid; }
  xbase::DataServer* rows() const;
  // A page takes the size of its tab.
  bool GridSetWindowWidth(int, int) override { return true; }
  // The rows are the station's work, deleted only by production.
  bool DeleteOK() override { return false; }
  // "Details": the order of the current row (of its item for a service
  // line), on its items.
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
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
  // The rows as they stand now, from the first (a filter set stays).
  void Reload();

 private:
  void Build();

  double station_;
  std::string kind_;
  int tab_;
  std::string title_;
  std::unique_ptr<DELIVERYLISTPROD> items_;  // the rows, or the item of the current service line
  std::unique_ptr<DELSERVLIST> lines_;
  QPointer<QWidget> batchDialog_;
};

}  // namespace didodevo::production
