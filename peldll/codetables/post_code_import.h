#pragma once
// PostCodeImport: the modal dialog ("Post Code Import") that replaces the
// post codes by the rows of a CSV file (its first line is the heading).
// The file is read and checked whole first, and the rows replaced in one
// change (Post_Code::Import): a file with a bad line (named), one that
// cannot be read, one that yields no rows ("No Rows Found In <file>"), a
// table another workstation holds open, or a stop part way leaves the rows
// as they were. A successful import reports how many post codes it brought
// in.
#include <QPushButton>

#include "peldll/windows/pel_dialog.h"
#include "quillet/file_edits.h"

namespace peldll {

class PostCodeImport : public PelDataDialog {
  Q_OBJECT

 public:
  explicit PostCodeImport(QObject* owner);

  quil::pbFileSLE* mFile = nullptr;
  QPushButton* importButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // Imports the file named in mFile and closes the dialog; true when the
  // table now holds the file's rows.
  bool ImportButton();
};

}  // namespace peldll
