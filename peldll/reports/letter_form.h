#pragma once
// LetterForm: the form of one letter template ("Letter"), opened by the
// template list to add a template or to change the list's current one: the
// title, the document file, the e-mail subject, printing from an external
// program, the printer and paper tray, copying to the clients' history, and
// the letter text, edited with its formatting and kept in LETTER as RTF (a
// letter stored as plain text opens as it stands; an empty letter is kept
// empty).
//
// The form is its controls and its rules over the record-window base: the
// base loads the record once, when the form opens, in a table object of the
// form's own, appends or locks, saves into the record it loaded, and
// releases it. A new template gets KEY = the record
// number its append gave it. A save that fails (append or lock refused, a
// value that does not fit, commit failed) keeps the form open with its
// values; a saved template refreshes the list's grid (while the list is
// open) and closes the form. Save stays disabled until the first change.
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "peldll/tables/letter.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "platform/richtext/notes_editor.h"
#include "quillet/file_edits.h"

class QLineEdit;

namespace peldll {

class LetterForm : public PelDataWindow {
  Q_OBJECT

 public:
  // letter: the form's own table on the letter (null: a new table).
  // newRecord: add a template. grid: the list's grid, refreshed after a
  // save (may be null).
  LetterForm(QObject* owner, std::unique_ptr<Letter> letter, bool newRecord, BBROWSERCOLOR* grid = nullptr);

  QLineEdit* mNAME = nullptr;
  quil::pbFileSLE* mfile = nullptr;
  QLineEdit* mesubject = nullptr;
  QCheckBox* ExtBox = nullptr;
  PelcomboBox* PrinterBox = nullptr;  // the printers of PtrDevice, valued by position
  PelcomboBox* PaperBox = nullptr;    // the chosen printer's trays, valued by bin number
  QCheckBox* mAddToHist = nullptr;
  richtext::NotesEditor* letterText = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The Save handler; true when the template was written (the form then closes).
  bool savebutton() { return SaveAndClose(); }
  // The Cancel handler: closes without writing.
  void cancelbutton() { close(); }
  // The form has no table view: a request for one discards the changes.
  Q_INVOKABLE void ViewTable() { close(); }
  // The bound columns and the letter.
  void GetData() override;
  // The letter, the bound columns, and KEY of a new template.
  bool SaveData(xbase::DataServer& server) override;
  // Refreshes the list's grid.
  void Saved() override;
  // A tick or a list selection enables Save, whoever owns the form.
  void ButtonClick(QWidget* control) override;
  // Also: a printer chosen in the printer box refills the tray box with
  // that printer's trays; a printer that cannot be selected leaves it.
  void ListBoxSelect(QWidget* control) override;

 private:
  QPointer<BBROWSERCOLOR> grid_;
};

}  // namespace peldll
