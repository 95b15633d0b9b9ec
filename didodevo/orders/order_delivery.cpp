/*
 * Marks an order delivered by dating its goods lines, their services and the order head, and takes
 * the stock that leaves with them. The delivery entry points end in TagDelivered, which takes its
 * locks first, writes second and commits last, in a change of its own or inside the caller's.
 * Stock follows the same two steps: HoldStock locks and appends the records, WriteStock fills
 * them, and LineStock keeps the list of takes between the two. Usage records in PRODITEM show what
 * a line has already taken, so a repeated delivery takes nothing twice. Around this stand the
 * shared working invoice date, the DELREF counter and the notification bits of an order.
 */
#include "didodevo/orders/order_delivery.h"

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

// Gives the next DELREF, or 0 when the record is held, the counter did not move on, or the commit
// failed. The old number is read under the lock so that the comparison is with the value being
// replaced: 500 then 501 passes, 500 then 0 is refused. Callers must treat 0 as no reference, as
// HoldStock does when it makes a usage record just for a delref above 0.
int64_t GETNEXTDELREF(const pel3dll::TableRef& settings) {
  pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kLock, false);
  if (!edit) return 0;
  const auto old = static_cast<int64_t>(settings.table().fieldGet("DELREF").number());
  // The counter never restarts: a full one gives 0, never a number in use.
  const int64_t next = pel3dll::GetNextReference(settings, "DELREF");
  if (next <= old) {
    pel2dll::WarningMessage("Error Getting Item Identifyer - Please Contact Corvan Software");
    return 0;  // the edit gives the record back as it was
  }
  return edit.commit() ? next : 0;
}

// Sets or clears bits and leaves the rest of the word alone: with word 5 and bits 6, setting gives
// 7 and clearing gives 1. A negative result becomes 0, so the stored word is not negative.
int64_t NotificationWord(int64_t word, int64_t bits, bool set) {
  const int64_t w = set ? (word | bits) : (word & ~bits);
  return w < 0 ? 0 : w;
}

bool SETINVOICENOTIFICATION(INVOICE& order, int64_t bits, bool set, bool lock) {
  // Reads the word when called, not before, so with lock set it merges into the bits as they stand
  // under the lock and keeps those another workstation has just added. Without lock nothing here
  // locks or commits, and both are left to the caller.
  auto write = [&] {
    const auto word = static_cast<int64_t>(order.fieldGet("EMAILFLAG").number());
    return order.fieldPut("EMAILFLAG", static_cast<double>(NotificationWord(word, bits, set)));
  };
  if (!lock) return write();
  pel3dll::WebRecordEdit edit(order, pel3dll::EditMode::kLock, false);
  if (!edit) return false;
  edit.wrote(write());  // read under the lock
  return edit.commit(xbase::kNotifyFieldChange);
}

void SENDEMAILCONFIRMATION(double order, int64_t bits, bool flag) {
  if (const auto notify = gui::Services::shell().offered(kOrderNotifier)) {
    notify(order, bits, flag);
  } else {
    pel3dll::LogMessage("Order " + runtime::NTrim(order) + " - Notification Not Sent : no notification mailer");
  }
}

// False means either that no mailer is on offer, which is logged, or that the mailer itself
// returned false.
bool SENDSTATEMENTEMAIL(double clientRef, runtime::Date date) {
  if (const auto mail = gui::Services::shell().offered(kStatementMailer)) return mail(clientRef, date);
  pel3dll::LogMessage("Client " + runtime::NTrim(clientRef) + " - Statement Not Sent : no statement mailer");
  return false;
}

namespace {
// One date for the whole process, shared by ResetWorkingInvoiceDate and GETINVOICEDATE. While it
// is blank, the next GETINVOICEDATE loads it from INVPDATE again.
runtime::Date& WorkingDate() {
  static runtime::Date date;
  return date;
}
}  // namespace

void ResetWorkingInvoiceDate() { WorkingDate() = runtime::Date(); }

