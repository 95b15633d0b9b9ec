#include "didodevo/orders/ncr_remake.h"

#include <algorithm>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

double NumOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}
bool FlagOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

// One record's values by name, read before anything is appended.
struct Snapshot {
  std::vector<std::pair<std::string, runtime::Value>> cells;
  uint32_t recNo = 0;
  runtime::Value get(std::string_view name) const {
    for (const auto& [n, v] : cells) {
      if (n == name) return v;
    }
    return {};
  }
  double num(std::string_view name) const {
    const runtime::Value v = get(name);
    return v.isNumber() ? v.number() : 0;
  }
  // The empty value of the field's own kind.
  void blank(std::string_view name) {
    const runtime::Value v = get(name);
    if (v.isNumber()) set(name, 0.0);
    if (v.isText()) set(name, std::string());
    if (v.isDate()) set(name, runtime::Date());
    if (v.isLogic()) set(name, false);
  }
  void set(std::string_view name, runtime::Value value) {
    for (auto& [n, v] : cells) {
      if (n == name) {
        v = std::move(value);
        return;
      }
    }
  }
};

Snapshot Take(xbase::DataServer& s) {
  Snapshot snap;
  snap.recNo = s.recNo();
  for (int pos = 1; pos <= s.fieldCount(); ++pos) snap.cells.emplace_back(s.field(pos).name, s.fieldGet(pos));
  return snap;
}

bool TaggedAndNew(xbase::DataServer& item) { return FlagOf(item, "PROV") && NumOf(item, "NCRREF") == 0; }

// The remake header's own values over the copy of the original's.
void RemakeHeader(Snapshot& h, int64_t order, int64_t ncrRef, const NcrEntry& e) {
  const double original = h.num("ORDER");
  const runtime::Value none{runtime::Date()};
  h.set("ORDER", static_cast<double>(order));
  h.set("NCRREF", static_cast<double>(ncrRef));
  h.set("INVDATE", e.today);
  h.set("REFNUM", "NCR:" + runtime::NTrim(static_cast<double>(ncrRef)));
  h.set("PRIORITY", static_cast<double>(e.priority));
  for (const char* d : {"PRINTEDI", "DINDESP", "PRINTEDC", "DELDATE", "TOBEDEL"}) h.set(d, none);
  h.set("USERID", e.userId);
  h.set("RUNREF", 0.0);
  const runtime::Value cust = h.get("CUSTORDNO");
  std::string text = "(" + runtime::NTrim(original) + ") - " + runtime::Trim(cust.isText() ? cust.text() : "");
  h.set("CUSTORDNO", text.substr(0, std::min<size_t>(text.size(), 30)));
  // A remake starts with nothing paid, sent, checked or scheduled: the copy
  // must not carry the original's money, state or notices.
  for (const char* m : {"PAID", "BAL", "COST", "STAX", "DEBIT", "PREVBAL", "ROUNDING", "DELIVCHG", "CLAIMED",
                        "EMAILFLAG", "PACKREF", "ITEMCNT"})
    h.set(m, 0.0);
  for (const char* t : {"CHECKED", "INTERNET", "TAGGED", "TIMEREC"}) h.set(t, std::string());
  for (const char* d : {"OPDATE", "DATEREC", "ESTDEL", "CUTDATE", "UPDATED", "SCDATE"}) h.set(d, none);
  for (const char* l : {"COMPLETED", "LROUNDING", "CUTFLAG", "ONHOLD"}) h.set(l, false);
}

struct ServiceCopy {
  double serviceRef, servCost, units, minimum;
  runtime::Value comments, comment2;
  double olength, owidth, stationRef;
};

}  // namespace

int TaggedForNcr(didodevo::DELIVERY& items, double order) {
  int n = 0;
  if (order == 0 || !items.setOrder("DORDER") || !items.seek(runtime::Value(order))) return 0;
  // A deleted item counts for nothing, whether or not deleted rows are hidden.
  for (; !items.eof() && NumOf(items, "ORDER") == order; items.skip(1))
    n += !items.deleted() && TaggedAndNew(items) ? 1 : 0;
  return n;
}

double ServiceShare(double services, double pieces, double made) {
  if (pieces == 0) return 0;
  return runtime::Round(services / pieces * made, 2);
}

std::string MinimumColumn(bool toughened, bool laminated, double thick, const std::array<double, 4>& limits) {
  int band = 5;
  for (int i = 0; i < 4; ++i) {
    if (thick <= limits[i]) {
      band = i + 1;
      break;
    }
  }
  const char* prefix = toughened ? "toughm" : laminated ? "lamm" : "anm";
  return std::string(prefix) + std::to_string(band) + "0";
}

