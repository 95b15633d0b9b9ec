#pragma once
// WEBORDERPUT: the orders of one exchange file made in this installation.
// Each header becomes a new order of the client it names (the next number
// of the branch settings counter GLASS.INVOICE, the client's salesperson,
// priority, e-mail, delivery-charge exclusion and area, USERID "INet-WIP"
// and INTERNET "Internet"), with its items and their services saved by the
// item writer: priced for the client by the item pricing and held to the
// client's credit, or, for a client on its own purchase-order prices
// (LUSEPOPC), at the unit cost, line value and service prices the file
// gives (never for a request that carries no prices).
//
// Every client, stock item and service the file names is looked up before
// anything is held; one that is missing refuses the file, naming the line.
// All the orders of the file are one change: the counter, the headers,
// every item and service line, the client's booked value and each order's
// client history line ("Internet - Place an Order") are all written, or
// nothing is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/web/exchange_file.h"
#include "platform/runtime/date.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"

namespace didodevo::web {

struct WebOrderOptions {
  runtime::Date today;                                // empty: the day it runs
  std::optional<didodevo::orders::OrderRates> rates;  // the re-total's tax and minimums; none: the application's
  // A trading partner's order: a made-up item (kind 3) goes in as the rows
  // of its construction, and the panes after an insulated glass unit
  // (kind 7) carry the unit's item number in DELREFA.
  bool partnerKinds = false;
  std::string historyText;  // the client history line of each order; empty: kHistoryText
  // A request that carries no prices (a trading partner's order put): every
  // line priced for the client, whatever its setting for imported purchase
  // orders (LUSEPOPC), which only a file with its prices filled answers to.
  bool carriesNoPrices = false;
};

struct WebOrderResult {
  bool ok = false;
  std::string message;          // why nothing was written, when not ok
  std::vector<int64_t> orders;  // the order numbers written, in file order
  bool inUse = false;           // refused because a record was in use elsewhere: trying again may write it
  // Refused as imported before by the record of this very file (its name
  // and bytes): the file a killed import left beside its orders.
  bool leftBehind = false;
  // A link's message placed before (ok, orders those it made then):
  // nothing was written this time.
  bool repeated = false;
};

inline constexpr char kClientNotFoundText[] = "Client Not Found - Ref:";
// The one refusal of every path that places an order (the portal's items
// and site orders, partners' orders, other installations' orders, exchange
// files) for a client whose account is stopped (LIMIT -1) or closed (-2).
inline constexpr char kAccountStoppedText[] = "Account Stopped Or Closed - Orders Cannot Be Placed";
// kAccountStoppedText for a client standing on a stopped or closed account
// (LIMIT below 0); empty for one open or on refer, whose items the credit
// check judges.
std::string AccountRefusal(xbase::DataServer& client);
inline constexpr char kHistoryText[] = "Internet - Place an Order";

// The exchange file the orders come from, as the import found it.
struct ExchangeFileMark {
  std::string name;
  double size = 0;
  std::string digest;  // ExchangeFileDigest of its bytes
  // Who sent it, as its peer key names it ("installation " and the key's
  // id; a trading partner "partner ", the key's id and its contact's);
  // empty for a file sealed under this installation's own key, which an
  // installation without a key of its own sends.
  std::string sender;
  // An order sent over a link, whose sender sends it again when the answer
  // was lost: found again it is answered with the orders it made (ok,
  // repeated), not refused.
  bool sentAgainIsAnswered = false;
  // A trading partner's order: found again it is its retry only while the
  // order it made stands as made (not printed, in production, delivered or
  // invoiced, nor changed at the desk), and only the same day or while it
  // waits in entry for the office's check; otherwise the partner orders the
  // same again: a new order.
  bool retryWithinWindow = false;
};

// The mark of an order that came over a link: its digest is of the sender
// and of everything the orders carry (the sender's reference G046 among
// them, not who sent it there), so the same order sent again is known
// whatever its sealing, and one with another reference is a new order.
ExchangeFileMark LinkOrderMark(const ExchangeRead& page, std::string_view sender);

// A purchase order of another installation is known by its sender (the
// peer key it came under, over the link or in an e-mailed exchange file),
// its client here and its reference ("P.O. " and its number, as that
// installation's purchase order writes it), whoever pressed Submit: sent
// again while the order it made stands, it is answered with that order
// (over the link) or refused as imported (a file), and one changed since
// (or its order given to another client here) is told, not placed again.
// Another installation on the same account is another sender: its P.O. n
// is an order of its own. Once the order is deleted, cancelled, invoiced
// or closed here, the reference is placed anew.
// A file that came without a sender's key (an installation that has none)
// is known by its client and reference alone, whoever placed them before;
// a sender with a key meeting such an order of its reference is told, as
// no one can say whose it is.
bool IsPurchaseOrderReference(std::string_view reference);
// The key of such an order from any sender: its client and reference.
std::string PurchaseOrderKey(const ExchangeOrder& order);
// The key of such an order from one sender (empty: without a key).
std::string SenderOrderKey(const ExchangeOrder& order, std::string_view sender);
// Marks an order of such a reference as one from a sender with a key.
std::string KnownSenderKey(const ExchangeOrder& order);
// The digest of what an order orders (its header's delivery and
// references, its items and services), not who sent it.
std::string OrderContentDigest(const ExchangeOrder& order);
// Followed by the order's number and kChangesNotTakenText (or
// kSenderUnknownText).
inline constexpr char kPlacedBeforeText[] = "Already Placed - Order:";
inline constexpr char kChangesNotTakenText[] = " - Its Changes Were Not Taken - Please Contact Us To Change The Order";

inline constexpr char kSenderUnknownText[] =
    " - Sent Without Its Sender's Key - Not Placed Again - Please Contact Us To Place It";

inline constexpr char kAlreadyImportedText[] = "Already Imported - Orders:";

// With file, the file is looked up by its digest under the settings lock
// that every import takes: a file imported before is refused
// (kAlreadyImportedText and the orders it made), or for a link's order
// answered with those orders, and nothing is written;
// otherwise a row of the imported files (WEBIMP) for each order made is
// written in the same change as the orders, so the orders and the record
// of their file are on disk together or not at all.
// The columns of a buffer a made-up item's construction is exploded into:
// the item row buffer's and the cutting allowances its lines carry (which
// the item writer takes from the item's services, not the row).
std::vector<xbase::FieldSpec> MadeUpBufferColumns();

WebOrderResult WEBORDERPUT(const ExchangeRead& page, const WebOrderOptions& options = {},
                           const ExchangeFileMark* file = nullptr);

}  // namespace didodevo::web
