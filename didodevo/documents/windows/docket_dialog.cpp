/*
 * Shows the docket dialog for one order and turns its state into a print run. The constructor
 * builds and wires the controls, then POSTINIT fills them from the order, its client, its items
 * and the settings. While the user edits, leaving the invoice or tough count adjusts the related
 * tick boxes through the event filter. A press gathers everything with options(), hands it to the
 * free function PRINTDOCKET, keeps the result in last_ and closes the dialog. PressDespatchDockets
 * takes the same path without showing the window, so the controls are the source of the options in
 * both cases.
 */
#include "didodevo/documents/windows/docket_dialog.h"

#include "didodevo/data/column_number.h"
#include "didodevo/documents/windows/ticket_run.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

// The range also limits values set from code: a default of 120 becomes 99 and a negative one
// becomes 0.
QSpinBox* Count(QWidget* parent, const char* name) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(0, 99);
  return s;
}
QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  return c;
}
constexpr int kAccountsModule = 32;  // accounts receivable

}  // namespace

// Signals are connected before POSTINIT runs, so the choices made there pass through the same
// handlers as a user's click.
DOCKETPRINT::DOCKETPRINT(QWidget* parent, int order) : QDialog(parent), order_(order) {
  setObjectName("DOCKETPRINT");
  setWindowTitle("Print Dockets");
  MOECUT = Count(this, "MOECUT");
  MOESERVICE = Count(this, "MOESERVICE");
  MOEBEVEL = Count(this, "MOEBEVEL");
  MOETOUGH = Count(this, "MOETOUGH");
  MOEDESPATCH = Count(this, "MOEDESPATCH");
  MOEINVOICE = Count(this, "MOEINVOICE");
  MJOB = Count(this, "MJOB");
  TAGDEL = Check(this, "TAGDEL", "Mark As Delivered");
  TAG = Check(this, "TAG", "Mark Invoice As Printed");
  PICFLAG = Check(this, "PICFLAG", "Print Invoice Credits:");
  LORDERCONFIRMATION = Check(this, "LORDERCONFIRMATION", "Order Confirmation");
  PRINTLABELS = Check(this, "PRINTLABELS", "Print Labels");
  RENUMBERFLAG = Check(this, "RENUMBERFLAG", "Re-Number Items:");
  DUPINVOICE = Check(this, "DUPINVOICE", "Suppress 'Duplicate' On Invoice:");
  PEMAILFLAG = Check(this, "PEMAILFLAG", "Preview EMail:");
  auto* labelWhen = new QGroupBox(this);
  labelsNow = new QRadioButton("Print Labels Now", labelWhen);
  labelsLater = new QRadioButton("Print Labels Later", labelWhen);
  auto* lw = new QVBoxLayout(labelWhen);
  lw->addWidget(labelsNow);
  lw->addWidget(labelsLater);
  auto* labelKind = new QGroupBox(this);
  perLine = new QRadioButton("1 label per line item", labelKind);
  perUnit = new QRadioButton("1 label per unit", labelKind);
  auto* lk = new QVBoxLayout(labelKind);
  lk->addWidget(perLine);
  lk->addWidget(perUnit);
  auto* payment = new QGroupBox(this);
  payment->setObjectName("PAYMENTTYPE");
  paidFull = new QRadioButton("Paid In Full", payment);
  paidDeposit = new QRadioButton("Paid Deposit", payment);
  paidNil = new QRadioButton("Paid Nil", payment);
  MCREDIT = new QLineEdit(this);
  MCREDIT->setObjectName("MCREDIT");
  MPTYPE = new QComboBox(this);
  MPTYPE->setObjectName("MPTYPE");
  // Entries keep the table's order because options() reports the payment type as the list position
  // plus one; the first entry is sent as 1.
  for (const runtime::Value& entry : pel3dll::TableExpand("PAYMENT TYPE", 1))
    MPTYPE->addItem(QString::fromStdString(runtime::AllTrim(entry.text())));
  auto* pw = new QGridLayout(payment);
  pw->addWidget(paidFull, 0, 0);
  pw->addWidget(paidDeposit, 1, 0);
  pw->addWidget(paidNil, 2, 0);
  pw->addWidget(new QLabel("If Not Paid In Full, Amount Paid:", payment), 3, 0);
  pw->addWidget(MCREDIT, 3, 1);
  pw->addWidget(new QLabel("Payment Type:", payment), 4, 0);
  pw->addWidget(MPTYPE, 4, 1);
  CLIENT = new QLabel(this);
  CLIENT->setObjectName("CLIENT");
  ORDER = new QLabel(this);
  ORDER->setObjectName("ORDER");
  QFont big = ORDER->font();
  big.setPointSize(14);
  big.setBold(true);
  ORDER->setFont(big);

  // The row labels are the code table's names of the five kinds.
  const runtime::Array stations = pel3dll::TableExpand("SERVICE STATION");
  const char* defaults[] = {"Cutting:", "Services:", "Bevel:", "Tough:", "Despatch:"};
  const char* kindNames[] = {"Cutting", "Services", "Bevel", "Tough", "Despatch"};
  auto* counts = new QGridLayout;
  counts->addWidget(new QLabel("<b>Docket</b>", this), 0, 0);
  counts->addWidget(new QLabel("<b>Qty</b>", this), 0, 1);
  QSpinBox* kinds[] = {MOECUT, MOESERVICE, MOEBEVEL, MOETOUGH, MOEDESPATCH};
  // Table entries count from 1 and the arrays from 0, so k = 0 reads entry 1, Cutting. The row
  // label and the ticket title fall back separately: an empty name shows the default with its
  // colon, and an empty print text stores the plain kind name in labels_. The order of kinds must
  // match defaults, kindNames and labels_.
  for (int k = 0; k < 5; ++k) {
    const std::string name = pel3dll::TableGet(stations, k + 1);
    // The label is the printed ticket's title: never a placeholder.
    const std::string printed = pel3dll::TablePrintText(stations, k + 1);
    labels_[k] = printed.empty() ? kindNames[k] : printed;
    counts->addWidget(new QLabel(QString::fromStdString(name.empty() ? defaults[k] : name + ":"), this), k + 1, 0);
    counts->addWidget(kinds[k], k + 1, 1);
  }
  counts->addWidget(new QLabel("Invoice:", this), 6, 0);
  counts->addWidget(MOEINVOICE, 6, 1);
  counts->addWidget(new QLabel("Job/Site Ticket:", this), 7, 0);
  counts->addWidget(MJOB, 7, 1);

  auto* options = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{TAGDEL, TAG, PICFLAG, LORDERCONFIRMATION, PRINTLABELS, labelWhen,
                                                    labelKind, RENUMBERFLAG, DUPINVOICE, PEMAILFLAG})
    options->addWidget(w);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Client:", this));
  top->addWidget(CLIENT, 1);
  top->addWidget(new QLabel("Order:", this));
  top->addWidget(ORDER);
  auto* body = new QHBoxLayout;
  body->addLayout(counts);
  body->addLayout(options);
  body->addWidget(payment);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char*> texts[] = {
      {"Preview", "Print to the screen for previewing"},
      {"Print", "Print directly to the printer."},
      {"Email", "Email to the client.  Do not produce hard copy."},
      {"Production", "Put order into production.  No dockets printed."},
      {"Proof Only", "Print a proof copy.  Order is not put into production."},
      {"Despatch Only", "Print despatch copies only."},
      {"Cancel", ""}};
  // Paired with texts by position, so a button added or moved in one array needs the same change
  // in the other, and the loop bound must follow.
  void (DOCKETPRINT::*handlers[])() = {&DOCKETPRINT::PREVIEWBUTTON, &DOCKETPRINT::PRINTBUTTON,
                                       &DOCKETPRINT::EMAILBUTTON,   &DOCKETPRINT::PRODUCTIONBUTTON,
                                       &DOCKETPRINT::PROOFBUTTON,   &DOCKETPRINT::DESPATCHBUTTON,
                                       &DOCKETPRINT::CANCELBUTTON};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QPushButton(texts[i].first, this);
    b->setToolTip(texts[i].second);
    // Push buttons in a Qt dialog are auto-default otherwise, and Enter in a count or amount field
    // could then start a preview or print.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handlers[i]);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body);
  layout->addLayout(buttons);

  // Runs only when the tick actually changes, so POSTINIT has to disable both groups itself for
  // the initial unticked state.
  connect(PRINTLABELS, &QCheckBox::toggled, this, [labelWhen, labelKind](bool on) {
    labelWhen->setEnabled(on);
    labelKind->setEnabled(on);
  });
  // A change of choice emits toggled for the button going off as well as the one going on; only
  // the latter may set the amount. Paid in full shows the order's balance to two decimals and
  // locks it.
  connect(paidFull, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    MCREDIT->setText(QString::number(balance_, 'f', 2));
    MCREDIT->setEnabled(false);
    MPTYPE->setEnabled(true);
  });
  // A deposit starts at 0.00 and is the one choice that lets the amount be typed.
  connect(paidDeposit, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    MCREDIT->setText("0.00");
    MCREDIT->setEnabled(true);
    MPTYPE->setEnabled(true);
  });
  connect(paidNil, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    MCREDIT->setText("0.00");
    MCREDIT->setEnabled(false);
    MPTYPE->setEnabled(false);
  });
  // The event filters are installed after the controls are filled, so only later focus changes
  // reach EDITFOCUSCHANGE.
  POSTINIT();
  MOEINVOICE->installEventFilter(this);
  MOETOUGH->installEventFilter(this);
  MOECUT->setFocus();
}

