#pragma once
// REBATCHLIST ("Re Batch List", every re-batch, newest first), a list of the
// Production menu (the batch list is PRODBATLIST, batch_window.h). The order
// window belongs to the orders, which offer it by name; without it the
// command does nothing.
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::production {

// The column of the station a row names (its description), at position.
grid::GridColumn* StationColumn(peldll::BBROWSERCOLOR& g, xbase::DataServer& rows, STATIONLOOKUP& stations,
                                int position);
// Sets the captions of the grid's columns named.
void Captions(peldll::BBROWSERCOLOR& g, std::initializer_list<std::pair<const char*, const char*>> captions);

// Opens the order on its items page, through the order opener asked for by
// name (didodevo::orders::kOpenOrderNumber).
void OpenOrderWindow(double order);

class REBATCHLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit REBATCHLIST(QObject* owner);
  ~REBATCHLIST() override;
  REBATCH& rebatches() const { return *rebatches_; }
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }

 private:
  std::unique_ptr<REBATCH> rebatches_;
  std::unique_ptr<STATIONLOOKUP> stations_;
};

}  // namespace didodevo::production
