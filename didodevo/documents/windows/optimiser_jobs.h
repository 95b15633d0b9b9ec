#pragma once
// The optimiser jobs as the optimising module keeps them: the job list
// OPTIMISERJOBSLIST ("List of Jobs") with closing and reopening a job, its
// scheduled date (OPJOBDATE), adding a job by hand (OPTJOBADD) and deleting
// jobs, which frees their items; and the job items window
// OPTIMISERJOBITEMS ("Optimiser Job Items"), which exports the job to its
// optimiser and takes items out of it. Every change of a job and its items
// is one change: a job is deleted with all its items freed or not at all,
// and an item leaves a job together with its pieces and metres, so a job's
// totals stay the sums of its items.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/optjob.h"
#include "peldll/windows/browse_data.h"
#include "platform/runtime/date.h"

namespace didodevo::documents {

// --- the rules, on the job the jobs table stands on
// Closes an open job, reopens a closed one. False when refused (told).
bool ToggleJobClosed(OPTJOB& jobs);
// Sets the job's scheduled date (a blank date clears it).
bool SetJobScheduled(OPTJOB& jobs, runtime::Date date);
// Frees every item of the job and deletes it, as one change; "Delete Failed
// - Please Try Again" when a record cannot be had.
bool DeleteJob(OPTJOB& jobs);
// Takes the item records out of job jobs stands on, each with its pieces
// and metres off the job's totals; returns how many left it.
int TakeItemsOutOfJob(OPTJOB& jobs, const std::vector<std::uint32_t>& items);
// A job by hand for stock stockRef (its OPTREF when set): numbered from the
// settings' counter, named and sized from the stock, at its station.
// Returns the new job's number, 0 when refused (told: "Stock Reference <n>
// Not On File", "Job For <name> Already Exists", a lock).
double AddJob(int stockRef);

// Moves the item records from the job jobs stands on to job target, or with
// target 0 to a new job of the source's product, station and thickness.
// Items already cut stay (told). The items move with their pieces and
// metres between the two jobs, and the new job is made, in one change, so
// a stop at any write leaves no job without its items and both jobs' totals
// the sums of their items; an item another workstation holds is told and
// stays. ask answers the question of a target at another station. Returns
// the items moved.
int TransferJobItems(OPTJOB& jobs, const std::vector<std::uint32_t>& items, double target,
                     const std::function<bool()>& askStationMismatch);

// The station description a job shows; "Nil" for none.
std::string JobStationName(double station);

class OPTIMISERJOBSLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit OPTIMISERJOBSLIST(QObject* owner);
  ~OPTIMISERJOBSLIST() override;

  OPTJOB& jobs() const { return *jobs_; }
  QWidget* lastOpened() const { return last_; }

  Q_INVOKABLE void OPTIMISERJOBITEM();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override { OPTIMISERJOBITEM(); }
  Q_INVOKABLE void CLOSEJOB();
  Q_INVOKABLE void SCHEDDATE();
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }

 private:
  std::shared_ptr<OPTJOB> jobs_;
  QPointer<QWidget> last_;
};

// The scheduled date of one job: job is its record number in OPTJOB, held
// in a table of the dialog's own wherever the list moves; grid (the list's,
// may close first) is refreshed after a save.
class OPJOBDATE : public QDialog {
  Q_OBJECT

 public:
  OPJOBDATE(QWidget* parent, std::uint32_t job, peldll::BBROWSERCOLOR* grid);
  QLineEdit* MDATE = nullptr;
  Q_INVOKABLE void SAVEBUTTON();

 private:
  std::unique_ptr<OPTJOB> job_;
  QPointer<peldll::BBROWSERCOLOR> grid_;
};

class OPTJOBADD : public QDialog {
  Q_OBJECT

 public:
  OPTJOBADD(QWidget* parent, peldll::BBROWSERCOLOR* grid);
  stock::BCESTOCK* MPRODUCTREF = nullptr;
  Q_INVOKABLE void SAVEBUTTON();

 private:
  QPointer<peldll::BBROWSERCOLOR> grid_;  // the list may close first
};

class OPTIMISERJOBITEMS : public QWidget {
  Q_OBJECT

 public:
  // The job numbered job, in a table of the window's own; list: the job
  // list's grid, refreshed after each change (may be null, may close first).
  OPTIMISERJOBITEMS(QWidget* parent, double job, peldll::BBROWSERCOLOR* list = nullptr);
  ~OPTIMISERJOBITEMS() override;

  QLineEdit* LASTOP = nullptr;
  QLineEdit* PRODUCT = nullptr;
  QLineEdit* THICK = nullptr;
  QLineEdit* OPTJOBNO = nullptr;
  peldll::BBROWSERCOLOR* oGrid = nullptr;
  DELIVERYLIST& items() { return items_; }
  double job() const { return job_; }

  Q_INVOKABLE void SENDTOOPSAVE();
  Q_INVOKABLE void SENDTOOPDELETE();
  Q_INVOKABLE void DELETERECORD();
  // "Transfer Items To Another Job" for the highlighted items.
  Q_INVOKABLE void TRANSFERRECORD();
  QWidget* lastTransfer() const { return transfer_; }
  Q_INVOKABLE void VIEWFORM();
  // The export run (SENDOPTIMISE) of the job; deleteJob removes it after.
  void SendOptimise(bool deleteJob);

 private:
  void Show();
  // The window's job read again, and the list told.
  void JobChanged();
  std::unique_ptr<OPTJOB> jobs_;
  DELIVERYLIST items_;
  double job_ = 0;
  QPointer<peldll::BBROWSERCOLOR> list_;
  QPointer<QWidget> transfer_;
};

class JOBITEMTRANSFER : public QDialog {
  Q_OBJECT

 public:
  // items: records of the items to move out of job (its number), which
  // the dialog takes in a table of its own.
  JOBITEMTRANSFER(QWidget* parent, double job, std::vector<std::uint32_t> items, peldll::BBROWSERCOLOR* grid);
  QLineEdit* MOPTJOB = nullptr;
  Q_INVOKABLE void SAVEBUTTON();

 private:
  double job_;
  std::vector<std::uint32_t> items_;
  peldll::BBROWSERCOLOR* grid_;
};

}  // namespace didodevo::documents