// Loads the order and derives the starting state of the controls. When the order cannot be found
// it returns early, leaving the counts at 0 and the remaining controls as the constructor made
// them.
void DOCKETPRINT::POSTINIT() {
  INVOICE inv;
  didodevo::CLIENT client;
  GLASS glass;
  glass.goTop();
  if (!inv.setOrder("IORDER") || !inv.seek(Value(static_cast<double>(order_)))) return;
  client.setOrder("CLREF");
  client.seek(inv.fieldGet("CLIENTREF"));
  terms_ = pel3dll::TableGet(pel3dll::TableExpand("PAYMENT TERMS"), client.fieldGet("TERMS").number());
  balance_ = inv.fieldGet("BAL").number();
  std::vector<int> services;
  bool tough = false;
  {
    DELIVERYLIST items;
    DELSERV serv;
    items.setOrder("DORDER");
    serv.setOrder("DELSERV");
    if (items.seek(Value(static_cast<double>(order_)))) {
      // Relies on the DORDER order keeping an order's items together: the walk starts at the first
      // match and ends at the first item of another order. One item with a nonzero TOUGHSTAT is
      // enough to set tough.
      for (; !items.eof() && Int(items, "ORDER") == order_; items.skip()) {
        tough = tough || items.fieldGet("TOUGHSTAT").number() != 0;
        int n = 0;
        // The service records are matched on the item reference as text of width 8, so the seek
        // key and the loop test must be formatted alike.
        const std::string key = runtime::Str(items.fieldGet("DELREF").number(), 8);
        if (serv.seek(Value(key), true))
          for (; !serv.eof() && runtime::Str(serv.fieldGet("DELREF").number(), 8) == key; serv.skip())
            n += serv.fieldGet("STATIONREF").number() != 0 ? 1 : 0;
        // One entry is added per item, even when it has no services. An item whose service records
        // hold stations 3, 0 and 5 adds 2, since station 0 is not counted.
        services.push_back(n);
      }
    }
  }
  // The proposed date counts the order's processing days from today plus
  // the minimum lead days.
  if (inv.fieldGet("TOBEDEL").date().isBlank())
    proposedDue_ = SCHEDULEDDELIVERYDATE(OrderProcessingDays(order_), GETMINLEADDAYS());
  const DocketDefaults d{Int(glass, "OECUT"),
                         Int(glass, "OESERVICE"),
                         Int(glass, "OEBEVEL"),
                         Int(glass, "OETOUGH"),
                         Int(glass, "OEDESPATCH"),
                         Int(glass, "OEINVOICE"),
                         glass.fieldGet("OESERVCOPY").logic()};
  // The settings give the base counts, and the items' services, the tough flag, the payment terms
  // and the client's INVGOODS flag go in with them to decide the copies shown.
  const DocketCopies c = DefaultCopies(d, services, tough, terms_, client.fieldGet("INVGOODS").logic());
  MOECUT->setValue(c.cut);
  MOESERVICE->setValue(c.services);
  MOEBEVEL->setValue(c.bevel);
  MOETOUGH->setValue(c.tough);
  MOEDESPATCH->setValue(c.despatch);
  MOEINVOICE->setValue(c.invoice);
  // The setting names are numbered from 1, so LFMAN1 and LRB1 belong to index 0, the cutting
  // docket, and the fifth pair to despatch.
  for (int k = 0; k < 5; ++k) {
    routing_.filterManufactured[k] = glass.fieldGet("LFMAN" + std::to_string(k + 1)).logic();
    routing_.hideRebatch[k] = glass.fieldGet("LRB" + std::to_string(k + 1)).logic();
  }
  CLIENT->setText(QString::fromStdString(runtime::Trim(client.fieldGet("SEARCHNAME").text())));
  ORDER->setText(QString::fromStdString(runtime::Str(order_, 8)));
  // These three flags must be set before InvoiceTagOpen is called below, which reads them.
  delivered_ = !inv.fieldGet("DELDATE").date().isBlank();
  invoiced_ = !inv.fieldGet("PRINTEDI").date().isBlank();
  secTag_ = glass.fieldGet("SECTAG").logic();
  TAG->setEnabled(InvoiceTagOpen(c.invoice));
  // The default tick is set even when the box is disabled; options() therefore checks the enabled
  // state as well.
  TAG->setChecked(GETDEFINVTAG());
  perUnit->setChecked(true);
  labelsNow->setChecked(true);
  PEMAILFLAG->setChecked(true);
  labelsNow->parentWidget()->setEnabled(false);
  perUnit->parentWidget()->setEnabled(false);
  // Cash on delivery by the client's terms, not by a word in its name.
  paidNil->parentWidget()->setEnabled(TermsAreCod(terms_));
  paidNil->setChecked(true);
  MCREDIT->setEnabled(false);
  MPTYPE->setEnabled(false);
  const bool mayOmitDuplicate = CHECKSECURITY(didodevo::rights::kSuppressDuplicateInvoice, false);
  DUPINVOICE->setVisible(mayOmitDuplicate);
  DUPINVOICE->setEnabled(mayOmitDuplicate);
}

