#pragma once
// ReIndexWindow: "Re Index Facility", the maintenance window for whole data
// files. It lists the titles of its table list (sorted, several chosen by
// click, all chosen when it opens); "Re Index" makes the index of every
// chosen table again, "Pack (Remove Deleted Records)" removes the records
// marked deleted first (ReIndexTables: each table opened exclusively, so a
// table open on another workstation is told and left as it is). The
// status lines and the bar follow the run; every failure is a warning box.
// "Structure Integrity Check" makes each chosen table's file agree with its
// description (structure_check.h); "Edit" opens the first chosen table,
// exclusively, in the data file browser. Every run needs the Utilities right,
// checked here, and leaves a log line naming the user and the tables.
// Modeless; "Cancel/Exit" (Escape) closes it.
#include <functional>
#include <memory>
#include <vector>

#include "peldll/datatools/structure_check.h"
#include "peldll/tables/reindex_run.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/xbase/table.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace peldll {

// Makes the data file browser for "Edit" on a table opened exclusively
// (the browser owns it from then on); set by the data file utilities.
using DataFileOpener =
    std::function<QWidget*(QObject* owner, std::unique_ptr<xbase::Table> table, const ReIndexTable& row)>;
void SetDataFileOpener(DataFileOpener opener);

class ReIndexWindow : public PelDataWindowBase {
  Q_OBJECT

 public:
  // owner: the shell, which frames the window (not its parent).
  ReIndexWindow(QObject* owner, std::vector<ReIndexTable> tables);

  QListWidget* DataFileBox() const { return list_; }
  QLabel* CURRENTFILE() const { return currentFile_; }
  QLabel* CURRENTTAG() const { return currentTag_; }
  const std::vector<ReIndexTable>& tables() const { return tables_; }

 public slots:
  void ReIndexButton() { Proceed(false); }
  void PackButton() { Proceed(true); }
  void SelectAllButton();
  void ClearButton();
  void CancelButton();
  // Opens the first chosen table exclusively in the data file browser.
  void EditButton();

 public:
  // The run over the chosen rows, in list order; the outcome as shown.
  ReIndexOutcome Proceed(bool pack);
  // The structure check of the chosen rows; the outcome as shown.
  StructureOutcome StructureButton();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<ReIndexTable> Chosen() const;
  bool MayRun(const char* what) const;

  std::vector<ReIndexTable> tables_;
  QListWidget* list_;
  QProgressBar* bar_;
  QLabel* currentFile_;
  QLabel* currentTag_;
};

}  // namespace peldll