// Returns the working invoice date after applying mode. Mode 1 changes the date for this process,
// 2 also stores it for other users, 3 and 4 switch USEINVDATE on and off, and 0 just reads. The
// result is a date even when a save is refused, so a caller who needs to know must pass failure,
// and pass it empty, since the first refusal is kept and a filled string is left alone.
runtime::Date GETINVOICEDATE(runtime::Date date, int mode, std::string* failure) {
  if (mode >= 2 && mode <= 4) {
    const peldll::CorvanAppBase* app = peldll::CurrentApp();
    if (app != nullptr && (static_cast<uint32_t>(app->nSecurity) & didodevo::rights::kPostReceivables) == 0) {
      pel3dll::LogMessage("Accounts: Set Invoice Date For All Users by " + runtime::AllTrim(app->cUserName) +
                          " - Refused");
      // A refused user still gets a date: the call goes on as a plain read, and the date is
      // blanked so that it cannot be taken up below when no working date exists yet.
      mode = 0;
      date = runtime::Date();
    }
  }
  GCP gcp;
  runtime::Date& working = WorkingDate();
  // Without the settings table the answer is the working date, then the caller's date, then today.
  // The last two are not kept as the working date.
  if (!gcp.isOpen()) return working.isBlank() ? (date.isBlank() ? runtime::Date::Today() : date) : working;
  auto stored = [&] { return gcp.fieldGet("INVPDATE").date(); };
  auto write = [&](const char* column, const runtime::Value& v) {
    const std::string refused = pel3dll::WebPut(gcp, column, v, xbase::kNotifyFieldChange);  // logged
    if (!refused.empty() && failure != nullptr && failure->empty()) *failure = "Invoice Date Not Saved - " + refused;
  };
  if (working.isBlank()) working = stored();
  const runtime::Date today = runtime::Date::Today();
  // Also taken in the other modes when neither the process nor the settings hold a date, so a
  // first call settles on the caller's date or today and stores it. In mode 2 a blank date means
  // the stored one, or today if that is blank too.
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
  // With USEINVDATE on, a stored date in the past rolls forward: 3 March read on 5 March becomes 5
  // March in the settings and here, while 8 March stays. It comes after the modes, so it also
  // overrides a working date just set by mode 1 when the stored date has passed.
  if (gcp.fieldGet("USEINVDATE").logic() && stored() < today) {
    write("INVPDATE", today);
    working = today;
  }
  return working;
}

namespace {

// Local time as seconds since midnight: 14:30:15 gives 50400 + 1800 + 15 = 52215.
double SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

double Num(xbase::DataServer* t, const char* column) { return t ? t->fieldGet(column).number() : 0.0; }

}  // namespace

namespace {

// kNoSize leaves the change alive and kEnded does not. LineStock relies on this: a line without a
// stock size is passed over and the rest of the order goes on, while kEnded refuses it.
enum class Held { kHeld, kNoSize, kEnded };

// Takes into change what taking t's pieces writes. kNoSize (logged) when the
// item code has no stock size: nothing to take. kEnded when a lock or an
// append was refused, or the movements cannot be opened (the change ended,
// logged).
Held HoldStock(pel3dll::ScopedChange& change, STOREBASE& moves, PRODITEM& items, StockTake& t) {
  STOCKSIZE& sizes = moves.sizes();
  if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(t.itemCode))) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(t.itemCode) + " Not Found - Stock Not Updated");
    return Held::kNoSize;
  }
  if (!moves.isOpen()) {
    change.fail(moves.status());
    return Held::kEnded;
  }
  // A size taken twice (two lines of one size) is held once.
  if (change.lock(sizes, pel3dll::Rank::kHeader) == 0) return Held::kEnded;
  STOCKLEVEL& level = moves.level();
  const uint32_t row = level.isOpen() ? level.POSTINGROW(t.itemCode, kMoveOut, runtime::Date::Today()) : 0;
  if (row != 0 && change.lock(level, row, pel3dll::Rank::kItem) == 0) return Held::kEnded;
  // The movement is appended while still holding, so a refused append shows before the first
  // write. Its record number travels to WriteStock in t, which is why t is taken by reference.
  t.move = change.append(moves);
  if (t.move == 0) return Held::kEnded;
  // Takes for a batch piece carry delref 0 and get no production item. Their t.item stays 0, and
  // WriteStock stops after the movement.
  if (t.delref > 0 && items.isOpen()) {
    t.item = change.append(items.table());
    if (t.item == 0) return Held::kEnded;
  }
  return Held::kHeld;
}

