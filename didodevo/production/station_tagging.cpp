/*
 * Books tags at one station, from the scan's checks to the commit. TagIn and TagOut test the
 * quantity, the item and the sample, then pass to the whole-item or the piece method, which opens
 * one change, reads the counts under its locks, puts the new values and commits last; a return
 * before that books nothing. The tables' positions are shared state: Locate leaves items_ on the
 * item, while building the route, taking stock and scanning the order can move it, so the record
 * number is kept and gone back to before fields are read. Tag-outs take the order header before
 * the item.
 */
#include "didodevo/production/station_tagging.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/order_delivery.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

constexpr const char* kNotFound = "Item Not Found - Cannot Tag";
constexpr const char* kNoSample = "Cannot Tag - No Sample Present - Or Stock Mismatch";
constexpr const char* kBadQuantity = "Quantity Must Be 1 Or More - Cannot Tag";
constexpr const char* kInvoiced = "Order Already Invoiced - Cannot Tag";

using pel3dll::Rank;
using runtime::Value;

std::string NumText(double n) { return runtime::NTrim(n); }

}  // namespace

// Blanks around the type are trimmed before it is compared. Types 2 and 6 differ in code but count
// in the same service columns. An unlisted type gives code 1 with empty column names, so code 1
// must stay unused by real kinds.
StationKind KindOf(const std::string& stattype) {
  const std::string t = runtime::AllTrim(stattype);
  if (t == "1") return {-1, "CUTDATE", "CSPROC", "PRODBATCHC"};
  if (t == "2") return {0, "ACTUAL", "SSPROC", "PRODBATCH"};
  if (t == "6") return {-6, "ACTUAL", "SSPROC", "PRODBATCH"};
  if (t == "3") return {-2, "TOUGHDATE", "TSPROC", "PRODBATCHT"};
  if (t == "7") return {-5, "WASHDATE", "WASHPROC", ""};
  if (t == "5") return {-4, "ASSEMDATE", "ASPROC", "PRODBATCHA"};
  if (t == "4") return {-3, "DELDATE", "DSPROC", "PRODBATCHD"};
  return {};
}

// At 13:45:30 this gives 46800 + 2700 + 30 = 49530.
double SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

// Both numbers are padded to a fixed width, which makes a key of 14 characters: station 12 and
// item 1001 give four blanks, 12, four blanks, 1001. The widths must match those of the statdel
// index, or seeks miss the movement.
std::string MovementKey(double station, double delref) { return runtime::Str(station, 6) + runtime::Str(delref, 8); }

// A table that is not open, an index order that cannot be set or an unknown station returns early
// and leaves ready_ false; the tag methods then return an unbooked result without a message. The
// orders chosen here are the ones the later seeks by item, movement key and order number rely on.
StationTagging::StationTagging(double stationRef, bool pieceMode) : station_(stationRef), pieceMode_(pieceMode) {
  if (!items_.isOpen() || !services_.isOpen() || !moves_.isOpen() || !stations_.isOpen() || !orders_.isOpen()) return;
  if (!items_.setOrder("DELREF") || !moves_.setOrder("statdel") || !orders_.setOrder("IORDER")) return;
  // A folder without the rack tables has no slots to free.
  if (slots_.isOpen() && rackSlots_.isOpen() && (!slots_.setOrder("item") || !rackSlots_.setOrder("delref"))) return;
  if (!stations_.seek(Value(stationRef))) return;
  name_ = runtime::Proper(runtime::AllTrim(stations_.fieldGet("DESCRIPT").text()));
  kind_ = KindOf(stations_.fieldGet("STATTYPE").text());
  ready_ = true;
}

StationTagging::~StationTagging() = default;

// On success items_ stands on the item, which SampleOk and the booking methods then read without
// seeking again.
bool StationTagging::Locate(double delref) {
  // A reference of 0 (an empty scan) is never found, whatever the table stands on.
  if (delref <= 0 || !items_.seek(Value(delref))) {
    pel2dll::WarningMessage(kNotFound);
    return false;
  }
  return true;
}

// Applies to stations of code -2 with TSFLAG set; elsewhere the tag passes. Must follow Locate,
// since it compares the station's TSPREF with the PRODUCTREF of the item items_ stands on. A TSREF
// of 0 refuses the tag even when the two products agree.
bool StationTagging::SampleOk() {
  // Read afresh at every tag: another workstation may have tagged a sample.
  if (kind_.code != -2 || !stations_.seek(Value(station_)) || !stations_.fieldGet("TSFLAG").logic()) return true;
  const double sample = Num(stations_, "TSREF");
  if (sample != 0 && Num(stations_, "TSPREF") == Num(items_, "PRODUCTREF")) return true;
  pel2dll::WarningMessage(kNoSample);
  return false;
}

