#include "didodevo/clients/windows/area_client_transfer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

std::string AreaGoneText(double area) {
  return "Delivery Area Reference : " + runtime::NTrim(area) + ", Not Found - No Client Moved Into It";
}

int TransferClientsToArea(didodevo::CLIENTPARENT& clients, const std::vector<uint32_t>& recs, double area) {
  if (area <= 0) return 0;
  didodevo::RUNAREA areas;
  (void)areas.setOrder("arearef");
  int moved = 0;
  for (const uint32_t rec : recs) {
    if (!clients.goTo(rec)) continue;
    // The area is held while the client moves into it, so that it is not
    // deleted under the move (its delete asks for clients under its lock).
    pel2dll::ScopedChange change;
    const bool there = areas.seek(runtime::Value(area)) && !areas.eof() && areas.fieldGet("AREAREF").number() == area;
    if (!there || !change.lock(areas, areas.recNo(), pel3dll::Rank::kBalance) || areas.deleted() ||
        areas.fieldGet("AREAREF").number() != area) {
      if (change.ok()) {
        change.abandon();
        pel2dll::WarningMessage(AreaGoneText(area));
        break;  // no other client can go there either
      }
      continue;  // held elsewhere (told)
    }
    const uint32_t held = change.lock(clients, rec, pel3dll::Rank::kHeader);
    if (held && change.put(clients, held, "POINTS", area) && change.commit()) ++moved;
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
