#pragma once
// The production lists of the Production menu: PRODBATLIST ("List of
// Production Batches", every batch of every station, newest first) and
// REBATCHLIST ("Re Batch List", every re-batch, newest first). The batch
// window and the completion of a batch belong to the production batches,
// the order window to the orders: the program hands them in as hooks, and
// without one the command does nothing.
#include <QPointer>
#include <functional>
#include <memory>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::production {

// Opens the batch window on page (1 details, 2 items, 3 movement, 4 stock
// usage) for the batch the table stands on.
using BatchWindowHook = std::function<void(PRODBAT& batches, int page)>;
void SetBatchWindowHook(BatchWindowHook hook);
// Completes the batch the table stands on.
using BatchCompleteHook = std::function<void(PRODBAT& batches)>;
void SetBatchCompleteHook(BatchCompleteHook hook);
// Opens the order on its items page.
using OrderWindowHook = std::function<void(double order)>;
void SetOrderWindowHook(OrderWindowHook hook);
// Opens the order through the hook; nothing without one.
void OpenOrderWindow(double order);

class PRODBATLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit PRODBATLIST(QObject* owner);
  ~PRODBATLIST() override;
  PRODBAT& batches() const { return *batches_; }
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void SHOWITEM();
  Q_INVOKABLE void SHOWMOVEMENT();
  Q_INVOKABLE void SHOWUSAGE();
  Q_INVOKABLE void TAGBATCHCOMPLETE();

 private:
  void Show(int page);
  std::unique_ptr<PRODBAT> batches_;
  std::unique_ptr<STATIONLOOKUP> stations_;
};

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
