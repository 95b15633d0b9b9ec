/*
 * Keeps optimiser jobs and their items, and shows both in windows. An item belongs to a job
 * through the job number in its own OPTJOB field, while the job record carries totals in METRES
 * and QUANTITY, so taking out or transferring items writes both sides in one ScopedChange. The
 * free functions do this record work; the windows collect record numbers, call them and refresh
 * their grids. The job list opens the item window, which opens the transfer dialog, and JobChanged
 * brings a change back to the list.
 */
#include "didodevo/documents/windows/optimiser_jobs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <set>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/documents/optimiser_export.h"
#include "didodevo/documents/windows/order_list_links.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/color_condition.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::documents {
namespace {

using pel3dll::Rank;
using runtime::Value;

// The key of a job's items in the items' tag "OPTJOB".
std::string JobItemsKey(double job) { return runtime::Str(job, 8); }

// The item records of a job, in the tag's order.
std::vector<std::uint32_t> ItemsOfJob(DELIVERY& items, double job) {
  // The records are collected before the caller changes one. Setting OPTJOB moves an item to
  // another place in this tag, so skipping on from a changed item would miss the rest of the job.
  std::vector<std::uint32_t> out;
  if (!items.setOrder("OPTJOB") || !items.seek(Value(JobItemsKey(job)), true)) return out;
  for (; !items.eof() && Num(items, "OPTJOB") == job; items.skip()) out.push_back(items.recNo());
  return out;
}

// Puts picked records into the order the table is now walked in, each once: picks 9, 4, 4 in a
// table running 4, 7, 9 give 4, 9. A record outside the table's present scope drops out. The
// table's position is put back afterwards, so a grid on it keeps its row.
std::vector<std::uint32_t> InGridOrder(xbase::DataServer& s, const std::vector<std::uint32_t>& picked) {
  const std::set<std::uint32_t> chosen(picked.begin(), picked.end());
  std::vector<std::uint32_t> out;
  if (chosen.empty()) return out;
  const std::uint32_t at = s.recNo();
  for ((void)s.goTop(); !s.eof(); (void)s.skip())
    if (chosen.count(s.recNo()) > 0) out.push_back(s.recNo());
  if (at != 0) (void)s.goTo(at);
  return out;
}

QColor InvoicedColour() { return peldll::G4ToColor(38); }
QColor ReferColour() { return QColor(180, 0, 0); }

QLineEdit* Shown(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, Qt::white);
  e->setPalette(p);
  return e;
}

}  // namespace

// Gives "Nil" for reference 0 as well as for a station that is not found. It uses a lookup of its
// own, so a grid can call it for a row without moving another station table.
std::string JobStationName(double station) {
  STATIONLOOKUP stations;
  if (station == 0 || !stations.setOrder("reference") || !stations.seek(Value(station))) return "Nil";
  return runtime::Trim(stations.fieldGet("DESCRIPT").text());
}

bool ToggleJobClosed(OPTJOB& jobs) {
  if (jobs.eof()) return false;
  pel2dll::RecordEdit edit(jobs, pel2dll::EditMode::kLock);
  if (!edit) return false;
  // The status is read once the edit holds the record, and the opposite is written.
  edit.put("OPSTATUS", Value(!jobs.fieldGet("OPSTATUS").logic()));
  return edit.commit(1);
}

// Stores the date as given, a blank one included; checking what was typed is the dialog's part.
// False means there was no current job or the edit was refused.
bool SetJobScheduled(OPTJOB& jobs, runtime::Date date) {
  if (jobs.eof()) return false;
  pel2dll::RecordEdit edit(jobs, pel2dll::EditMode::kLock);
  if (!edit) return false;
  edit.put("SCHEDULED", Value(date));
  return edit.commit(1);
}

