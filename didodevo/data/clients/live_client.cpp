/*
 * Confirms that a client exists, either under a lock held by the caller's change or by a plain
 * read. HoldLiveClient finds the record, locks it, then checks it again, since what was read
 * before the lock may be out of date.
 */
#include "didodevo/data/clients/live_client.h"

#include <memory>

#include "didodevo/data/clients/client.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

double ClientRefOf(CLIENTLOOKUP& t) {
  const runtime::Value v = t.fieldGet("CLIENTREF");
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

// Str pads the number to ten places, so it is trimmed: 42 gives "Client 42 Has Been Deleted".
std::string ClientDeletedText(double clientRef) {
  return "Client " + runtime::AllTrim(runtime::Str(clientRef, 10, 0)) + " Has Been Deleted";
}

uint32_t HoldLiveClient(pel3dll::ScopedChange& change, double clientRef, CLIENTLOOKUP* through) {
  if (!change) return 0;
  CLIENTLOOKUP* on = through;
  // A table standing elsewhere is left where it is and a separate one is used.
  if (on == nullptr || !on->isOpen() || on->eof() || ClientRefOf(*on) != clientRef) {
    auto look = std::make_shared<CLIENTLOOKUP>();
    // The change shares ownership because the lock is taken through this table and must outlast
    // this function.
    change.keep(look);
    if (!change.reads(*look)) return 0;
    if (!look->setOrder("CLREF") || !look->seek(runtime::Value(clientRef)) || look->eof() ||
        ClientRefOf(*look) != clientRef) {
      if (change.walked(*look)) change.fail(xbase::Status::Error(ClientDeletedText(clientRef)));
      return 0;
    }
    on = look.get();
  }
  const uint32_t rec = change.lock(*on, on->recNo(), pel3dll::Rank::kBalance);
  if (rec == 0) return 0;
  // As held: another workstation's delete is seen here, and none can follow.
  if (!on->goTo(rec) || on->deleted() || ClientRefOf(*on) != clientRef) {
    change.fail(xbase::Status::Error(ClientDeletedText(clientRef)));
    return 0;
  }
  return rec;
}

bool ClientOnFile(double clientRef) {
  CLIENTLOOKUP look;
  return look.isOpen() && look.setOrder("CLREF") && look.seek(runtime::Value(clientRef)) && !look.eof() &&
         !look.deleted() && ClientRefOf(look) == clientRef;
}

}  // namespace didodevo
