/*
 * Moves one client's special prices between the table in force and the pending table, for stock or
 * for services. The direction decides which table is the source and which the target; the rows of
 * both are counted, the user is asked with those counts, and TransferClient then writes through
 * the same two table objects. An early return leaves done false and moved 0, so done is what tells
 * a caller that prices were moved. A cancelled question also leaves told empty, as no message was
 * shown.
 */
#include "didodevo/pricing/special_transfer.h"

#include <memory>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/special_writes.h"
#include "helpers/pel2dll/message_sink.h"

namespace didodevo::pricing {

std::unique_ptr<peldll::TableObject> OpenSpecialTable(SpecialKind kind, bool pending) {
  if (kind == SpecialKind::kStock) {
    if (pending) return std::make_unique<didodevo::PRICEPEN>();
    return std::make_unique<didodevo::SPECIALPRICE>();
  }
  if (pending) return std::make_unique<didodevo::CLISERVP>();
  return std::make_unique<didodevo::SPECIALSERVICE>();
}

namespace {

size_t Count(peldll::TableObject& t, double client) {
  size_t n = 0;
  // A table that did not open counts as 0, so SpecialRows alone cannot tell that from a client
  // without prices.
  if (!t.isOpen()) return 0;
  for (t.goTop(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;  // replaced rows are deleted in place
    const runtime::Value v = t.fieldGet("CLIENTREF");
    // A CLIENTREF that holds no number matches no client, not even client 0.
    if (v.isNumber() && v.number() == client) ++n;
  }
  return n;
}

std::string Rows(size_t n) { return std::to_string(n) + (n == 1 ? " price" : " prices"); }

}  // namespace

size_t SpecialRows(SpecialKind kind, bool pending, double client) {
  auto t = OpenSpecialTable(kind, pending);
  return Count(*t, client);
}

TransferAnswer TransferSpecialPrices(SpecialKind kind, TransferWay way, double client) {
  TransferAnswer a;
  // kToLive reads the pending table and writes the one in force; kToPending swaps the two.
  const bool fromPending = way == TransferWay::kToLive;
  auto source = OpenSpecialTable(kind, fromPending);
  auto target = OpenSpecialTable(kind, !fromPending);
  if (!source->isOpen() || !target->isOpen()) {
    a.told = "The Special Prices Could Not Be Opened - Nothing Transferred";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  const size_t have = Count(*source, client);
  const size_t replaced = Count(*target, client);
  // Only an empty source stops here. An empty target goes on, and with one source row the question
  // ends "1 price will replace the client's 0 prices."
  if (have == 0) {
    a.told = fromPending ? "This Client Has No Pending Prices - Nothing Transferred"
                         : "This Client Has No Special Prices - Nothing Transferred";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  const std::string what =
      kind == SpecialKind::kStock
          ? (fromPending ? "Transfer Pending Prices To Special Stock" : "Transfer Special Stock Prices To Pending")
          : (fromPending ? "Transfer Pending Service Prices To Special Services"
                         : "Transfer Special Service Prices To Pending");
  const std::string question = what + ": " + Rows(have) + " will replace the client's " + Rows(replaced) + ".";
  if (!pel2dll::CurrentMessageSink().AskDecision("Transfer Prices", question, "Transfer", "Cancel")) return a;
  const didodevo::services::TransferResult r = didodevo::services::TransferClient(*source, *target, client);
  if (!r.status.ok()) {
    a.told = r.status.message();
    pel2dll::WarningMessage(a.told);
    return a;
  }
  // The closing message uses the writer's own counts, since the table is shared and rows may
  // change while the question is open.
  a.done = true;
  a.moved = r.copied;
  a.told = Rows(r.copied) + " transferred, " + Rows(r.removed) + " replaced.";
  pel2dll::InfoMessage(a.told);
  return a;
}

}  // namespace didodevo::pricing
