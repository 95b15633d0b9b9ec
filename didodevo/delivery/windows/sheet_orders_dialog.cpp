/*
 * Takes typed numbers and puts them on one running sheet at Save. Leaving a filled entry runs
 * CheckEntry, which can only warn; SAVEBUTTON runs PutEntry, whose result alone decides whether
 * the entry is cleared. RUNNINGSHEETF3 reuses the grid, the focus filter and the save loop, and
 * replaces the title and those two hooks.
 */
#include "didodevo/delivery/windows/sheet_orders_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/delivery/sheet_entries.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

RUNNINGSHEETF2::RUNNINGSHEETF2(QWidget* owner, double sheet) : QDialog(owner), sheet_(sheet) {
  setWindowTitle("Add Orders to Running Sheet : " + QString::fromStdString(runtime::NTrim(sheet)));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < kEntries; ++i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("MRUNREF%1").arg(i + 1));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,10}"), e));
    e->installEventFilter(this);
    entries_[static_cast<size_t>(i)] = e;
    grid->addWidget(e, i % 10, i / 10);  // down the columns, ten a column
  }
  layout->addLayout(grid);
  tag_ = new QCheckBox("Tag Orders As Delivered", this);
  tag_->setChecked(didodevo::GETAPPVARLTAGINVRUN());
  dockets_ = new QCheckBox("Print Delivery Dockets", this);
  cashSales_ = new QCheckBox("Print Cash Sale Invoices", this);
  printSheet_ = new QCheckBox("Print Running Sheet", this);
  for (QCheckBox* b : {tag_, dockets_, cashSales_, printSheet_}) layout->addWidget(b);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  // Enter stays with Save: Cancel does not become the default button even when it has the focus.
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &RUNNINGSHEETF2::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &RUNNINGSHEETF2::CANCELBUTTON);
  entries_[0]->setFocus();
}

// Qt deletes the child entries after this class's members are gone, so the filter is taken off
// them first.
RUNNINGSHEETF2::~RUNNINGSHEETF2() {
  for (QLineEdit* e : entries_) e->removeEventFilter(this);
}

std::string RUNNINGSHEETF2::CheckEntry(double number) const { return CheckSheetOrder(number); }

bool RUNNINGSHEETF2::PutEntry(double number) { return AddOrderToSheet(sheet_, number, tag_->isChecked()); }

RUNNINGSHEETF3::RUNNINGSHEETF3(QWidget* owner, double sheet) : RUNNINGSHEETF2(owner, sheet) {
  setWindowTitle("Add Order Items to Running Sheet : " + QString::fromStdString(runtime::NTrim(sheet)));
}

bool RUNNINGSHEETF3::PutEntry(double number) { return AddItemToSheet(sheet_, number); }

// Callers read these by position, which differs from the order of the boxes on screen.
std::array<bool, 3> RUNNINGSHEETF2::printChoices() const {
  return {dockets_->isChecked(), printSheet_->isChecked(), cashSales_->isChecked()};
}

bool RUNNINGSHEETF2::eventFilter(QObject* watched, QEvent* event) {
  // A hidden dialog gives no warning. The event is still passed on below, so the entry handles its
  // own loss of focus.
  if (event->type() == QEvent::FocusOut && isVisible()) {
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && !e->text().isEmpty()) {
      const std::string refused = CheckEntry(e->text().toDouble());
      if (!refused.empty()) pel2dll::WarningMessage(refused);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A refusal does not stop the loop. With three entries filled and the second refused, the first
// and third are placed and cleared, and the next Save tries only the second. With nothing typed
// the dialog simply closes.
void RUNNINGSHEETF2::SAVEBUTTON() {
  bool kept = false;
  for (QLineEdit* e : entries_) {
    if (e->text().isEmpty()) continue;
    if (PutEntry(e->text().toDouble())) {
      e->clear();
    } else {
      kept = true;
    }
  }
  if (!kept) accept();
}

void RUNNINGSHEETF2::CANCELBUTTON() {
  // Unticked so that printChoices gives three times false after a cancel. Orders placed by an
  // earlier Save stay on the sheet.
  for (QCheckBox* b : {dockets_, cashSales_, printSheet_}) b->setChecked(false);
  reject();
}

}  // namespace didodevo::delivery
