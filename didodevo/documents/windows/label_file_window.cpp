/*
 * Lets the user type or browse for a file and hands its path, the mode and the print function to
 * PrintLabelsFromFile. Both print buttons and the Enter key end in PRINTLABELS, with mode 2 to
 * print and 1 to preview.
 */
#include "didodevo/documents/windows/label_file_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "didodevo/documents/windows/label_run.h"
#include "peldll/app/app_accessors.h"

namespace didodevo::documents {

// print starts as PrintLabelJob and is read at each run, so a caller may replace it at any time
// after construction.
PRINTLABELSOPTIMISER::PRINTLABELSOPTIMISER(QWidget* parent) : QWidget(parent), print(PrintLabelJob) {
  setObjectName("PRINTLABELSOPTIMISER");
  setWindowTitle("Print Labels From An Optimisation File");
  MFILE = new QLineEdit(this);
  MFILE->setObjectName("MFILE");
  // The file is read, not stored: its whole path is kept, however long (a
  // path cut short would name no file, and nothing would print).
  browseButton = new QPushButton("...", this);
  browseButton->setObjectName("BROWSEBUTTON");
  printButton = new QPushButton("Print Labels", this);
  printButton->setObjectName("PRINTBUTTON");
  printButton->setDefault(true);
  previewButton = new QPushButton("Preview Labels", this);
  previewButton->setObjectName("PREVIEWBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("File:", this), 0, 0);
  grid->addWidget(MFILE, 0, 1, 1, 3);
  grid->addWidget(browseButton, 0, 4);
  grid->addWidget(printButton, 1, 1);
  grid->addWidget(previewButton, 1, 2);
  grid->addWidget(cancelButton, 1, 3);
  connect(printButton, &QPushButton::clicked, this, &PRINTLABELSOPTIMISER::PRINTBUTTON);
  connect(previewButton, &QPushButton::clicked, this, &PRINTLABELSOPTIMISER::PREVIEWBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &PRINTLABELSOPTIMISER::CANCELBUTTON);
  connect(browseButton, &QPushButton::clicked, this, [this] {
    // The dialog starts from the path already in the edit. Cancelling returns an empty name, which
    // must not wipe that path.
    const QString file = QFileDialog::getOpenFileName(this, "File:", MFILE->text());
    if (!file.isEmpty()) MFILE->setText(file);
  });
  setMinimumWidth(480);
  MFILE->setFocus();
}

// Blanks around a typed or pasted path are dropped. An empty path is passed on as well; nothing is
// checked here.
void PRINTLABELSOPTIMISER::PRINTLABELS(int mode) {
  PrintLabelsFromFile(MFILE->text().trimmed().toStdString(), mode, peldll::LicenceName(), print);
}

void PRINTLABELSOPTIMISER::CANCELBUTTON() {
  // The enclosing MDI frame is closed when there is one, otherwise an empty frame would remain.
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->close();
  else
    close();
}

void PRINTLABELSOPTIMISER::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CANCELBUTTON();
    return;
  }
  // Enter prints with mode 2 and does not preview. The key is handled here because a default
  // button answers it only in a dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    PRINTBUTTON();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace didodevo::documents
