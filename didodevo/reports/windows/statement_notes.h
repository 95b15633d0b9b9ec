#pragma once
// The statement notes: REPSTATNOTES ("List of Statement Notes") lists every
// note by title with its active flag and its text; Add and Details open
// STATEMENTNOTESFORM ("Statement Note") on a new note or the one the list
// stands on, and Delete removes the selected notes after the question. Only
// active notes are offered to the statements dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/clients/state_not.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::reports {

// The grid: "Title", "Is Active", "Description" (500 wide, rows as high as
// their text).
void STATEMENTNOTESBROWSER(peldll::BBROWSERCOLOR& grid, STATENOT& notes);

class STATEMENTNOTESFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // notes: the form's own table, on the note to edit (a new note: on
  // none); newNote: adds a note (active at first). grid: the list,
  // refreshed after a save.
  STATEMENTNOTESFORM(QObject* owner, std::unique_ptr<STATENOT> notes, bool newNote,
                     peldll::BBROWSERCOLOR* grid = nullptr);

  QLineEdit* MTITLE = nullptr;
  QPlainTextEdit* MNOTES = nullptr;
  QCheckBox* MISACTIVE = nullptr;

  // Saves and closes; a refused save keeps the form and what was typed.
  Q_INVOKABLE bool SAVEBUTTON() { return SaveAndClose(); }
  Q_INVOKABLE void CANCELBUTTON() { CancelButton(); }

 protected:
  void Saved() override;

 private:
  QPointer<peldll::BBROWSERCOLOR> grid_;
};

class REPSTATNOTES : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit REPSTATNOTES(QObject* owner);
  ~REPSTATNOTES() override;

  STATENOT& notes() const { return *notes_; }
  STATEMENTNOTESFORM* lastForm() const { return last_; }

  Q_INVOKABLE void ADDRECORD() { (void)Open(true); }
  void ViewForm() override { (void)Open(false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }

 private:
  STATEMENTNOTESFORM* Open(bool newNote);
  std::unique_ptr<STATENOT> notes_;
  QPointer<STATEMENTNOTESFORM> last_;
};

}  // namespace didodevo::reports
