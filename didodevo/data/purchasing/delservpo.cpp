/*
 * Copies services from order items to purchase lines, and keeps a SERVICE table positioned
 * alongside the purchase-line services through a relation.
 */
#include "didodevo/data/purchasing/delservpo.h"

#include "didodevo/data/services/service.h"
#include "platform/runtime/value.h"

namespace didodevo {

void DELSERVPO::CopyItemService(peldll::TableObject& itemService, double lineRef) {
  // DELREF is put after the copy, so the purchase line's reference stands whatever the copied
  // record held.
  RecordPut(itemService.RecordGet());
  (void)fieldPut("DELREF", runtime::Value(lineRef));
}

DELSERVPOSERV::DELSERVPOSERV(const peldll::OpenArgs& args) : DELSERVPO(peldll::DeferOpen{}) {
  Init(args);
  service_ = std::make_unique<SERVICE>();
  if (!isOpen() || !service_->isOpen() || !service_->setOrder("SERVREF")) return;
  (void)table().setRelation(service_->table(), "SERVICEREF");
  goTop();
}

DELSERVPOSERV::~DELSERVPOSERV() {
  // The relation refers to the table inside service_, so it is cleared before that table is
  // destroyed.
  table().clearRelations();
  service_.reset();
}

int DELSERVPOSERV::CORVANREF() {
  if (!service_->isOpen() || service_->eof()) return 0;
  return static_cast<int>(service_->fieldGet("CORVANREF").number());
}

}  // namespace didodevo
