/*
 * Asks for one whole number and leaves the answer in NRESULT for the caller to read once the
 * dialog has ended. The constructor builds the prompt, the number edit and the two buttons, then
 * connects the buttons to their handlers. Each handler sets NRESULT and answered_ before it ends
 * the dialog, because reject() reads that flag.
 */
#include "didodevo/orders/windows/item_transfer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace didodevo::orders {

namespace {

// The number edit of the dialog: a letter is refused as a key too wide is.
class TransferNumber : public quil::quillet {
 public:
  using quil::quillet::quillet;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // An editing key's text is a control character (Delete's is DEL): no letter.
    const QString typed = event->text();
    // Control combinations skip the test, so shortcuts still reach the base edit. "7" and "-"
    // pass, while "A" and "." stop here.
    if (!(event->modifiers() & Qt::ControlModifier) && typed.size() == 1 && typed.at(0).isPrint() &&
        !typed.at(0).isDigit() && typed != QLatin1String("-")) {
      InvalidAction();
      return;
    }
    quil::quillet::keyPressEvent(event);
  }
};

}  // namespace

ITEMTRANSFER::ITEMTRANSFER(QObject* owner, const std::vector<std::string>& texts) : PelDataDialog(owner, nullptr) {
  setWindowTitle(texts.size() > 0 ? QString::fromStdString(texts[0]) : "Transfer Item To Another Invoice");
  prompt = new QLabel(texts.size() > 1 ? QString::fromStdString(texts[1]) : "Invoice Number:  Leave 0 for new Invoice",
                      this);
  prompt->setObjectName("PROMPT");
  mORDER = new TransferNumber(this);
  mORDER->SetFieldSpec({"ORDER", 'N', 8, 0});
  // Return goes on to the dialog, whose default button is Transfer.
  mORDER->NDIRECTION = 0;
  mORDER->setObjectName("MORDER");
  mORDER->setValue(runtime::Value(0.0));
  auto* transfer = new QPushButton("Transfer", this);
  transfer->setObjectName("TRANSFERBUTTON");
  transfer->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addWidget(prompt);
  row->addWidget(mORDER);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(transfer);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addLayout(buttons);
  connect(transfer, &QPushButton::clicked, this, &ITEMTRANSFER::TRANSFERBUTTON);
  connect(cancel, &QPushButton::clicked, this, &ITEMTRANSFER::CANCELBUTTON);
  mORDER->setFocus();
}

void ITEMTRANSFER::TRANSFERBUTTON() {
  const runtime::Value v = mORDER->value();
  // An empty or non-numeric value counts as 0, the answer for a new invoice. The field is 8 wide
  // without decimals, so its largest value, 99999999, fits an int.
  NRESULT = v.isNumber() ? static_cast<int>(v.number()) : 0;
  answered_ = true;
  accept();
}

void ITEMTRANSFER::CANCELBUTTON() {
  NRESULT = -1;
  answered_ = true;
  reject();
}

void ITEMTRANSFER::reject() {
  // Escape and the window's close arrive here without a button handler; NRESULT would otherwise
  // keep its initial 0.
  if (!answered_) NRESULT = -1;
  PelDataDialog::reject();
}

}  // namespace didodevo::orders
