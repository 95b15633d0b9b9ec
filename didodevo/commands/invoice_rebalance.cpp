/*
 * Walks the invoices in record order and re-totals the chosen ones, each within a change of its
 * own. The client, line and service tables are opened once, for a writing run only, and shared by
 * all the re-totals. For each invoice the value move is set up first, then come the exemption flag
 * and the re-total, and the move is settled before the commit. A failure of one invoice lists it
 * in held, while a failure of a table ends the run with a refusal.
 */
#include "didodevo/commands/invoice_rebalance.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

// A value that is not logical counts as false.
bool Logic(xbase::DataServer& t, const char* column) {
  const runtime::Value v = t.fieldGet(column);
  return v.isLogic() && v.logic();
}

}  // namespace

RebalanceCounts RebalanceInvoices(RebalanceKind kind, bool write, bool withCompleted,
                                  const didodevo::orders::OrderRates& rates, const std::function<bool()>& advance) {
  RebalanceCounts n;
  didodevo::INVOICE invoices;
  (void)invoices.setOrder(0);
  std::unique_ptr<didodevo::CLIENTPARENT> clients;
  std::unique_ptr<didodevo::DELIVERYLIST> lines;
  std::unique_ptr<didodevo::DELSERV> services;
  if (write) {
    clients = std::make_unique<didodevo::CLIENTPARENT>();
    lines = std::make_unique<didodevo::DELIVERYLIST>();
    services = std::make_unique<didodevo::DELSERV>();
    // A table the re-totals read that cannot be used stops the run before
    // any invoice is written: an invoice re-totalled without its services
    // or its client's minimum would be wrong, not held.
    for (const pel3dll::TableRef t : {pel3dll::TableRef(invoices), pel3dll::TableRef(*clients),
                                      pel3dll::TableRef(*lines), pel3dll::TableRef(*services)}) {
      if (!pel3dll::OpenOrAbsent(t)) {
        n.refusal = pel3dll::NotOpenText(t);
        return n;
      }
    }
    // Without its index no client can be looked up, so the table is dropped and the invoices go on
    // with a null client.
    if (clients->isOpen() && !clients->setOrder("CLREF")) clients.reset();
    (void)services->setOrder("DELSERV");
  }
  for (invoices.goTop(); !invoices.eof(); invoices.skip()) {
    if (invoices.deleted()) continue;
    if (kind == RebalanceKind::kNcrs && invoices.fieldGet("NCRREF").number() == 0) continue;
    ++n.invoices;
    // Completed invoices are counted before they are left out, so a counting run can tell how many
    // there are whichever way withCompleted is set.
    const bool completed = Logic(invoices, "COMPLETED");
    if (completed) ++n.completed;
    if (completed && !withCompleted) continue;
    if (!write) continue;
    // Asked after the filters, so skipped invoices do not advance the progress.
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    // Kept so that the walk can return to this record at the end of the pass; skip() would
    // otherwise go on from wherever the work below left the table.
    const uint32_t rec = invoices.recNo();
    const std::string name = "Order " + runtime::NTrim(invoices.fieldGet("ORDER").number());
    xbase::DataServer* client = nullptr;
    if (clients && clients->seek(invoices.fieldGet("CLIENTREF"))) client = clients.get();
    pel3dll::ScopedChange change(nullptr, nullptr);
    // A re-total that changes the invoice's value moves its account with it.
    didodevo::orders::OrderValueMove move(change, invoices, client);
    bool ok = move.head() != 0 && change.ok();
    // The flag is put before the re-total, which reads the same invoice. It is set only where it
    // is missing and is not taken away here.
    if (ok && kind == RebalanceKind::kInvoices && client && Logic(*client, "MIOFLAG") && !Logic(invoices, "INVMINBP")) {
      ok = change.put(invoices, rec, "INVMINBP", true);
    }
    ok = ok && didodevo::orders::InvoiceBalanceWith(rates, *lines, invoices, services.get(), withCompleted, &change);
    ok = ok && move.Settle() && change.commit();
    if (!ok) {
      change.abandon();
      // A table that could not be read fails every invoice after it alike.
      if (change.failure().code() == xbase::Code::kCorrupt || change.failure().code() == xbase::Code::kIo ||
          change.failure().code() == xbase::Code::kNotOpen) {
        n.refusal = change.failure().message();
        break;
      }
      n.held.push_back(name);
    } else {
      ++n.totalled;
    }
    (void)invoices.goTo(rec);
  }
  // Leaving the loop may also mean that the walk itself failed; an earlier refusal is kept, since
  // it is the first cause.
  if (n.refusal.empty()) n.refusal = pel3dll::WalkFailureText(invoices);
  return n;
}

}  // namespace didodevo::commands