double RemakePieces(double ncrQuantity, double pieces, double rebatched) {
  return std::min(ncrQuantity, pieces - rebatched);
}

namespace {

// The records of the order's items tagged for a report (PROV), read
// unlocked: the change takes each and decides on it as held.
std::vector<uint32_t> TaggedRecords(double order) {
  std::vector<uint32_t> recs;
  didodevo::DELIVERY items;
  if (items.setOrder("DORDER") && items.seek(runtime::Value(order))) {
    for (; !items.eof() && NumOf(items, "ORDER") == order; items.skip(1))
      if (!items.deleted() && FlagOf(items, "PROV")) recs.push_back(items.recNo());
  }
  return recs;
}

// The tables the remade items are read from and written to, open for the whole run.
struct RemakeTables {
  didodevo::STOCKLOOKUP stock;
  didodevo::SERVICE services;
  didodevo::DELSERV oldServices;
  // The remade items and their services, which the remake's re-total
  // holds through these same objects in the change that wrote them.
  didodevo::DELIVERYLIST newItems;
  didodevo::DELSERV newServices;
  // The originals, held to be marked.
  didodevo::DELIVERY originals;
  // Kept open for the run, so that no Re-index or Pack takes the client
  // table before the remake is totalled.
  didodevo::CLIENTLOOKUP clients;
  RemakeTables() {
    (void)stock.setOrder("PPRODREF");
    (void)services.setOrder("SERVREF");
    (void)oldServices.setOrder("DELSERV");
  }
};

// The copy of an item as the remake's: new numbers, nothing scheduled, made
// or paid, its pieces those reported and its cost the stock's unless the
// customer's own stands. found says the stock record is current.
Snapshot RemadeItem(const Snapshot& item, bool found, didodevo::STOCKLOOKUP& stock, double ref, double madeUpHead,
                    double defaultTough, int64_t order, const NcrEntry& e) {
  Snapshot copy = item;
  copy.set("ORDER", static_cast<double>(order));
  copy.set("DELREF", ref);
  copy.set("PRIORITY", static_cast<double>(e.priority));
  copy.set("DELREFA", ref == madeUpHead ? 0.0 : madeUpHead);
  if (item.num("NTYPE") == 5) {
    if (item.num("TOUGHSTAT") == 0) {
      const double fromStock = found ? NumOf(stock, "STATIONT") : 0;
      copy.set("TOUGHSTAT", fromStock != 0 ? fromStock : defaultTough);
    }
  } else {
    copy.set("TOUGHSTAT", 0.0);
  }
  copy.set("PROV", false);
  const runtime::Value none{runtime::Date()};
  for (const char* d : {"CUTSCHED", "CUTDATE", "ASSEMSCHED", "TOUGHSCHED", "TOUGHDATE", "DESSCHED", "ASSEMDATE",
                        "DELDATE", "WASHSCHED", "WASHDATE"})
    copy.set(d, none);
  const double pieces = RemakePieces(item.num("STATRB"), item.num("PIECES"), item.num("PIECESRB"));
  copy.set("PIECES", pieces);
  copy.set("CSAVAIL", pieces);
  for (const char* z :
       {"STATRB", "CSPROC", "TSAVAIL", "TSPROC", "ASAVAIL", "ASPROC", "DSAVAIL", "DSPROC", "STATCURR", "PRODBATCHC",
        "PRODBATCHT", "PRODBATCHA", "PRODBATCHD", "PRODBATCHS", "RUNREF", "RUNSEQ", "PIECESRB"})
    copy.set(z, 0.0);
  // Nor does it come delivered, paid, optimised or racked.
  for (const char* c : {"DELIVERED", "PAYREF", "CREDIT", "OPTJOB", "OPDATE", "RACK", "SLOT", "SLOTREF", "RSLOADED",
                        "WASHPROC", "WASHAVAIL"})
    copy.blank(c);
  const bool toughened = copy.num("TOUGHSTAT") != 0;
  if (found) {
    copy.set("NCRVALUE", item.num("DEBIT"));
    const double made = runtime::Round(NumOf(stock, "PURCHASE") + NumOf(stock, "CUTTING") + NumOf(stock, "WASTE") +
                                           NumOf(stock, toughened ? "MANT" : "MANUF"),
                                       2);
    copy.set("COST", e.customerCost ? item.num("COST") : made);
  }
  const double share = ServiceShare(item.num("SERVICES"), item.num("PIECES"), pieces);
  const double nett = runtime::Round(copy.num("COST") * pieces, 2);
  copy.set("SERVICES", share);
  copy.set("NETT", nett);
  copy.set("DEBIT", nett + share);
  return copy;
}

// The original's services, at the minimum charge of the remade glass.
std::vector<ServiceCopy> KeptServices(const Snapshot& item, bool found, RemakeTables& t,
                                      const std::array<double, 4>& limits) {
  std::vector<ServiceCopy> kept;
  const double oldRef = item.num("DELREF");
  const bool toughOriginal =
      item.num("TOUGHSTAT") != 0 || (item.get("TOUGHSCHED").isDate() && !item.get("TOUGHSCHED").date().isBlank());
  const std::string column =
      MinimumColumn(toughOriginal, found && t.stock.ISLAMI(), found ? NumOf(t.stock, "THICK") : 0, limits);
  if (t.oldServices.seek(runtime::Value(runtime::Str(oldRef, 8)))) {
    for (; !t.oldServices.eof() && NumOf(t.oldServices, "DELREF") == oldRef; t.oldServices.skip(1)) {
      const bool known = t.services.seek(runtime::Value(NumOf(t.oldServices, "SERVICEREF")));
      kept.push_back({NumOf(t.oldServices, "SERVICEREF"), NumOf(t.oldServices, "SERVCOST"),
                      NumOf(t.oldServices, "UNITS"), known ? NumOf(t.services, column.c_str()) : 0,
                      t.oldServices.fieldGet("COMMENTS"), t.oldServices.fieldGet("COMMENT2"),
                      NumOf(t.oldServices, "OLENGTH"), NumOf(t.oldServices, "OWIDTH"),
                      NumOf(t.oldServices, "STATIONREF")});
    }
  }
  return kept;
}

// The report, the remake order, its items with their services, its
// re-total and the originals' marks, written in the one change given.
// False when the change ended (told) or the counters were busy (told).
bool WriteRemake(pel2dll::ScopedChange& change, RemakeTables& t, didodevo::GLASS& glass, didodevo::GCP& gcp,
                 didodevo::INVOICE& remake, didodevo::NCR& ncr, const Snapshot& head,
                 const std::vector<Snapshot>& tagged, const std::vector<uint32_t>& marked, const NcrEntry& e,
                 RemakeOutcome& out) {
  const double originalOrder = head.num("ORDER");
  const double clientRef = head.num("CLIENTREF");
  int64_t firstRef = 0;
  const bool settings = (glass.eof() ? glass.goTop() : true) && (gcp.eof() ? gcp.goTop() : true) &&
                        change.lock(glass, pel3dll::Rank::kDetail) && change.lock(gcp, pel3dll::Rank::kDetail);
  if (settings) {
    out.order = pel3dll::GetNextReference(glass, "INVOICE");
    out.ncrRef = pel3dll::GetNextReference(glass, "NCRREF");
    firstRef = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(tagged.size()));
  }
  if (!settings || out.order <= 0 || out.ncrRef <= 0 || firstRef <= 0) {
    pel2dll::InfoMessage(kSystemBusyText);
    return false;
  }
  change.wrote(true, glass);
  change.wrote(true, gcp);
  const uint32_t remakeRec = change.append(remake, pel3dll::Rank::kHeader);
  const uint32_t report = remakeRec ? change.append(ncr, pel3dll::Rank::kHeader) : 0;
  if (!report) {
    pel2dll::InfoMessage(kSystemBusyText);
    return false;
  }
  Snapshot h = head;
  RemakeHeader(h, out.order, out.ncrRef, e);
  for (const auto& [name, value] : h.cells) {
    if (!change.put(remake, remakeRec, name, value)) return false;
  }
  const auto put = [&](std::string_view f, const runtime::Value& v) { return change.put(ncr, report, f, v); };
  if (!(put("NCRREF", static_cast<double>(out.ncrRef)) && put("ORDER", static_cast<double>(out.order)) &&
        put("CLIENTREF", clientRef) && put("NCRDATE", e.today) && put("USERID", e.userId) &&
        put("NCRACTION", static_cast<double>(e.action)) && put("NCRREASON", static_cast<double>(e.reason)) &&
        put("NCRORIGIN", static_cast<double>(e.origin)) && put("NCRORDER", originalOrder) && put("NOTES", e.notes)))
    return false;

