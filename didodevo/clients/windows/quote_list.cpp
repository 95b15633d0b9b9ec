/*
 * Builds the list of all quotes and the dialog that finds one in it. Both work on a single quote
 * table: the list creates it, and the dialog holds a reference, so a find moves the list's own
 * position and the list only has to reload its grid afterwards. The same table is handed to the
 * quote window, which therefore opens on whichever quote is highlighted.
 */
#include "didodevo/clients/windows/quote_list.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/column_number.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/field_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::clients {

namespace {

using quil::DateEdit;
using quil::NumberEdit;

// An edit that holds no number reads as 0, which is how an empty search field reaches the find
// keys.
double NumOf(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

using didodevo::DateOf;

}  // namespace

QUOTELISTFIND::QUOTELISTFIND(QObject* owner, didodevo::QINVOICE& quotes)
    : PelDataDialog(owner, &quotes), quotes_(quotes) {
  setObjectName("QUOTELISTFIND");
  setWindowTitle("Find an Quote");
  MORDER = NumberEdit(this, "ORDER", 8, "MORDER");
  MCUSTORDNO = new QLineEdit(this);
  MCUSTORDNO->setMaxLength(30);
  MCUSTORDNO->setObjectName("MCUSTORDNO");
  MCLIENTREF = NumberEdit(this, "CLIENTREF", 6, "MCLIENTREF");
  MPRINTEDI = DateEdit(this, "PRINTEDI", "MPRINTEDI");
  MTOBEDEL = DateEdit(this, "TOBEDEL", "MTOBEDEL");
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setToolTip("Close the window.  Data not saved will be lost.");
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  auto* form = new QFormLayout;
  form->addRow(label("Quote Number :"), MORDER);
  form->addRow(label("Customer Order Number :"), MCUSTORDNO);
  form->addRow(label("Client Reference :"), MCLIENTREF);
  form->addRow(label("Creation Date :"), MPRINTEDI);
  form->addRow(label("Scheduled Delivery Date :"), MTOBEDEL);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &QUOTELISTFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  MORDER->setFocus();
}

// Both dates must read properly before anything moves: if either fails, the dialog stays open and
// the list keeps its place. The result of the search is dropped, so the dialog closes whether or
// not a quote was found.
void QUOTELISTFIND::FINDBUTTON() {
  QuoteFindKeys keys;
  if (!peldll::DateTyped(MPRINTEDI, &keys.created) || !peldll::DateTyped(MTOBEDEL, &keys.due)) return;
  keys.quote = NumOf(MORDER->value());
  keys.custOrdNo = MCUSTORDNO->text().toStdString();
  keys.clientRef = NumOf(MCLIENTREF->value());
  (void)FindQuote(quotes_, keys);
  accept();
}

QUOTELIST::QUOTELIST(QObject* owner) : BrowseData(owner, nullptr, {}), quotes_(std::make_shared<didodevo::QINVOICE>()) {
  setObjectName("QUOTELIST");
  setWindowTitle("List of Quotes");
  oGrid->GridSet(6);
  (void)quotes_->setOrder("QIQORDER");
  // The direction is set before going to the top, so that the first row is the highest quote
  // number.
  quotes_->table().setDescending(true);
  (void)quotes_->goTop();
  QUOTEBROWSER(*oGrid, *quotes_, true,
               {{"QORDER", 0, 2, "qiqorder"},
                {"CUSTORDNO", 0, 1, "custord"},
                {"QDATE", 0, 3, "qdate"},
                {"TOBEDEL", 0, 3, "tobedel"},
                {"COST", 0, 2, "qcost"},
                {"ORDER", 0, 2, "oeorder"}});
  oGrid->goTop();
  setAMenu({27, 3, 4});
}

// The grid belongs to the base class and outlives this class's members, so it must let go of the
// table before quotes_ is released.
QUOTELIST::~QUOTELIST() { oGrid->use(nullptr); }

QUOTEDETAILS* QUOTELIST::SHOWDATA(int page, bool newQuote) {
  // At end of file no quote is highlighted, so only a new one can be opened.
  if (!newQuote && quotes_->eof()) return nullptr;
  details_ = OpenQuote(this, quotes_, newQuote, page, 0, oGrid);
  return details_;
}

void QUOTELIST::LOCATE() {
  QObject* shell = peldll::WindowOwner(static_cast<QObject*>(this));
  auto* dialog = new QUOTELISTFIND(shell, *quotes_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Kept before exec(), which deletes the dialog on its return; the QPointer then turns null by
  // itself.
  find_ = dialog;
  dialog->exec();
  oGrid->reload();
}

}  // namespace didodevo::clients
