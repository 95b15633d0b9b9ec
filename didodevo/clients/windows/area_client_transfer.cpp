#include "didodevo/clients/windows/area_client_transfer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

int TransferClientsToArea(didodevo::CLIENTPARENT& clients, const std::vector<uint32_t>& recs, double area) {
  if (area <= 0) return 0;
  int moved = 0;
  for (const uint32_t rec : recs) {
    if (!clients.goTo(rec)) continue;
    pel2dll::RecordEdit edit(clients, pel2dll::EditMode::kLock);
    if (!edit) continue;
    edit.put("POINTS", area);
    if (edit.commit(xbase::kNotifyRecordChange)) ++moved;
  }
  return moved;
}

DELIVERYAREACLIENTTRANSFER::DELIVERYAREACLIENTTRANSFER(QObject* owner, grid::GlassGrid* grid)
    : PelDataDialog(owner, nullptr), grid_(grid) {
  setWindowTitle("Delivery Area Client Transfer");
  MPOINTS = new QComboBox(this);
  MPOINTS->setObjectName("MPOINTS");
  MPOINTS->setToolTip("Delivery Area as defined in Production.");
  {
    didodevo::RUNAREA areas;
    for (bool more = areas.goTop(); more && !areas.eof(); more = areas.skip(1)) {
      const runtime::Value ref = areas.fieldGet("AREAREF");
      const runtime::Value name = areas.fieldGet("AREANAME");
      MPOINTS->addItem(QString::fromStdString(name.isText() ? runtime::Trim(name.text()) : std::string()),
                       ref.isNumber() ? ref.number() : 0.0);
    }
  }
  MPOINTS->setCurrentIndex(-1);
  auto* transfer = new QPushButton("Transfer", this);
  transfer->setObjectName("TRANSFERBUTTON");
  transfer->setToolTip("Confirm Transfer Selected Client(s) To Selected Delivery Area");
  transfer->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addWidget(new peldll::PelFixedText(this, "Delivery Area:"));
  row->addWidget(MPOINTS, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(transfer);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addLayout(buttons);
  connect(transfer, &QPushButton::clicked, this, &DELIVERYAREACLIENTTRANSFER::TRANSFERBUTTON);
  connect(cancel, &QPushButton::clicked, this, &DELIVERYAREACLIENTTRANSFER::CANCELBUTTON);
  MPOINTS->setFocus();
}

void DELIVERYAREACLIENTTRANSFER::TRANSFERBUTTON() {
  const double area = MPOINTS->currentIndex() >= 0 ? MPOINTS->currentData().toDouble() : 0;
  if (area <= 0) {
    pel2dll::WarningMessage(kNoAreaText);
    return;
  }
  if (auto* clients = grid_ ? dynamic_cast<didodevo::CLIENTPARENT*>(grid_->server()) : nullptr) {
    std::vector<uint32_t> chosen = grid_->selectedRecnos();
    if (chosen.empty() && !clients->eof()) chosen.push_back(clients->recNo());
    moved_ = TransferClientsToArea(*clients, chosen, area);
  }
  accept();
}

}  // namespace didodevo::clients
