/*
 * Tags an order as delivered and does the stock and date work that goes with it. TAGORDERDELIVERED
 * takes the working date from GETINVOICEDATE, stamps it on the goods lines, their services and
 * last the header, and sends newly delivered lines to STOCKSIZEDECREMENT. That lowers the size's
 * quantity, posts a movement and, for an order line, adds a production item. The working date and
 * the notifier are held in function statics for the whole run. The other functions draw item
 * references and keep the order's notification bits.
 */
#include "didodevo/business/order_delivery.h"

#include <ctime>

#include "didodevo/data/production/proditem.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

// The old value is read under the lock, so nobody else can move the counter between reading and
// comparing. A result of 0 means no reference was obtained, and the caller must not store it as
// one.
int64_t GETNEXTDELREF(const pel3dll::TableRef& settings) {
  if (!pel2dll::RecLockNS(settings)) return 0;
  const auto old = static_cast<int64_t>(settings.table().fieldGet("DELREF").number());
  // The counter never restarts: a full one gives 0, never a number in use.
  int64_t next = pel3dll::GetNextReference(settings, "DELREF");
  if (next <= old) {
    pel2dll::WarningMessage("Error Getting Item Identifyer - Please Contact Corvan Software");
    next = 0;
  }
  if (!pel2dll::DbRelease(settings)) next = 0;
  return next;
}

// Sets or clears the given bits and leaves the others: word 5 with bits 2 set gives 7, word 5 with
// bits 4 cleared gives 1. A negative result becomes 0.
int64_t NotificationWord(int64_t word, int64_t bits, bool set) {
  const int64_t w = set ? (word | bits) : (word & ~bits);
  return w < 0 ? 0 : w;
}

// With lock false the order is neither locked nor released here; both are then the caller's part.
bool SETINVOICENOTIFICATION(INVOICE& order, int64_t bits, bool set, bool lock) {
  if (lock && !pel3dll::WebRecLockNS(order)) return false;
  const auto word = static_cast<int64_t>(order.fieldGet("EMAILFLAG").number());
  bool ok = order.fieldPut("EMAILFLAG", static_cast<double>(NotificationWord(word, bits, set)));
  // The release stands first in the condition so that it also runs after a refused write.
  if (lock) ok = pel3dll::WebDbRelease(order, 1) && ok;
  return ok;
}

namespace {
OrderNotifier& Notifier() {
  static OrderNotifier notifier;
  return notifier;
}
}  // namespace

// Replaces the notifier used so far; an empty one turns sending off, and requests are then only
// logged.
void SetOrderNotifier(OrderNotifier notifier) { Notifier() = std::move(notifier); }

void SENDEMAILCONFIRMATION(double order, int64_t bits, bool flag) {
  if (Notifier()) {
    Notifier()(order, bits, flag);
  } else {
    pel3dll::LogMessage("Order " + runtime::NTrim(order) + " - Notification Not Sent : no notification mailer");
  }
}

namespace {
runtime::Date& WorkingDate() {
  static runtime::Date date;
  return date;
}
}  // namespace

// A blank working date makes the next GETINVOICEDATE start again from the stored one.
void ResetWorkingInvoiceDate() { WorkingDate() = runtime::Date(); }

// Once a working date is known, mode 1 changes it for this run only, mode 2 stores it too, and
// modes 3 and 4 switch USEINVDATE on and off; other values just ask for the date.
runtime::Date GETINVOICEDATE(runtime::Date date, int mode) {
  GCP gcp;
  runtime::Date& working = WorkingDate();
  // Without the settings table nothing can be stored: the answer is the working date, else the
  // given one, else today, and the working date itself stays as it was.
  if (!gcp.isOpen()) return working.isBlank() ? (date.isBlank() ? runtime::Date::Today() : date) : working;
  auto stored = [&] { return gcp.fieldGet("INVPDATE").date(); };
  auto write = [&](const char* column, const runtime::Value& v) {
    if (!pel3dll::WebRecLockNS(gcp)) return;
    if (!gcp.fieldPut(column, v)) pel3dll::LogMessage("Invoice Date Not Stored - " + gcp.status().message());
    (void)pel3dll::WebDbRelease(gcp, 1);
  };
  if (working.isBlank()) working = stored();
  const runtime::Date today = runtime::Date::Today();
  // The given date goes first, then the stored one, then today. With no date stored or working
  // yet, this branch runs in whatever mode, so the first call already stores one.
  if (mode == 2 || working.isBlank()) {
    working = stored().isBlank() ? today : stored();
    if (!date.isBlank()) working = date;
    write("INVPDATE", working);
  } else if (mode == 1) {
    working = date;
  } else if (mode == 3) {
    write("USEINVDATE", true);
  } else if (mode == 4) {
    write("USEINVDATE", false);
  }
  // With the switch on, a stored date in the past moves up to today. The test looks at the stored
  // date, so it also replaces a working date just set by mode 1: stored the 3rd, today the 5th,
  // given the 20th, the answer is the 5th.
  if (gcp.fieldGet("USEINVDATE").logic() && stored() < today) {
    write("INVPDATE", today);
    working = today;
  }
  return working;
}

