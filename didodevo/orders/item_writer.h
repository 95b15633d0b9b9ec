#pragma once
// The item writer: stores the rows of an item row buffer as order, quote
// or contract items, with their stations, schedules (orders) and services,
// and brings the item, the order's or quote's totals and (orders) the
// client's booked value up to date (an invoiced order's change on its
// invoice's current or aged figure instead, orders/order_account.h), as one
// change
// (helpers/pel3dll/scoped_change.h): every item and service line, the
// header and the client are all held before anything is written, and the
// whole save is committed or nothing of it stays. The counter of item
// numbers is held only while the block is taken. The producers: the item form (one row, or the rows of a made-up
// item) and the web imports (rows priced here again, and the client's
// credit checked).
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/item_row.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/date.h"

#include <functional>

namespace didodevo {
class COMPANYPARENT;
}  // namespace didodevo

namespace didodevo::orders::items {

// The item kinds of the writer. A contract item (JOBITEM, services
// DELSERVJ, the contract JOB as header) takes the contract's JOBREF and the
// stock's PURCHASE, no production stations, schedules or line type, and
// books nothing; its contract is held, not re-totalled.
enum class ItemKind { kOrder = 1, kContract = 2, kQuote = 3 };

// A quote's re-total within the writer's change, over the writer's own
// tables of the quote's header, lines and services (they hold the records
// written; the header is the one the change holds).
using QuoteRetotal = std::function<bool(pel3dll::ScopedChange& change, peldll::dbServerData& header,
                                        peldll::dbServerData& items, peldll::dbServerData& services)>;

struct ItemWriteRequest {
  ItemKind kind = ItemKind::kOrder;
  bool isNew = true;             // false: the one row is written over the item `items` stands on
  int priority = 0;              // PRIORITY of order items
  std::string notes;             // NOTES of rows whose LNOTES is true
  std::string userId;            // USERID of new items
  ServiceRows services;          // the item's given services (each row gets its own copy)
  bool replaceServices = false;  // an edit: the item's old services go, in the same change, for the given ones
  bool fromWeb = false;          // rows of a web import: re-priced here and the client's credit checked
  bool retotal = true;           // re-total the order (INVOICEBALANCE) or quote in the same change
  // The quote's re-total (a quote's header totals live above this
  // library); none: a quote is not re-totalled.
  QuoteRetotal quoteRetotal;
  std::optional<didodevo::orders::OrderRates> rates;  // the re-total's tax and minimums; none: the application's
  runtime::Date today;                                // empty: the day it runs
  // An edit from a record window: the item's values as the window loaded
  // them. A column the row still holds as loaded is not written, so the
  // record keeps what it holds now (another workstation's change too); the
  // columns the window does not show (the washing station, the stream
  // references) are not written by such an edit at all. Empty: every
  // column of the row is written, as other callers expect.
  std::map<std::string, runtime::Value> loaded;
  // An edit from a record window: the row as the window loaded it
  // (pel3dll::LoadedRow), kept by the window until the change ends; the
  // change's commit refuses, in words, a column the user changed that
  // another workstation saved meanwhile.
  pel3dll::LoadedRow* loadedRow = nullptr;
};

struct ItemWriteResult {
  bool ok = false;
  std::string message;           // the true cause when not ok; empty when ok
  std::vector<int64_t> delrefs;  // the item numbers written, in buffer order
  double servicesTotal = 0;      // the services written, all rows
  double debitChange = 0;        // what the client's BOOKED moved by (0 for an invoiced order)
};

// The texts of the writer's refusals.
inline constexpr const char* kNumbersFullText =
    "Item Did Not Save - The Item Number Counter Is Full - Please Contact Corvan Software";
inline constexpr const char* kNumberInUseText = "Item Did Not Save - Item Number Already In Use : ";
inline constexpr const char* kNoStockText = "Item Did Not Save - Stock Item Not Found : ";
inline constexpr const char* kNoItemText = "Item Did Not Save - No Item To Update";
// An item kind not stored here, or tables not of the request's kind.
inline constexpr const char* kUnsupportedKindText =
    "Item Did Not Save - Only Order, Quote And Contract Items Are Stored Here";
inline constexpr const char* kCreditRefusedText = "Item Did Not Save - Credit Check Refused";

// The writer keeps open the tables it reads (stock, services and their
// client prices, template-line services, streams, stations, lock-out dates,
// the settings records), the counter record it takes numbers from and a
// second object on the item services' file, which an item's service lines
// are appended on in turn with the caller's (so that its first two are in
// the change's journal before anything is written): it must outlive the
// change it writes in.
class ItemWriter {
 public:
  ItemWriter();
  ~ItemWriter();
  ItemWriter(const ItemWriter&) = delete;
  ItemWriter& operator=(const ItemWriter&) = delete;

  // ITEMSAVETEMPLATE. items: the order (DELIVERYLIST) or quote (QDELIVERY)
  // items of the request's kind (an edit stands on the item); services: the
  // item services of that kind (DELSERV, DELSERVQUOTE), the object the
  // change holds the lines on; header: the order (INVOICE) or quote, standing
  // on it; client: the client record, or none (then nothing is booked; a
  // quote item books nothing and its client is not held). Locks the caller holds on these are
  // granted again and stay the caller's. Within a caller's change (within)
  // it joins it and the caller commits: a refusal before anything is held
  // (a missing stock item, a kind not stored, the credit of a web row)
  // leaves that change as it was; any later one fails it. An empty buffer writes nothing and
  // is ok. The counter GCP.DELREF moves by the number of new rows, taken
  // once the rest is held with its record held for the take only and
  // committed at once; a save that does not commit gives them back unless a
  // later take passed them (then they stay unused: no number is given
  // twice, and a counter a crash left behind the numbers on file passes
  // them); a counter that would pass its 8 digits, or a number already
  // carried by an item, refuses the save.
  ItemWriteResult ITEMSAVETEMPLATE(peldll::dbServerData& items, peldll::dbServerData& services,
                                   peldll::dbServerData& header, didodevo::COMPANYPARENT* client,
                                   const ItemRowBuffer& rows, const ItemWriteRequest& request,
                                   pel3dll::ScopedChange* within = nullptr);

 private:
  struct Tables;
  std::unique_ptr<Tables> t_;
};

// A writer for one save in a change of its own.
ItemWriteResult ITEMSAVETEMPLATE(peldll::dbServerData& items, peldll::dbServerData& services,
                                 peldll::dbServerData& header, didodevo::COMPANYPARENT* client,
                                 const ItemRowBuffer& rows, const ItemWriteRequest& request);

}  // namespace didodevo::orders::items