// Decides whether the invoice may be marked as printed when the dialog opens. A count of 0, a
// delivered order or an invoice already printed rules it out in every module; otherwise the
// accounts module may always tag, and other modules need the SECTAG setting.
bool DOCKETPRINT::InvoiceTagOpen(int invoices) const {
  if (invoices == 0 || delivered_ || invoiced_) return false;
  return peldll::ModuleID() == kAccountsModule || secTag_;
}

// Reacts to the count that has just lost focus. For the invoice count it reopens or closes the
// tagging boxes and moves the focus to TAG when open. For the tough count it can tick the labels
// box but does not untick it when the count returns to 0.
void DOCKETPRINT::EDITFOCUSCHANGE(QWidget* left) {
  if (left == MOEINVOICE) {
    // In accounts receivable the invoice may be tagged whatever the count.
    const bool open =
        peldll::ModuleID() == kAccountsModule || (MOEINVOICE->value() != 0 && !delivered_ && !invoiced_ && secTag_);
    TAG->setEnabled(open);
    DUPINVOICE->setEnabled(open && CHECKSECURITY(didodevo::rights::kSuppressDuplicateInvoice, false));
    if (open) TAG->setFocus();
  } else if (left == MOETOUGH) {
    if (MOETOUGH->value() != 0 && GETPTLAB()) {
      // Ticked without opening the label choices: they keep their defaults.
      const QSignalBlocker quiet(PRINTLABELS);
      PRINTLABELS->setChecked(true);
    }
  }
}

