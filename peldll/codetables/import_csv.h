#pragma once
// ImportCSV: brings the rows of a CSV file into a table ("Import From A CSV
// File"). The file is loaded into a grid, one column per CSV column that
// holds data; the user deletes unwanted rows (the heading), assigns columns
// to the target's fields (a column, then a field name) and saves: each row
// becomes a new record of the target.
//
// Every assigned cell is checked before anything is written: a logical
// cell must read T/TRUE/Y/YES/1 or F/FALSE/N/NO/0 and a number must fit
// its numeric field; the others are reported, with nothing saved. A save
// appends under the file lock with a progress window ("Saving.....") and
// reports "Saved!" only after the commit; Save is then disabled until a
// file is loaded again, so the same rows are not appended twice. The
// import needs the Utilities right and never targets the security table
// or a table holding passwords.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peldll/tables/impcsv.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_dialog.h"
#include "quillet/file_edits.h"

namespace peldll {

// The grid-column property that holds the assigned field's position.
inline constexpr std::string_view kFieldPointer = "FieldPointer";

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
  // Loads the file into a fresh work table; true when loaded.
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

 private:
  xbase::DataServer* target_;
  bool allowed_ = true;
  std::unique_ptr<impcsv> work_;
};

}  // namespace peldll
