/*
 * Runs a dialog that copies one client's special price rows to the clients picked in a list.
 * Construction opens a separate table on the caller's file and fills the list, storing a client
 * number in each item; COPY reads those numbers back and passes them one at a time to
 * CopyClientRows. The service variant reuses all of this and changes only the names, the title and
 * the closing message.
 */
#include "didodevo/pricing/windows/special_price_copy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/special_writes.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

// Picks the table class by the class name in list's description, upper-cased because the names
// compared with are in capitals. Null also when the new table does not open, so callers must test
// the result.
std::unique_ptr<peldll::TableObject> OwnSpecialView(peldll::TableObject& list) {
  const std::string name = runtime::Upper(list.description().className);
  std::unique_ptr<peldll::TableObject> v;
  if (name == "SPECIALPRICE") {
    v = std::make_unique<didodevo::SPECIALPRICE>();
  } else if (name == "PRICEPEN") {
    v = std::make_unique<didodevo::PRICEPEN>();
  } else if (name == "SPECIALSERVICE") {
    v = std::make_unique<didodevo::SPECIALSERVICE>();
  } else if (name == "CLISERVP") {
    v = std::make_unique<didodevo::CLISERVP>();
  }
  if (!v || !v->isOpen()) return nullptr;
  // The record number carries the position over, whatever order list is in. A list at its end has
  // no row to pass on, and the result of the move is not checked.
  if (list.isOpen() && !list.eof()) (void)v->goTo(list.recNo());
  return v;
}

// prices is used only here, to open prices_, so it need not outlive the constructor. prices_ may
// be null; the dialog still opens and COPY reports it.
CLIENTSPECIALPRICECOPY::CLIENTSPECIALPRICECOPY(QObject*, peldll::TableObject& prices, double sourceClient,
                                               const std::string& sourceName)
    : PelDataWindowBase(nullptr), prices_(OwnSpecialView(prices)), source_(sourceClient) {
  setObjectName("CLIENTSPECIALPRICECOPY");
  setWindowTitle("Client Special Price Copy");
  auto* layout = new QVBoxLayout(this);
  SOURCECLIENT = new QLabel(QString::fromStdString("Source Client: " + runtime::AllTrim(sourceName)), this);
  SOURCECLIENT->setObjectName("SOURCECLIENT");
  layout->addWidget(SOURCECLIENT);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  grid->addWidget(new QLabel("Receiving Client:", this), 0, 0, Qt::AlignTop);
  CLIENTBOX = new QListWidget(this);
  CLIENTBOX->setObjectName("CLIENTBOX");
  CLIENTBOX->setSelectionMode(QAbstractItemView::MultiSelection);
  {
    // The block closes the client table as soon as the list is filled; from then on the items hold
    // all that COPY needs.
    didodevo::CLIENT clients;
    for (clients.goTop(); clients.isOpen() && !clients.eof(); clients.skip()) {
      if (clients.deleted()) continue;
      const runtime::Value ref = clients.fieldGet("CLIENTREF");
      const double client = ref.isNumber() ? ref.number() : 0.0;
      // Copying a client onto itself changes nothing; it is not offered.
      if (client == source_) continue;
      auto* item = new QListWidgetItem(QString::fromStdString(runtime::AllTrim(clients.fieldGet("SEARCHNAME").text())));
      // The number travels with the item, since sortItems below changes the row positions.
      item->setData(Qt::UserRole, client);
      CLIENTBOX->addItem(item);
    }
  }
  CLIENTBOX->sortItems();
  CLIENTBOX->setMinimumSize(360, 320);
  grid->addWidget(CLIENTBOX, 0, 1);
  COPYBUTTON = new QPushButton("Copy", this);
  COPYBUTTON->setObjectName("COPYBUTTON");
  CANCELBUTTON = new peldll::ButtonCancel(this);
  CANCELBUTTON->setObjectName("CANCELBUTTON");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(COPYBUTTON);
  buttons->addStretch();
  buttons->addWidget(CANCELBUTTON);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(COPYBUTTON, &QPushButton::clicked, this, &CLIENTSPECIALPRICECOPY::COPY);
  connect(CANCELBUTTON, &QPushButton::clicked, this, &QWidget::close);
}

// With three clients chosen and the second failing, the first has its copy, the third is not
// tried, and the result is false with the selection intact.
bool CLIENTSPECIALPRICECOPY::COPY() {
  std::vector<QListWidgetItem*> chosen;
  for (int i = 0; i < CLIENTBOX->count(); ++i) {
    if (CLIENTBOX->item(i)->isSelected()) chosen.push_back(CLIENTBOX->item(i));
  }
  if (!chosen.empty()) {
    peldll::Progress progress(window(), 1, static_cast<int>(chosen.size()), "Copying");
    progress.Show();
    for (QListWidgetItem* item : chosen) {
      // Asked before each client, so a stop falls between two clients and not inside one copy.
      if (!progress.Advance()) break;  // the clients done keep their copies
      progress.setWindowTitle("Copying To : " + item->text().trimmed());
      // One receiver per call gives each its own status, so the warning can name the client. A
      // null prices_ takes the same path as a failed copy.
      const xbase::Status st =
          prices_ ? didodevo::services::CopyClientRows(*prices_, source_, {item->data(Qt::UserRole).toDouble()})
                  : xbase::Status(xbase::Code::kInvalidArgument, "Not a special price table");
      if (!st.ok()) {
        progress.hide();
        pel2dll::WarningMessage("Copy To " + item->text().trimmed().toStdString() + " Stopped - " + st.message());
        return false;
      }
    }
    progress.hide();
  }
  pel2dll::InfoMessage(DoneText());
  close();
  return true;
}

// The base constructor has already set its own name and title, which are replaced here. The rows
// copied depend on the table passed in, not on this class.
CLIENTSPECIALSERVICECOPY::CLIENTSPECIALSERVICECOPY(QObject* owner, peldll::TableObject& prices, double sourceClient,
                                                   const std::string& sourceName)
    : CLIENTSPECIALPRICECOPY(owner, prices, sourceClient, sourceName) {
  setObjectName("CLIENTSPECIALSERVICECOPY");
  setWindowTitle("Client Special Service Copy");
}

}  // namespace didodevo::pricing
