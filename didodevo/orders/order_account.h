#pragma once
// What a change of an order does to the account that pays for it, one rule
// for every path that changes an order's value (an item saved or deleted, a
// service added or deleted) or moves its invoice date: the measure of
// booking, invoicing, allocation and Balance Account
// (COMPANYPARENT::AGEINVOICEAMOUNT, AGECREDITAMOUNT). Nothing here locks:
// the caller holds the order and the account in its change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// The account that pays for the order as the change holds it: its
// CLIENTREF read on the held record, that client's head office (PARENT)
// read from the file now, never from a record a window or a list keeps.
// Held in change (Rank::kBalance) through `through` when given (a client
// table the caller may hold records of in the change; what it stands on
// is not trusted, and it is left on the account's record), else through a
// table the change keeps. Null when the client or its head office is not
// on file (nothing pays for the order, as a booking books nothing then) or
// the lock was refused (the change has then ended). The order stands on
// its record.
didodevo::COMPANYPARENT* HoldPayingAccount(pel3dll::ScopedChange& change, didodevo::INVOICE& order,
                                           didodevo::COMPANYPARENT* through = nullptr);

// The account that pays for the order (HoldPayingAccount) moved by what
// the order's value (INVOICE::BalanceAmount) moved from before, read as
// held before the change, to what the order, standing on its re-totalled
// record, holds now: on booked while it is not invoiced, on the invoice's
// current or aged figure by its printed date once it is; then the order's
// value vouched to the change (ScopedChange::vouch), whose commit refuses
// an order whose value no account move followed. order: the change holds
// its record head. through: as HoldPayingAccount takes it. Returns
// change.ok().
bool FollowOrderValue(pel3dll::ScopedChange& change, didodevo::INVOICE& order, uint32_t head, double before,
                      didodevo::COMPANYPARENT* through = nullptr);

// One change of an order's value and the move of its paying account by it:
// made before the change writes the order, it holds the header (the order
// standing on it) and the account that pays for the order and reads the
// order's value; Settle, after the re-total, moves the account by what the
// value moved since (FollowOrderValue). client: a client table, used when
// it stands on the order's paying account; the account itself is found from the held order
// (HoldPayingAccount). An order whose client or head office is not on
// file moves no account, as a booking books nothing then.
class OrderValueMove {
 public:
  OrderValueMove(pel3dll::ScopedChange& change, didodevo::INVOICE& order, xbase::DataServer* client);
  OrderValueMove(const OrderValueMove&) = delete;
  OrderValueMove& operator=(const OrderValueMove&) = delete;
  // The first order's header record held; 0 when refused (the change has
  // then ended).
  uint32_t head() const { return orders_.front().head; }
  // Another order of the same client in the change (an order the change
  // appended reads as worth nothing before); false when refused.
  bool Also(didodevo::INVOICE& order);
  // The paying account, held and standing on its record; null when none
  // moves.
  didodevo::COMPANYPARENT* account();
  // False when the change has failed or the account's write did (told
  // through the change); each order is left on its record. Each order's
  // value as settled is vouched to the change (ScopedChange::vouch): the
  // commit refuses an order whose value it has not followed.
  bool Settle();
  // After Settle: for each printed invoice whose value it moved, a line
  // "Invoice N Is Now $X" for the user; empty when none moved.
  const std::string& told() const { return told_; }

 private:
  struct Held {
    didodevo::INVOICE* order = nullptr;
    uint32_t head = 0;
    double before = 0;
  };
  pel3dll::ScopedChange& change_;
  std::vector<Held> orders_;
  // Kept by the change (or the caller's): a joined change's records outlive this.
  didodevo::COMPANYPARENT* account_ = nullptr;
  uint32_t accountRec_ = 0;
  std::string told_;
};

// "Invoice N Is Now $X" for a printed invoice whose value moved from
// before (as the account held it) to what order, standing on it, holds;
// empty for an open order or a value that stayed.
std::string InvoiceNowText(didodevo::INVOICE& order, double before);

// The order's re-total (INVOICEBALANCE) with its paying account moved by
// what it moved the order's value by, in one change: joined to within when
// given (the caller commits), else committed here. client only spares the
// account's look-up (as OrderValueMove takes it): the re-total reads the
// order's client's minimum itself. told, when given, gets what the user is
// to be told of a printed invoice whose value moved (OrderValueMove::told).
bool RetotalOrder(didodevo::DELIVERYLIST& lines, didodevo::INVOICE& header, didodevo::DELSERV* services,
                  xbase::DataServer* client, bool force, pel3dll::ScopedChange* within = nullptr,
                  std::string* told = nullptr);

// The two steps of a save that writes an order's lines in its change and
// then re-totals it (a service line's save): retotal reads the order's
// value as held, then runs the given re-total; book, after it, moves the
// paying account by what the value moved (its argument is not used),
// found from the order as it then stands (FollowOrderValue). account is
// a client record to hold with the rest, the one the order paid on when
// the hooks were made (null: none); book moves another when the order has
// changed hands since.
struct ValueMoveHooks {
  std::function<bool(pel3dll::ScopedChange& change)> retotal;
  std::function<bool(double)> book;
  xbase::Table* account = nullptr;
};
ValueMoveHooks MoveAccountWith(didodevo::INVOICE& header, didodevo::COMPANYPARENT* client,
                               std::function<bool(pel3dll::ScopedChange& change)> retotal);

// Moves the invoiced order's money (its value less what is allocated to it,
// each allocation by the day it was paid) from the invoice dated `from` to
// one dated `to`, in the real-time and the as-at figures alike, as printing
// it on `to` would have put it (a blank date: as an order not yet invoiced,
// booked). The order stands on its record and the account on its own, both
// held in change (else refused, nothing written: a row read before its lock
// may name another client); the rows are read through a table of their own.
// False, nothing written, when they could not all be read (a table held
// elsewhere, a damaged index); false when a write failed.
bool MoveInvoiceDate(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT& account, didodevo::INVOICE& order,
                     const runtime::Date& from, const runtime::Date& to);

// Takes everything the order weighs on the account off it, as its invoice
// date holds it (its value less each allocation, by the day paid): for an
// order that goes, with its allocation rows, from the files. Held as
// MoveInvoiceDate requires; taken, when given, gets the net amount taken off
// (what the client owed on it; below 0 a credit owed to the client). False,
// nothing written, when not held or the rows could not all be read.
bool TakeOrderOffAccount(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT& account, didodevo::INVOICE& order,
                         double* taken = nullptr);

}  // namespace didodevo::orders