// Only the job record is deleted. Its items stay on their orders with OPTJOB set to 0, and
// everything goes into one change, so a refusal leaves both the job and its items as they were.
bool DeleteJob(OPTJOB& jobs) {
  if (jobs.eof()) return false;
  const double number = Num(jobs, "OPTJOB");
  const std::uint32_t jobRec = jobs.recNo();
  DELIVERY items;
  const std::vector<std::uint32_t> recs = ItemsOfJob(items, number);
  pel2dll::ScopedChange change;
  for (std::uint32_t rec : recs) {
    // The first item that cannot be locked fails the change. The job's own delete is then skipped
    // and the warning follows, so a job is not removed while an item in this list still points at
    // it.
    if (change.lock(items, rec, Rank::kItem) == 0) break;
    change.put(items, rec, "OPTJOB", Value(0.0));
  }
  if (change && change.lock(jobs, jobRec, Rank::kHeader) != 0) change.deleteRecord(jobs, jobRec);
  if (!change.ok() || !change.commit()) {
    pel2dll::WarningMessage("Delete Failed - Please Try Again");
    return false;
  }
  return true;
}

// Each item is a change of its own, unlike in TransferJobItems: when three are given and the
// second is held elsewhere, the other two still leave and the result is 2.
int TakeItemsOutOfJob(OPTJOB& jobs, const std::vector<std::uint32_t>& recs) {
  if (jobs.eof()) return 0;
  const std::uint32_t jobRec = jobs.recNo();
  const double number = Num(jobs, "OPTJOB");
  DELIVERY items;
  int taken = 0;
  for (std::uint32_t rec : recs) {
    // An item no longer in this job is passed over. That also covers a record listed twice, since
    // its OPTJOB is already 0 the second time.
    if (!items.goTo(rec) || items.eof() || Num(items, "OPTJOB") != number) continue;
    // The same pieces the item brought to the job leave with it.
    const double metres = Num(items, "METRES");
    const double pieces = items.PRODUCTIONPIECES(true);
    pel2dll::ScopedChange change;
    change.lock(items, rec, Rank::kItem);
    change.lock(jobs, jobRec, Rank::kHeader);
    if (!change) continue;
    change.put(items, rec, "OPTJOB", Value(0.0));
    // The totals are read again for each item, so the subtractions add up: from 20 metres, items
    // of 3.5 and 2 leave 16.5 and then 14.5.
    change.put(jobs, jobRec, "METRES", Value(Num(jobs, "METRES") - metres));
    change.put(jobs, jobRec, "QUANTITY", Value(Num(jobs, "QUANTITY") - pieces));
    if (change.commit()) ++taken;
  }
  (void)jobs.goTo(jobRec);
  return taken;
}

namespace {

// A new open job of the source job's product, station and thickness,
// appended to jobs in change; its number, 0 when refused (the change has
// then ended, told).
double NewJobLike(pel3dll::ScopedChange& change, OPTJOB& source, GLASS& settings, OPTJOB& jobs) {
  // The source must stand on its job, because the new record copies its fields. METRES and
  // QUANTITY are not set here; the transfer adds the moved amounts.
  const double station = Num(source, "STATIONREF");
  STATIONLOOKUP stations;
  const bool found = stations.setOrder("reference") && stations.seek(Value(station));
  const std::string name = found ? runtime::Trim(stations.fieldGet("DESCRIPT").text()) : std::string();
  if (settings.eof() && !settings.goTop()) {
    change.fail(xbase::Status::Error("Unable to Update Counter OPTJOB"));
    return 0;
  }
  // The station's own optimiser comes first, and the general settings fill in when the station is
  // missing or has 0.
  double optimiser = found ? Num(stations, "OPTIMISER") : 0;
  if (optimiser == 0) optimiser = Num(settings, "OPTIMISER");
  // The counter's record is locked before a number is drawn, so no other workstation draws from it
  // in between. The append comes first too: if it is refused, no number has been used up.
  change.lock(settings, Rank::kDetail);
  const std::uint32_t job = change.append(jobs, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "OPTJOB", &refusal));
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter OPTJOB" : refusal));
    return 0;
  }
  // GetNextReference wrote to the settings itself, not through a put of this change, so the change
  // is told of that write here.
  if (!change.wrote(true, settings)) return 0;
  change.put(jobs, job, "OPTJOB", Value(number));
  change.put(jobs, job, "PRODUCT", source.fieldGet("PRODUCT"));
  change.put(jobs, job, "PRODUCTREF", source.fieldGet("PRODUCTREF"));
  change.put(jobs, job, "STATIONREF", Value(station));
  change.put(jobs, job, "THICK", source.fieldGet("THICK"));
  // The first letter of the station's name, which the job list tests for its colour: "Main Saw"
  // gives "M". A station without a name gives a single blank.
  change.put(jobs, job, "KEYCHR", Value(name.empty() ? std::string(" ") : name.substr(0, 1)));
  change.put(jobs, job, "OPTIMISER", Value(optimiser));
  return change ? number : 0;
}

}  // namespace