namespace {

// Counts from local midnight: 13:30:05 gives 46800 + 1800 + 5 = 48605.
double SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

double Num(xbase::DataServer* t, const char* column) { return t ? t->fieldGet(column).number() : 0.0; }

}  // namespace

// Takes pieces of one size out of stock. A batch piece goes before the line: the movement then
// carries its PRODBATCH, while order and DELREF stay 0 and no production item follows. No code or
// no pieces means nothing to do and counts as success.
bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece) {
  if (itemCode == 0 || pieces == 0) return true;
  xbase::DataServer* source = batchPiece ? batchPiece : line;
  const double order = batchPiece ? 0 : Num(line, "ORDER");
  const double delref = batchPiece ? 0 : Num(line, "DELREF");
  const double batch = batchPiece ? Num(batchPiece, "PRODBATCH") : 0;
  const double product = Num(source, "PRODUCTREF");

  STOREBASE moves;
  // This is the size table held by the movement store itself, not a second opening of it.
  STOCKSIZE& sizes = moves.sizes();
  if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(itemCode))) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) + " Not Found - Stock Not Updated");
    return false;
  }
  if (!moves.isOpen()) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) +
                        " - Stock Not Updated : " + moves.status().message());
    return false;
  }
  const std::string failed = "Stock Item Code " + runtime::NTrim(itemCode) + " - Stock Not Updated : ";
  bool ok = false;
  // The size is locked before a movement row is added, so a size in use leaves no empty row
  // behind.
  if (pel3dll::WebRecLockNS(sizes.table()) && pel3dll::WebAddRecNS(moves.table())) {
    const double have = sizes.fieldGet("QUANTITY").number();
    const double code = sizes.fieldGet("ITEMCODE").number();
    // Being short is logged but does not stop the work: with 3 in stock and 5 to take, it logs
    // short by 2 and stores 0. The movement below still records all 5.
    if (have - pieces < 0) {
      pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) + " Short By " + runtime::NTrim(pieces - have) +
                          " - Quantity Kept At 0");
    }
    // The size is written and let go before the movement posts into the
    // ledger, which sets the size's quantity to the day's balance itself.
    ok = sizes.fieldPut("QUANTITY", runtime::Value(std::max(have - pieces, 0.0)));
    if (!ok) pel3dll::LogMessage(failed + sizes.status().message());
    ok = pel3dll::WebDbRelease(sizes.table()) && ok;
    if (ok && !moves.RECORDADDOUT(product, code, 0, pieces, 0, order, batch)) {
      ok = false;
      pel3dll::LogMessage(failed + moves.status().message());
      // Nothing of a half-written movement stays: the quantity goes back.
      (void)moves.table().deleteRecord();
      // The size was released before the posting, so it has to be found and locked again before
      // the earlier quantity can go back.
      if (sizes.seek(runtime::Value(itemCode)) && pel3dll::WebRecLockNS(sizes.table()))
        (void)sizes.fieldPut("QUANTITY", runtime::Value(have));
    } else if (!ok) {
      (void)moves.table().deleteRecord();
    }
  }
  (void)pel3dll::WebDbRelease(sizes.table());
  (void)pel3dll::WebDbRelease(moves.table());
  // The production item is an extra record: failing to write it is logged and the result stays
  // true, since stock has already been moved.
  if (ok && delref > 0) {
    PRODITEM items;
    if (items.isOpen() && pel3dll::WebAddRecNS(items.table())) {
      xbase::Table& p = items.table();
      if (!(p.fieldPut("ORDER", order) && p.fieldPut("PIECES", static_cast<double>(pieces)) &&
            p.fieldPut("PRODUCTREF", product) && p.fieldPut("DELREF", delref) && p.fieldPut("PRODBATCH", 0.0) &&
            p.fieldPut("STATIONREF", 0.0) && p.fieldPut("DATEOUT", runtime::Date::Today()) &&
            p.fieldPut("TIMEOUT", SecondsOfDay()) && p.fieldPut("QTYOUT", static_cast<double>(pieces)) &&
            p.fieldPut("ITEMCODE", itemCode)))
        pel3dll::LogMessage("Production Item Not Written - " + p.status().message());
      (void)pel3dll::WebDbRelease(p, 1);
    }
  }
  return ok;
}