// The event is passed on to the base class instead of being swallowed, so the spin box still does
// its own focus handling.
bool DOCKETPRINT::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == MOEINVOICE || watched == MOETOUGH))
    EDITFOCUSCHANGE(static_cast<QWidget*>(watched));
  return QDialog::eventFilter(watched, event);
}

// The right is checked again at the time of the press, so the tick alone is not enough to leave
// out the word on the invoice.
bool DOCKETPRINT::suppressDuplicate() const {
  return DUPINVOICE->isChecked() && CHECKSECURITY(didodevo::rights::kSuppressDuplicateInvoice, false);
}

// Takes a snapshot of the controls for one press, together with the values POSTINIT worked out.
// The copies are listed by position and must follow the member order of DocketCopies.
DocketOptions DOCKETPRINT::options() const {
  DocketOptions o;
  o.copies = {MOECUT->value(),      MOESERVICE->value(), MOEBEVEL->value(), MOETOUGH->value(),
              MOEDESPATCH->value(), MOEINVOICE->value(), MJOB->value()};
  o.routing = routing_;
  o.terms = terms_;
  o.renumber = RENUMBERFLAG->isChecked();
  o.labels = PRINTLABELS->isChecked();
  o.labelsLater = labelsLater->isChecked();
  o.labelsPerUnit = perUnit->isChecked();
  // A credit is taken only for cash-on-delivery terms with full or deposit chosen; in other cases
  // the fields keep their defaults. Text that is not a number converts to 0.
  if (paidNil->parentWidget()->isEnabled() && !paidNil->isChecked()) {
    o.credit = runtime::Round(MCREDIT->text().toDouble(), 2);
    o.paymentType = MPTYPE->currentIndex() + 1;
  }
  o.proposedDue = proposedDue_;
  o.previewEmail = PEMAILFLAG->isChecked();
  // A box can be ticked yet disabled, and such a tick must not mark the invoice.
  o.markInvoicePrinted = TAG->isEnabled() && TAG->isChecked();
  o.suppressDuplicate = suppressDuplicate();
  o.markDelivered = TAGDEL->isEnabled() && TAGDEL->isChecked();
  o.orderConfirmation = LORDERCONFIRMATION->isChecked();
  o.docStore = DOCSTORECUT();
  o.kindLabels = labels_;
  return o;
}