// The checks and the station question come first, with no lock taken here, so an unanswered
// question holds nobody up. What may have changed since then is judged again under the locks. A
// target of 0 asks for a new job. The result is the number of items moved, 0 when the transfer is
// refused or nothing is left to move.
int TransferJobItems(OPTJOB& jobs, const std::vector<std::uint32_t>& recs, double target,
                     const std::function<bool()>& askStationMismatch) {
  if (jobs.eof()) return 0;
  const std::uint32_t sourceRec = jobs.recNo();
  const double source = Num(jobs, "OPTJOB");
  const double station = Num(jobs, "STATIONREF");
  OPTJOB targets;
  (void)targets.setOrder("JOB");
  if (target == 0) {
    // A new job takes its station from the source, so a source without one cannot be the pattern
    // for it. An existing target has its own station and is not held to this.
    if (station == 0) {
      pel2dll::WarningMessage("Station Reference = 0 - Cannot Transfer");
      return 0;
    }
  } else {
    if (!targets.seek(Value(target))) {
      pel2dll::WarningMessage("Job " + runtime::NTrim(target) + " Not Found");
      return 0;
    }
    if (Num(targets, "PRODUCTREF") != Num(jobs, "PRODUCTREF")) {
      pel2dll::WarningMessage("Job/Product Reference Mismatch - Cannot Transfer");
      return 0;
    }
    // The question comes up only when the source has a station and the target's differs. Without a
    // callback the answer counts as no.
    if (Num(targets, "STATIONREF") != station && station != 0 && !(askStationMismatch && askStationMismatch()))
      return 0;
    // Into the job they are in already: nothing changes.
    if (target == source) return 0;
  }
  DELIVERY items;
  std::vector<std::uint32_t> uncut;
  for (std::uint32_t rec : recs) {
    if (!items.goTo(rec) || items.eof() || Num(items, "OPTJOB") != source) continue;
    const Value cut = items.fieldGet("CUTDATE");
    // An item with a cut date is told and left out, and the others go on.
    if (cut.isDate() && !cut.date().isBlank()) {
      pel2dll::WarningMessage("Item " + runtime::NTrim(Num(items, "DELREF")) + " Already Cut - Cannot Transfer");
      continue;
    }
    uncut.push_back(rec);
  }
  if (uncut.empty()) return 0;
  const std::uint32_t existing = target == 0 ? 0 : targets.recNo();
  // One change: both jobs and every item held, whether each item still
  // waits uncut in the source judged under its lock, then the new job (when
  // asked) and the moves with both jobs' totals. An item another
  // workstation holds is told and the transfer made again without it.
  std::set<std::uint32_t> left;
  // Each pass starts a new change, and each repeat adds one record to left, so the loop ends. With
  // items 4, 7 and 9 and item 7 held elsewhere, the first pass fails at 7; the second moves 4 and
  // 9 and returns 2.
  for (;;) {
    GLASS settings;
    pel2dll::ScopedChange change;
    change.lock(jobs, sourceRec, Rank::kHeader);
    if (existing != 0) change.lock(targets, existing, Rank::kHeader);
    if (!change) return 0;
    std::vector<std::uint32_t> moving;
    bool again = false;
    for (std::uint32_t rec : uncut) {
      if (left.count(rec) != 0) continue;
      if (change.lock(items, rec, Rank::kItem) == 0) {
        // Only a record locked elsewhere leads to another pass; any other failure ends the
        // transfer with 0.
        again = change.failure().code() == xbase::Code::kLocked;
        if (again) left.insert(rec);
        break;
      }
      // Looked at again now that the item is locked: since the first check it may have been cut or
      // moved to another job. Such an item is left out without a message.
      const Value cut = items.fieldGet("CUTDATE");
      if (Num(items, "OPTJOB") == source && !(cut.isDate() && !cut.date().isBlank())) moving.push_back(rec);
    }
    if (again) continue;
    if (!change || moving.empty()) return 0;
    (void)jobs.goTo(sourceRec);
    const double to = existing != 0 ? target : NewJobLike(change, jobs, settings, targets);
    if (to == 0 || !change) return 0;
    // By now targets stands on the receiving job in both cases, either the one found earlier or
    // the one NewJobLike has just appended.
    const std::uint32_t targetRec = targets.recNo();
    const double targetStation = Num(targets, "STATIONREF");
    double metres = 0, pieces = 0;
    for (std::uint32_t rec : moving) {
      (void)items.goTo(rec);
      metres += Num(items, "METRES");
      pieces += items.PRODUCTIONPIECES(true);
      // The item takes over the receiving job's station, but a job without a station leaves the
      // item's CUTSTAT alone. Its OPDATE is blanked in either case.
      if (targetStation != 0) change.put(items, rec, "CUTSTAT", Value(targetStation));
      change.put(items, rec, "OPTJOB", Value(to));
      change.put(items, rec, "OPDATE", Value(runtime::Date()));
    }
    (void)jobs.goTo(sourceRec);
    // One pair of sums serves both jobs, so the source loses exactly what the target gains. Moving
    // 5.5 metres and 3 pieces from a job of 30 and 12 to one of 10 and 4 leaves 24.5 and 9, and
    // gives 15.5 and 7.
    change.put(jobs, sourceRec, "METRES", Value(Num(jobs, "METRES") - metres));
    change.put(jobs, sourceRec, "QUANTITY", Value(Num(jobs, "QUANTITY") - pieces));
    (void)targets.goTo(targetRec);
    change.put(targets, targetRec, "METRES", Value(Num(targets, "METRES") + metres));
    change.put(targets, targetRec, "QUANTITY", Value(Num(targets, "QUANTITY") + pieces));
    const bool made = change.commit();
    (void)jobs.goTo(sourceRec);
    return made ? static_cast<int>(moving.size()) : 0;
  }
}

