/*
 * Shows the totals of a period in a dialog of named fields and prints them from those fields.
 * PROCESSBUTTON collects dates, tax rate and branches, lets RunSalesTotals compute, and writes
 * each result into its field through Figure. PRINTREPORT computes nothing anew: it reads the
 * fields back, writes them into one REPSTATS record and sends the layout out. The field names are
 * therefore the link between the layout of the dialog, the run and the print. An aborted run is
 * remembered in aborted_, so that the print asks first.
 */
#include "didodevo/reports/windows/sales_totals.h"
#include "peldll/windows/typed_date.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repstats.h"
#include "didodevo/reports/windows/sales_report_base.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_turn.h"
#include "platform/gui/progress_dialog.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

// --- the dialog

REPSALESSTATISTICS::REPSALESSTATISTICS(QWidget* owner) : QDialog(owner) {
  setObjectName("REPSALESSTATISTICS");
  setWindowTitle("Sales Statistics - Totals");
  auto* outer = new QHBoxLayout(this);
  auto* form = new QVBoxLayout;
  outer->addLayout(form, 3);

  auto* invoices = new QGroupBox("Invoices", this);
  auto* ig = new QGridLayout(invoices);
  ig->addWidget(new QLabel("Totals (Inc GST)"), 0, 2);
  ig->addWidget(new QLabel("GST"), 0, 3);
  ig->addWidget(new QLabel("Number of Invoices Processed:"), 1, 0);
  // Makes a figure field and enters it in fields_ under its name. Figure finds fields only by that
  // name and passes over an unknown one without a message, so a renamed field must be renamed in
  // PROCESSBUTTON and PRINTREPORT too.
  auto add = [&](QGridLayout* g, const std::string& name, int row, int column, bool editable = false) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromStdString(name));
    e->setReadOnly(!editable);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(100);
    g->addWidget(e, row, column);
    fields_[name] = e;
    return e;
  };
  add(ig, "INVOICESPROCESSED", 1, 1);
  delLabel_ = new QLabel(QString::fromStdString(DELIVERYCHARGELABEL()), this);
  delLabel_->setObjectName("MDELLABEL");
  ig->addWidget(delLabel_, 2, 0);
  add(ig, "MDELCHG", 2, 1);
  ig->addWidget(new QLabel("Value of Invoices:"), 3, 0);
  add(ig, "NETT", 3, 1);
  add(ig, "INVOICEVALUE", 3, 2);
  add(ig, "INVOICEVALUEGST", 3, 3);
  form->addWidget(invoices);

  auto* pays = new QGroupBox("Payments", this);
  auto* pg = new QGridLayout(pays);
  runtime::Array types;
  {
    // The payment object is needed only for its list of types; the block ends its life before the
    // labels are built.
    PAYMENT p;
    types = p.SHOWTYPE();
  }
  // Payment types count from 1 and payLabels_ from 0: type 3 has its label in payLabels_[2] and
  // its fields are PAY3 and PAY3GST.
  for (int n = 1; n <= 9; ++n) {
    payLabels_[n - 1] = new QLabel(QString::fromStdString(runtime::Trim(pel3dll::TableGet(types, n))), this);
    payLabels_[n - 1]->setObjectName(QString("PTEXT%1").arg(n));
    pg->addWidget(payLabels_[n - 1], n - 1, 0);
    add(pg, "PAY" + std::to_string(n), n - 1, 1);
    add(pg, "PAY" + std::to_string(n) + "GST", n - 1, 3);
  }
  QFont bold = font();
  bold.setBold(true);
  add(pg, "PAYTOTAL", 9, 2)->setFont(bold);
  add(pg, "PAYGSTTOTAL", 9, 3)->setFont(bold);
  form->addWidget(pays);

  auto* balances = new QGroupBox("Balances", this);
  auto* bg = new QGridLayout(balances);
  const char* rows[][2] = {{"NCR Cost:", "NCRCOST"},
                           {"Rebatch Cost:", "RBCOST"},
                           {"Debtors' Periodic Balance:", "PERIODICBALANCE"},
                           {"Debtors' Previous Balance:", "PREVIOUSBALANCE"},
                           {"Debtors' Balance:", "BALANCE"},
                           {"Deposits:", "DEPOSITS"},
                           {"Unallocated Payments:", "UNALLOCATED"}};
  int r = 0;
  for (const auto& row : rows) {
    bg->addWidget(new QLabel(row[0]), r, 0);
    // The previous balance is the one field open to typing, as no run supplies it; PROCESSBUTTON
    // adds it to the periodic balance.
    add(bg, row[1], r, 2, std::string(row[1]) == "PREVIOUSBALANCE");
    ++r;
  }
  add(bg, "NCRPC", 0, 3);
  add(bg, "RBPC", 1, 3);
  form->addWidget(balances);

  auto* side = new QVBoxLayout;
  outer->addLayout(side, 1);
  side->addWidget(new QLabel("Branch"));
  LISTBOXBRANCH = new QListWidget(this);
  LISTBOXBRANCH->setObjectName("LISTBOXBRANCH");
  LISTBOXBRANCH->setSelectionMode(QAbstractItemView::MultiSelection);
  LISTBOXBRANCH->setSortingEnabled(true);
  bool notSpecified = false;
  const auto branches = GETBRANCHDATAARRAY();
  for (const auto& [name, ref] : branches) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), LISTBOXBRANCH);
    item->setData(Qt::UserRole, ref);
    notSpecified = notSpecified || ref == 0;
  }
  // A reference of 0 stands for no branch. The entry is added only when the branch data has no
  // such reference itself, and its leading space sorts it ahead of names that begin with a letter
  // or digit. ALLBUTTON1 and CLEARBUTTON1 count on it being the first row.
  if (!notSpecified && !branches.empty()) {
    auto* item = new QListWidgetItem(" Not Specified", LISTBOXBRANCH);
    item->setData(Qt::UserRole, 0.0);
  }
  LISTBOXBRANCH->sortItems();
  side->addWidget(LISTBOXBRANCH);
  ALLBUTTON = new QPushButton("All", this);
  CLEARBUTTON = new QPushButton("Clear", this);
  side->addWidget(ALLBUTTON);
  side->addWidget(CLEARBUTTON);
  // Without branch data the list has no rows, so LISTBOXSELECTION returns an empty array and there
  // is nothing to choose from.
  if (branches.empty()) {
    LISTBOXBRANCH->hide();
    ALLBUTTON->hide();
    CLEARBUTTON->hide();
  }
  side->addWidget(new QLabel("Start Date:"));
  SDATE = new quil::DateSle(this);
  SDATE->setObjectName("SDATE");
  side->addWidget(SDATE);
  side->addWidget(new QLabel("End Date:"));
  EDATE = new quil::DateSle(this);
  EDATE->setObjectName("EDATE");
  side->addWidget(EDATE);
  side->addStretch();
  auto* process = new QPushButton("Process", this);
  auto* preview = new QPushButton("Preview", this);
  auto* print = new QPushButton("Print", this);
  auto* cancel = new QPushButton("Cancel", this);
  for (QPushButton* b : {process, preview, print, cancel}) side->addWidget(b);
  connect(process, &QPushButton::clicked, this, [this] { PROCESSBUTTON(); });
  connect(preview, &QPushButton::clicked, this, [this] { PREVIEWBUTTON(); });
  connect(print, &QPushButton::clicked, this, [this] { PRINTBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ALLBUTTON, &QPushButton::clicked, this, [this] { ALLBUTTON1(); });
  connect(CLEARBUTTON, &QPushButton::clicked, this, [this] { CLEARBUTTON1(); });
}

