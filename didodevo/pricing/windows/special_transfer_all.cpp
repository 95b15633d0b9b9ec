/*
 * Moves the pending special prices of every client that has some into force, for stock or for
 * services, in a single run. TransferAllPendingPrices checks the user's right, opens both tables
 * and counts what would change, all before the question is put. After a yes it hands the tables to
 * TransferAllClients, which does the writing, and turns the result into the answer and a message.
 * The counts in the question come from the passes made here, those in the closing message largely
 * from the transfer itself.
 */
#include "didodevo/pricing/windows/special_transfer_all.h"

#include <memory>
#include <set>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/special_writes.h"
#include "didodevo/pricing/windows/price_book_windows.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::pricing {

namespace {

// The reference becomes a whole number so that it can be a set key; a value that is not a number
// gives 0.
long Client(peldll::TableObject& t) {
  const runtime::Value v = t.fieldGet("CLIENTREF");
  return v.isNumber() ? static_cast<long>(v.number()) : 0;
}

// Only 1 takes the singular: "1 price", but "0 prices" and "2 prices".
std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// done is set only at the very end, after an ok status. Leaving because the right is missing or
// the question was cancelled sets no text in told; the other early exits do.
AllTransferAnswer TransferAllPendingPrices(SpecialKind kind, QWidget* owner) {
  AllTransferAnswer a;
  if (!StockRightOrSay()) return a;
  auto source = OpenSpecialTable(kind, true);
  auto target = OpenSpecialTable(kind, false);
  if (!source->isOpen() || !target->isOpen()) {
    a.told = "The Special Prices Could Not Be Opened - Nothing Transferred";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  // What the run will do, for the question.
  size_t pending = 0;
  std::set<long> clients;
  (void)source->setOrder(0);
  // Order 0 is the table's natural order, so no index decides which rows are met. Pending rows of
  // clients 10, 10 and 12 give pending = 3 and two entries in clients.
  for (source->goTop(); !source->eof(); source->skip()) {
    if (source->deleted()) continue;
    ++pending;
    clients.insert(Client(*source));
  }
  size_t replaced = 0;
  (void)target->setOrder(0);
  // Counts by client, not by product: each undeleted row in force of a client with pending prices
  // is included, even if no pending row has the same item. With pending clients 10 and 12, live
  // rows of 10, 12 and 15 give 2.
  for (target->goTop(); !target->eof(); target->skip()) {
    if (!target->deleted() && clients.count(Client(*target)) != 0) ++replaced;
  }
  if (pending == 0) {
    a.told = "There Are No Pending Prices - Nothing Transferred";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  const std::string what = kind == SpecialKind::kStock ? "Transfer Pending Stock Prices To Special Stock"
                                                       : "Transfer Pending Service Prices To Special Services";
  const std::string question = what + ": " + Count(pending, "pending price", "pending prices") + " of " +
                               Count(clients.size(), "client", "clients") + " will replace their " +
                               Count(replaced, "price", "prices") + " in force.";
  // Up to here the tables have only been read, so Cancel leaves the prices as they were.
  if (!pel2dll::CurrentMessageSink().AskDecision("Transfer Prices", question, "Transfer", "Cancel")) return a;
  // Declared outside the block so that the result outlives the progress object, which is destroyed
  // before a message appears.
  didodevo::services::TransferResult r;
  {
    peldll::Progress progress(owner, 1, static_cast<int>(pending), "Transferring");
    progress.Show();
    // The transfer runs to its end: stopping half way would leave some
    // clients moved and others not.
    r = didodevo::services::TransferAllClients(
        *source, *target, [&](size_t done, size_t) { (void)progress.Advance(static_cast<int>(done)); });
  }
  // These are filled in before the status is tested, so a caller also gets the counts of a run
  // that failed part way. clients is the number found beforehand, not the number completed.
  a.moved = r.copied;
  a.removed = r.removed;
  a.clients = clients.size();
  const std::string moved =
      Count(r.copied, "price", "prices") + " transferred, " + Count(r.removed, "price", "prices") + " replaced.";
  // saved decides the wording: with 4 copied and 3 removed before the failure, the status text is
  // followed by " - Saved Before It: 4 prices transferred, 3 prices replaced."
  if (!r.status.ok()) {
    // The clients committed before the failure keep their new prices.
    a.told = r.status.message() + (r.saved ? " - Saved Before It: " + moved : " - Nothing Transferred");
    pel2dll::WarningMessage(a.told);
    return a;
  }
  a.done = true;
  a.told = Count(r.copied, "price", "prices") + " of " + Count(a.clients, "client", "clients") + " transferred, " +
           Count(r.removed, "price", "prices") + " replaced.";
  pel2dll::InfoMessage(a.told);
  return a;
}

}  // namespace didodevo::pricing
