/*
 * Builds the optimiser settings form, fills it from the stored settings and writes back what the
 * user entered. loaded_ keeps the settings as last read; the refusal check and the save both
 * compare the entries with it, so it has to be read before either runs. Return and Escape lead to
 * the same methods as the two buttons, and a successful save and a cancel both end in closeFrame.
 */
#include "didodevo/documents/windows/optimising_defaults_window.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/start_up.h"

namespace didodevo::documents {
namespace {

// Puts edit and a "..." button side by side in one box, which becomes the parent of edit through
// the layout. edit is also the context object of the connection, so the lambda is dropped with it
// and cannot run on a deleted field.
QWidget* WithBrowse(QWidget* parent, QLineEdit* edit, bool folder) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit, 1);
  auto* browse = new QPushButton("...", box);
  // Without a focus policy the button stays out of the tab order, and a click leaves the focus
  // where it was.
  browse->setFocusPolicy(Qt::NoFocus);
  row->addWidget(browse);
  QObject::connect(browse, &QPushButton::clicked, edit, [edit, folder] {
    const QString chosen = folder ? QFileDialog::getExistingDirectory(edit, QString(), edit->text())
                                  : QFileDialog::getOpenFileName(edit, QString(), edit->text());
    // A cancelled dialog gives an empty string and leaves the entry alone. A folder gets a closing
    // slash when it lacks one: "C:/opt" becomes "C:/opt/", while "C:/" stays as it is.
    if (!chosen.isEmpty()) edit->setText(folder && !chosen.endsWith('/') ? chosen + '/' : chosen);
  });
  return box;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(50);
  return e;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

OPTIMISINGDEFAULTS::OPTIMISINGDEFAULTS(QWidget* parent) : QWidget(parent) {
  setObjectName("OPTIMISINGDEFAULTS");
  setWindowTitle("Optimiser Defaults");
  MOPTIMISE = Edit(this, "MOPTIMISE");
  MSHAPE = Edit(this, "MSHAPE");
  MSHAPEEXE = Edit(this, "MSHAPEEXE");
  MAUTO = Check(this, "MAUTO", "Automatically Populate Optimiser Jobs In Order Entry:");
  MOPTOUGHT = Check(this, "MOPTOUGHT", "Export 'T' For Toughened To Optiway");
  MOPTOUGHN = Check(this, "MOPTOUGHN", "Export Toughened Stock Name To Optiway");
  MOPDELREF = Check(this, "MOPDELREF", "Export Delref To Optiway Label With '*'  (i.e. *123456*) :");
  MOPTIMISER = new QComboBox(this);
  MOPTIMISER->setObjectName("MOPTIMISER");
  // Each choice carries its code as item data. POSTINIT and entered go by that code and not by the
  // row, so the choices can be reordered without changing what is stored.
  for (const auto& [name, code] : OptimiserChoices()) MOPTIMISER->addItem(QString::fromStdString(name), code);
  saveButton = new QPushButton("Save", this);
  saveButton->setObjectName("SAVEBUTTON");
  saveButton->setDefault(true);
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* form = new QFormLayout;
  form->addRow("Drive and Path for Optimise Files:", WithBrowse(this, MOPTIMISE, true));
  form->addRow("Drive and Path for Shape Files:", WithBrowse(this, MSHAPE, true));
  form->addRow("Shape Generator:", WithBrowse(this, MSHAPEEXE, false));
  form->addRow("Optimiser Software:", MOPTIMISER);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  for (QCheckBox* c : {MAUTO, MOPTOUGHT, MOPTOUGHN, MOPDELREF}) layout->addWidget(c);
  layout->addLayout(buttons);
  connect(saveButton, &QPushButton::clicked, this, &OPTIMISINGDEFAULTS::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &OPTIMISINGDEFAULTS::CANCELBUTTON);
  setMinimumWidth(560);
  // The controls must all exist by now, because POSTINIT writes into them.
  POSTINIT();
  MOPTIMISE->setFocus();
}

void OPTIMISINGDEFAULTS::POSTINIT() {
  loaded_ = ReadOptimisingDefaults();
  MOPTIMISE->setText(QString::fromStdString(loaded_.optimise));
  MSHAPE->setText(QString::fromStdString(loaded_.shapeFolder));
  MSHAPEEXE->setText(QString::fromStdString(loaded_.shapeExe));
  MAUTO->setChecked(loaded_.autoOp);
  MOPTOUGHT->setChecked(loaded_.opToughT);
  MOPTOUGHN->setChecked(loaded_.opToughN);
  MOPDELREF->setChecked(loaded_.opDelref);
  // findData gives -1 for a code that is not among the choices, which leaves the box without a
  // selection; entered relies on this to keep such a code.
  MOPTIMISER->setCurrentIndex(MOPTIMISER->findData(loaded_.optimiser));
}

// Paths are trimmed, so an entry of blanks alone counts as empty.
OptimisingDefaults OPTIMISINGDEFAULTS::entered() const {
  OptimisingDefaults d;
  d.optimise = MOPTIMISE->text().trimmed().toStdString();
  d.shapeFolder = MSHAPE->text().trimmed().toStdString();
  d.shapeExe = MSHAPEEXE->text().trimmed().toStdString();
  // No choice keeps the stored code (0: not set).
  d.optimiser = MOPTIMISER->currentIndex() < 0 ? loaded_.optimiser : MOPTIMISER->currentData().toInt();
  d.autoOp = MAUTO->isChecked();
  d.opToughT = MOPTOUGHT->isChecked();
  d.opToughN = MOPTOUGHN->isChecked();
  d.opDelref = MOPDELREF->isChecked();
  return d;
}

bool OPTIMISINGDEFAULTS::SAVEBUTTON() {
  // One snapshot serves both the check and the save, so the values tested are the values written.
  const OptimisingDefaults now = entered();
  // The rights are tested again at the save, not only when the window opened.
  if (const std::string why = OptimisingDefaultsRefusal(loaded_, now, peldll::SetSecurity()); !why.empty()) {
    pel2dll::WarningMessage(why);
    return false;
  }
  // After a failed save only the comparison values are read again. Calling POSTINIT here instead
  // would refill the controls and lose the user's entries.
  if (!SaveOptimisingDefaults(loaded_, now)) {
    // Saving again writes this user's values over what is stored now.
    loaded_ = ReadOptimisingDefaults();
    return false;
  }
  closeFrame();
  return true;
}

void OPTIMISINGDEFAULTS::CANCELBUTTON() { closeFrame(); }

// Inside an MDI area the frame has to be closed, and it passes the close on to this widget. With
// no such frame around it, the window closes itself.
void OPTIMISINGDEFAULTS::closeFrame() {
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->close();
  else
    close();
}

// A plain QWidget, unlike a QDialog, gives these keys no meaning of its own. They arrive here when
// the focused control does not use them up.
void OPTIMISINGDEFAULTS::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CANCELBUTTON();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SAVEBUTTON();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace didodevo::documents
