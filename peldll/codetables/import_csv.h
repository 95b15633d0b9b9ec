#pragma once
// ImportCSV: brings the rows of a CSV file into a table ("Import From A CSV
// File"). The file is loaded into a grid, one column per CSV column that
// holds data; the user deletes unwanted rows (the heading), assigns columns
// to the target's fields (a column, then a field name) and saves: each row
// becomes a new record of the target.
//
// Every assigned cell is checked before anything is written: a logical
// cell must read T/TRUE/Y/YES/1 or F/FALSE/N/NO/0, and the others are
// reported, with nothing saved. A save appends under the file lock and
// reports "Saved!" only after the commit; Save is then disabled until a
// file is loaded again, so the same rows are not appended twice. The
// import needs the Utilities right and never targets the security table
// or a table holding passwords.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peldll/tables/impcsv.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_dialog.h"
#include "quillet/file_edits.h"

namespace peldll {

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

  // Loads the file into a fresh work table; true when loaded.
  bool Populate(const std::string& path);
  // Assigns the target's field at that 1-based position to the grid's
  // current column; false (with a warning) before a file is loaded.
  bool AssignField(int fieldPos);
  // The field position assigned to a work-table column (FLD01...), 0: none.
  int Assignment(const std::string& column) const;
  // Deletes the grid's current row after the user agrees.
  void DeleteRecord();
  // Appends the rows to the target; true when they were committed.
  virtual bool SaveButton();
  // Whether the import into the target is allowed at all.
  bool allowed() const { return allowed_; }
  impcsv* work() const { return work_.get(); }

 private:
  xbase::DataServer* target_;
  bool allowed_ = true;
  std::unique_ptr<impcsv> work_;
  std::map<std::string, int> assignments_;
};

}  // namespace peldll