double AddJob(int stockRef) {
  STOCKLOOKUP stock;
  if (!stock.setOrder("PPRODREF") || !stock.seek(Value(static_cast<double>(stockRef)))) {
    pel2dll::WarningMessage("Stock Reference " + runtime::NTrim(stockRef) + " Not On File");
    return 0;
  }
  // A stock with an OPTREF is filed under that reference, so stocks sharing one also share a job:
  // once a job exists for OPTREF 45, a second stock with OPTREF 45 is told that its job already
  // exists.
  const double optRef = Num(stock, "OPTREF");
  const double product = optRef != 0 ? optRef : Num(stock, "PRODUCTREF");
  const std::string name = runtime::AllTrim(stock.fieldGet("PRODUCT").text());
  OPTJOB jobs;
  // Any job of the product, open or closed, counts: one job per product by hand.
  (void)jobs.setOrder(0);
  // Goes through the whole table in record order. Deleted records are passed over, so a deleted
  // job does not stand in the way of a new one.
  for (jobs.goTop(); !jobs.eof(); jobs.skip()) {
    if (!jobs.deleted() && Num(jobs, "PRODUCTREF") == product) {
      pel2dll::WarningMessage("Job For " + name + " Already Exists");
      return 0;
    }
  }
  GLASS settings;
  if (settings.eof() && !settings.goTop()) return 0;
  pel2dll::ScopedChange change;
  change.lock(settings, Rank::kDetail);
  // As in NewJobLike, the settings are locked and the record appended before the number is drawn.
  const std::uint32_t job = change.append(jobs, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "OPTJOB", &refusal));
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter OPTJOB" : refusal));
    (void)change.commit();
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(jobs, job, "OPTJOB", Value(number));
  change.put(jobs, job, "PRODUCT", Value(runtime::Left(name, 40)));
  change.put(jobs, job, "PRODUCTREF", Value(product));
  change.put(jobs, job, "THICK", stock.fieldGet("THICK"));
  change.put(jobs, job, "STATIONREF", stock.fieldGet("STATIONREF"));
  // The number is returned only once the change is committed; 0 tells the caller that no job was
  // added.
  return change.commit() ? number : 0;
}

// --- the job list

