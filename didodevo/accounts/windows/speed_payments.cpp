/*
 * Keys receipts into a batch table one line at a time, sums that batch by payment type and hands
 * it over for posting. The list opens the entry form on a separate table from OwnRecordTable, so
 * the form's moves and locks don't go through the list's own table object, and a callback redraws
 * the grid after each committed save. In the form, leaving the invoice field runs the lookup that
 * sets found_, clientRef_ and jobref_; SAVEDATA depends on those three and refuses while found_ is
 * false. The totals window opens its own table and does not follow later changes. Posting checks
 * the right, counts the lines and asks before it starts.
 */
#include "didodevo/accounts/windows/speed_payments.h"

#include "peldll/windows/own_record.h"
#include "peldll/windows/typed_date.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/column_number.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/calc_edits.h"
#include "quillet/date_edits.h"

namespace didodevo::accounts {

namespace {

using runtime::Value;

// The "PAYMENT TYPE" pairs, trimmed.
std::vector<std::pair<std::string, int>> Types() {
  // Entries that are not a text followed by a number are passed over, so the callers can use both
  // halves without testing them again.
  didodevo::PAYMENT p;
  std::vector<std::pair<std::string, int>> out;
  for (const Value& pair : p.SHOWTYPE()) {
    if (pair.isArray() && pair.array().size() >= 2 && pair.array()[0].isText() && pair.array()[1].isNumber())
      out.emplace_back(runtime::AllTrim(pair.array()[0].text()), static_cast<int>(pair.array()[1].number()));
  }
  return out;
}

// Transform pads to the width of the picture, hence the trim before the dollar sign goes on:
// 1234.5 becomes "$1,234.50".
QString Money(double v) {
  return QString::fromStdString("$" + runtime::AllTrim(runtime::Transform(Value(v), "999,999,999.99")));
}

}  // namespace

// Four columns come straight from the batch table; client and type are computed for each row,
// because the batch stores just their numbers.
void SPEEDPAYMENTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::SPEEDPAY& batch) {
  g.use(&batch, {"INVOICE", "SPEEDDATE", "AMOUNT", "DESCRIPT"});
  // The column's function holds the shared pointer, so this one lookup table stays open as long as
  // the column does and is not reopened for each cell.
  auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
  (void)clients->setOrder("CLREF");
  auto* client = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
    return Value(s.eof() ? std::string() : clients->SEEKCLIENT(Num(s, "CLIENTREF")));
  }));
  client->setCaption("Client");
  client->setLength(50);
  client->setWidth(200);
  g.openColumn(client, 1);
  // The type list is read once, when the grid is built, and then shared by all rows.
  auto types = std::make_shared<std::vector<std::pair<std::string, int>>>(Types());
  auto* type = g.addColumn(grid::GridColumn("TYPE", 'C', [types](xbase::DataServer& s) {
    const int t = static_cast<int>(Num(s, "PTYPE"));
    for (const auto& [text, number] : *types)
      if (number == t && !s.eof()) return Value(text);
    // A type number that is not in the list, or a table standing at its end, shows as an empty
    // cell.
    return Value(std::string());
  }));
  type->setCaption("Type");
  type->setLength(30);
  type->setWidth(100);
  g.openColumn(type, 4);
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

// --- the entry form

