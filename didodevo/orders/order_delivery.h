#pragma once
// Shared functions of order handling: the next order-line reference, the
// order's notification bits, tagging an order delivered with its stock
// decrement, and the date invoices are dated.
//
// The stock sizes ("PRODUCT2.dbf", tag "itemcode"), stock movements
// ("Store.dbf") and production items ("Proditem.dbf") are reached through
// their table classes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/gui/services.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// The next order-line reference from the settings table's DELREF counter,
// taken under the settings record's lock. 0 when the record could not be
// locked or the counter has no number left (the user has been warned);
// callers then stop and add nothing.
int64_t GETNEXTDELREF(const pel3dll::TableRef& settings);

// Sets (set true) or clears the bits of the order's EMAILFLAG. With lock
// true the order record is locked (logging helpers) and released here, and
// the word is read only under the lock; with lock false the caller holds
// it. False when the lock or the write failed.
bool SETINVOICENOTIFICATION(INVOICE& order, int64_t bits, bool set, bool lock);
int64_t NotificationWord(int64_t word, int64_t bits, bool set);

// Sends an order's notification at once through the order notification
// mailer the invoicing subsystem offers; without one it is logged.
inline constexpr gui::Service<void(double order, int64_t bits, bool flag)> kOrderNotifier{"OrderNotifier"};
void SENDEMAILCONFIRMATION(double order, int64_t bits, bool flag);
// E-mails a client's statement as at date through the statement mailer the
// reports offer; true when it went (false, logged, without one).
inline constexpr gui::Service<bool(double clientRef, runtime::Date date)> kStatementMailer{"StatementMailer"};
bool SENDSTATEMENTEMAIL(double clientRef, runtime::Date date);

// The date invoices are dated (mode 0 read, 1 this workstation only, 2 for
// all users, 3 and 4 switch the roll-forward of a past stored date to today
// on and off), on the settings record of GCP. Modes 2 to 4 change every
// user's date and need the right to post receivables (without a logged-on
// user, as in the tools, it is held): refused, the call only reads, and
// the refusal is logged. A settings record that cannot be locked or
// written is logged, and told in *failure when given ("Invoice Date Not
// Saved - " and why).
runtime::Date GETINVOICEDATE(runtime::Date date, int mode, std::string* failure = nullptr);
// Forgets this workstation's date (as at start).
void ResetWorkingInvoiceDate();

// Takes pieces of a stock size (a negative count returns them): QUANTITY
// goes down to 0 at most, a shortfall is logged; a stock movement
// (STOREBASE, posted into the stock-level ledger, which then holds the
// size's quantity) and, for an order line, a production-item record are
// written. Nothing changes when the stock size cannot be locked, the
// movement appended or posted (logged).
// Returns false then, or when the item code is not found.
bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece = nullptr);
// The same joined to the caller's change, which commits it (the tables it
// holds records of are kept alive by the change). False, nothing held,
// when the item code has no stock size (logged; the change goes on), or
// when the change has ended.
bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece,
                        pel3dll::ScopedChange& within);

// Pieces of one stock size taken within a change (see LineStock).
struct StockTake {
  double itemCode = 0, order = 0, delref = 0, batch = 0, product = 0;
  int pieces = 0;
  uint32_t move = 0, item = 0;
};

