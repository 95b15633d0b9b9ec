#pragma once
// The quote's operations without a window: numbering a new quote, its
// re-total from its items and services, deleting items, the delivery
// charge, cancel and reinstate, the revision, the transfer to an order and
// the quote list's find. Each operation that writes several records is one
// change (helpers/pel3dll/scoped_change.h) that the caller gives, so the
// caller chooses how a refusal is told: every lock is taken before the
// first write, and all of it commits or nothing stays.
//
// A quote's state is its ORDER: 0 open, -1 cancelled, else the order it was
// last transferred to.
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo::clients {

// The identity a new quote is stamped with.
struct NewQuote {
  double clientRef = 0;
  double payNo = 0;   // the client's sales person (PAY_NO)
  double deUser = 0;  // the logged-on user's pay number
  std::string userId;
  runtime::Date today;
};
// Locks the branch counters record of glass, appends a quote header,
// takes the next GLASS.QINVOICE, stamps the identity, lets fill write the
// pages into it and commits. Returns the quote number, 0 when refused
// (the change tells why); quotes then stands on the new record.
int64_t CreateQuote(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, didodevo::QINVOICE& quotes,
                    const NewQuote& quote, const std::function<bool(xbase::DataServer&)>& fill);

// The available credit the quote window shows: the client's available
// credit less the quote's COST.
double QuoteAvailableCredit(double clientAvailable, double quoteCost);

// BALANCEQUOTE: every line of the quote the header stands on brought in
// line with its rate and services (QUOTEBALANCE), the glass kinds, COST
// with its minimum top-up and the tax, and DEBIT 0, as one change: the
// header and every line to rewrite held first ("Unable To Lock Item Record
// - Quote Balance Failed - Please Try Again" when a line is held
// elsewhere). client: on the quote's client (its MINORDVAL), or none.
// Within a caller's change (within) it joins it and the caller commits.
inline constexpr const char* kQuoteBalanceLockText =
    "Unable To Lock Item Record - Quote Balance Failed - Please Try Again";
bool BalanceQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, xbase::DataServer* client,
                  const didodevo::orders::OrderRates& rates);

// BALANCEQUOTE joined to a caller's change over the caller's tables of the
// quote's lines and services (an item save's, which hold the line it wrote);
// the caller commits. items ends on the record it stood on.
bool BalanceQuoteIn(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, didodevo::QDELIVERY& items,
                    didodevo::DELSERVQUOTE& services, xbase::DataServer* client,
                    const didodevo::orders::OrderRates& rates);

// BalanceQuoteIn as a quote line's save and the deletion of a line's
// service run it in their change (the item writer's QuoteRetotal): over the
// change's own tables of the header, lines and services, with the
// application's rates; tables of another kind are refused. client (on the
// quote's client, or none) must outlive it.
using QuoteLineRetotal = std::function<bool(pel3dll::ScopedChange& change, peldll::dbServerData& header,
                                            peldll::dbServerData& items, peldll::dbServerData& services)>;
QuoteLineRetotal QuoteRetotalOf(xbase::DataServer* client);

// Deletes the quote lines at records (of a QDELIVERY table), each with its
// services, one change per line (a line whose records cannot all be held
// stays); then the quote is re-totalled. Returns the lines deleted.
// makeChange gives each of those changes (it chooses how they tell).
using ChangeMaker = std::function<std::unique_ptr<pel3dll::ScopedChange>()>;
int DeleteQuoteItems(didodevo::QINVOICE& header, const std::vector<uint32_t>& records, xbase::DataServer* client,
                     const didodevo::orders::OrderRates& rates, const ChangeMaker& makeChange);

// DELIVERYCHARGE of the quote item list: nothing with DELCHGFLAG; with no
// charge the charge of the quote's DELCHGTYPE (none at or above the
// client's FREEDELIV), else 0; then the re-total, all as one change.
// False when nothing changed or it was refused.
bool QuoteDeliveryCharge(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, xbase::DataServer* client,
                         const didodevo::orders::OrderRates& rates, const std::array<double, 10>& charges);

// CANCELQUOTE: an open quote becomes cancelled (-1), a cancelled one open
// again (0); a transferred one stays and the result says so.
inline constexpr const char* kTransferredCancelText = "Quote Has Been Transferred To An Order - Cannon Cancel";
enum class CancelResult { kCancelled, kReinstated, kTransferred, kRefused };
CancelResult CancelQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header);