// Writes what HoldStock held: the movement, posted into the ledger, which
// sets the size's quantity (never below 0), and the production item. False
// when a write failed (the change ended).
bool WriteStock(pel3dll::ScopedChange& change, STOREBASE& moves, PRODITEM& items, const StockTake& t) {
  // Finds the size and the movement again, because holding the other takes of the order has moved
  // these shared tables since.
  STOCKSIZE& sizes = moves.sizes();
  if (!sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(t.itemCode)) || !moves.goTo(t.move)) {
    change.fail(xbase::Status(xbase::Code::kIo, "Stock Item Code " + runtime::NTrim(t.itemCode) + " Not Found"));
    return false;
  }
  const double have = sizes.fieldGet("QUANTITY").number();
  const double code = sizes.fieldGet("ITEMCODE").number();
  // This just logs the shortage: with 4 in stock and 6 to take it reports 2, and the movement is
  // still recorded for 6. A return has negative pieces, so it adds to the quantity here.
  if (have - t.pieces < 0) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(t.itemCode) + " Short By " +
                        runtime::NTrim(t.pieces - have) + " - Quantity Kept At 0");
  }
  if (!moves.RECORDADDOUT(t.product, code, 0, t.pieces, 0, t.order, t.batch, CurrentPayNo(), &change)) {
    if (change) change.fail(moves.status());
    return false;
  }
  if (t.item == 0) return true;
  xbase::Table& p = items.table();
  auto put = [&](const char* column, const runtime::Value& v) { return change.put(p, t.item, column, v); };
  // The chain stops at the first refused write. STATIONREF 0 together with DELREF is the key
  // OutBySize looks under, and QTYOUT is what it adds up. Change these columns and a later
  // delivery no longer sees that the stock has left.
  return put("ORDER", t.order) && put("PIECES", static_cast<double>(t.pieces)) && put("PRODUCTREF", t.product) &&
         put("DELREF", t.delref) && put("PRODBATCH", 0.0) && put("STATIONREF", 0.0) &&
         put("DATEOUT", runtime::Date::Today()) && put("TIMEOUT", SecondsOfDay()) &&
         put("QTYOUT", static_cast<double>(t.pieces)) && put("ITEMCODE", t.itemCode);
}

}  // namespace

namespace {

// A batch piece is booked on its PRODBATCH with order and delref 0, a goods line on its order and
// delref with batch 0. The product comes from the batch piece when there is one. Both pointers may
// be null, as Num then gives 0.
StockTake TakeOf(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece) {
  xbase::DataServer* source = batchPiece ? batchPiece : line;
  StockTake t;
  t.itemCode = itemCode;
  t.pieces = pieces;
  t.order = batchPiece ? 0 : Num(line, "ORDER");
  t.delref = batchPiece ? 0 : Num(line, "DELREF");
  t.batch = batchPiece ? Num(batchPiece, "PRODBATCH") : 0;
  t.product = Num(source, "PRODUCTREF");
  return t;
}

}  // namespace

// Takes stock inside the caller's change, which the caller must commit. An item code or piece
// count of 0 is success with nothing written. False can also mean that the code has no stock size,
// with the change still alive, so test within to tell the two apart.
bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece,
                        pel3dll::ScopedChange& within) {
  if (!within) return false;
  if (itemCode == 0 || pieces == 0) return true;
  StockTake t = TakeOf(itemCode, pieces, line, batchPiece);
  const auto moves = std::make_shared<STOREBASE>();
  const auto items = std::make_shared<PRODITEM>();
  // The change shares ownership of the tables, because their held and written records must outlast
  // this function until the caller commits.
  within.keep(moves);
  within.keep(items);
  const Held held = HoldStock(within, *moves, *items, t);
  if (held != Held::kHeld) return false;
  return WriteStock(within, *moves, *items, t);
}

bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece) {
  if (itemCode == 0 || pieces == 0) return true;
  StockTake t = TakeOf(itemCode, pieces, line, batchPiece);

  // Declared before the change, so they are destroyed after it and are still open if it has to
  // undo its work on an early return.
  STOREBASE moves;
  PRODITEM items;
  // The size, the movement, its ledger rows and the production item are one
  // change: the size stays held until all are written, and a failure
  // anywhere leaves every one of them as it was.
  pel3dll::WebScopedChange change;
  const Held held = HoldStock(change, moves, items, t);
  if (held == Held::kNoSize) return false;
  if (held != Held::kHeld || !WriteStock(change, moves, items, t)) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) +
                        " - Stock Not Updated : " + change.failure().message());
    return false;
  }
  return change.commit();
}

namespace {

constexpr double kUsageStation = 0;  // the station of a stock-size usage record

}  // namespace

namespace {

// The pieces the line's own usage records show out now, by stock size.
std::map<double, double> OutBySize(PRODITEM& usage, double delref) {
  // The key is the station in 6 places followed by the delref in 8, so the walk stays within one
  // line's usage records. Returns are stored with a negative QTYOUT and net off: 5 out and 2 back
  // leave 3 for that size. The map is empty when the delref is 0, the table is closed or nothing
  // is found.
  std::map<double, double> out;
  if (delref <= 0 || !usage.isOpen() || !usage.setOrder("statdel")) return out;
  const std::string key = runtime::Str(kUsageStation, 6) + runtime::Str(delref, 8);
  if (!usage.seek(runtime::Value(key))) return out;
  for (; !usage.eof() && usage.fieldGet("DELREF").number() == delref &&
         usage.fieldGet("STATIONREF").number() == kUsageStation;
       (void)usage.skip(1)) {
    const double code = usage.fieldGet("ITEMCODE").number();
    if (!usage.deleted() && code != 0) out[code] += usage.fieldGet("QTYOUT").number();
  }
  return out;
}

}  // namespace

double LineStock::PiecesOut(PRODITEM& usage, double delref) {
  double out = 0;
  for (const auto& [code, pieces] : OutBySize(usage, delref)) out += pieces;
  return out;
}

// The caller's table is preferred, and otherwise one is opened on first use and kept. Hold appends
// the production item through this table and Write fills it by record number, so a table passed to
// Hold must live until Write has run.
PRODITEM& LineStock::Usage() {
  if (usage_ != nullptr) return *usage_;
  if (!items_) items_.emplace();
  return *items_;
}

// Queues the stock one line takes, without writing it. Negative pieces means the line's own
// PIECES. True means the order may go on, which includes lines with no item code, no pieces or no
// stock size, and lines whose usage records still show pieces out. After a full return the records
// net to 0 and the line can take stock again.
bool LineStock::Hold(pel3dll::ScopedChange& change, DELIVERY& lines, uint32_t line, PRODITEM* usage, int pieces) {
  if (!change || !lines.goTo(line)) return static_cast<bool>(change);
  StockTake t;
  t.itemCode = lines.fieldGet("ITEMCODE").number();
  t.pieces = pieces >= 0 ? pieces : static_cast<int>(lines.fieldGet("PIECES").number());
  t.order = lines.fieldGet("ORDER").number();
  t.delref = lines.fieldGet("DELREF").number();
  t.product = lines.fieldGet("PRODUCTREF").number();
  if (t.itemCode == 0 || t.pieces <= 0) return true;
  if (usage != nullptr) usage_ = usage;
  PRODITEM& items = Usage();
  // Read under the line's lock: every take of the line's stock holds it.
  if (!change.reads(items)) return false;
  const double out = PiecesOut(items, t.delref);
  (void)lines.goTo(line);
  if (out > 0) return true;  // its goods left stock already
  if (!moves_) moves_.emplace();
  const Held held = HoldStock(change, *moves_, items, t);
  if (held == Held::kEnded) {
    pel3dll::LogMessage("Order Not Tagged - Order " + runtime::NTrim(t.order) + " : Stock Item Code " +
                        runtime::NTrim(t.itemCode) + " In Use");
    if (change) change.fail(xbase::Status::Error("Stock Item Code " + runtime::NTrim(t.itemCode) + " In Use"));
    return false;
  }
  if (held == Held::kHeld) taken_.push_back(t);
  (void)lines.goTo(line);
  return true;
}