OPTIMISERJOBSLIST::OPTIMISERJOBSLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), jobs_(std::make_shared<OPTJOB>()) {
  setObjectName("OPTIMISERJOBSLIST");
  setWindowTitle("List of Jobs");
  (void)jobs_->setOrder("JOB");
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(jobs_.get(), {"THICK", "PRODUCT", "OPTJOB", "SCHEDULED", "OPSTATUS", "QUANTITY", "METRES", "PRODUCTREF"});
  // CUTSTATION is worked out for each row from STATIONREF.
  auto* station = g.addColumn(grid::GridColumn("CUTSTATION", 'C', [](xbase::DataServer& s) {
    return Value(JobStationName(s.fieldGet("STATIONREF").number()));
  }));
  station->setCaption("Cutting Station");
  station->setLength(25);
  g.openColumn(station, 1);
  // A column the grid does not have is passed over, so a caption for it does no harm.
  const auto caption = [&g](const char* name, const char* text) {
    if (grid::GridColumn* c = g.getColumn(name)) c->setCaption(text);
  };
  caption("PRODUCT", "Stock");
  caption("OPTJOB", "Job No.");
  caption("OPSTATUS", "Status");
  caption("QUANTITY", "Pieces");
  caption("METRES", "Metres");
  caption("PRODUCTREF", "Stock Ref");
  // Closed jobs in the invoiced colour; jobs of a station whose name
  // begins with "M" in the refer colour.
  g.SetColorCondition({
      grid::ColorCondition([](grid::RowInfo& r) { return r.server.fieldGet("OPSTATUS").logic(); }, InvoicedColour()),
      grid::ColorCondition([](grid::RowInfo& r) { return r.server.fieldGet("KEYCHR").text() == "M"; }, ReferColour()),
  });
  g.setSelectionMode(grid::SelectionMode::kMultiple);
  g.SetWindow(
      {{"OPTJOB", 0, 2, "JOB"}, {"THICK", 0, 2, "THICK"}, {"CUTSTATION", 0, 1, "SPT"}, {"PRODUCT", 0, 1, "PRODUCT"}},
      {19}, 0);
  setAMenu({19, 3, 1, 4});
  jobs_->goTop();
  g.goTop();
}

// The grid was given a bare pointer to the table, so it has to let go before jobs_ is released.
OPTIMISERJOBSLIST::~OPTIMISERJOBSLIST() { oGrid->use(nullptr); }

void OPTIMISERJOBSLIST::OPTIMISERJOBITEM() {
  if (jobs_->eof()) return;
  auto* w = new OPTIMISERJOBITEMS(nullptr, Num(*jobs_, "OPTJOB"), oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
}

void OPTIMISERJOBSLIST::CLOSEJOB() {
  if (ToggleJobClosed(*jobs_)) oGrid->refresh();
}

void OPTIMISERJOBSLIST::SCHEDDATE() {
  if (jobs_->eof()) return;
  // The dialog is not modal, so the user can move on in the list while it is open. Passing the
  // record number now fixes which job gets the date.
  auto* d = new OPJOBDATE(this, jobs_->recNo(), oGrid);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  last_ = d;
}

void OPTIMISERJOBSLIST::ADDRECORD() {
  // The shell's own dialog: the list's Cancel stays the list's.
  auto* d = new OPTJOBADD(peldll::MainShell(), oGrid);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // A window of its own over the shell: the new job's fields take the keys.
  d->show();
  d->raise();
  d->activateWindow();
  last_ = d;
}

void OPTIMISERJOBSLIST::DELETERECORD() {
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Selected Job(s) and All Items?",
                                                 "Delete", "Cancel"))
    return;
  std::vector<std::uint32_t> picked = oGrid->selectedRecnos();
  // With nothing selected, the current row is the one deleted.
  if (picked.empty() && !jobs_->eof()) picked.push_back(jobs_->recNo());
  // The deletes move the very table the grid shows, so the grid is kept quiet until the table is
  // back at its top, and then reloaded.
  oGrid->suspendNotification();
  // The records are listed before the first delete. Each job is a change of its own, so one that
  // is refused does not stop the next.
  for (std::uint32_t rec : InGridOrder(*jobs_, picked))
    if (jobs_->goTo(rec) && !jobs_->eof()) (void)DeleteJob(*jobs_);
  oGrid->selectNone();
  (void)jobs_->goTop();
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
}

// --- the scheduled date

