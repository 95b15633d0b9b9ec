#pragma once
// ImportCSV: brings the rows of a CSV file into a table ("Import From A CSV
// File"). The file is loaded into a grid, one column per CSV column that
// holds data; the user deletes unwanted rows (the heading), assigns columns
// to the target's fields (a column, then a field name) and saves: each row
// becomes a new record of the target.
//
// Every assigned cell is checked before anything is written: a logical
// cell must read T/TRUE/Y/YES/1 or F/FALSE/N/NO/0 and a number must fit
// its numeric field, a text its field's width; the others are reported,
// with nothing saved. The file is read as every import reads delimited text
// (platform/xbase/delimited_text.h), a refused line named. A save appends
// every row in one change under the file lock (pel3dll::ScopedChange), with
// a progress window ("Saving....."), so a save stopped anywhere leaves the
// table as it was; it reports "Saved!" only after the commit, and "No Rows
// Found In <file>" with nothing written when no row is left. Save is then
// disabled until a file is loaded again, so the same rows are not appended
// twice. The
// import needs the Utilities right and never targets the security table
// or a table holding passwords.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/impcsv.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_dialog.h"
#include "quillet/file_edits.h"

namespace peldll {

// The live rows of work appended to target in one change under its file
// lock: each row a new record, its cells (columns: the work table's column
// and the target's field position, the one further right last) converted
// as CellValue converts them. advance runs once a row. True when the change
// committed; else nothing stands and the failure was told.
// REQUIRES: every cell checked with CellProblem.
bool SaveImportedRows(const pel3dll::TableRef& target, impcsv& work,
                      const std::vector<std::pair<std::string, int>>& columns, const std::function<void()>& advance);

// The grid-column property that holds the assigned field's position.
inline constexpr std::string_view kFieldPointer = "FieldPointer";
// Why a file cannot be loaded while another workstation of the data folder
// holds the import buffer (the report folder's work table).
inline constexpr std::string_view kImportBufferInUseText =
    "The Import Buffer Is In Use On Another Workstation - Try Again";

class ImportCSV : public PelDataDialog {
  Q_OBJECT

 public:
  // target: the table the rows go to (kept, never closed; may be null for
  // derived windows with a save of their own); rights: the user's rights.
  ImportCSV(QObject* owner, xbase::DataServer* target, int64_t rights);
  // The grid lets go of the work table before the work table closes.
  ~ImportCSV() override;

  quil::pbFileSLE* mFile = nullptr;
  QPushButton* loadButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* cancelButton = nullptr;
  BBROWSERCOLOR* oGrid = nullptr;
  QListWidget* FieldBox = nullptr;
  QLabel* hint = nullptr;

  // The target's fields as (name, position) pairs, in field order; empty
  // without a target. The field list box shows these names, sorted.
  std::vector<std::pair<std::string, int>> GetFields() const;
  // "Load CSV File": Populate with the file edit's text.
  bool ImportButton();
  // Loads the file into a fresh work table; true when loaded. A buffer
  // another workstation holds is told as such ("Unable To Load <file> - "
  // and kImportBufferInUseText), nothing loaded.
  bool Populate(const std::string& path);
  // Assigns the target's field at that 1-based position to the grid's
  // current column; false (with a warning) before a file is loaded.
  bool AssignField(int fieldPos);
  // The field position assigned to a shown work-table column (FLD01...),
  // kept in the column's property FieldPointer; 0: none. Loading a file
  // builds new columns, so the assignments go with it.
  int Assignment(const std::string& column) const;
  // Deletes the grid's current row after the user agrees.
  void DeleteRecord();
  // Appends the rows to the target; true when they were committed.
  virtual bool SaveButton();
  // Whether the import into the target is allowed at all.
  bool allowed() const { return allowed_; }
  impcsv* work() const { return work_.get(); }
  xbase::DataServer* target() const { return target_; }
  // The file the rows were loaded from.
  const std::string& loadedFile() const { return loaded_; }

 private:
  xbase::DataServer* target_;
  bool allowed_ = true;
  std::unique_ptr<impcsv> work_;
  std::string loaded_;  // the file the rows came from
};

}  // namespace peldll
