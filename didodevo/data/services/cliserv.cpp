/*
 * Finds a client's own price for a service and keeps a service row in step with a special price
 * row. SEEKSERVICE builds a fixed-width key, lets SeekLive settle on a live row and reads the
 * named column there. RelatedService works through a relation, and Attach must run before its
 * readers, which use service_ unchecked.
 */
#include "didodevo/data/services/cliserv.h"

#include "didodevo/data/services/live_seek.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

std::string SpecialServiceType(std::string_view serviceName) { return runtime::Left(runtime::Trim(serviceName), 15); }

SPECIALSERVICELOOKUP::SPECIALSERVICELOOKUP(const peldll::OpenArgs&) : SPECIALSERVICE(peldll::DeferOpen{}) {
  Init({});
  (void)setOrder("CLISERV");
}

double SPECIALSERVICELOOKUP::SEEKSERVICE(double client, double service, std::string_view column) {
  const std::string key = services::ClientServiceKey(client, service);
  auto same = [&] { return CLIENTREF() == static_cast<long>(client) && SERVICEREF() == static_cast<long>(service); };
  if (!services::SeekLive(*this, key, same)) return -1;
  const int pos = fieldPos(column);
  return pos == 0 ? -1 : fieldGet(pos).number();
}

void RelatedService::Attach(xbase::Table& table) {
  service_ = std::make_unique<SERVICE>();
  (void)service_->setOrder("SERVREF");
  if (!service_->isOpen() || !table.isOpen()) return;
  (void)table.setRelation(service_->table(), "SERVICEREF");
  // A relation moves the service table only when its parent moves, so going to the current record
  // again lines up the first row.
  if (!table.eof()) (void)table.goTo(table.recNo());  // the first row's service
}

void RelatedService::Close() {
  if (service_) service_->close();
}

}  // namespace didodevo