double REPSALESSTATISTICS::Figure(const std::string& name) const {
  auto f = fields_.find(name);
  if (f == fields_.end() || !f->second) return 0;
  QString text = f->second->text();
  text.remove(',');
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

void REPSALESSTATISTICS::Figure(const std::string& name, double value) {
  auto f = fields_.find(name);
  if (f == fields_.end() || !f->second) return;
  // The picture decides how many decimals survive: three for the two percentages, none for the
  // invoice count, two for the rest. As the print and the balance read the fields back, they work
  // with these shown values and not with the full precision of the run.
  const bool percent = name == "NCRPC" || name == "RBPC";
  const bool count = name == "INVOICESPROCESSED";
  f->second->setText(
      QString::fromStdString(runtime::AllTrim(runtime::Transform(Value(value), percent ? "99.999"
                                                                               : count ? "99,999,999"
                                                                                       : "999,999,999.99"))));
}

std::string REPSALESSTATISTICS::PaymentLabel(int n) const {
  return n >= 1 && n <= 9 ? payLabels_[n - 1]->text().toStdString() : std::string();
}

std::string REPSALESSTATISTICS::DeliveryLabel() const { return delLabel_->text().toStdString(); }

void REPSALESSTATISTICS::ALLBUTTON1() {
  LISTBOXBRANCH->selectAll();
  // With " Not Specified" in the first row, this leaves the named branches chosen and the orders
  // without a branch out.
  if (LISTBOXBRANCH->count() > 0) LISTBOXBRANCH->item(0)->setSelected(false);
}

void REPSALESSTATISTICS::CLEARBUTTON1() {
  LISTBOXBRANCH->clearSelection();
  // Clear does not end with an empty choice: the first row is selected again, so " Not Specified"
  // alone remains where it was added.
  if (LISTBOXBRANCH->count() > 0) LISTBOXBRANCH->item(0)->setSelected(true);
}

runtime::Array REPSALESSTATISTICS::LISTBOXSELECTION() const {
  runtime::Array out;
  for (int i = 0; i < LISTBOXBRANCH->count(); ++i) {
    if (LISTBOXBRANCH->item(i)->isSelected()) out.emplace_back(LISTBOXBRANCH->item(i)->data(Qt::UserRole).toDouble());
  }
  // With no row selected, the current row counts as the choice. The array is empty only when there
  // is no current row either.
  if (out.empty() && LISTBOXBRANCH->currentItem()) {
    out.emplace_back(LISTBOXBRANCH->currentItem()->data(Qt::UserRole).toDouble());
  }
  return out;
}

void REPSALESSTATISTICS::PROCESSBUTTON() {
  SalesTotalsCriteria c;
  // A date that is no date is told and nothing run: the figures stay.
  if (!peldll::DateTyped(SDATE, &c.first) || !peldll::DateTyped(EDATE, &c.last)) return;
  c.taxRate = GSTRATE();
  c.branches = LISTBOXSELECTION();
  gui::ProgressDialog progress(this);
  progress.setWindowTitle("Calculating Totals - Processing.....");
  // A range of 0 to 0 makes the bar a busy indicator, as the number of steps is not known
  // beforehand.
  progress.bar()->setRange(0, 0);
  progress.start();
  SalesTotals t = RunSalesTotals(c, [&progress] { return progress.advance(); });
  progress.close();
  // Figures of part of the rows (a table that did not open, a walk that
  // failed) are not shown, nor those of an earlier run: the table is named.
  const std::string failed = pel3dll::ReadFailureText();
  // The emptied totals still go through the assignments below, so that they overwrite whatever an
  // earlier run left in the fields.
  if (!failed.empty()) t = SalesTotals();
  aborted_ = t.aborted;
  Figure("INVOICESPROCESSED", t.invoices);
  Figure("NETT", t.nett);
  Figure("MDELCHG", t.delivery);
  Figure("INVOICEVALUEGST", t.invoiceTax);
  Figure("INVOICEVALUE", t.invoiceValue);
  Figure("NCRCOST", t.ncrCost);
  Figure("NCRPC", t.ncrPercent);
  Figure("RBCOST", 0);
  Figure("RBPC", 0);
  for (int n = 1; n <= 9; ++n) {
    Figure("PAY" + std::to_string(n), t.pay[n - 1]);
    Figure("PAY" + std::to_string(n) + "GST", t.payTax[n - 1]);
  }
  Figure("PAYTOTAL", t.payTotal);
  Figure("PAYGSTTOTAL", t.payTaxTotal);
  Figure("DEPOSITS", t.deposits);
  Figure("UNALLOCATED", t.unallocated);
  // Invoices including tax less all payments: 1,100.00 invoiced and 300.00 paid give 800.00.
  Figure("PERIODICBALANCE", t.invoiceValue - t.payTotal);
  // Both parts are read back from their fields, so PERIODICBALANCE must be set before this line.
  // With 800.00 there and 200.00 typed as the previous balance, the result is 1,000.00; an empty
  // or unreadable previous balance counts as 0. A previous balance typed later takes effect with
  // the next run.
  Figure("BALANCE", Figure("PERIODICBALANCE") + Figure("PREVIOUSBALANCE"));
  // A read failure is told in place of an abort, so the user gets at most one message here.
  if (!failed.empty()) {
    pel2dll::WarningMessage(failed);
  } else if (t.aborted) {
    pel2dll::InfoMessage("Processing Aborted - Data May Not Be Complete.");
  }
}

runtime::Array REPSALESSTATISTICS::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(peldll::DateShown(SDATE)) + " To " + runtime::DTOC(peldll::DateShown(EDATE)))};
}