  std::array<double, 4> limits{};
  glass.goTop();
  for (int i = 0; i < 4; ++i) limits[i] = NumOf(glass, ("SWID" + std::to_string(i + 1)).c_str());
  gcp.goTop();
  const double defaultTough = NumOf(gcp, "DEFTOUGHS");
  double r = static_cast<double>(firstRef);
  double madeUpHead = 0;
  for (const Snapshot& item : tagged) {
    const bool found = t.stock.seek(runtime::Value(item.num("PRODUCTREF")));
    const runtime::Value cut = item.get("CUTFLAG");
    if (cut.isLogic() && cut.logic()) madeUpHead = r;  // a made-up head: its components follow
    const Snapshot copy = RemadeItem(item, found, t.stock, r, madeUpHead, defaultTough, out.order, e);
    const std::vector<ServiceCopy> kept = KeptServices(item, found, t, limits);
    const uint32_t rec = change.append(t.newItems, pel3dll::Rank::kItem);
    if (!rec) return false;
    for (const auto& [name, value] : copy.cells) {
      if (!change.put(t.newItems, rec, name, value)) return false;
    }
    for (const ServiceCopy& sc : kept) {
      const uint32_t line = change.append(t.newServices, pel3dll::Rank::kDetail);
      if (!line) return false;
      const std::pair<const char*, runtime::Value> cells[] = {{"DELREF", r},
                                                              {"SERVICEREF", sc.serviceRef},
                                                              {"SERVCOST", sc.servCost},
                                                              {"UNITS", sc.units},
                                                              {"COST", sc.minimum},
                                                              {"COMMENTS", sc.comments},
                                                              {"COMMENT2", sc.comment2},
                                                              {"OLENGTH", sc.olength},
                                                              {"OWIDTH", sc.owidth},
                                                              {"STATIONREF", sc.stationRef},
                                                              {"PRIORITY", static_cast<double>(e.priority)}};
      for (const auto& [name, value] : cells) {
        if (!change.put(t.newServices, line, name, value)) return false;
      }
    }
    ++out.itemsMade;
    r += 1;
  }
  // The remake's totals from the items just written, held in this change.
  if (!remake.goTo(remakeRec) || !RetotalOrder(t.newItems, remake, &t.newServices, nullptr, true, &change))
    return false;
  // The originals: every tagged item of the order, the one remade before too.
  for (const uint32_t rec : marked) {
    if (!change.put(t.originals, rec, "PROV", false) ||
        !change.put(t.originals, rec, "NCRREF", static_cast<double>(out.ncrRef)))
      return false;
  }
  return static_cast<bool>(change);
}

}  // namespace

