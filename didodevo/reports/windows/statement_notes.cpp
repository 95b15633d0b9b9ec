/*
 * Lists the statement notes and edits one of them in a form. REPSTATNOTES owns the table behind
 * the list, and Open gives each form a separate table through OwnRecordTable, so list and form do
 * not share a record position. After a save the form refreshes the list through a guarded pointer.
 * The list and its forms can close in either order, which is why both sides keep QPointers to each
 * other's objects.
 */
#include "didodevo/reports/windows/statement_notes.h"

#include "peldll/windows/own_record.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"

namespace didodevo::reports {

void STATEMENTNOTESBROWSER(peldll::BBROWSERCOLOR& g, STATENOT& notes) {
  g.use(&notes, {"TITLE", "ISACTIVE", "NOTES"});
  const std::pair<const char*, const char*> captions[] = {
      {"TITLE", "Title"}, {"ISACTIVE", "Is Active"}, {"NOTES", "Description"}};
  for (const auto& [field, caption] : captions) {
    // A field without a column in the grid is passed over, not treated as an error.
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  if (auto* col = g.getColumn("NOTES")) col->setWidth(500);
  g.setRowHeightVariable(true);
  g.SetColorCondition({});
}

STATEMENTNOTESFORM::STATEMENTNOTESFORM(QObject* owner, std::unique_ptr<STATENOT> notes, bool newNote,
                                       peldll::BBROWSERCOLOR* grid)
    : PelDataWindow(owner, std::move(notes), {newNote}), grid_(grid) {
  setObjectName("STATEMENTNOTESFORM");
  setWindowTitle("Statement Note");
  MTITLE = new QLineEdit(this);
  MTITLE->setObjectName("MTITLE");
  MTITLE->setMaxLength(20);
  MNOTES = new QPlainTextEdit(this);
  MNOTES->setObjectName("MNOTES");
  // Tab moves on to the next control instead of typing a tab into the note.
  MNOTES->setTabChangesFocus(true);
  MISACTIVE = new peldll::PelCheckBox(this, "Is Active");
  MISACTIVE->setObjectName("MISACTIVE");
  MISACTIVE->setToolTip("Check to include on statements.  Un-check to exclude.");
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  auto* grid_layout = new QGridLayout(this);
  grid_layout->addWidget(new peldll::PelFixedTextR(this, "Title : "), 0, 0);
  grid_layout->addWidget(MTITLE, 0, 1);
  grid_layout->addWidget(new peldll::PelFixedTextR(this, "Description : "), 1, 0, Qt::AlignTop);
  grid_layout->addWidget(MNOTES, 1, 1);
  grid_layout->addWidget(MISACTIVE, 2, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save);
  row->addWidget(cancel);
  grid_layout->addLayout(row, 3, 0, 1, 2);
  connect(save, &QPushButton::clicked, this, &STATEMENTNOTESFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &STATEMENTNOTESFORM::CANCELBUTTON);
  // Each control is tied to one field of the note by name, so these names must match the table's
  // columns.
  Bind(MTITLE, "TITLE");
  Bind(MNOTES, "NOTES");
  Bind(MISACTIVE, "ISACTIVE");
  // A new note is offered on statements until it is switched off.
  if (lAction) MISACTIVE->setChecked(true);
  PostInit({save});
  MTITLE->setFocus();
}

void STATEMENTNOTESFORM::Saved() {
  // grid_ turns null when the list's grid is destroyed or when none was given, so a form left open
  // after its list can still save.
  if (grid_) grid_->refresh();
}

REPSTATNOTES::REPSTATNOTES(QObject* owner) : BrowseData(owner, nullptr, {}), notes_(std::make_unique<STATENOT>()) {
  setObjectName("REPSTATNOTES");
  setWindowTitle("List of Statement Notes");
  (void)notes_->setOrder("title");
  notes_->goTop();
  STATEMENTNOTESBROWSER(*oGrid, *notes_);
  setAMenu({3, 1, 4});
}

// Members of this class are destroyed before the base class part, so notes_ goes while the base
// still exists. Detaching the grid first keeps it from pointing at a table that is gone.
REPSTATNOTES::~REPSTATNOTES() { oGrid->use(nullptr); }

STATEMENTNOTESFORM* REPSTATNOTES::Open(bool newNote) {
  // With no note under the list's position there is nothing to show, so no form opens and the
  // caller gets null. A new note needs no current record and passes.
  if (!newNote && notes_->eof()) return nullptr;
  auto* w = new STATEMENTNOTESFORM(peldll::WindowOwner(owner()), peldll::OwnRecordTable(notes_.get()), newNote, oGrid);
  // The form deletes itself on closing, and last_ then becomes null by itself, so lastForm() does
  // not return a dead pointer.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

}  // namespace didodevo::reports
