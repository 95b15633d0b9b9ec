/*
 * Builds a picking list of one client's orders and, after a Yes, puts each selected order into the
 * contract on which the caller's table stands. The constructor fills the list from
 * ContractImportEntries and ties an order number to each row; the import loop reads those numbers
 * back, finds each order again and moves it in a change of its own. An order that cannot be moved
 * is skipped and the loop goes on. The number of committed orders is left for the caller to read.
 */
#include "didodevo/clients/windows/contract_import.h"
#include "didodevo/data/column_number.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/clients/contract_rules.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {}  // namespace

CONTRACTORDERIMPORT::CONTRACTORDERIMPORT(QWidget* owner, didodevo::JOB& contract)
    : PelDialog(owner, owner), contract_(contract) {
  setWindowTitle("Contract Order Import");
  setObjectName("CONTRACTORDERIMPORT");
  auto* box = new QVBoxLayout(this);
  box->addWidget(new peldll::PelFixedText(this, "Orders :"));
  ORDERBOX = new QListWidget(this);
  ORDERBOX->setObjectName("ORDERBOX");
  ORDERBOX->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ORDERBOX->setMinimumSize(420, 300);
  box->addWidget(ORDERBOX);
  auto* buttons = new QHBoxLayout;
  auto* import = new peldll::ButtonBase(this, "Import");
  import->setObjectName("IMPORTBUTTON");
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addStretch();
  buttons->addWidget(import);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
  connect(import, &QPushButton::clicked, this, &CONTRACTORDERIMPORT::IMPORTBUTTON);
  connect(cancel, &QPushButton::clicked, this, &CONTRACTORDERIMPORT::CANCELBUTTON);

  // At end of file there is no contract to read, so the list is asked for with client 0;
  // IMPORTBUTTON tests eof again before it moves anything.
  const double client = contract_.eof() ? 0 : Num(contract_, "CLIENTREF");
  std::vector<ImportEntry> entries;
  {
    peldll::Progress progress(peldll::MainShell(), 1, 5000, "Loading Orders");
    progress.Show();
    entries = ContractImportEntries(client, [&progress] { return progress.Advance(); });
  }
  for (const ImportEntry& e : entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(e.text), ORDERBOX);
    // The row carries the order number as data, so Import need not parse it out of the displayed
    // text.
    item->setData(Qt::UserRole, e.order);
  }
  WatchControls();
}

void CONTRACTORDERIMPORT::IMPORTBUTTON() {
  // Reset first, so that a No, or a contract at end of file, leaves a count of 0.
  imported_ = 0;
  const bool agreed =
      pel2dll::CurrentMessageSink().AskDecision("Import Orders Into A Contract", "Confirm Import", "Yes", "No");
  if (agreed && !contract_.eof()) {
    const double jobRef = Num(contract_, "JOBREF");
    const double client = Num(contract_, "CLIENTREF");
    didodevo::INVOICE headers;
    didodevo::DELIVERY items;
    didodevo::JOBLOOKUP jobs;
    (void)headers.setOrder("IORDER");
    for (int i = 0; i < ORDERBOX->count(); ++i) {
      QListWidgetItem* entry = ORDERBOX->item(i);
      if (!entry->isSelected()) continue;
      const double order = entry->data(Qt::UserRole).toDouble();
      if (!headers.seek(runtime::Value(order)) || headers.eof()) {
        pel2dll::WarningMessage("order " + runtime::NTrim(order) + " Not Found");
        continue;
      }
      // One change per order: with three selected and the second refused, the first and third can
      // still commit and imported_ ends at 2.
      pel2dll::ScopedChange change;
      // Judged on the order as held: another workstation may have moved it
      // since the list was read.
      const uint32_t rec = change.lock(headers, headers.recNo(), pel3dll::Rank::kHeader);
      if (rec == 0) continue;
      if (const std::string why = ContractImportRefusal(headers, client); !why.empty()) {
        change.abandon();
        pel2dll::WarningMessage(why);
        continue;
      }
      // The commit is tried only when SetOrderContract succeeded, and the count rises only after
      // the commit.
      if (SetOrderContract(change, headers, rec, items, jobs, jobRef) && change.commit()) ++imported_;
    }
  }
  // Reached after a No as well, so imported(), not the dialog's result, tells whether orders were
  // moved.
  accept();
}

void CONTRACTORDERIMPORT::CANCELBUTTON() { reject(); }

}  // namespace didodevo::clients