// The stock a goods line takes in the change that delivers it or puts it
// into production. Every path that delivers a line (an order tagged
// delivered, the order list's delivery, a despatch station's tag-out) or
// prints its cutting ticket takes it here, so a line's goods leave stock
// once: a line takes its pieces from its ITEMCODE's stock size only when
// its own stock-size usage records (production items of station 0 with its
// DELREF, which every take and return of the line writes) show none of its
// pieces out yet. The records decide, not the setting of the moment: a
// line put into production before the setting changed takes its stock at
// delivery all the same.
class LineStock {
 public:
  // Holds in change what the line `line` of lines (held in change) takes,
  // nothing when it takes nothing: its PIECES, or pieces when given. The
  // usage records are read through usage when given (the caller's own
  // production items, which the change may hold), else through a table of
  // its own. False when the change has ended (the size or a record
  // refused, logged).
  bool Hold(pel3dll::ScopedChange& change, DELIVERY& lines, uint32_t line, PRODITEM* usage = nullptr, int pieces = -1);
  // Writes what Hold held: the movements, posted into the ledger, and the
  // usage records. False when a write failed (the change has ended).
  bool Write(pel3dll::ScopedChange& change);
  // Holds in change the return of every piece the line's own usage records
  // show out of stock, size by size: what left comes back, and no more;
  // nothing when none left. Write writes it as a take of minus that many.
  // REQUIRES: the change holds the line. False when the change has ended.
  bool HoldReturn(pel3dll::ScopedChange& change, DELIVERY& lines, uint32_t line, PRODITEM* usage = nullptr);
  // Pieces the line's own usage records show out of stock now.
  static double PiecesOut(PRODITEM& usage, double delref);

 private:
  PRODITEM& Usage();
  std::optional<STOREBASE> moves_;
  std::optional<PRODITEM> items_;
  PRODITEM* usage_ = nullptr;
  std::vector<StockTake> taken_;
};

// What tagging an order delivered came to.
enum class OrderTag { kTagged, kAlreadyDelivered, kNotInProduction, kInvoiced, kHeld };

// Marks an order in production and not invoiced as delivered on the invoice
// date: each goods line (kind 3) of the order (found through its tag
// "DORDER") gets its delivery date (a line a despatch station dated keeps
// its own), delivered pieces (its PIECES where 0), missing stage dates,
// its services' dates and STATCURR 0, and takes its stock (LineStock), and
// the order its delivery date, all as one change. Whether the order may be
// tagged is decided under its lock. An order already delivered is left as
// it is, or with clearDelivered its lines' delivered pieces go to 0. A
// line, service or stock size held elsewhere is logged and refuses the
// whole order, left for a later pass; a line whose item code has no stock
// size is tagged without stock (logged). True when the order was tagged
// delivered by this call.
bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting);
// The same on a date of the caller's, with what it came to.
OrderTag TagOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool clearDelivered,
                           bool decrementedAtCutting);

// What an order not yet in production is refused with where a user marks
// it delivered: its goods were never made, and an invoice run would bill
// them with their stock standing.
inline constexpr const char* kNotInProductionTagText =
    "Order Not In Production (Cutting Slip Not Printed) - Cannot Tag As Delivered";

// An order a user marks delivered by a command that dates any order it is
// given (the delivery diary's tag, a pick-up): one in production and not
// invoiced is tagged as above, its lines with their stock; one invoiced
// and not dated takes the date alone, decided under its lock; one
// delivered keeps its date; one not in production is refused, nothing
// written (the caller tells kNotInProductionTagText). kHeld when the order,
// a line or a size was held elsewhere (logged).
OrderTag MarkOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool decrementedAtCutting);

// The tables a tag holds records of besides the order and its lines: its
// services and the stock its lines take.
struct TagTables {
  DELSERV services;
  LineStock stock;
};
// The same tag joined to the caller's change, which commits it (or, ended
// uncommitted, leaves the order as it was): the order, its lines and the
// records of held are the change's until it ends, so held outlives it. A
// tag refused fails the change.
bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting,
                       pel3dll::ScopedChange& within, TagTables& held);
// Joined, on a date of the caller's (a running sheet's run date), with what
// it came to. An order not due is left as it is and the change goes on.
OrderTag TagOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool clearDelivered,
                           bool decrementedAtCutting, pel3dll::ScopedChange& within, TagTables& held);
// An order a running sheet tags delivered as it is placed, in the placing's
// change (the order held there at record head): one in production and not
// invoiced is delivered on date as above, its lines with their stock (by
// GETSTOCKDECREMENT); any other gets its DELDATE alone, as placing gives
// it, but for one not in production, which is left undated (its goods were
// never made). False when the change has ended.
bool TagPlacedOrderDelivered(DELIVERY& lines, INVOICE& order, uint32_t head, const runtime::Date& date,
                             pel3dll::ScopedChange& within, TagTables& held);

}  // namespace didodevo::orders