// An order of 0 is left out of the text, and a single piece reads "1 Piece".
std::string TagBookedText(const std::string& verb, const TagResult& r, double delref, int pieces, double order) {
  const std::string item = "Item " + NumText(delref);
  if (!r.booked) return "Not Booked - " + item;
  std::string text = verb + " : " + NumText(pieces) + (pieces == 1 ? " Piece - " : " Pieces - ") + item;
  if (order != 0) text += " - Order " + NumText(order);
  if (r.completed) text += " - Complete";
  return text;
}

// An item whose order has no header is no failure: nothing is locked, the change stays good and
// the tag goes on without a header.
bool StationTagging::HoldOrderFirst(pel3dll::ScopedChange& change) {
  const uint32_t item = items_.recNo();
  if (orders_.seek(Value(Num(items_, "ORDER")))) (void)change.lock(orders_, Rank::kHeader);
  (void)items_.goTo(item);
  return bool(change);
}

// Both dates must be filled to refuse. The change is abandoned before the warning, so it is not
// kept open while the box waits for an answer.
bool StationTagging::OrderOpen(pel3dll::ScopedChange& change) {
  // Read on the order as held: delivered and invoiced, its goods are gone.
  if (orders_.fieldGet("DELDATE").isEmpty() || orders_.fieldGet("PRINTEDI").isEmpty()) return true;
  change.abandon();
  pel2dll::WarningMessage(kInvoiced);
  return false;
}

// Must run after the puts that may fill DELDATE and before the commit. An item already dated when
// the tag began returns true here without touching stock, so a second tag on a delivered item does
// not take its goods twice.
bool StationTagging::TakeDeliveredStock(pel3dll::ScopedChange& change, uint32_t item, bool datedBefore) {
  if (!change || datedBefore || !items_.goTo(item) || items_.fieldGet("DELDATE").isEmpty()) return bool(change);
  // Dated delivered by this tag: its goods leave stock in the same change,
  // the usage records read through the movements the change holds.
  // The stock's tables hold records of the change: they last as long as it.
  const auto stock = std::make_shared<orders::LineStock>();
  change.keep(stock);
  const bool ok = stock->Hold(change, items_, item, &moves_) && stock->Write(change);
  (void)moves_.setOrder("statdel");
  (void)items_.goTo(item);
  return ok;
}

// The quantity is looked at in piece mode only; whole-item mode books one piece whatever was
// passed.
TagResult StationTagging::TagIn(double delref, int quantity) {
  if (!ready_) return {};
  if (pieceMode_ && quantity < 1) {
    pel2dll::WarningMessage(kBadQuantity);
    return {};
  }
  if (!Locate(delref) || !SampleOk()) return {};
  return pieceMode_ ? PieceIn(quantity) : ItemIn();
}

// The list of changed assemblies is emptied at the start, so that a refused tag does not leave the
// labels of the one before.
TagResult StationTagging::TagOut(double delref, int quantity) {
  assembliesChanged_.clear();
  if (!ready_) return {};
  if (pieceMode_ && quantity < 1) {
    pel2dll::WarningMessage(kBadQuantity);
    return {};
  }
  if (!Locate(delref) || !SampleOk()) return {};
  const TagResult r = pieceMode_ ? PieceOut(quantity) : ItemOut();
  if (!r.booked) assembliesChanged_.clear();  // nothing was committed
  return r;
}

