#pragma once
// The re-total of one order from its lines, and the order's charge helpers.
//
// INVOICEBALANCE re-prices every goods line whose stored amounts no longer
// agree, to the cent, with its quantity, rate, discount and services (a
// line with no stock item and no unit price is priced by its services
// alone, its discount cleared), adds up the goods
// and the payments booked against the order, records the kinds of glass in
// INVMIN and re-totals the header (INVOICE::SETBALANCE), as one change of
// several records (helpers/pel3dll/scoped_change.h): the header and the
// lines to re-price are all held before any is written (the header's lock
// granted again when the caller holds it, and left with the caller); when
// one cannot be locked, or an amount does not fit its column, nothing
// changes, the user is warned once, and the result is false. The lines
// commit before the header. Lines that need no change are read without a
// lock. Within a caller's change (within) it joins it: the caller commits,
// and moves the order's paying account by what the re-total moved its value
// (OrderValueMove, order_account.h; the commit refuses an order whose value
// no account move followed). A re-total of its own moves the account itself
// in its change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/business/app_settings.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/scoped_change.h"

namespace didodevo {
class CLIENT;
}  // namespace didodevo

namespace didodevo::orders {

// The tax rate and the four minimum invoice values (plain, insulated
// glass unit, laminated, toughened) a re-total works with.
struct OrderRates {
  double taxRate = 0;
  std::array<double, 4> minimums{};
};
// The rates of the running application (GSTRATE, AINVMIN).
OrderRates CurrentOrderRates();

// The glass-kind bit of one goods line: 8 toughened (NTYPE 5), 2 insulated
// glass unit (IGU not 0), 4 laminated, else 1.
int GlassKindBit(int ntype, int igu, bool laminated);
// The minimum charge of an order: 0 when excluded; the client's own
// minimum order value when not 0; else the largest minimum of its kinds.
double OrderMinimum(bool excluded, double clientMinimum, int kindBits, const std::array<double, 4>& minimums);
// a when a is not 0, else b.
double IFEMPTYNUM(double a, double b);

// lines: the order items (the tag "DORDER" is chosen and the previous order
// and record are restored); services: the item services, or none. The
// order's client is the re-total's own to read: its MINORDVAL comes from the
// client file (read in the change, so a client file held elsewhere refuses
// the re-total, told), whoever calls, and an order whose client is not on
// file takes the company's minimum. A locked order (COMPLETED) is left
// alone unless forced. True when the order was re-totalled or needed
// nothing; false when a lock, a read or a write failed (the user has been
// told).
// client: the caller's client file, which gives the minimum only where it
// stands on the order's own client (ClientMinimumOf), so that a run over
// many orders opens no client file for each.
bool INVOICEBALANCE(DELIVERYLIST& lines, INVOICE& header, DELSERV* services, bool force, bool flag = false,
                    pel3dll::ScopedChange* within = nullptr, CLIENT* client = nullptr);
bool InvoiceBalanceWith(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services, bool force,
                        pel3dll::ScopedChange* within = nullptr, CLIENT* client = nullptr);
// A client handed in would be a second word on the order's minimum: the
// re-total reads it itself (a client file given is only where it reads it),
// and a call in the old form does not compile.
bool INVOICEBALANCE(DELIVERYLIST&, INVOICE&, DELSERV*, const xbase::DataServer*, bool, bool = false,
                    pel3dll::ScopedChange* = nullptr) = delete;
bool InvoiceBalanceWith(const OrderRates&, DELIVERYLIST&, INVOICE&, DELSERV*, const xbase::DataServer*, bool,
                        pel3dll::ScopedChange* = nullptr) = delete;

// What one line adds to its order's re-total: a goods line that is not a
// remake its DEBIT, a payment line its CREDIT, a goods line its kind of
// glass (GlassKindBit).
struct LineShare {
  double goods = 0, payments = 0;
  int bit = 0;
};
// The share of the line lines stands on, as stored; none when it is
// deleted or of another order.
LineShare StoredShare(DELIVERYLIST& lines, double order);
// A line a change wrote (appended, edited or deleted), with its share as
// it stood before the change (none for a new line).
struct ChangedLine {
  uint32_t recno = 0;
  LineShare before;
};
// The re-total of an order after a change of some of its lines, to the
// same totals as INVOICEBALANCE not forced, read from the header as it
// stands and the changed lines alone: each changed line re-priced when its
// amounts are stale, the goods, paid total and kinds of glass moved by what
// the changed lines moved them by. The other lines are taken as the
// order's last re-total left them. The whole order is read
// (InvoiceBalanceWith) when the header cannot say its goods total (the
// minimum raised it), when the minimum may apply after the change, or when
// a changed line took away a kind of glass. The client's minimum is read
// as INVOICEBALANCE reads it (from client where it stands on the order's
// client, see ClientMinimumOf). Within a caller's change it joins it; the
// lines stand where they stood.
bool InvoiceBalanceAfter(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services,
                         const std::vector<ChangedLine>& changed, pel3dll::ScopedChange* within = nullptr,
                         CLIENT* client = nullptr);
bool InvoiceBalanceAfter(const OrderRates&, DELIVERYLIST&, INVOICE&, DELSERV*, const xbase::DataServer*,
                         const std::vector<ChangedLine>&, pel3dll::ScopedChange* = nullptr) = delete;

// The order's client's own minimum order value (MINORDVAL, 0 for none) as
// the re-total reads it: the client of the header's CLIENTREF in the client
// file, read in change (a file there but not open ends it, told). Where
// held (the caller's client file) stands on that client, its row is read
// again from the file instead (held has no change of its own pending) and no
// file is opened. False when the change has ended.
bool ClientMinimumOf(pel3dll::ScopedChange& change, INVOICE& header, double* minimum, CLIENT* held = nullptr);

// The percentage delivery charge: COST x the order's DELCHGPC (else the
// default when not 0) / 100, not rounded; 0 without a percentage.
double CALCDELCHGPC(INVOICE& header, double defaultPercent);
double CalcDelChgPc(double cost, double orderPercent, double defaultPercent);
// The text that names an order's delivery charge: for type 4 the label of
// the percentage choice, " @ ", the percentage and "%"; otherwise "Delivery".
std::string DELIVERYCHARGELABEL(INVOICE& header);
std::string DeliveryChargeLabelOf(int chargeType, double percent, const std::vector<ChargeChoice>& choices);

}  // namespace didodevo::orders
