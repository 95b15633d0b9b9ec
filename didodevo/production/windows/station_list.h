#pragma once
// STATIONLIST: the stations of one kind (any other code: every station),
// in one of two modes. "List": the stations with their settings, from
// which the station window opens on a page, a station is added, or the
// current one deleted (with the right of the module, and only while no
// item, service line, stream, machine, rack or user names it).
// "List Capacity Status": each station's daily capacity and its pending
// load on each of the 30 days from tomorrow, each day coloured by how full
// it is; read once when the window opens, and nothing opens or deletes.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/production/station.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

class STATIONDETAILS;

struct StationListKind {
  std::string kind;  // "1".."7", anything else every station
  int menuKind = 31;
  int batchMenuKind = 38;
  bool list = true;  // false: the capacity view
};

class STATIONLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  STATIONLIST(QObject* owner, StationListKind kind);
  ~STATIONLIST() override;

  bool capacityMode() const { return !kind_.list; }
  STATION& stations() const { return *stations_; }
  xbase::MemTable* capacity() const { return capacity_.get(); }
  STATIONDETAILS* lastDetails() const;

  // Opens the station window on tab (new: adding a station); nothing in the
  // capacity view.
  STATIONDETAILS* SHOWDETAILS(int tab, bool isNew);
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD() { SHOWDETAILS(1, true); }
  Q_INVOKABLE void SHOWMACHINE() { SHOWDETAILS(2, false); }
  Q_INVOKABLE void SHOWSTATS() { SHOWDETAILS(3, false); }
  Q_INVOKABLE void SHOWPENDING() { SHOWDETAILS(4, false); }
  Q_INVOKABLE void SHOWNOTBATCHED() { SHOWDETAILS(4, false); }
  Q_INVOKABLE void SHOWAVAILABLE() { SHOWDETAILS(5, false); }
  Q_INVOKABLE void SHOWCOMPLETED() { SHOWDETAILS(6, false); }
  Q_INVOKABLE void SHOWPBATCH() { SHOWDETAILS(7, false); }
  Q_INVOKABLE void SHOWSERVICE() { SHOWDETAILS(8, false); }
  Q_INVOKABLE void SHOWMOVEMENT() { SHOWDETAILS(9, false); }
  Q_INVOKABLE void SHOWREBATCH() { SHOWDETAILS(10, false); }
  Q_INVOKABLE void SHOWSAMPLES() { SHOWDETAILS(11, false); }
  Q_INVOKABLE void SHOWUSAGE() { SHOWDETAILS(12, false); }
  // Deletes the current station only, after the question, the right and
  // the in-use check; the capacity view deletes nothing.
  void DeleteRecord() override;

 private:
  void StationBrowser();
  void SetStationCapBrowser();

  StationListKind kind_;
  std::shared_ptr<STATION> stations_;
  std::unique_ptr<xbase::MemTable> capacity_;
  QPointer<STATIONDETAILS> last_;
};

}  // namespace didodevo::production
