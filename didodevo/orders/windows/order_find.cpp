/*
 * Turns the first filled-in criterion into an index seek on the list's order server, then has the
 * list window act on the order found. The running module decides which action boxes start enabled,
 * and ticking one narrows the dialog towards the order number. The actions are invoked by method
 * name and carry no order number, so they depend on where Search left the server. That is why
 * FINDBUTTON runs Search first and asks for an action only after a hit.
 */
#include "didodevo/orders/windows/order_find.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/field_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::orders {

namespace {

using quil::DateEdit;
using quil::NumberEdit;

using didodevo::DateOf;

QCheckBox* Box(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Runs an action of the list window when it answers it.
void Ask(QObject* list, const char* method, bool flag, bool withFlag) {
  // The caller's list_ is a QPointer, so it reads null once the list window is destroyed, and the
  // action is then dropped.
  if (!list) return;
  // The lookup wants the full signature while the invocation takes the bare name: TAGFORDESPATCH
  // with a flag is looked up as "TAGFORDESPATCH(bool)". A slot declared with another parameter
  // list is not matched and is skipped.
  const QByteArray signature = withFlag ? QByteArray(method) + "(bool)" : QByteArray(method) + "()";
  if (list->metaObject()->indexOfMethod(signature.constData()) < 0) return;
  if (withFlag) {
    QMetaObject::invokeMethod(list, method, Q_ARG(bool, flag));
  } else {
    QMetaObject::invokeMethod(list, method);
  }
}

}  // namespace

ORDERLISTFIND::ORDERLISTFIND(QObject* owner, xbase::DataServer* orders, QObject* list)
    : PelDataDialog(owner, orders), list_(list) {
  setWindowTitle("Find an Order");
  mORDER = NumberEdit(this, "ORDER", 8, "MORDER");
  mCUSTORDNO = new QLineEdit(this);
  mCUSTORDNO->setMaxLength(30);
  mCUSTORDNO->setObjectName("MCUSTORDNO");
  mCLIENTREF = NumberEdit(this, "CLIENTREF", 6, "MCLIENTREF");
  mPRINTEDI = DateEdit(this, "PRINTEDI", "MPRINTEDI");
  mRUNREF = NumberEdit(this, "RUNREF", 10, "MRUNREF");
  mTOBEDEL = DateEdit(this, "TOBEDEL", "MTOBEDEL");
  mMANUALREF = NumberEdit(this, "MANUALREF", 8, "MMANUALREF");
  ITEMBOX = Box(this, "Show Items", "ITEMBOX");
  DELBOX = Box(this, "Add Delivery Charge", "DELBOX");
  TAGBOX = Box(this, "Tag For Invoicing", "TAGBOX");
  TAGDESP = Box(this, "Tag Order Into Despatch", "TAGDESP");
  OPTBOX = Box(this, "Tag For Optimising", "OPTBOX");
  TAGCUTBOX = Box(this, "Tag As Cut", "TAGCUTBOX");
  TAGDESPPRINT = Box(this, "Print Despatch Docket(s)", "TAGDESPPRINT");
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* form = new QFormLayout;
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  form->addRow(label("Order/Invoice Number :"), mORDER);
  form->addRow(label("Customer Order Number :"), mCUSTORDNO);
  form->addRow(label("Client Reference :"), mCLIENTREF);
  form->addRow(label("Invoice Printed Date :"), mPRINTEDI);
  form->addRow(label("Running Sheet Reference :"), mRUNREF);
  form->addRow(label("Scheduled Delivery Date :"), mTOBEDEL);
  form->addRow(label("Manual Item Identifier:"), mMANUALREF);
  auto* boxes = new QVBoxLayout;
  for (QCheckBox* b : {ITEMBOX, DELBOX, TAGBOX, TAGDESP, OPTBOX, TAGCUTBOX, TAGDESPPRINT}) {
    boxes->addWidget(b);
    // The clicked signal comes from the user's click and not from setChecked(), so changing a tick
    // in code does not run ButtonClick.
    connect(b, &QCheckBox::clicked, this, [this, b] { ButtonClick(b); });
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  auto* top = new QHBoxLayout;
  top->addLayout(form, 2);
  top->addLayout(boxes, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &ORDERLISTFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // These boxes start disabled and the switch below grants them by module. ITEMBOX is left out, so
  // showing the items is offered in whichever module runs.
  for (QCheckBox* b : {OPTBOX, TAGBOX, DELBOX, TAGDESP, TAGCUTBOX, TAGDESPPRINT}) b->setEnabled(false);
  switch (peldll::ModuleID()) {
    case kModuleAccounts:
      TAGBOX->setEnabled(true);
      DELBOX->setEnabled(true);
      break;
    case kModuleProduction:
      for (QCheckBox* b : {TAGBOX, DELBOX, TAGDESP, TAGCUTBOX}) b->setEnabled(true);
      break;
    case kModuleOptimising:
      OPTBOX->setEnabled(true);
      break;
    case kModuleOrderEntry:
      if (didodevo::GETAPPVARLTAGINVINOE()) TAGBOX->setEnabled(true);
      break;
    default:
      break;
  }
  mORDER->setFocus();
}

// Narrows the dialog to one action. With on true the listed fields and boxes are disabled, then
// the ticked box itself is enabled again so it can be unticked; control must not be null in that
// case. mORDER is not in the list, which keeps the order number open for typing.
void ORDERLISTFIND::CONTROLABLE(bool on, QWidget* control) {
  for (QWidget* w : std::initializer_list<QWidget*>{mCUSTORDNO, mCLIENTREF, mPRINTEDI, mRUNREF, mTOBEDEL, mMANUALREF,
                                                    ITEMBOX, DELBOX, TAGBOX, TAGDESP, OPTBOX, TAGCUTBOX}) {
    w->setEnabled(!on);
  }
  if (on) {
    TAGDESPPRINT->setEnabled(false);
    control->setEnabled(true);
  }
}

void ORDERLISTFIND::ButtonClick(QWidget* control) {
  PelDataDialog::ButtonClick(control);
  // The docket box is disabled on each click and enabled again only in the TAGDESP branch, or by
  // the last line when it was itself the box clicked.
  TAGDESPPRINT->setEnabled(false);
  auto* box = qobject_cast<QCheckBox*>(control);
  if (!box) return;
  if (box == ITEMBOX) {
    mORDER->setFocus();
  } else if (box == TAGBOX) {
    mORDER->setFocus();
    CONTROLABLE(box->isChecked(), box);
    // CONTROLABLE has just disabled DELBOX with the rest, but its tick is the flag sent with
    // TAGFORINVOICE, so it must be usable beside TAGBOX.
    if (box->isChecked()) DELBOX->setEnabled(true);
  } else if (box == OPTBOX || box == TAGCUTBOX) {
    mORDER->setFocus();
    CONTROLABLE(box->isChecked(), box);
  } else if (box == TAGDESP) {
    mORDER->setFocus();
    CONTROLABLE(box->isChecked(), box);
    TAGDESPPRINT->setEnabled(true);
  }
  box->setEnabled(true);
}

// One criterion is used, the first filled in by the order of the tests below: with order number
// 1234 and client 55 both typed, only IORDER is searched and the client is ignored. Returns false
// when there is no server, no criterion or no exact match.
bool ORDERLISTFIND::Search() {
  xbase::DataServer* s = server();
  if (!s) return false;
  const double order = Num(mORDER->value());
  const std::string custOrdNo = runtime::AllTrim(mCUSTORDNO->text().toStdString());
  const double client = Num(mCLIENTREF->value());
  const runtime::Date printed = peldll::DateShown(mPRINTEDI);
  const double run = Num(mRUNREF->value());
  const runtime::Date scheduled = peldll::DateShown(mTOBEDEL);
  const double manual = Num(mMANUALREF->value());
  // A refused setOrder returns before the seek, so a key is not looked up under the wrong index. A
  // soft seek that misses still moves the server to the next higher key, while found() stays
  // false.
  const auto seek = [s](const char* tag, const runtime::Value& key, bool soft) {
    if (!s->setOrder(tag)) return false;
    s->seek(key, soft);
    return s->found();
  };
  // Tagging turns the soft seek off, so a mistyped number does not settle on the neighbouring
  // order.
  if (order != 0) return seek("IORDER", order, !(TAGDESP->isChecked() || TAGBOX->isChecked()));
  if (!printed.isBlank()) return seek("IDATE", printed, true);
  if (!custOrdNo.empty()) return seek("ICUSTNO", runtime::Upper(custOrdNo), true);
  // This index and the client one are searched with text keys, so the number is right-justified to
  // the key's width: client 55 becomes four blanks and "55". Another width would miss.
  if (run != 0) return seek("DRUNREF", runtime::Str(run, 10), true);
  if (client != 0) return seek("ICLIDATE", runtime::Str(client, 6), true);
  if (!scheduled.isBlank()) return seek("ITOBEDEL", runtime::DTOS(scheduled), true);
  if (manual != 0) {
    // The items carry no manual identifier here, so none is found.
    pel2dll::WarningMessage("Manual Item Identifier Not Found");
  }
  return false;
}

// The tick boxes are not touched, so the next number typed gets the same action.
void ORDERLISTFIND::Clear() {
  mORDER->setValue(runtime::Value(0.0));
  mCUSTORDNO->clear();
  mCLIENTREF->setValue(runtime::Value(0.0));
  mPRINTEDI->setValue(runtime::Value(runtime::Date()));
  mRUNREF->setValue(runtime::Value(0.0));
  mTOBEDEL->setValue(runtime::Value(runtime::Date()));
  mORDER->setFocus();
}

void ORDERLISTFIND::FINDBUTTON() {
  // Both dates must pass before Search reads them, otherwise the dialog stays open with nothing
  // searched.
  if (!peldll::DateTyped(mPRINTEDI, nullptr) || !peldll::DateTyped(mTOBEDEL, nullptr)) return;
  const bool found = Search();
  // Only a found order keeps the dialog open here; a miss falls through to accept() and closes it.
  // The two actions are tested separately, so both run when both boxes are ticked, despatch first.
  if (found && (TAGDESP->isChecked() || TAGBOX->isChecked())) {
    if (TAGDESP->isChecked()) Ask(list_, "TAGFORDESPATCH", TAGDESPPRINT->isChecked(), true);
    if (TAGBOX->isChecked()) Ask(list_, "TAGFORINVOICE", DELBOX->isChecked(), true);
    Clear();
    return;
  }
  if (found && OPTBOX->isChecked()) {
    Ask(list_, "OPTIMISEORDER", false, false);
    // Emptying the number alone is enough for the next round, because Search tries the order
    // number before the other criteria.
    mORDER->setValue(runtime::Value(0.0));
    mORDER->setFocus();
    return;
  }
  // The items are asked for before accept(), while the server still stands on the order just
  // found.
  if (found && ITEMBOX->isChecked()) Ask(list_, "ORDERITEM", false, false);
  accept();
}

}  // namespace didodevo::orders
