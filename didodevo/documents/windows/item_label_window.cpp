/*
 * Takes an item reference, finds the item and its order, and previews one label for it through a
 * LabelPrinter. The button and the Enter key both lead to PRINTBUTTON, which resets the edit
 * whether or not the item was found, so the next reference can be typed over the old one.
 */
#include "didodevo/documents/windows/item_label_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/documents/windows/label_run.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {

PRINTITEMLABELS::PRINTITEMLABELS(QWidget* parent) : QWidget(parent), print(PrintLabelJob) {
  setObjectName("PRINTITEMLABELS");
  setWindowTitle("Print Item Labels");
  MDELREF = new QLineEdit("0", this);
  MDELREF->setObjectName("MDELREF");
  MDELREF->setAlignment(Qt::AlignRight);
  // The pattern allows no digits at all, so the edit can be emptied; PRINTBUTTON takes that as 0.
  MDELREF->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), MDELREF));
  printButton = new QPushButton("Print", this);
  printButton->setObjectName("PRINTBUTTON");
  printButton->setDefault(true);
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Item Reference (delref):", this), 0, 0);
  grid->addWidget(MDELREF, 0, 1, 1, 2);
  grid->addWidget(printButton, 1, 1);
  grid->addWidget(cancelButton, 1, 2);
  connect(printButton, &QPushButton::clicked, this, &PRINTITEMLABELS::PRINTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &PRINTITEMLABELS::CANCELBUTTON);
  setMinimumWidth(380);
  MDELREF->setFocus();
  MDELREF->selectAll();
}

void PRINTITEMLABELS::PRINTBUTTON() {
  const std::string typed = MDELREF->text().trimmed().toStdString();
  const double delref = typed.empty() ? 0 : runtime::Val(typed);
  DELIVERYLIST items;
  // A reference of 0 is not looked up; it ends in the same message as one that is not found.
  if (items.setOrder("DELREF") && delref != 0 && items.seek(runtime::Value(delref))) {
    INVOICE orders;
    bool perUnit = false;
    // When the order cannot be found, perUnit stays false and the label still prints.
    if (orders.setOrder("IORDER") && orders.seek(items.fieldGet("ORDER")))
      perUnit = runtime::AllTrim(orders.fieldGet("LABELS").text()) == "2";
    // The printer opens its own item table, so the item is passed on by record number.
    LabelPrinter printer(static_cast<int>(items.fieldGet("ORDER").number()), {items.recNo()});
    printer.licenceName = peldll::LicenceName();
    if (print) printer.print = print;
    printer.PRINTONE(1, perUnit, 1);
  } else {
    pel2dll::WarningMessage("Item Reference : " + (typed.empty() ? std::string("0") : typed) + " Not Found");
  }
  MDELREF->setText("0");
  MDELREF->setFocus();
  MDELREF->selectAll();
}

void PRINTITEMLABELS::CANCELBUTTON() {
  // Inside an MDI area the frame must be closed, as closing this widget alone would leave an empty
  // frame behind.
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->close();
  else
    close();
}

void PRINTITEMLABELS::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CANCELBUTTON();
    return;
  }
  // Qt's default button answers Enter only within a dialog. This is a plain widget, so it handles
  // the key itself.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    PRINTBUTTON();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace didodevo::documents