// Queues the reverse of what the usage records show out, one negative take for each size: 6 out of
// one size and 0 of another gives a single take of -6. It goes by the records and not by the
// line's present ITEMCODE, so goods return to the sizes they came from even if the line was
// changed since.
bool LineStock::HoldReturn(pel3dll::ScopedChange& change, DELIVERY& lines, uint32_t line, PRODITEM* usage) {
  if (!change || !lines.goTo(line)) return static_cast<bool>(change);
  StockTake t;
  t.order = lines.fieldGet("ORDER").number();
  t.delref = lines.fieldGet("DELREF").number();
  t.product = lines.fieldGet("PRODUCTREF").number();
  if (usage != nullptr) usage_ = usage;
  PRODITEM& items = Usage();
  // Read under the line's lock: every take and return of the line holds it.
  if (!change.reads(items)) return false;
  const std::map<double, double> out = OutBySize(items, t.delref);
  for (const auto& [code, pieces] : out) {
    t.itemCode = code;
    t.pieces = -static_cast<int>(runtime::Round(pieces, 0));
    if (t.pieces >= 0) continue;
    if (!moves_) moves_.emplace();
    const Held held = HoldStock(change, *moves_, items, t);
    if (held == Held::kEnded) {
      pel3dll::LogMessage("Stock Not Returned - Order " + runtime::NTrim(t.order) + " : Stock Item Code " +
                          runtime::NTrim(code) + " In Use");
      if (change) change.fail(xbase::Status::Error("Stock Item Code " + runtime::NTrim(code) + " In Use"));
      return false;
    }
    if (held == Held::kHeld) taken_.push_back(t);
  }
  (void)lines.goTo(line);
  return true;
}

// Fills the takes in the order they were held and skips the rest after a failure. The list is
// emptied either way, so a second call writes nothing, and an empty list succeeds as long as the
// change is alive.
bool LineStock::Write(pel3dll::ScopedChange& change) {
  bool ok = static_cast<bool>(change);
  for (const StockTake& t : taken_) ok = ok && WriteStock(change, *moves_, Usage(), t);
  taken_.clear();
  return ok;
}