// The default outputs are built on the first press and only when no print output was supplied, so
// a caller can set its own beforehand. Later calls reuse the same outputs.
void DOCKETPRINT::PRINTDOCKET(int mode) {
  if (!outputs.print) {
    didodevo::CLIENT client;
    INVOICE inv;
    client.setOrder("CLREF");
    if (inv.setOrder("IORDER") && inv.seek(Value(static_cast<double>(order_)))) client.seek(inv.fieldGet("CLIENTREF"));
    outputs = DefaultDocketOutputs(runtime::Trim(client.fieldGet("SEARCHNAME").text()),
                                   static_cast<long>(client.fieldGet("CLIENTREF").number()));
  }
  // The qualified name is required: inside the class, PRINTDOCKET alone would find this method and
  // not the free function.
  last_ = documents::PRINTDOCKET(order_, mode, options(), outputs);
  // The confirmation went with this press; another press asks again.
  if (last_.orderConfirmations > 0) LORDERCONFIRMATION->setChecked(false);
}

// The dialog closes whatever the outcome of the run; the result remains available through
// lastPress().
void DOCKETPRINT::Press(int mode) {
  PRINTDOCKET(mode);
  accept();
}

// The counts go into the spin boxes first because options() reads them from there. Setting them
// from code causes no focus change, so TAG keeps the state POSTINIT gave it.
void DOCKETPRINT::DESPATCHBUTTONPROCESS(int despatch, int invoice) {
  MOEDESPATCH->setValue(despatch);
  MOEINVOICE->setValue(invoice);
  Press(kDespatchOnly);
}

// Runs the despatch press on a dialog that is never shown, with two despatch copies and the given
// number of invoices. Supplied outputs must be assigned before the press, since that is when
// missing ones are replaced by defaults. The result is returned by value because the dialog ends
// with this function.
PressResult PressDespatchDockets(QWidget* owner, int order, const DocketOutputs* outputs, int invoices) {
  QWidget* shell = peldll::WindowOwner(owner);
  DOCKETPRINT docket(shell, order);
  if (outputs != nullptr) docket.outputs = *outputs;
  docket.DESPATCHBUTTONPROCESS(2, invoices);
  return docket.lastPress();
}

}  // namespace didodevo::documents