// Keeps one movement per item and station and adds 1 to its QTYIN at each scan. With PIECES 3, the
// first scan appends the movement with QTYIN 1, the next two make it 2 and 3, and the fourth is
// refused.
TagResult StationTagging::ItemIn() {
  pel2dll::ScopedChange change;
  // The item is locked before the movement is sought. Otherwise two workstations could both find
  // none and each append one.
  const uint32_t item = change.lock(items_, Rank::kItem);
  if (!change) return {};
  const double delref = Num(items_, "DELREF");
  const double pieces = Num(items_, "PIECES");
  uint32_t move = 0;
  double in = 0;
  if (moves_.seek(Value(MovementKey(station_, delref)))) {
    move = change.lock(moves_, Rank::kDetail);
    if (!change) return {};
    in = Num(moves_, "QTYIN");
    // The ceiling is the PIECES stored in the movement when it was made, not the item's present
    // count.
    if (in >= Num(moves_, "PIECES")) {
      change.abandon();
      pel2dll::WarningMessage("All Items Ordered Have Been Tagged In");
      return {};
    }
  } else {
    move = change.append(moves_, Rank::kDetail);
    if (!change) return {};
    change.put(moves_, move, "ORDER", items_.fieldGet("ORDER"));
    change.put(moves_, move, "PIECES", Value(pieces));
    change.put(moves_, move, "PRODUCTREF", items_.fieldGet("PRODUCTREF"));
    change.put(moves_, move, "DELREF", Value(delref));
    change.put(moves_, move, "STATIONREF", Value(station_));
    change.put(moves_, move, "DATEIN", Value(runtime::Date::Today()));
    change.put(moves_, move, "TIMEIN", Value(SecondsOfDay()));
  }
  change.put(moves_, move, "QTYIN", Value(in + 1));
  (void)item;
  // Booked follows the commit, so a failed commit reports an unbooked tag.
  return {change.commit(), false};
}

// Checks the scanned quantity against what each of the station's rows has available, then appends
// a movement for each row that has enough. The available counts themselves are left as they are;
// PieceOut lowers them.
TagResult StationTagging::PieceIn(int q) {
  pel2dll::ScopedChange change;
  change.lock(items_, Rank::kItem);
  if (!change) return {};
  const uint32_t itemRec = items_.recNo();
  const std::vector<StationRow> rows = SEQUENCEARRAY(items_, services_, route_);
  (void)items_.goTo(itemRec);
  const int start = FirstRowAt(rows, station_);
  if (start < 0) return {};  // not on the item's route: nothing booked, nothing told
  // Batches are gathered before any movement is appended, so the warnings for short rows all come
  // before the first write.
  struct Piece {
    double batch;
  };
  std::vector<Piece> pieces;
  // Relies on the rows of one station standing next to each other in the route.
  for (int n = start; n < static_cast<int>(rows.size()) && rows[n].station == station_; ++n) {
    const StationRow& r = rows[n];
    double avail = 0, batch = 0;
    if (r.isService()) {
      // For a service row, code is the record number in services_. A row whose record cannot be
      // reached is passed over.
      if (!services_.goTo(static_cast<uint32_t>(r.code))) continue;
      avail = Num(services_, r.availableField);
      batch = Num(services_, "PRODBATCH");
    } else {
      avail = Num(items_, r.availableField);
      batch = kind_.batchField.empty() ? 0 : Num(items_, kind_.batchField);
    }
    // A scan of 5 with 3 available warns and drops this row only; another service at the station
    // with 5 or more is still booked.
    if (avail < q) {
      pel2dll::WarningMessage("Scan Qty : " + NumText(q) + "Available : " + NumText(avail) + " - Cannot Scan");
    } else {
      pieces.push_back({batch});
    }
    // A row that is no service stands for the item's own work here, so one is enough; several
    // services may share a station.
    if (!r.isService()) break;
  }
  if (pieces.empty()) return {};
  const double delref = Num(items_, "DELREF");
  for (const Piece& p : pieces) {
    const uint32_t move = change.append(moves_, Rank::kDetail);
    if (!change) return {};
    change.put(moves_, move, "ORDER", items_.fieldGet("ORDER"));
    // PIECES and QTYIN both take the scanned quantity, unlike the whole-item movement, where
    // PIECES is the item's total.
    change.put(moves_, move, "PIECES", Value(double(q)));
    change.put(moves_, move, "PRODUCTREF", items_.fieldGet("PRODUCTREF"));
    change.put(moves_, move, "DELREF", Value(delref));
    change.put(moves_, move, "PRODBATCH", Value(p.batch));
    change.put(moves_, move, "STATIONREF", Value(station_));
    change.put(moves_, move, "DATEIN", Value(runtime::Date::Today()));
    change.put(moves_, move, "TIMEIN", Value(SecondsOfDay()));
    change.put(moves_, move, "QTYIN", Value(double(q)));
  }
  return {change.commit(), false};
}

// Takes no lock and writes nothing, so the answer can be out of date by the time of the tag, which
// makes its own checks again.
bool StationTagging::Check(double delref, bool onRoute) {
  if (!ready_ || !Locate(delref) || !SampleOk()) return false;
  if (!onRoute) return true;
  const uint32_t item = items_.recNo();
  const std::vector<StationRow> rows = SEQUENCEARRAY(items_, services_, route_);
  (void)items_.goTo(item);
  return FirstRowAt(rows, station_) >= 0;
}