namespace {

// Here kTagged means due for delivery. PRINTEDC is tested first, so an order without it counts as
// not in production even if PRINTEDI is filled.
OrderTag DueOf(INVOICE& order) {
  if (order.fieldGet("PRINTEDC").isEmpty()) return OrderTag::kNotInProduction;
  if (!order.fieldGet("PRINTEDI").isEmpty()) return OrderTag::kInvoiced;
  return OrderTag::kTagged;
}

// The one path behind the tagging functions. An order without DELDATE gets its lines, services,
// stock and head written and returns kTagged. One that has it is left alone, or with
// clearDelivered has DELIVERED set to 0 on its goods lines and nothing else, and returns
// kAlreadyDelivered both ways. kHeld covers end of file, a refused lock and a failed write.
OrderTag TagDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool clearDelivered,
                      bool /*decrementedAtCutting: the usage records decide*/, pel3dll::ScopedChange* within,
                      TagTables& held) {
  if (order.eof()) return OrderTag::kHeld;
  // A first look spares the lock of an order that is not due; the decision
  // is taken again on the order as held.
  if (const OrderTag due = DueOf(order); due != OrderTag::kTagged) return due;
  DELSERV& services = held.services;
  (void)services.setOrder("DELSERV");
  // The order, its goods lines, their services and the stock the lines take
  // are one change: a kill or a refusal leaves the order with all of its
  // lines tagged and their stock taken, or none of it.
  pel3dll::WebScopedChange change(within);
  const uint32_t head = change.lock(order, pel3dll::Rank::kHeader);
  if (head == 0) return OrderTag::kHeld;  // logged
  const bool notDelivered = order.fieldGet("DELDATE").isEmpty();
  const OrderTag due = DueOf(order);
  if (due != OrderTag::kTagged || (!notDelivered && !clearDelivered)) {
    (void)change.commit();  // nothing written: the lock goes back
    return due != OrderTag::kTagged ? due : OrderTag::kAlreadyDelivered;
  }
  const double orderNo = order.fieldGet("ORDER").number();
  const int previousOrder = lines.orderNumber();
  // Record numbers are gathered before anything is locked, because locking lines and holding their
  // stock moves the same table and would upset a walk by index.
  std::vector<uint32_t> goods;
  if (lines.setOrder("DORDER") && lines.seek(runtime::Value(orderNo))) {
    for (; !lines.eof() && lines.fieldGet("ORDER").number() == orderNo; (void)lines.skip(1))
      if (lines.ISMERCH()) goods.push_back(lines.recNo());
  }
  (void)lines.setOrder(previousOrder);
  // Every lock before the first write; a line held elsewhere refuses the
  // whole order, tagged by a later pass.
  struct Line {
    uint32_t rec;
    bool dated;  // dated before (by a despatch station): its own dates stand
    std::vector<uint32_t> services;
  };
  std::vector<Line> taken;
  const auto refused = [&] {
    (void)lines.goTop();
    return OrderTag::kHeld;
  };
  for (const uint32_t goodsLine : goods) {
    const uint32_t line = change.lock(lines, goodsLine, pel3dll::Rank::kItem);
    if (line == 0) return refused();  // logged; the order is tagged by a later pass
    Line l{line, !lines.fieldGet("DELDATE").isEmpty(), {}};
    if (notDelivered) {
      const double delref = lines.fieldGet("DELREF").number();
      if (services.isOpen() && services.seek(runtime::Value(runtime::Str(delref, 8)), true))
        for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1))
          l.services.push_back(services.recNo());
      for (const uint32_t rec : l.services)
        if (!change.lock(services, rec)) return refused();  // logged
      // A size held elsewhere refuses the order like a line held elsewhere.
      if (!held.stock.Hold(change, lines, line)) return refused();
    }
    taken.push_back(std::move(l));
  }
  bool ok = true;
  for (const Line& l : taken) {
    if (!ok || !lines.goTo(l.rec)) break;
    auto put = [&](const char* column, const runtime::Value& v) { return change.put(lines, l.rec, column, v); };
    // A stage counts as passed when its station number is not 0, and a date already there is kept:
    // CUTSTAT 3 with a blank CUTDATE gets the date, while TOUGHSTAT 0 leaves TOUGHDATE blank.
    auto stage = [&](const char* status, const char* finished) {
      if (lines.fieldGet(status).number() != 0 && lines.fieldGet(finished).isEmpty()) return put(finished, date);
      return true;
    };
    if (!notDelivered) {
      ok = put("DELIVERED", 0.0);
      continue;
    }
    // A part delivery already entered stands: for a line of 10 pieces, DELIVERED 4 stays 4 and 0
    // becomes 10.
    ok = (l.dated || put("DELDATE", date)) &&
         (lines.fieldGet("DELIVERED").number() != 0 || put("DELIVERED", lines.fieldGet("PIECES"))) &&
         stage("CUTSTAT", "CUTDATE") && stage("TOUGHSTAT", "TOUGHDATE") && stage("ASSEMSTAT", "ASSEMDATE") &&
         put("STATCURR", 0.0);
    for (const uint32_t rec : l.services) {
      if (!ok || !services.goTo(rec)) break;
      // A service a station dated keeps its date on a line dated before.
      if (!l.dated || services.fieldGet("ACTUAL").isEmpty()) ok = change.put(services, rec, "ACTUAL", date);
    }
  }
  ok = ok && held.stock.Write(change);
  if (ok && notDelivered) ok = change.put(order, head, "DELDATE", date);
  if (!ok || !change.commit()) {
    pel3dll::LogMessage("Order Not Tagged - Order " + runtime::NTrim(orderNo));
    (void)lines.goTop();
    return OrderTag::kHeld;
  }
  (void)lines.goTop();
  return notDelivered ? OrderTag::kTagged : OrderTag::kAlreadyDelivered;
}

}  // namespace