SPEEDPAYMENTFORM::SPEEDPAYMENTFORM(QObject* owner, std::unique_ptr<didodevo::SPEEDPAY> batch, bool adding,
                                   std::function<void()> saved)
    : PelDataWindow(owner, peldll::WindowRecord(), {adding}),
      own_(std::move(batch)),
      batch_(*own_),
      saved_(std::move(saved)),
      adding_(adding) {
  // batch_ refers to the table that own_ holds. Members are initialised in the order the class
  // declares them, so own_ must stay declared ahead of batch_.
  setObjectName("SPEEDPAYMENTFORM");
  setWindowTitle("Speed Payment Details");
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Puts a label and its control on the same grid row, then moves row on. The message and the
  // buttons further down use the same counter, so the order of these calls is the order on screen.
  const auto line = [&](const char* label, QWidget* control) {
    grid->addWidget(new peldll::PelFixedText(this, label), row, 0);
    grid->addWidget(control, row++, 1);
  };
  MORDER = new QLineEdit(this);
  MORDER->setObjectName("MORDER");
  MORDER->setMaxLength(8);
  MORDER->setAlignment(Qt::AlignRight);
  // The pattern accepts an empty field as well. Qt holds back editingFinished while a validator
  // finds the text unacceptable, so an empty field still reports that it was left, and
  // EDITFOCUSCHANGE ignores it.
  MORDER->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,8}"), MORDER));
  line("Invoice:", MORDER);
  MCLIENTREF = new QLineEdit(this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  line("Client:", MCLIENTREF);
  MAMOUNT = new quil::CalcSLE(this);
  MAMOUNT->SetFieldSpec({"AMOUNT", 'N', 12, 2});
  MAMOUNT->setObjectName("MAMOUNT");
  line("Amount:", MAMOUNT);
  MPTYPE = new peldll::PelcomboBox(this);
  MPTYPE->setObjectName("MPTYPE");
  {
    // Each entry pairs the text shown with its type number; the number is what findData looks for
    // and what SAVEDATA reads back through currentData.
    runtime::Array list;
    for (const auto& [text, number] : Types())
      list.push_back(Value(runtime::Array{Value(text), Value(static_cast<double>(number))}));
    (void)MPTYPE->FillUsing(list);
  }
  line("Type:", MPTYPE);
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(25);
  line("Notes:", MDESCRIPT);
  MSPEEDDATE = new quil::DateSle(this);
  MSPEEDDATE->SetFieldSpec({"SPEEDDATE", 'D', 8, 0});
  MSPEEDDATE->setObjectName("MSPEEDDATE");
  line("Date:", MSPEEDDATE);
  message = new QLabel(" ", this);
  message->setObjectName("MESSAGE");
  grid->addWidget(message, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  saveExit = new peldll::ButtonSaveExit(this);
  saveExit->setObjectName("SAVEBUTTON");
  saveAdd = new peldll::ButtonSaveAdd(this, "Save and Add Another");
  saveAdd->setObjectName("SAVEADDBUTTON");
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addStretch();
  buttons->addWidget(saveExit);
  buttons->addWidget(saveAdd);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 2);
  connect(saveExit, &QPushButton::clicked, this, &SPEEDPAYMENTFORM::SAVEBUTTON);
  connect(saveAdd, &QPushButton::clicked, this, &SPEEDPAYMENTFORM::SAVEADDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  connect(MORDER, &QLineEdit::editingFinished, this, &SPEEDPAYMENTFORM::EDITFOCUSCHANGE);
  PostInit();
  if (adding_) {
    MSPEEDDATE->setValue(Value(runtime::Date::Today()));
    MAMOUNT->setValue(Value(0.0));
    // Type 1 is preselected. If the list lacks it, findData gives -1, nothing is selected, and
    // SAVEDATA would store type 0.
    MPTYPE->setCurrentIndex(MPTYPE->findData(1));
  } else if (!batch_.eof()) {
    // The record number is kept so that SAVEDATA can return to this line before locking it. If the
    // table stood at its end, line_ stays 0 and SAVEDATA refuses.
    line_ = batch_.recNo();
    // Taken before the controls are filled, as the state that SAVEDATA later compares with the
    // record through loadedAs.
    loaded_.take(batch_);
    for (const auto& [field, caption] : {std::pair{"INVOICE", "Invoice"},
                                         {"SPEEDDATE", "Date"},
                                         {"PTYPE", "Type"},
                                         {"AMOUNT", "Amount"},
                                         {"DESCRIPT", "Notes"}})
      loaded_.name(field, caption);
    // The invoice's client and job follow the invoice the save writes.
    loaded_.decides("CLIENTREF");
    loaded_.decides("JOBREF");
    MORDER->setText(QString::fromStdString(runtime::NTrim(Num(batch_, "INVOICE"))));
    MSPEEDDATE->setValue(batch_.fieldGet("SPEEDDATE"));
    MPTYPE->setCurrentIndex(MPTYPE->findData(static_cast<int>(Num(batch_, "PTYPE"))));
    MAMOUNT->setValue(Value(Num(batch_, "AMOUNT")));
    MDESCRIPT->setText(QString::fromStdString(runtime::Trim(batch_.fieldGet("DESCRIPT").text())));
  }
  // Setting the invoice text from code does not raise editingFinished, so no lookup has run yet,
  // even for an existing line. Both save buttons therefore start disabled; with the focus on the
  // invoice field, leaving it runs the lookup that enables them.
  Buttons(false);
  MORDER->setFocus();
  // The function reads adding_ when it is called, not now, because SAVEADDBUTTON can turn a form
  // opened on an existing line into one that adds. Record 0 stands for a line not yet written.
  peldll::MarkSaveButton(saveExit, [this] { return peldll::SaveMarkOf(&batch_, adding_ ? 0 : line_); });
}

void SPEEDPAYMENTFORM::Buttons(bool on) {
  saveExit->setEnabled(on);
  saveAdd->setEnabled(on);
}

// Decides whether the line can be saved, and collects the client and job that the save will write.
void SPEEDPAYMENTFORM::EDITFOCUSCHANGE() {
  if (MORDER->text().trimmed().isEmpty()) return;
  didodevo::INVOICE inv;
  // The order has to be chosen before the seek, since the number is looked up through it; if any
  // step fails, the invoice counts as not found.
  found_ = inv.setOrder("IORDER") && inv.seek(Value(runtime::Val(MORDER->text().toStdString()))) && !inv.eof();
  if (!found_) {
    message->setText(kInvoiceNotOnFile);
    // Back to zero, so that the next invoice found supplies its own balance. clientRef_ and
    // jobref_ keep their earlier values here, but found_ stops them from being saved.
    MAMOUNT->setValue(Value(0.0));
    Buttons(false);
    return;
  }
  const Value printed = inv.fieldGet("PRINTEDI");
  message->setText(QString::fromStdString(InvoicedText(true, runtime::DTOC(didodevo::DateOf(printed)))));
  // Kept in members because inv closes when this method returns, while SAVEDATA needs both values
  // later.
  clientRef_ = Num(inv, "CLIENTREF");
  jobref_ = Num(inv, "JOBREF");
  didodevo::CLIENTLOOKUP clients;
  MCLIENTREF->setText(QString::fromStdString(runtime::Trim(clients.SEEKCLIENT(clientRef_))));
  const Value amount = MAMOUNT->value();
  // An amount already entered is kept, and one that rounds to zero cents is replaced: 0.004 gives
  // way to the balance, 0.01 stays. A line loaded with 50.00 keeps its 50.00 even when the invoice
  // number is changed.
  if (!amount.isNumber() || runtime::Round(amount.number(), 2) == 0) MAMOUNT->setValue(Value(Num(inv, "BAL")));
  Buttons(true);
}

// The checks that need no record come first, so a missing invoice or an unusable date is turned
// away before a line is appended or locked.
bool SPEEDPAYMENTFORM::SAVEDATA() {
  if (!found_) return false;
  runtime::Date date;
  if (!peldll::DateTyped(MSPEEDDATE, &date)) return false;
  // A changed line is found again by its record number; if the table cannot go there, nothing is
  // written.
  if (!adding_ && (line_ == 0 || !batch_.goTo(line_))) return false;
  pel2dll::RecordEdit edit(batch_, adding_ ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!edit) return false;
  // The line as the form loaded it: only what the user changed is written;
  // a line deleted or a field changed elsewhere too is refused, told.
  if (!adding_ && !edit.loadedAs(&loaded_)) return edit.commit();
  const Value amount = MAMOUNT->value();
  edit.put("INVOICE", Value(runtime::Val(MORDER->text().toStdString())));
  edit.put("SPEEDDATE", Value(date));
  // With no type selected, currentIndex is -1 and 0 is stored.
  edit.put("PTYPE", Value(MPTYPE->currentIndex() < 0 ? 0.0 : MPTYPE->currentData().toDouble()));
  // Stored in whole cents, so 12.346 becomes 12.35; an amount field without a number is stored as
  // 0.
  edit.put("AMOUNT", Value(amount.isNumber() ? runtime::Round(amount.number(), 2) : 0.0));
  edit.put("DESCRIPT", Value(MDESCRIPT->text().toStdString()));
  // These come from the last lookup and not from a control, which keeps client and job in step
  // with the invoice found.
  edit.put("CLIENTREF", Value(clientRef_));
  edit.put("JOBREF", Value(jobref_));
  if (!edit.commit(adding_ ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return false;
  // Called after the commit has succeeded, so the list redraws with the new values in the table.
  if (saved_) saved_();
  return true;
}

void SPEEDPAYMENTFORM::SAVEBUTTON() {
  if (SAVEDATA()) close();
}

void SPEEDPAYMENTFORM::SAVEADDBUTTON() {
  if (!SAVEDATA()) return;
  // Whatever the form was opened for, the next save appends. After an existing line is changed and
  // saved here, a further save therefore adds a new line and does not overwrite that one.
  adding_ = true;
  loaded_.clear();
  // The next line needs a lookup of its own before SAVEDATA accepts it.
  found_ = false;
  // Zero lets EDITFOCUSCHANGE fill in the balance of the next invoice.
  MAMOUNT->setValue(Value(0.0));
  MORDER->clear();
  MCLIENTREF->clear();
  message->setText(" ");
  Buttons(false);
  MORDER->setFocus();
}

// --- the totals

SPEEDPAYMENTTOTALS::SPEEDPAYMENTTOTALS(QObject* owner) : PelDataWindow(owner, peldll::WindowRecord(), {false}) {
  setObjectName("SPEEDPAYMENTTOTALS");
  setWindowTitle("Speed Payment Totals");
  // The batch read through a table of the window's own: the list stays where it stands.
  didodevo::SPEEDPAY batch;
  // Deleted lines remain in the table until it is packed, so they are left out here. An empty
  // batch gives an empty list and the window still opens.
  std::vector<std::pair<int, double>> amounts;
  for (bool more = batch.goTop(); more && !batch.eof(); more = batch.skip(1))
    if (!batch.deleted()) amounts.emplace_back(static_cast<int>(Num(batch, "PTYPE")), Num(batch, "AMOUNT"));
  const SpeedTotals t = TotalSpeedPayments(Types(), amounts);
  auto* grid = new QGridLayout(this);
  // n counts from zero while the object names count from one: n = 0 is "TOTAL1", and the grand
  // total at n = 9 is "TOTAL10".
  const auto total = [this](int n, double v) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("TOTAL%1").arg(n + 1));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setText(Money(v));
    TOTAL[n] = e;
    return e;
  };
  // Nine type rows fill grid rows 0 to 8, which leaves row 9 for the grand total and row 10 for
  // the button.
  for (int i = 0; i < 9; ++i) {
    labels[i] = new peldll::PelFixedText(this, QString::fromStdString(t.labels[static_cast<size_t>(i)]));
    grid->addWidget(labels[i], i, 0);
    grid->addWidget(total(i, t.totals[static_cast<size_t>(i)]), i, 1);
  }
  grid->addWidget(new peldll::PelFixedTextB(this, "Totals:"), 9, 0);
  grid->addWidget(total(9, t.total), 9, 1);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  connect(cancel, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  grid->addWidget(cancel, 10, 1, Qt::AlignRight);
  PostInit();
}

// --- the list

SPEEDPAYMENTLIST::SPEEDPAYMENTLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), batch_(std::make_unique<didodevo::SPEEDPAY>()) {
  setObjectName("SPEEDPAYMENTLIST");
  setWindowTitle("Speed Payments");
  SPEEDPAYMENTBROWSER(*oGrid, *batch_);
  (void)batch_->goTop();
  oGrid->goTop();
  setAMenu({17, 2, 1, 4});
}

// batch_ is destroyed before the base class part, so the grid has to let go of the table first or
// it would be left pointing at a deleted one.
SPEEDPAYMENTLIST::~SPEEDPAYMENTLIST() { oGrid->use(nullptr); }

// The callback holds a QPointer because the form can outlive the list; once the grid is gone, a
// save skips the redraw. The form deletes itself on closing, and form_ then turns null.
void SPEEDPAYMENTLIST::ADDRECORD() {
  auto* w = new SPEEDPAYMENTFORM(peldll::WindowOwner(owner()), peldll::OwnRecordTable(batch_.get()), true,
                                 [grid = QPointer<peldll::BBROWSERCOLOR>(oGrid)] {
                                   if (grid) grid->refresh();
                                 });
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  form_ = w;
}

void SPEEDPAYMENTLIST::ViewForm() {
  // With no line to stand on, as in an empty batch, there is nothing to open.
  if (batch_->eof()) return;
  auto* w = new SPEEDPAYMENTFORM(peldll::WindowOwner(owner()), peldll::OwnRecordTable(batch_.get()), false,
                                 [grid = QPointer<peldll::BBROWSERCOLOR>(oGrid)] {
                                   if (grid) grid->refresh();
                                 });
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  form_ = w;
}

// The steps run from the cheapest refusal to the final one: the right, an empty batch, then the
// user's answer. Nothing is posted until all three have passed.
void SPEEDPAYMENTLIST::SPEEDPAYMENTSAVE() {
  if (!MoneyRightOrSay(MoneyOperation::kSpeedPost)) return;
  const SpeedBatchSize size = CountSpeedPayments();
  if (size.lines == 0) {
    pel2dll::InfoMessage(kNothingToPost);
    return;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Process Speed Payments", SpeedPostQuestion(size), "Post", "Cancel"))
    return;
  (void)PostSpeedPayments();
  (void)batch_->goTop();
  // Posting works on the batch without going through batch_, so the list goes back to the top and
  // is drawn afresh.
  oGrid->refresh();
}

void SPEEDPAYMENTLIST::SHOWTOTALS() {
  auto* w = new SPEEDPAYMENTTOTALS(peldll::WindowOwner(owner()));
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  totals_ = w;
}

}  // namespace didodevo::accounts