// QUOTEREVISION: a new quote (next GLASS.QINVOICE) copied from the one the
// header stands on, dated today, by userId, its customer order number
// followed by "(R) ", with a copy of each line at records (new references
// from GCP.DELREF, the made-up items' links kept) and its services, then
// re-totalled; all one change. The revision is a quote of its own: open
// (ORDER 0, whatever became of the one it was made from), never printed or
// saved. The header stays on the quote it was made from. Returns the new
// number, 0 when refused.
struct Revision {
  int64_t quote = 0;
  std::string message;  // why not, when refused
};
Revision ReviseQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, const std::vector<uint32_t>& records,
                     didodevo::COMPANYPARENT* client, const std::string& userId, runtime::Date today,
                     const didodevo::orders::OrderRates& rates);

// TRANSFERITEMS after its question and credit check: a new order (next
// GLASS.INVOICE) from the quote the header stands on (every non-empty
// column of the same name; the client's priority and sales person, userId,
// dated today, due on the quote's date or tomorrow, CUSTORDNO "Q:" and the
// quote number, ", " and the quote's own), one order item for each quote
// line at records (new references from GCP.DELREF; a made-up item's
// components linked to it; a scheduled cutting or toughening date becomes
// the day before the order is due) with its services, the order
// re-totalled from what it received (the quote's delivery charge on its
// live orders once: every order made from the quote is read as held, and
// the new one carries none while one of them carries it, and carries it
// when none does), the items' value booked to the
// client, its order-received notices set and the quote stamped with the
// order number, with the client history line "Quote Transferred : ": one
// change, whole or not at all.
//
// Whether the quote may go is decided on the held quote: a cancelled one
// never (kQuoteCancelled), one already transferred only when againOf is the
// order it went to (the order the caller asked "Transfer Again?" about),
// else refused with kAlreadyTransferred and that order.
struct QuoteTransfer {
  bool ok = false;
  std::string message;  // the information text when ok, why not otherwise
  int64_t order = 0;
  int transferred = 0;  // the quote's lines transferred
  int counted = 0;      // the lines the new order holds
};
// No line chosen: nothing is made (kNoItemsChosen).
inline constexpr const char* kNoItemsChosen = "No Items Selected - Nothing Transferred";
QuoteTransfer TransferQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header,
                            const std::vector<uint32_t>& records, didodevo::COMPANYPARENT& client,
                            const std::string& userId, runtime::Date today, const didodevo::orders::OrderRates& rates,
                            double againOf = 0);
// The refusal of a quote transferred meanwhile, followed by its order.
inline constexpr const char* kAlreadyTransferred = "Quote Already Transferred To Order ";

// Every line of quote q (record numbers in "QDQORDER" order), whatever a
// list's filter shows.
std::vector<uint32_t> QuoteLines(double q);
// The value the credit check weighs for a transfer: the sum of the lines'
// DEBIT.
double QuoteLinesValue(const std::vector<uint32_t>& records);
// A quote's ORDER: 0 open, -1 cancelled, else the order it became.
enum class QuoteState { kOpen, kCancelled, kTransferred };
QuoteState QuoteStateOf(double order);
inline constexpr const char* kQuoteCancelled = "Quote Cancelled - It Cannot Be Transferred";
// "Quote Already Transferred To Order 402 - Transfer Again?"
std::string TransferAgainQuestion(double order);

// The order's customer order number a transfer writes.
std::string TransferCustomerOrder(double quote, const std::string& custOrdNo);
// The assembly links of lines in order: each line's {cutFlag, assembled}
// gives its parent's position (-1 none): a cut line opens a group, a later
// assembled line that is not cut belongs to the group's cut line.
std::vector<int> AssemblyParents(const std::vector<std::pair<bool, bool>>& lines);

// The quote find's fields; the first one filled decides.
struct QuoteFindKeys {
  double quote = 0;
  std::string custOrdNo;
  double clientRef = 0;
  runtime::Date created{};
  runtime::Date due{};
};
// The tag and the key of the find: quote number, creation date, customer
// order number (upper case), client reference (6 digits), due date; none
// when every field is empty.
struct QuoteSeek {
  std::string tag;
  runtime::Value key;
};
std::optional<QuoteSeek> QuoteFindSeek(const QuoteFindKeys& keys);
// Selects the tag and seeks softly; false when every field was empty.
bool FindQuote(didodevo::QINVOICE& quotes, const QuoteFindKeys& keys);

}  // namespace didodevo::clients