// True just for an order newly tagged by this call. An order that was already delivered gives
// false, even when clearDelivered has reset its lines.
bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting) {
  TagTables held;
  return TagDelivered(lines, order, GETINVOICEDATE(runtime::Date(), 0), clearDelivered, decrementedAtCutting, nullptr,
                      held) == OrderTag::kTagged;
}

OrderTag TagOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool clearDelivered,
                           bool decrementedAtCutting) {
  TagTables held;
  return TagDelivered(lines, order, date, clearDelivered, decrementedAtCutting, nullptr, held);
}

// The writes join the caller's change, and held belongs to the caller so that its tables and stock
// list outlive this call. Keep it until that change is finished.
OrderTag TagOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool clearDelivered,
                           bool decrementedAtCutting, pel3dll::ScopedChange& within, TagTables& held) {
  return TagDelivered(lines, order, date, clearDelivered, decrementedAtCutting, &within, held);
}

// An invoiced order is refused by TagDelivered, so here it gets DELDATE on its head alone, in a
// separate edit, with lines, services and stock untouched. kInvoiced therefore reports that this
// date was saved, and kAlreadyDelivered that one was there before.
OrderTag MarkOrderDelivered(DELIVERY& lines, INVOICE& order, const runtime::Date& date, bool decrementedAtCutting) {
  const uint32_t at = order.recNo();
  TagTables held;
  const OrderTag tag = TagDelivered(lines, order, date, false, decrementedAtCutting, nullptr, held);
  (void)order.goTo(at);
  if (tag != OrderTag::kInvoiced) return tag;
  pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
  if (!edit) return OrderTag::kHeld;
  // Read as held: another workstation may have dated it meanwhile.
  if (!order.fieldGet("DELDATE").isEmpty()) return OrderTag::kAlreadyDelivered;
  edit.put("DELDATE", runtime::Value(date));
  return edit.commit(xbase::kNotifyFieldChange) ? OrderTag::kInvoiced : OrderTag::kHeld;
}

// The result says whether the caller may go on with its change, not whether the order was tagged.
// Not in production is logged and passes, and an invoiced order gets a DELDATE on its head if it
// has none. A held order or an ended change gives false.
bool TagPlacedOrderDelivered(DELIVERY& lines, INVOICE& order, uint32_t head, const runtime::Date& date,
                             pel3dll::ScopedChange& within, TagTables& held) {
  if (!within || !order.goTo(head)) return false;
  const OrderTag tag = TagDelivered(lines, order, date, false, GETSTOCKDECREMENT(), &within, held);
  (void)order.goTo(head);
  if (tag == OrderTag::kTagged) return static_cast<bool>(within);
  if (tag == OrderTag::kHeld || !within) return false;
  if (tag == OrderTag::kNotInProduction) {
    pel3dll::LogMessage("Order " + runtime::NTrim(order.fieldGet("ORDER").number()) + " - " + kNotInProductionTagText);
    return true;
  }
  return order.fieldGet("DELDATE").isEmpty() ? within.put(order, head, "DELDATE", date) : true;
}

// False does not by itself mean the change has ended: an order already delivered or invoiced gives
// it too, so test within before giving up the caller's other writes.
bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting,
                       pel3dll::ScopedChange& within, TagTables& held) {
  return TagDelivered(lines, order, GETINVOICEDATE(runtime::Date(), 0), clearDelivered, decrementedAtCutting, &within,
                      held) == OrderTag::kTagged;
}

}  // namespace didodevo::orders
