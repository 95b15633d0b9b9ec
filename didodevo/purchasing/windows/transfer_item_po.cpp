/*
 * Runs a modal choice in two steps: leaving the supplier edit with a supplier in it refills and
 * enables the order list, and a button then ends the dialog. The entries come from
 * OpenPurchaseOrders as text and number pairs, and the number travels as the combo box item's data
 * until TRANSFERBUTTON copies it to RESULT. ChoosePurchaseOrder reads RESULT once exec() has
 * returned. answered_ records that a button has already settled RESULT, so that reject() leaves it
 * alone.
 */
#include "didodevo/purchasing/windows/transfer_item_po.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "didodevo/data/purchasing/purchase_order.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

bool DateSet(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

}  // namespace

std::vector<std::pair<std::string, int>> OpenPurchaseOrders(int supplier) {
  std::vector<std::pair<std::string, int>> out;
  out.emplace_back(" New Purchase Order", -1);
  PURCHASEORDER orders;
  if (supplier == 0 || !orders.setOrder("PSREFNUM")) return out;
  const double who = supplier;
  // The index is sought by text: the reference right-aligned in six characters, so supplier 42
  // becomes four spaces and "42". The loop below then ends at the first row of another supplier.
  if (!orders.seek(runtime::Value(runtime::Str(who, 6)), true)) return out;
  for (; !orders.eof() && orders.fieldGet("SREFNUM").number() == who; (void)orders.skip(1)) {
    if (DateSet(orders, "RECDATE") || DateSet(orders, "PRINTED")) continue;
    const double number = orders.fieldGet("PREFNUM").number();
    out.emplace_back(runtime::NTrim(number), static_cast<int>(number));
  }
  // The order is that of text, not of numbers: "1000" comes before "999". The leading space of "
  // New Purchase Order" sorts below any digit and keeps that entry first.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

TRANSFERITEMPO::TRANSFERITEMPO(QObject* owner, QObject* caller) : PelDialog(owner), caller_(caller) {
  setObjectName("TRANSFERITEMPO");
  setWindowTitle("Transfer Item(s) To A Purchase Order");
  mSUPPLIER = new stock::BCECOMPANYSUPPLIER(this);
  mSUPPLIER->setObjectName("MSUPPLIER");
  mSUPPLIER->installEventFilter(this);
  mPORDER = new QComboBox(this);
  mPORDER->setObjectName("MPORDER");
  mPORDER->setEnabled(false);
  auto* transfer = new QPushButton("Transfer", this);
  transfer->setObjectName("TRANSFERBUTTON");
  transfer->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* grid = new QGridLayout(this);
  auto* supplierLabel = new QLabel("Supplier", this);
  supplierLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* orderLabel = new QLabel("Purchase Order", this);
  orderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(supplierLabel, 0, 0);
  grid->addWidget(mSUPPLIER, 0, 1, 1, 2);
  grid->addWidget(orderLabel, 1, 0);
  grid->addWidget(mPORDER, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(transfer);
  buttons->addStretch();
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  setMinimumWidth(420);
  connect(transfer, &QPushButton::clicked, this, &TRANSFERITEMPO::TRANSFERBUTTON);
  connect(cancel, &QPushButton::clicked, this, &TRANSFERITEMPO::CANCELBUTTON);
  // A supplier chosen from its list counts as leaving the edit with it.
  connect(mSUPPLIER, &grid::ComboEdit::choiceClosed, this, [this](bool accepted) {
    if (accepted) SupplierLeft();
  });
  mSUPPLIER->setFocus();
}

void TRANSFERITEMPO::POFILL() {
  mPORDER->clear();
  for (const auto& [text, value] : OpenPurchaseOrders(mSUPPLIER->COMPREF()))
    mPORDER->addItem(QString::fromStdString(text), value);
  // Adding to an empty combo box selects its first entry. Without this reset, Transfer with
  // nothing picked would answer -1 for a new order instead of 0.
  mPORDER->setCurrentIndex(-1);
}

void TRANSFERITEMPO::SupplierLeft() {
  if (mSUPPLIER->COMPREF() == 0) return;
  POFILL();
  mPORDER->setEnabled(true);
}

bool TRANSFERITEMPO::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mSUPPLIER) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && !mSUPPLIER->Choice()) {
        mSUPPLIER->dropButton()->click();
        // The key is used up here; passed on, it would also act in the edit itself. FocusOut below
        // does go on to the base filter.
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      SupplierLeft();
    }
  }
  return PelDialog::eventFilter(watched, event);
}

void TRANSFERITEMPO::TRANSFERBUTTON() {
  // The caller's class is not known here, so the method is looked up by its signature at run time.
  // It must be a slot or invokable taking one double. caller_ turns null if the caller is
  // destroyed first.
  if (caller_ && caller_->metaObject()->indexOfMethod("SUPPLIERPUT(double)") >= 0)
    QMetaObject::invokeMethod(caller_, "SUPPLIERPUT", Q_ARG(double, mSUPPLIER->COMPREF()));
  const QVariant v = mPORDER->currentIndex() >= 0 ? mPORDER->currentData() : QVariant();
  RESULT = v.isValid() ? v.toInt() : 0;
  answered_ = true;
  accept();
}

void TRANSFERITEMPO::CANCELBUTTON() {
  RESULT = 0;
  answered_ = true;
  reject();
}

void TRANSFERITEMPO::reject() {
  // Escape and the window's close come here without a button, so RESULT is cleared for them.
  if (!answered_) RESULT = 0;
  PelDialog::reject();
}

int ChoosePurchaseOrder(QObject* owner, QObject* caller) {
  TRANSFERITEMPO dialog(owner, caller);
  dialog.exec();
  return dialog.RESULT;
}

}  // namespace didodevo::purchasing
