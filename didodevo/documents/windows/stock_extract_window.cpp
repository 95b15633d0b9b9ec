/*
 * Builds a small window with two check boxes and two buttons, and hands the choice to a free
 * function that does the extract. Clicks and keys end in the same two handlers, and the boxes are
 * read only when Extract runs.
 */
#include "didodevo/documents/windows/stock_extract_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "didodevo/documents/stock_extract.h"

namespace didodevo::documents {

ESTOCKBAV::ESTOCKBAV(QWidget* parent) : QWidget(parent) {
  setObjectName("ESTOCKBAV");
  setWindowTitle("Extract Stock File For Bavelloni Optimiser");
  ESTOCK = new QCheckBox("Extract Stock File", this);
  ESTOCK->setObjectName("ESTOCK");
  ESIZE = new QCheckBox("Extract Sheet Size File", this);
  ESIZE->setObjectName("ESIZE");
  auto* note = new QLabel(
      "Stock file 'Stock.txt' and sizes file 'Size.txt' will be written to the current data directory.", this);
  note->setWordWrap(true);
  extractButton = new QPushButton("Extract", this);
  extractButton->setObjectName("EXTRACTBUTTON");
  extractButton->setDefault(true);
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(extractButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ESTOCK);
  layout->addWidget(ESIZE);
  layout->addWidget(note);
  layout->addLayout(buttons);
  connect(extractButton, &QPushButton::clicked, this, &ESTOCKBAV::EXTRACTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &ESTOCKBAV::CANCELBUTTON);
  setMinimumWidth(420);
  ESTOCK->setFocus();
}

// The documents:: prefix is needed: without it the name finds this member, which takes no
// arguments. With neither box ticked the call is still made, with false twice.
void ESTOCKBAV::EXTRACTBUTTON() { documents::EXTRACTBUTTON(ESTOCK->isChecked(), ESIZE->isChecked()); }

void ESTOCKBAV::CANCELBUTTON() {
  // Inside an MDI area the parent is the subwindow frame, so the frame is closed and not just its
  // contents; standing alone, the widget closes itself.
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->close();
  else
    close();
}

void ESTOCKBAV::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget lacks QDialog's handling of Escape and Enter, so keys the focused child leaves
  // unhandled are mapped here.
  if (event->key() == Qt::Key_Escape) {
    CANCELBUTTON();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    EXTRACTBUTTON();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace didodevo::documents
