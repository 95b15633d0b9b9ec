#pragma once
// The production batch windows: PRODBATLIST lists every batch (newest
// first); PRODUCTIONBATCHDETAILS shows one batch on its pages "Details"
// (the batch form, saved under the batch record's lock), "Items" (the
// items of the batch with the commands that tag them completed, put them
// into a location, take them out of the batch, and the bulk forms) and
// "Movement" (the batch's movements).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "helpers/pel3dll/loaded_row.h"
#include <vector>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/windows/batch_find.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "peldll/windows/browse_data.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace grid {
class GlassGrid;
}
namespace didodevo {
class DELIVERY;
class DELIVERYLISTPROD;
class DELSERVLIST;
class PRODITEM;
}  // namespace didodevo
namespace pel2dll {
class RecordEdit;
}
namespace peldll {
class BBROWSERCOLOR;
}

namespace didodevo::production {

class PRODUCTIONBATCHDETAILS : public QWidget {
  Q_OBJECT
 public:
  enum Page { kDetails = 1, kItems = 2, kMovement = 3, kUsage = 4 };
  // The batch with that number, its page shown first.
  PRODUCTIONBATCHDETAILS(QWidget* parent, double batch, int page = kDetails);
  ~PRODUCTIONBATCHDETAILS() override;

  QTabWidget* pages() const { return tabs_; }
  // The items grid (the station kind's columns and colours), and the
  // movements, whose row opens the item's summary at the station.
  peldll::BBROWSERCOLOR* items() const { return items_; }
  grid::GlassGrid* movements() const { return movements_; }
  // "Summary" of the movement row's item at the batch's kind of station.
  Q_INVOKABLE void VIEWFORM();
  QLineEdit* MBDATE() const { return date_; }
  QComboBox* MMACHINE() const { return machine_; }
  QComboBox* MPAYNO() const { return payNo_; }
  QLineEdit* MDESCRIPT() const { return descript_; }
  QLineEdit* MPREFNUM() const { return prefNum_; }
  QLineEdit* MCASEID() const { return caseId_; }
  QPushButton* saveButton() const { return save_; }
  // The Stock Usage page: one row per stock size of the batch's product in
  // stock, and per size the batch holds usage of (in stock or not), its
  // sheets used (MQTY1 ..); sizeText(n) and inStock(n) label it.
  int usageRows() const { return static_cast<int>(sizes_.size()); }
  QLineEdit* MQTY(int n) const { return usage_[n - 1]; }
  QString sizeText(int n) const;
  QString inStock(int n) const;

  // Writes the fields the user changed into the batch record, under its
  // lock; a field another workstation changed meanwhile is told and kept.
  Q_INVOKABLE bool SAVEBUTTON();
  // The Items page's commands, on the rows ticked in its grid.
  Q_INVOKABLE void TAGITEM();
  // Asks "Tag Item(s) Into Location" for the location reference.
  Q_INVOKABLE void TAGINTOLOCATION();
  void TagIntoLocation(double location);
  Q_INVOKABLE void REMOVEITEM();
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void TAGBULK();
  // Re-batches pieces of the item on the grid's current row ("Create
  // ReBatch"): the re-batch form by piece, whatever the works' setting.
  Q_INVOKABLE void TAGREBATCH();
  // Puts the ticked items into optimiser jobs; a delivered item is told
  // and left, one sent already is put again only when the user agrees.
  Q_INVOKABLE void OPTIMISEORDER();
  // Tagging > "Transfer To Another Station" / "... Production Stream": the
  // ticked rows not yet processed here go to the transfer dialog.
  Q_INVOKABLE void TRANSFERSTAT();
  Q_INVOKABLE void TRANSFERPS();
  // Production Batches > "Print": the batch print dialog over this batch.
  Q_INVOKABLE void PRODUCTIONBATCHPRINT();
  STATIONBATCHREPORT* printDialog() const { return print_; }
  // Asked before an item sent already is put again (tests answer it).
  std::function<bool(const std::string&)> askAgain;
  // Runs on each re-batch form before it shows (tests fill it).
  std::function<void(class REBATCHFORM&)> onRebatchForm;

 protected:
  // Activated in the shell, the window's lines of the bars answer.
  bool event(QEvent* event) override;

 private:
  void Load();
  void LoadUsage();
  // Puts into edit (the batch held, read through held) the sheets of each
  // row the user changed: on the position that holds the row's size, else
  // on one that holds no usage. False, told, when none is free.
  bool PutUsage(pel2dll::RecordEdit& edit, xbase::DataServer& held);
  void RefreshItems();
  std::vector<double> SelectedItems() const;
  // Record numbers of the ticked rows (the current one when none is ticked)
  // whose date field is empty.
  std::vector<uint32_t> Unprocessed() const;

  double batch_;
  double station_ = 0;
  std::string batchField_, dateField_, stattype_;
  struct Loaded {
    runtime::Value bdate, machine, payno, descript, prefnum, caseid;
  } loaded_;
  pel3dll::LoadedRow row_;  // the batch as shown, for its save
  std::unique_ptr<DELIVERYLISTPROD> rows_;
  // At a servicing or painting station the grid lists the batch's services,
  // rows_ following the item of the current one.
  std::unique_ptr<DELSERVLIST> services_;
  std::unique_ptr<PRODITEM> moves_;
  QTabWidget* tabs_ = nullptr;
  peldll::BBROWSERCOLOR* items_ = nullptr;
  grid::GlassGrid* movements_ = nullptr;
  QLineEdit *date_ = nullptr, *descript_ = nullptr, *prefNum_ = nullptr, *caseId_ = nullptr;
  QComboBox *machine_ = nullptr, *payNo_ = nullptr;
  QPushButton* save_ = nullptr;
  static constexpr int kUsagePositions = 12;  // ITEMCODE1..12, USAGE1..12
  struct Size {
    double itemCode;
    QString text, stock;
    std::vector<int> positions;  // the batch's positions holding this size, as loaded
    double used = 0;             // their usage as loaded
  };
  std::vector<Size> sizes_;
  std::vector<QLineEdit*> usage_;
  QMetaObject::Connection activation_;
  QPointer<STATIONBATCHREPORT> print_;
  std::vector<std::pair<QLabel*, QLabel*>> usageLabels_;
};

class PRODBATLIST : public peldll::BrowseData {
  Q_OBJECT
 public:
  explicit PRODBATLIST(QObject* owner, const runtime::Array& extra = {});
  ~PRODBATLIST() override;

  PRODBAT& batches() { return *batches_; }
  void ViewForm() override { Open(PRODUCTIONBATCHDETAILS::kDetails); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void SHOWITEM() { Open(PRODUCTIONBATCHDETAILS::kItems); }
  Q_INVOKABLE void SHOWMOVEMENT() { Open(PRODUCTIONBATCHDETAILS::kMovement); }
  Q_INVOKABLE void SHOWUSAGE() { Open(PRODUCTIONBATCHDETAILS::kUsage); }
  // Tags the batch the list stands on completed, unless it is already.
  Q_INVOKABLE void TAGBATCHCOMPLETE();
  // "Find A Production Batch" over this list.
  Q_INVOKABLE void LOCATE();
  PBLISTFIND* finder() const { return finder_; }
  // The window opened last.
  PRODUCTIONBATCHDETAILS* details() const { return last_; }

 private:
  void Open(int page);
  std::unique_ptr<PRODBAT> batches_;
  std::unique_ptr<STATIONLOOKUP> stations_;
  QPointer<PRODUCTIONBATCHDETAILS> last_;
  QPointer<PBLISTFIND> finder_;
};

}  // namespace didodevo::production