TagResult StationTagging::RebatchOne(double delref) {
  if (!ready_ || !Locate(delref) || !SampleOk()) return {};
  return ItemOut("QTYRB");
}

// What is left at the station is QTYIN - QTYOUT - QTYRB; column says which of the last two grows
// by 1. Either way the piece leaves the count, so a re-batched last piece completes the item just
// as a tagged-out one does.
TagResult StationTagging::ItemOut(const char* column) {
  // A station that does not monitor pieces in gets its "in" movement made
  // by the first tag-out.
  const bool autoIn = !(stations_.seek(Value(station_)) && stations_.fieldGet("LMONIN").logic());
  pel2dll::ScopedChange change;
  if (!HoldOrderFirst(change)) return {};
  const uint32_t item = change.lock(items_, Rank::kItem);
  if (!change) return {};
  // Read before CompleteAt can date the item; read later, a delivery made by this tag would look
  // like an old one and its stock would not be taken.
  const bool dated = !items_.fieldGet("DELDATE").isEmpty();
  const double delref = Num(items_, "DELREF");
  const double order = Num(items_, "ORDER");
  double remaining = 0;
  if (moves_.seek(Value(MovementKey(station_, delref)))) {
    const uint32_t move = change.lock(moves_, Rank::kDetail);
    if (!change) return {};
    const double in = Num(moves_, "QTYIN"), out = Num(moves_, "QTYOUT"), rb = Num(moves_, "QTYRB");
    // With 4 in, 3 out and 1 re-batched nothing is left, and the tag is refused.
    if (in <= out + rb) {
      change.abandon();
      pel2dll::WarningMessage("All Items Tagged In Have Been Tagged Out");
      return {};
    }
    change.put(moves_, move, column, Value(Num(moves_, column) + 1));
    change.put(moves_, move, "DATEOUT", Value(runtime::Date::Today()));
    change.put(moves_, move, "TIMEOUT", Value(SecondsOfDay()));
    // The 1 is the piece booked now, whichever column took it: 4 in, 2 out and 1 re-batched leave
    // 4 - (2 + 1 + 1) = 0, which completes the item.
    remaining = in - (out + 1 + rb);
  } else if (autoIn) {
    const double pieces = Num(items_, "PIECES");
    const uint32_t move = change.append(moves_, Rank::kDetail);
    if (!change) return {};
    change.put(moves_, move, "ORDER", Value(order));
    change.put(moves_, move, "PIECES", Value(pieces));
    change.put(moves_, move, "PRODUCTREF", items_.fieldGet("PRODUCTREF"));
    change.put(moves_, move, "DELREF", Value(delref));
    change.put(moves_, move, "STATIONREF", Value(station_));
    change.put(moves_, move, "DATEIN", Value(runtime::Date::Today()));
    change.put(moves_, move, "TIMEIN", Value(SecondsOfDay()));
    change.put(moves_, move, "QTYIN", Value(pieces));
    change.put(moves_, move, column, Value(1.0));
    change.put(moves_, move, "DATEOUT", Value(runtime::Date::Today()));
    change.put(moves_, move, "TIMEOUT", Value(SecondsOfDay()));
    remaining = pieces - 1;
  } else {
    // Never tagged in here, and the station monitors pieces in: there is no
    // piece to book, so the item is not completed either.
    return {};
  }
  // HoldOrderFirst has already locked this header; it is sought again to read its dates and get
  // the record number for the put.
  if (orders_.seek(Value(order))) {
    const uint32_t head = change.lock(orders_, Rank::kHeader);
    if (!change || !OrderOpen(change)) return {};
    change.put(orders_, head, "CUTFLAG", Value(true));
  }
  TagResult result{true, false};
  // Completion comes before the stock step, which looks for the delivery date it may have set.
  if (remaining <= 0) {
    if (!CompleteAt(change, item)) return {};
    result.completed = true;
  }
  if (!TakeDeliveredStock(change, item, dated) || !change.commit()) return {};
  return result;
}

