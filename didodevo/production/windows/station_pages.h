#pragma once
// The station window's list pages over the station's own rows of one
// production table, newest first where the table is dated:
//  - STATIONBATCH "Production Batches": the station's batches; Add draws
//    the next batch number and opens the new batch, Find, completion, and
//    the batch window on its Details, Items or Movement page.
//  - STATIONSERVICE "Services": the services done at the station.
//  - STATIONREBATCH "Re Batches": the station's re-batches; a double click
//    opens the re-batch's order on its items.
//  - STATIONSAMPLE "Samples": the station's toughening samples.
//  - STATIONSTOCK "Stock Usage": the stock movements booked to the station;
//    Add opens the stock usage entry for it.
// Batches and stock movements are deleted through the list (its right and
// question); the other pages refuse a delete.
#include <QPointer>
#include <memory>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/tsample.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/production/windows/batch_find.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/stock/windows/stock_take.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::production {

// Adds a batch of station dated today under the next batch number, in one
// change with the counter; the new batch's record number, 0 when refused
// (the user was told).
uint32_t AddStationBatch(PRODBAT& batches, double station);

// A page's list of the station's rows, without add or delete.
class StationPage : public peldll::BrowseData {
  Q_OBJECT

 public:
  StationPage(QObject* owner, double station);
  double station() const { return station_; }
  // A page takes the size of its tab.
  bool GridSetWindowWidth(int, int) override { return true; }

 protected:
  // Binds the grid on the fields (none: the caller sets it up).
  void Bind(peldll::TableObject& rows, const std::vector<std::string>& fields);
  // After the grid's set-up (which may choose an order of its own): the
  // rows of order whose keys begin with the station's six characters, from
  // the first.
  void Scope(peldll::TableObject& rows, const char* order);

  double station_;
};

class STATIONBATCH : public StationPage {
  Q_OBJECT

 public:
  STATIONBATCH(QObject* owner, double station);
  ~STATIONBATCH() override;
  PRODBAT& batches() const { return *batches_; }
  PRODUCTIONBATCHDETAILS* details() const { return last_; }
  PBLISTFIND* finder() const { return finder_; }

  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void VIEWFORM();
  Q_INVOKABLE void SHOWITEM();
  // The batch window on its Movement page.
  Q_INVOKABLE void SHOWNCR();
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void TAGBATCHCOMPLETE();

 private:
  void Open(int page);
  std::unique_ptr<PRODBAT> batches_;
  std::unique_ptr<USERS> users_;
  QPointer<PRODUCTIONBATCHDETAILS> last_;
  QPointer<PBLISTFIND> finder_;
};

class STATIONSERVICE : public StationPage {
  Q_OBJECT

 public:
  STATIONSERVICE(QObject* owner, double station);
  ~STATIONSERVICE() override;
  SERVICELIST& services() const { return *services_; }

 private:
  std::unique_ptr<SERVICELIST> services_;
};

class STATIONREBATCH : public StationPage {
  Q_OBJECT

 public:
  STATIONREBATCH(QObject* owner, double station);
  ~STATIONREBATCH() override;
  REBATCH& rebatches() const { return *rebatches_; }
  QWidget* lastOrderWindow() const { return order_; }

  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void VIEWFORM();

 private:
  std::unique_ptr<REBATCH> rebatches_;
  std::unique_ptr<STOCKLOOKUP> stock_;
  QPointer<QWidget> order_;
};

class STATIONSAMPLE : public StationPage {
  Q_OBJECT

 public:
  STATIONSAMPLE(QObject* owner, double station);
  ~STATIONSAMPLE() override;
  TSAMPLE& samples() const { return *samples_; }

 private:
  std::unique_ptr<TSAMPLE> samples_;
};

class STATIONSTOCK : public StationPage {
  Q_OBJECT

 public:
  STATIONSTOCK(QObject* owner, double station, const std::string& description);
  ~STATIONSTOCK() override;
  STORES& moves() const { return *moves_; }
  didodevo::stock::STOCKTAKE* entry() const { return entry_; }

  Q_INVOKABLE void ADDRECORD();

 private:
  std::string description_;
  std::unique_ptr<STORES> moves_;
  QPointer<didodevo::stock::STOCKTAKE> entry_;
};

}  // namespace didodevo::production