// True only when this call set the order's delivery date and released the order. Trouble with
// single lines is logged and does not change the answer.
bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting) {
  const runtime::Date date = GETINVOICEDATE(runtime::Date(), 0);
  // Only an order with PRINTEDC filled and PRINTEDI still empty can be tagged.
  if (order.fieldGet("PRINTEDC").isEmpty() || !order.fieldGet("PRINTEDI").isEmpty()) return false;
  DELSERV services;
  (void)services.setOrder("DELSERV");
  if (!pel3dll::WebRecLockS(order)) {
    (void)pel3dll::WebDbRelease(order);
    return false;
  }
  // Read once before the loop, so all lines are treated alike; the header's own date is written
  // after them.
  const bool notDelivered = order.fieldGet("DELDATE").isEmpty();
  const double orderNo = order.fieldGet("ORDER").number();
  // Stamps a finish date only where the stage has a status and no date yet, so earlier finish
  // dates stay. Nothing to stamp counts as success.
  auto stage = [&](const char* status, const char* finished) {
    if (lines.fieldGet(status).number() != 0 && lines.fieldGet(finished).isEmpty())
      return lines.fieldPut(finished, date);
    return true;
  };
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (!lines.ISMERCH() || lines.fieldGet("ORDER").number() != orderNo) continue;
    const double delref = lines.fieldGet("DELREF").number();
    // Must be read before DELDATE is filled below; otherwise no line would look open and none
    // would be taken off stock.
    const bool lineWasOpen = lines.fieldGet("DELDATE").isEmpty();
    if (!pel3dll::WebRecLockNS(lines)) continue;  // logged; decremented by the pass that tags it
    bool tagged = false;
    bool ok = true;
    if (notDelivered) {
      // A DELIVERED count already entered is kept; only a 0 is filled with the full PIECES. The
      // chain stops at the first refused write, and the line then does not count as tagged.
      ok = lines.fieldPut("DELDATE", date) &&
           (lines.fieldGet("DELIVERED").number() != 0 || lines.fieldPut("DELIVERED", lines.fieldGet("PIECES"))) &&
           stage("CUTSTAT", "CUTDATE") && stage("TOUGHSTAT", "TOUGHDATE") && stage("ASSEMSTAT", "ASSEMDATE") &&
           lines.fieldPut("STATCURR", 0.0);
      if (ok && services.isOpen() && services.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
        for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1)) {
          // A service in use is passed over, and the line is still tagged.
          if (!pel3dll::WebRecLockNS(services)) continue;
          if (!services.fieldPut("ACTUAL", date))
            pel3dll::LogMessage("Service Not Tagged - " + services.status().message());
          (void)pel3dll::WebDbRelease(services);
        }
      }
      tagged = ok;
    } else if (clearDelivered) {
      // The order was already delivered: only the count goes back to 0, and the line's DELDATE
      // stays.
      ok = lines.fieldPut("DELIVERED", 0.0);
    }
    if (!ok) pel3dll::LogMessage("Order Item Not Tagged - " + lines.status().message());
    const bool released = pel3dll::WebDbRelease(lines);
    const double itemCode = lines.fieldGet("ITEMCODE").number();
    // Stock moves once per line: only if this call tagged it, its release succeeded, it had no
    // delivery date before, and cutting has not already taken the pieces.
    if (tagged && released && lineWasOpen && !decrementedAtCutting && itemCode != 0)
      (void)STOCKSIZEDECREMENT(itemCode, static_cast<int>(lines.fieldGet("PIECES").number()), &lines);
  }
  bool ok = true;
  if (notDelivered) ok = order.fieldPut("DELDATE", date);
  const bool released = pel3dll::WebDbRelease(order, 1);
  (void)lines.goTop();
  return notDelivered && ok && released;
}

}  // namespace didodevo