RemakeOutcome SAVEACTION(didodevo::INVOICE& original, didodevo::NCR& ncr, const NcrEntry& e) {
  RemakeOutcome out;
  if (original.eof()) return out;
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  didodevo::INVOICE remake;
  // Every table the remake reads or writes, open before it reads the
  // tagged items and before its first write: a remake order is never left
  // without its items, nor a remake silently not made, because one of them
  // was held exclusively on another workstation (a Re-index or a Pack).
  RemakeTables t;
  const pel3dll::TableRef written[] = {glass, gcp, remake, ncr, t.newItems, t.newServices, t.originals};
  const pel3dll::TableRef read[] = {t.stock, t.services, t.oldServices, t.clients};
  for (const pel3dll::TableRef& r : written)
    if (!r.table().isOpen()) {
      pel2dll::WarningMessage(pel3dll::NotOpenText(r));
      return out;
    }
  for (const pel3dll::TableRef& r : read)
    if (!pel3dll::OpenOrAbsent(r)) {
      pel2dll::WarningMessage(pel3dll::NotOpenText(r));
      return out;
    }
  const Snapshot head = Take(original);
  const double originalOrder = head.num("ORDER");
  const std::vector<uint32_t> candidates = TaggedRecords(originalOrder);
  if (candidates.empty()) return out;

  // One change: a kill anywhere leaves all of it or none once the next
  // opening has rolled it back, and the originals stay tagged until their
  // remakes stand, so a retry remakes each once. Each original is held and
  // decided on as it stands: one another workstation remade meanwhile is
  // no longer tagged.
  pel2dll::ScopedChange change;
  std::vector<Snapshot> tagged;
  std::vector<uint32_t> marked;
  for (const uint32_t rec : candidates) {
    if (change.lock(t.originals, rec, pel3dll::Rank::kItem) == 0) {
      out = {};
      return out;  // told
    }
    if (t.originals.deleted() || NumOf(t.originals, "ORDER") != originalOrder || !FlagOf(t.originals, "PROV")) continue;
    marked.push_back(rec);
    if (TaggedAndNew(t.originals)) tagged.push_back(Take(t.originals));
  }
  if (tagged.empty()) {
    change.abandon();
    return out;
  }
  if (!WriteRemake(change, t, glass, gcp, remake, ncr, head, tagged, marked, e, out) || !change.commit()) {
    change.abandon();
    out = {};
    return out;
  }
  out.written = true;
  return out;
}

}  // namespace didodevo::orders