OPJOBDATE::OPJOBDATE(QWidget* parent, std::uint32_t job, peldll::BBROWSERCOLOR* grid)
    : QDialog(parent), job_(peldll::RecordTable<OPTJOB>(job)), grid_(grid) {
  setObjectName("OPJOBDATE");
  setWindowTitle("Optimiser Job Scheduled Date");
  MDATE = new QLineEdit(this);
  MDATE->setObjectName("MDATE");
  MDATE->setInputMask("99/99/9999;_");
  MDATE->clear();
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* grid2 = new QGridLayout(this);
  grid2->addWidget(new QLabel("Scheduled Date:", this), 0, 0);
  grid2->addWidget(MDATE, 0, 1, 1, 2);
  grid2->addWidget(save, 1, 1);
  grid2->addWidget(cancel, 1, 2);
  connect(save, &QPushButton::clicked, this, &OPJOBDATE::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  MDATE->setFocus();
}

void OPJOBDATE::SAVEBUTTON() {
  // A date that is not one is told, the dialog staying open on it.
  runtime::Date date;
  if (!peldll::DateTyped(MDATE, &date)) return;
  // A save refused (held elsewhere) has been told: the dialog stays.
  if (!SetJobScheduled(*job_, date)) return;
  if (grid_) grid_->refresh();
  accept();
}

// --- adding a job

OPTJOBADD::OPTJOBADD(QWidget* parent, peldll::BBROWSERCOLOR* grid) : QDialog(parent), grid_(grid) {
  setObjectName("OPTJOBADD");
  setWindowTitle("Add An Optimiser Job");
  MPRODUCTREF = new stock::BCESTOCK(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  MPRODUCTREF->NTYPE(1);
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  // With this off on both buttons, Enter in the stock box presses neither of them.
  save->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setAutoDefault(false);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Stock:", this), 0, 0);
  g->addWidget(MPRODUCTREF, 0, 1, 1, 2);
  g->addWidget(save, 1, 1);
  g->addWidget(cancel, 1, 2);
  connect(save, &QPushButton::clicked, this, &OPTJOBADD::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(420);
  MPRODUCTREF->setFocus();
}

void OPTJOBADD::SAVEBUTTON() {
  // The dialog stays open for the next job.
  if (AddJob(MPRODUCTREF->PRODUCTREF()) != 0 && grid_) grid_->refresh();
}

// --- the job's items

OPTIMISERJOBITEMS::OPTIMISERJOBITEMS(QWidget* parent, double job, peldll::BBROWSERCOLOR* list)
    : QWidget(parent), jobs_(std::make_unique<OPTJOB>()), list_(list) {
  setObjectName("OPTIMISERJOBITEMS");
  setWindowTitle("Optimiser Job Items");
  (void)jobs_->setOrder("JOB");
  (void)jobs_->seek(Value(job));
  // The window finds its job again by this number, since the record under jobs_ can change or go
  // while the window is open.
  job_ = jobs_->eof() ? 0 : Num(*jobs_, "OPTJOB");
  LASTOP = Shown(this, "LASTOP");
  PRODUCT = Shown(this, "PRODUCT");
  THICK = Shown(this, "THICK");
  OPTJOBNO = Shown(this, "OPTJOB");
  oGrid = new peldll::BBROWSERCOLOR(this);
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  auto* head = new QGridLayout;
  head->addWidget(new QLabel("Last Optimised:", this), 0, 0);
  head->addWidget(LASTOP, 0, 1);
  head->addWidget(new QLabel("Job Reference:", this), 0, 2);
  head->addWidget(OPTJOBNO, 0, 3);
  head->addWidget(new QLabel("Stock:", this), 1, 0);
  head->addWidget(PRODUCT, 1, 1, 1, 2);
  head->addWidget(THICK, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(oGrid, 1);
  (void)items_.setOrder("OPTJOB");
  (void)items_.table().setScope(xbase::ScopeEnd::kTop, Value(JobItemsKey(job_)));
  (void)items_.table().setScope(xbase::ScopeEnd::kBottom, Value(JobItemsKey(job_)));
  (void)items_.goTop();
  // Both ends of the scope hold the same key, so the grid, goTop and InGridOrder see this job's
  // items only. An item whose OPTJOB changes falls out of the scope, which is why the grid is
  // reloaded after each change.
  oGrid->use(&items_, {"ORDER", "DELREF", "PIECES", "LENGTH", "WIDTH", "OLENGTH", "OWIDTH", "METRES", "PRIORITY",
                       "CUTSCHED", "DELREFA"});
  const auto caption = [this](const char* name, const char* text, int width) {
    if (grid::GridColumn* c = oGrid->getColumn(name)) {
      c->setCaption(text);
      c->setLength(width);
    }
  };
  caption("ORDER", "Order", 10);
  caption("DELREF", "Reference", 10);
  caption("PIECES", "Quantity", 8);
  caption("LENGTH", "Length", 8);
  caption("WIDTH", "Height", 8);
  caption("OLENGTH", "Op Len", 8);
  caption("OWIDTH", "Op Hgt", 8);
  caption("METRES", "Metres", 10);
  caption("PRIORITY", "Priority", 8);
  caption("CUTSCHED", "To Be Cut", 10);
  caption("DELREFA", "Owner Ref.", 10);
  DELIVERYLIST* items = &items_;
  // SHOWSTOCK works on the current record of items_, which is also the table the grid shows, so
  // the row's own server is not needed.
  auto* stock = oGrid->addColumn(
      grid::GridColumn("SHOWSTOCK", 'C', [items](xbase::DataServer&) { return Value(items->SHOWSTOCK()); }));
  stock->setCaption("Stock");
  stock->setLength(32);
  oGrid->openColumn(stock, 8);
  auto orders = std::make_shared<INVOICE>();
  (void)orders->setOrder("IORDER");
  // The column's function shares ownership of the order table and so keeps it alive after the
  // constructor ends. An order that is not found shows a blank date.
  auto* due = oGrid->addColumn(grid::GridColumn("TOBEDEL", 'D', [orders](xbase::DataServer& s) {
    return orders->seek(s.fieldGet("ORDER")) ? orders->fieldGet("TOBEDEL") : Value(runtime::Date());
  }));
  due->setCaption("Delivery");
  oGrid->openColumn(due, 9);
  oGrid->goTop();
  Show();
  resize(900, 500);
}

// The grid is a child widget and is destroyed only after the members, so it must drop items_ here
// or it would be left pointing at a table already gone.
OPTIMISERJOBITEMS::~OPTIMISERJOBITEMS() { oGrid->use(nullptr); }

// A failed seek can leave another job or none under jobs_, so the number is compared first. If the
// job has been deleted, its date, stock and thickness show empty and only the number stays.
void OPTIMISERJOBITEMS::Show() {
  const bool there = !jobs_->eof() && Num(*jobs_, "OPTJOB") == job_;
  const runtime::Date last = there ? jobs_->fieldGet("LASTOP").date() : runtime::Date();
  LASTOP->setText(QString::fromStdString(last.isBlank() ? std::string() : runtime::DTOC(last)));
  PRODUCT->setText(QString::fromStdString(there ? runtime::Trim(jobs_->fieldGet("PRODUCT").text()) : ""));
  THICK->setText(QString::fromStdString(there ? runtime::AllTrim(runtime::Str(Num(*jobs_, "THICK"), 5, 2)) : ""));
  OPTJOBNO->setText(QString::fromStdString(runtime::NTrim(job_)));
}

// The seek comes before Show because Show reads the current record, and a transfer or an optimiser
// run may have changed or removed it.
void OPTIMISERJOBITEMS::JobChanged() {
  (void)jobs_->seek(Value(job_));
  if (list_) list_->refresh();
  Show();
}

void OPTIMISERJOBITEMS::SendOptimise(bool deleteJob) {
  OptimiserSettings s;
  GLASS glass;
  GCP counters;
  glass.goTop();
  counters.goTop();
  s.today = runtime::Date::Today();
  s.licenceName = peldll::LicenceName();
  s.userName = peldll::SysUser();
  s.labelDued = glass.fieldGet("LABELDUED").logic();
  s.opToughT = glass.fieldGet("OPTOUGHT").logic();
  s.opDelref = glass.fieldGet("OPDELREF").logic();
  s.useStationLetters = counters.fieldGet("USESTATLAB").logic();
  // The run may change the items this grid is showing, so the grid is held still until items_ is
  // back at its top.
  oGrid->suspendNotification();
  (void)SENDOPTIMISE(static_cast<int>(job_), deleteJob, s);
  (void)items_.goTop();
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
  JobChanged();
}

void OPTIMISERJOBITEMS::SENDTOOPSAVE() {
  if (pel2dll::CurrentMessageSink().AskDecision("Alert", "You have Chosen To Save The Optimiser Job - Continue?",
                                                "Continue", "Cancel"))
    SendOptimise(false);
}

void OPTIMISERJOBITEMS::SENDTOOPDELETE() { SendOptimise(true); }

void OPTIMISERJOBITEMS::DELETERECORD() {
  if (pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Selected Item(s)", "Delete",
                                                "Cancel")) {
    // The selection is read before it is cleared below. With nothing selected the list is empty
    // and no item leaves, whereas the job list falls back on its current row.
    const std::vector<std::uint32_t> recs = InGridOrder(items_, oGrid->selectedRecnos());
    oGrid->suspendNotification();
    if (jobs_->seek(Value(job_))) (void)TakeItemsOutOfJob(*jobs_, recs);
    oGrid->selectNone();
    (void)items_.goTop();
    oGrid->resetNotification();
    JobChanged();
  }
  oGrid->reload();
  oGrid->goTop();
}

void OPTIMISERJOBITEMS::TRANSFERRECORD() {
  // The selected records are copied when the dialog opens, so a later change of the selection does
  // not alter what is transferred.
  const std::vector<std::uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty() || transfer_) return;
  if (!jobs_->seek(Value(job_))) return;
  auto* d = new JOBITEMTRANSFER(this, job_, recs, oGrid);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // The dialog accepts after every transfer attempt, so the job is read again even when nothing
  // moved.
  connect(d, &QDialog::accepted, this, &OPTIMISERJOBITEMS::JobChanged);
  d->show();
  transfer_ = d;
}

JOBITEMTRANSFER::JOBITEMTRANSFER(QWidget* parent, double job, std::vector<std::uint32_t> items,
                                 peldll::BBROWSERCOLOR* grid)
    : QDialog(parent), job_(job), items_(std::move(items)), grid_(grid) {
  setObjectName("JOBITEMTRANSFER");
  setWindowTitle("Transfer Item(s) To Another Job");
  MOPTJOB = new QLineEdit("0", this);
  MOPTJOB->setObjectName("MOPTJOB");
  MOPTJOB->setAlignment(Qt::AlignRight);
  MOPTJOB->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), MOPTJOB));
  auto* save = new QPushButton("Transfer", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Job Number:", this), 0, 0);
  g->addWidget(MOPTJOB, 0, 1, 1, 2);
  g->addWidget(new QLabel("Enter an existing job number or leave 0 for a new job.", this), 1, 0, 1, 3);
  g->addWidget(save, 2, 1);
  g->addWidget(cancel, 2, 2);
  connect(save, &QPushButton::clicked, this, &JOBITEMTRANSFER::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  MOPTJOB->setFocus();
  MOPTJOB->selectAll();
}

void JOBITEMTRANSFER::SAVEBUTTON() {
  // An emptied box converts to 0 and so asks for a new job, the same as the 0 it starts with.
  const double target = MOPTJOB->text().toDouble();
  // The items leave the job the dialog was opened for.
  OPTJOB source;
  // A table of its own is used, so the transfer moves this one about and not the jobs_ of the
  // window behind.
  if (!source.setOrder("JOB") || !source.seek(Value(job_))) {
    pel2dll::WarningMessage("Job " + runtime::NTrim(job_) + " Not Found");
  } else {
    (void)TransferJobItems(source, items_, target, [] {
      return pel2dll::CurrentMessageSink().AskDecision("Job/Station Reference Mismatch",
                                                       "Do You Still Wish To Transfer?", "Yes", "No");
    });
  }
  // Done whatever the outcome, because items may have left this job and a selection kept from
  // before could point at rows no longer listed.
  if (grid_) {
    grid_->selectNone();
    grid_->reload();
    grid_->goTop();
  }
  accept();
}

void OPTIMISERJOBITEMS::VIEWFORM() {
  // The order window is reached through a link set elsewhere; while that is not set, or no item is
  // current, nothing happens.
  if (items_.eof() || !OrderLinks().open) return;
  auto orders = std::make_shared<INVOICEBLIST>();
  if (!orders->setOrder("IORDER") || !orders->seek(items_.fieldGet("ORDER"))) return;
  OrderLinks().open(orders, true, oGrid);
}

}  // namespace didodevo::documents