// Works in four steps inside one change: take q from the station's own counts and record the
// movement, let earlier stations catch up under bypass, add q to the next station's available
// count, and move the item's position on if the work here is done. The order header and the stock
// come last, before the commit.
TagResult StationTagging::PieceOut(int q) {
  pel2dll::ScopedChange change;
  if (!HoldOrderFirst(change)) return {};
  const uint32_t item = change.lock(items_, Rank::kItem);
  if (!change) return {};
  // Kept from before any put, for TakeDeliveredStock to tell a new delivery date from an old one.
  const bool dated = !items_.fieldGet("DELDATE").isEmpty();
  const std::vector<StationRow> rows = SEQUENCEARRAY(items_, services_, route_);
  (void)items_.goTo(item);
  const int start = FirstRowAt(rows, station_);
  if (start < 0) return {};  // not on the item's route: nothing booked, nothing told
  const double delref = Num(items_, "DELREF");
  const double order = Num(items_, "ORDER");
  const double production = items_.PRODUCTIONPIECES(false);
  const runtime::Date today = runtime::Date::Today();
  // Tagged away from its current station: with the works' leave, what has
  // not been processed here counts as available.
  const bool bypass = bypass_ && Num(items_, "STATCURR") != station_;
  bool tagged = false, complete = false;
  // Appends a movement of its own for each booking, with the out columns filled and no DATEIN. A
  // failed append ends the change, which the callers' later tests of change catch.
  auto book = [&](double batch) {
    const uint32_t move = change.append(moves_, Rank::kDetail);
    if (!change) return;
    (void)items_.goTo(item);
    change.put(moves_, move, "ORDER", Value(order));
    change.put(moves_, move, "PIECES", Value(double(q)));
    change.put(moves_, move, "PRODUCTREF", items_.fieldGet("PRODUCTREF"));
    change.put(moves_, move, "DELREF", Value(delref));
    change.put(moves_, move, "PRODBATCH", Value(batch));
    change.put(moves_, move, "STATIONREF", Value(station_));
    change.put(moves_, move, "DATEOUT", Value(today));
    change.put(moves_, move, "TIMEOUT", Value(SecondsOfDay()));
    change.put(moves_, move, "QTYOUT", Value(double(q)));
    tagged = true;
  };
  auto shortOf = [&](double avail) {
    pel2dll::WarningMessage("Scan Qty : " + NumText(q) + " - Available : " + NumText(avail) + " - Cannot Scan");
  };
  int n = start;
  if (rows[n].isService()) {
    // Each service at the station is booked by itself: one that is short is told and skipped while
    // the others go on.
    for (; n < static_cast<int>(rows.size()) && rows[n].station == station_; ++n) {
      const uint32_t service = change.lock(services_, static_cast<uint32_t>(rows[n].code), Rank::kDetail);
      if (!change) return {};
      // Under bypass the available count is ignored: with 10 production pieces and 4 processed, 6
      // can be tagged even if SSAVAIL is 0.
      const double avail = bypass ? production - Num(services_, "SSPROC") : Num(services_, "SSAVAIL");
      if (avail < q) {
        shortOf(avail);
        continue;
      }
      const double proc = Num(services_, "SSPROC") + q;
      change.put(services_, service, "SSAVAIL", Value(std::max(avail - q, 0.0)));
      change.put(services_, service, "SSPROC", Value(proc));
      // With SSREQ 10 and 8 processed, a tag of 2 reaches 10 and dates the service.
      if (Num(services_, "SSREQ") <= proc) {
        change.put(services_, service, "ACTUAL", Value(today));
        complete = true;
      }
      book(Num(services_, "PRODBATCH"));
    }
    // The loop ends one past the station's rows. Stepping back leaves n on its last row, as in the
    // other branch, so n + 1 is the first row after the station.
    --n;
  } else {
    const StationRow& r = rows[n];
    const double avail = bypass ? production - Num(items_, r.processedField) : Num(items_, r.availableField);
    if (avail < q) {
      shortOf(avail);
    } else {
      const double proc = Num(items_, r.processedField) + q;
      change.put(items_, item, r.availableField, Value(std::max(avail - q, 0.0)));
      change.put(items_, item, r.processedField, Value(proc));
      // Compared with the count including this tag, so the scan that reaches the required number
      // sets the date.
      if (Num(items_, r.requiredField) <= proc) {
        change.put(items_, item, r.dateField, Value(today));
        complete = true;
      }
      book(kind_.batchField.empty() ? 0 : Num(items_, kind_.batchField));
      // Only pieces booked out free the slots their components held.
      (void)items_.goTo(item);
      if (change && !items_.fieldGet("ITEMFLAG").logic()) SlotRemove(change, delref, q);
    }
  }
  // Nothing is tagged when every row fell short; the user has been told by then.
  if (!tagged || !change) return {};
  (void)items_.goTo(item);
  if (bypass) {
    // The item's own earlier stations catch up, each from its own counts.
    for (int i = 0; i < start; ++i) {
      const StationRow& r = rows[i];
      // Service rows keep their counts in services_, so this catch-up, which writes the item's
      // columns, leaves them out.
      if (r.isService()) continue;
      const double done = Num(items_, r.processedField);
      if (production <= done) continue;
      // Capped at the production pieces. With 10 to make and a tag of 3, a station at 4 goes to 7
      // and loses 3 available; one at 9 goes to 10, loses 1 and gets its date.
      const double now = std::min(production, done + q);
      change.put(items_, item, r.availableField, Value(std::max(Num(items_, r.availableField) - (now - done), 0.0)));
      change.put(items_, item, r.processedField, Value(now));
      if (production <= now) change.put(items_, item, r.dateField, Value(today));
    }
  }
  // Hand the pieces on to the next monitored station, or the last one.
  const int last = static_cast<int>(rows.size()) - 1;
  int monitored = -1;
  // On the last row there is no station to hand on to, so neither the available counts nor the
  // position change.
  if (n < last) {
    int next = last;
    // Stops short of the last row, which is the fallback whether it monitors or not. monitored
    // stays -1 in that case, and this is what later selects the last-station branch.
    for (int i = n + 1; i < last; ++i) {
      if (rows[i].monitorOut) {
        next = monitored = i;
        break;
      }
    }
    if (rows[next].isService()) {
      // Every service at the receiving station gets the full q, since each has to work on the same
      // pieces.
      for (int i = next; i <= last && rows[i].station == rows[next].station; ++i) {
        if (!rows[i].isService()) continue;
        const uint32_t service = change.lock(services_, static_cast<uint32_t>(rows[i].code), Rank::kDetail);
        if (!change) return {};
        change.put(services_, service, "SSAVAIL", Value(Num(services_, "SSAVAIL") + q));
      }
    } else {
      (void)items_.goTo(item);
      change.put(items_, item, rows[next].availableField, Value(Num(items_, rows[next].availableField) + q));
      // Pieces arriving at assembly change the header's assemblies and the use of components.
      // Either step can end the change, so it is tested before going on.
      if (rows[next].station == Num(items_, "ASSEMSTAT")) {
        AssemblyAvailable(change, item);
        if (change) ConsumeComponents(change, item, complete);
        if (!change) return {};
      }
    }
    // Pieces are handed on at each tag, but the item's position moves only when the work here is
    // complete.
    if (complete) {
      (void)items_.goTo(item);
      if (monitored >= 0) {
        // For stations 1, 2, 3, 4 with a tag at 1, where 2 is not monitored and 3 is, STATCURR
        // becomes 3 and STATNEXT 4.
        const double after = monitored + 1 <= last ? rows[monitored + 1].station : 0;
        change.put(items_, item, "STATCURR", Value(rows[monitored].station));
        change.put(items_, item, "STATNEXT", Value(after));
        change.put(items_, item, "STATNEXTNM", Value(after));
      } else {
        change.put(items_, item, "STATCURR", Value(rows[last].station));
        change.put(items_, item, "STATNEXT", Value(0.0));
        change.put(items_, item, "STATNEXTNM", Value(0.0));
        // At its last station: the order is in despatch once every item
        // with pieces to make stands at its despatch station.
        bool pending = false;
        // Moves items_ over the order's other lines, hence the return to the item afterwards. A
        // line with no production pieces does not hold the order back, and the first one that does
        // ends the search.
        for (uint32_t rec : RecordsOf("DORDER", "ORDER", order)) {
          (void)items_.goTo(rec);
          if (Num(items_, "STATCURR") != Num(items_, "DESSTAT") && items_.PRODUCTIONPIECES(false) != 0) {
            pending = true;
            break;
          }
        }
        (void)items_.goTo(item);
        if (!pending) MarkDespatched(change, order);
      }
    }
  }
  if (orders_.seek(Value(order))) {
    const uint32_t head = change.lock(orders_, Rank::kHeader);
    if (!change || !OrderOpen(change)) return {};
    change.put(orders_, head, "CUTFLAG", Value(true));
  }
  (void)items_.goTo(item);
  // Stock is taken once all the tag's counts and dates are put, and commits with them or not at
  // all.
  if (!TakeDeliveredStock(change, item, dated) || !change.commit()) return {};
  return {true, complete};
}

}  // namespace didodevo::production