bool REPSALESSTATISTICS::PRINTREPORT(int mode) {
  if (aborted_ && !PrintAbortedRows()) return false;
  const peldll::ReportPrint print;
  // The turn is taken before REPSTATS is opened below, so that two workstations do not write their
  // figures into the same work table at once.
  if (!peldll::TakeReportTurn(std::string(REPSTATS::Description().file))) return false;
  {
    // The block ends the life of work before AEmailgoprint is called, so the one record is
    // committed and the table object gone when the layout is sent out.
    REPSTATS work;
    if (!work.isOpen() || !work.table().append()) {
      pel2dll::WarningMessage("Unable To Print - Try Again : " + work.status().message());
      return false;
    }
    bool written =
        work.fieldPut("INVOICES", Value(static_cast<double>(static_cast<long>(Figure("INVOICESPROCESSED")))));
    // Left is the column of REPSTATS, right the dialog field whose figure goes into it; the names
    // differ for most figures.
    const std::pair<const char*, const char*> figures[] = {
        {"INVVALUE", "INVOICEVALUE"}, {"INVVALGST", "INVOICEVALUEGST"},
        {"DELIVERY", "MDELCHG"},      {"BPBAL", "PERIODICBALANCE"},
        {"DBAL", "BALANCE"},          {"DPPBAL", "PREVIOUSBALANCE"},
        {"DEPOSITS", "DEPOSITS"}};
    // fieldPut stands before && written on purpose of order: it is called for each column even
    // after a failure, while written stays false once a single write has failed.
    for (const auto& [column, field] : figures) written = work.fieldPut(column, Value(Figure(field))) && written;
    for (int n = 1; n <= 9; ++n) {
      const std::string p = "PAY" + std::to_string(n);
      written = work.fieldPut(p, Value(Figure(p))) && written;
      written = work.fieldPut(p + "GST", Value(Figure(p + "GST"))) && written;
      // For type 3 the columns are PAY3, PAY3GST and P3LABEL. The label text is cut to 25
      // characters before it is stored.
      written = work.fieldPut("P" + std::to_string(n) + "LABEL", Value(runtime::Left(PaymentLabel(n), 25))) && written;
    }
    written = work.fieldPut("DELLABEL", Value(runtime::Left(DeliveryLabel(), 25))) && written;
    const xbase::Status committed = work.table().commit();
    // Both the field writes and the commit must have succeeded; otherwise the user is told and no
    // layout is sent out.
    if (!written || !committed.ok()) {
      pel2dll::WarningMessage("Unable To Print - Try Again : " + committed.message());
      return false;
    }
  }
  // Preview and print go without an output name; an export needs one.
  const std::string output = mode == 1 || mode == 2 ? std::string() : std::string("repstats");
  return peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kSalesTotalsLayout, mode, PrintHeadings(),
                               output, 1, false);
}

}  // namespace didodevo::reports
