#include "didodevo/orders/item_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/live_client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/named_lookups.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/invoice_alteration.h"
#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/item_repricer.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/item_services_write.h"
#include "helpers/pel3dll/log_file.h"
#include "didodevo/orders/item_stations.h"
#include "didodevo/orders/special_check.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {
namespace {

using runtime::Value;

// The lock waits an item waits through for the item number counter.
constexpr int kCounterWaits = 3;

using didodevo::Int;

// What the writer needs of a row's stock item, read before anything is held.
struct StockItem {
  StockStations stations;
  double thick = 0;
  bool laminated = false;
  bool minTough = false;
  int prodType = 0;
  int type = 0;
  double purchase = 0;
};

}  // namespace

struct ItemWriter::Tables {
  didodevo::GCP gcp;
  didodevo::GLASS glass;
  didodevo::STOCKLOOKUP stock;
  didodevo::SERVICE service;
  didodevo::SPECIALSERVICELOOKUP specials;
  didodevo::DELSERVSTOCK lineServices;
  didodevo::PSTREAM streams;
  didodevo::DELIVERY numbers;         // the item numbers in use
  didodevo::QDELIVERY quoteNumbers;   // and those of quote items
  didodevo::JOBITEM contractNumbers;  // and those of contract items
  didodevo::orders::StationLookup stations;
  ItemRepricer repricer;
  pel3dll::NumberTables numberTables;  // the counter's, kept from save to save
  // A second object on the item services' file, kept from save to save
  // (ServiceLines), and the kind it is of.
  std::unique_ptr<peldll::dbServerData> secondLines;
  ItemKind secondKind = ItemKind::kOrder;
  // A branch's head office, on an object of the writer's: a caller's change
  // holds it to its commit, after the save has returned.
  std::unique_ptr<didodevo::COMPANYPARENT> headOffice;

  // The account the client's money sits on: the client itself, or its head
  // office; none when that is not on file.
  didodevo::COMPANYPARENT* PayingAccount(didodevo::COMPANYPARENT* client) {
    if (client == nullptr || client->eof()) return nullptr;
    const double account = didodevo::PayingAccountRef(*client);
    if (account == client->fieldGet("CLIENTREF").number()) return client;
    if (!headOffice) headOffice = std::make_unique<didodevo::COMPANYPARENT>();
    if (!headOffice->setOrder("CLREF") || !headOffice->seek(Value(account)) || headOffice->eof()) return nullptr;
    return headOffice.get();
  }

  Tables() {
    (void)service.setOrder("SERVREF");
    (void)lineServices.setOrder("DELSERV");
    (void)streams.setOrder("streamref");
    (void)numbers.setOrder("DELREF");
    (void)quoteNumbers.setOrder("DELREF");
    (void)contractNumbers.setOrder("DELREF");
    (void)gcp.goTop();
    (void)glass.goTop();
  }

  // Every table of the writer's the save reads.
  std::vector<pel3dll::TableRef> ReadTables() {
    std::vector<pel3dll::TableRef> read{gcp,     glass,   stock,        service,         specials,        lineServices,
                                        streams, numbers, quoteNumbers, contractNumbers, stations.table()};
    repricer.ReadTables(read);
    return read;
  }
  // False when one of them is there but not open (held exclusively on
  // another workstation when it was opened, as a Re-index or a Pack holds
  // each table in turn). A table once open stays open, so a save after
  // the first asks nothing.
  bool Opened() {
    if (opened) return true;
    for (const pel3dll::TableRef& t : ReadTables())
      if (!pel3dll::OpenOrAbsent(t)) return false;
    return opened = true;
  }
  bool opened = false;

  std::optional<Stream> StreamOf(int ref) {
    if (ref == 0 || !streams.seek(Value(double(ref))) || streams.eof()) return std::nullopt;
    return Stream{Int(streams, "STREAMREF"), Int(streams, "CUT"),      Int(streams, "TOUGH"),
                  Int(streams, "WASHING"),   Int(streams, "ASSEMBLY"), Int(streams, "DESPATCH")};
  }
  // The second object on the file of services (shared), of the kind's
  // class so that it keeps the same indexes; none when it does not open.
  peldll::dbServerData* SecondLines(peldll::dbServerData& services, ItemKind kind) {
    xbase::Table& given = services.table();
    if (!given.isOpen() || !given.shared()) return nullptr;
    if (secondLines && secondKind == kind && secondLines->isOpen() && secondLines->table().path() == given.path())
      return secondLines.get();
    peldll::OpenArgs args;
    args.file = given.path();
    args.shared = true;
    switch (kind) {
      case ItemKind::kQuote:
        secondLines = std::make_unique<didodevo::DELSERVQUOTE>(args);
        break;
      case ItemKind::kContract:
        secondLines = std::make_unique<didodevo::DELSERVJ>(args);
        break;
      case ItemKind::kOrder:
        secondLines = std::make_unique<didodevo::DELSERV>(args);
        break;
    }
    secondKind = kind;
    if (!secondLines->isOpen() || secondLines->table().path() != given.path()) secondLines.reset();
    return secondLines.get();
  }
  // The largest item number on file, in orders, quotes or contracts.
  int64_t LargestNumber() {
    int64_t largest = 0;
    for (xbase::DataServer* t :
         {static_cast<xbase::DataServer*>(&numbers), static_cast<xbase::DataServer*>(&quoteNumbers),
          static_cast<xbase::DataServer*>(&contractNumbers)}) {
      if (t->goBottom() && !t->eof()) largest = std::max(largest, static_cast<int64_t>(Num(*t, "DELREF")));
    }
    return largest;
  }
  std::array<double, 4> BandLimits() {
    return {Num(glass, "SWID1"), Num(glass, "SWID2"), Num(glass, "SWID3"), Num(glass, "SWID4")};
  }
  double EdgeService(int band) {
    static const char* const kRefs[] = {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"};
    return Num(gcp, kRefs[band - 1]);
  }
  // Every row's stock item, read before anything is held; a web row takes
  // its type and price from it. Empty when all were found, else the refusal.
  std::string ReadStocks(ItemRowBuffer& rows, std::vector<StockItem>& stocks, bool fromWeb,
                         didodevo::COMPANYPARENT* client);
  // A block of fresh item numbers into next, the counter's record held for
  // the take only (waited for in turn) and committed at once. A counter
  // behind the numbers on file (a save killed before its counter was
  // written, an import of an older folder) is moved past the largest of
  // them and the block taken again, so no gap among the numbers held is
  // filled; the take's own look-ups tell it so, once. Moving it on is
  // always safe, so it is kept even when the take is refused. False with
  // the refusal in message.
  bool TakeNumbers(int64_t fresh, int64_t& next, std::string& message);
  // The block first..first+count-1 of a save that did not commit, given
  // back while no later take has passed it (the counter still stands at its
  // last): otherwise the numbers stay unused, never given twice.
  void GiveBackNumbers(int64_t first, int64_t count);
  // What every row of one save reads, and what the rows run up.
  struct RowSave;
  // One row written with its services and money. False: the save stops there.
  bool SaveRow(RowSave& s, ItemRow& row, const StockItem& st);
};

namespace {

// A web row is priced here from the stock, the client's level and special
// prices, whatever cost and nett it arrived with.
void Reprice(ItemRow& row, ItemRepricer& repricer, didodevo::COMPANYPARENT* client) {
  RepriceItem item;
  item.productRef = row.PRODUCTREF;
  item.stockType = row.NTYPE;
  item.soldAs = row.NSOLD;
  item.pieces = row.PIECES;
  item.length = row.LENGTH;
  item.width = row.WIDTH;
  item.igu = row.IGU;
  item.blockRate = row.BLOCKRATE;
  item.discount = row.DISCOUNT;
  item.clientExempt = client != nullptr && client->fieldPos("LMINPRICE") != 0 && client->fieldGet("LMINPRICE").logic();
  const RepricedItem r = repricer.Price(client, item, didodevo::GETITEMVOLUMEOBJECT());
  row.METRES = r.price.priced ? runtime::Round(r.price.metres, 6) : 0;
  row.COST = runtime::Round(r.price.priced ? r.price.shownUnitCost : r.check.currentRate, 2);
  row.NETT = r.price.priced ? r.price.nett : 0;
}

// The columns a record window's edit never writes: the window does not
// show them, so its row holds no value of the user's for them.
bool NotTheWindows(std::string_view column) {
  return column == "WASHSTAT" || column == "PSCUTREF" || column == "PSTOUGHREF" || column == "PSASSEMREF";
}

bool SameValue(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return runtime::Round(a.number(), 4) == runtime::Round(b.number(), 4);
  if (a.isText() && b.isText()) return runtime::Trim(a.text()) == runtime::Trim(b.text());
  if (a.isLogic() && b.isLogic()) return a.logic() == b.logic();
  if (a.isDate() && b.isDate()) return a.date() == b.date();
  return false;
}

class RowWriter {
 public:
  RowWriter(pel3dll::ScopedChange& change, peldll::dbServerData& items,
            const std::map<std::string, Value>* loaded = nullptr)
      : change_(change), items_(items), loaded_(loaded) {}
  uint32_t rec = 0;
  bool put(const char* column, const Value& v) {
    if (items_.fieldPos(column) == 0) return true;
    // A window's edit writes only what its user changed.
    if (loaded_ != nullptr && !loaded_->empty()) {
      if (NotTheWindows(column)) return true;
      const auto it = loaded_->find(column);
      if (it != loaded_->end() && SameValue(it->second, v)) return true;
    }
    return change_.put(items_, rec, column, v);
  }
  bool num(const char* column, double v) { return put(column, Value(v)); }

 private:
  pel3dll::ScopedChange& change_;
  peldll::dbServerData& items_;
  const std::map<std::string, Value>* loaded_;
};

std::string Cause(const pel3dll::ScopedChange& change, const char* fallback) {
  const std::string m = change.failure().message();
  return m.empty() ? std::string(fallback) : m;
}

// The items, header and services are the tables of the request's kind, and
// that kind is one that is stored.
bool TablesOfKind(peldll::dbServerData& items, peldll::dbServerData& services, peldll::dbServerData& header,
                  ItemKind kind) {
  switch (kind) {
    case ItemKind::kQuote:
      return dynamic_cast<didodevo::QDELIVERY*>(&items) && dynamic_cast<didodevo::QINVOICE*>(&header) &&
             dynamic_cast<didodevo::DELSERVQUOTE*>(&services);
    case ItemKind::kContract:
      return dynamic_cast<didodevo::JOBITEM*>(&items) && dynamic_cast<didodevo::JOB*>(&header) &&
             dynamic_cast<didodevo::DELSERVJ*>(&services);
    case ItemKind::kOrder:
      return dynamic_cast<didodevo::DELIVERYLIST*>(&items) && dynamic_cast<didodevo::INVOICE*>(&header) &&
             dynamic_cast<didodevo::DELSERV*>(&services);
  }
  return false;
}

// A new row tied to its quote, contract or order by number, and a sub-item
// to the main item before it. A contract line carries its contract and the
// stock's purchase cost, and no line type.
bool LinkNewRow(RowWriter& w, peldll::dbServerData& header, const ItemRow& row, const ItemWriteRequest& request,
                double purchase, int64_t delref, int64_t& main) {
  const bool quote = request.kind == ItemKind::kQuote;
  const bool contract = request.kind == ItemKind::kContract;
  const bool linked = quote      ? w.num("QORDER", Num(header, "QORDER"))
                      : contract ? w.num("JOBREF", Num(header, "JOBREF")) && w.num("PURCHASE", purchase)
                                 : w.num("ORDER", Num(header, "ORDER")) && w.num("JOBREF", Num(header, "JOBREF"));
  if (!(linked && (contract || w.num("TRANTYPE", didodevo::orders::kOrderGoods)) &&
        w.put("USERID", Value(request.userId)) && w.num("DELREF", double(delref))))
    return false;
  if (!row.ITEMFLAG) {
    main = delref;
    return true;
  }
  return main == 0 || w.num("DELREFA", double(main));
}

// The row's own fields, of every kind. No production is booked against a
// contract line: it takes none of the cutting, assembly or despatch
// stations, nor the block rate.
bool PutItemFields(RowWriter& w, const ItemRow& row, const ItemWriteRequest& request, int toughStat) {
  const bool contract = request.kind == ItemKind::kContract;
  return w.num("PRODUCTREF", double(row.PRODUCTREF)) &&
         (contract ||
          ((row.CUTSTAT == 0 || row.SIZEFLAG || w.num("CUTSTAT", row.CUTSTAT)) &&
           (row.ASSEMSTAT == 0 || w.num("ASSEMSTAT", row.ASSEMSTAT)) &&
           (row.DESSTAT == 0 || w.num("DESSTAT", row.DESSTAT)) && w.put("BLOCKRATE", Value(row.BLOCKRATE)))) &&
         w.num("TOUGHSTAT", toughStat) && w.num("WASHSTAT", row.WASHSTAT) && w.num("PIECES", row.PIECES) &&
         w.num("LENGTH", row.LENGTH) && w.num("WIDTH", row.WIDTH) && w.num("METRES", row.METRES) &&
         w.num("COST", row.COST) && w.num("DISCOUNT", row.DISCOUNT) && w.put("CUTFLAG", Value(row.CUTFLAG)) &&
         w.put("ITEMFLAG", Value(row.ITEMFLAG)) && w.put("STOCKSIZE", Value(row.SIZEFLAG)) &&
         w.put("SHAPEFILE", Value(row.SHAPEFILE)) && w.num("NSOLD", row.NSOLD) &&
         w.put("LABELLET", Value(row.LABELLET)) && w.num("ITEMCODE", double(row.ITEMCODE)) && w.num("IGU", row.IGU) &&
         w.put("DEPARTMT", Value(row.DEPARTMT)) && w.num("NTYPE", row.NTYPE) && w.num("SREFNUM", double(row.SREFNUM)) &&
         w.num("STAMPPOS", row.STAMPPOS) && w.put("NOTES", Value(row.LNOTES ? request.notes : row.NOTES)) &&
         w.put("DESCRIPT", Value(row.DESCRIPT)) && w.put("NOTSQUARE", Value(row.NOTSQUARE));
}

// Schedules worked back from the order's delivery date.
struct OrderDates {
  runtime::Date due, cutSched, toughSched;
};

// An order row's fields and schedules; a quote or contract item has none of
// them. An edited row no longer toughened loses its toughening schedule.
bool PutOrderFields(RowWriter& w, const ItemRow& row, const ItemWriteRequest& request, const OrderDates& dates) {
  if (!(w.num("PRIORITY", request.priority) && w.num("DELIVERED", row.DELIVERED) &&
        w.put("CUTSCHED", Value(dates.cutSched)) && w.num("PSCUTREF", row.PSCUTREF) &&
        w.num("PSTOUGHREF", row.PSTOUGHREF) && w.num("PSASSEMREF", row.PSASSEMREF) &&
        w.put("TBDDATE", Value(dates.due))))
    return false;
  if (row.NTYPE == 5) return w.put("TOUGHSCHED", Value(dates.toughSched));
  if (!request.isNew) return w.put("TOUGHSCHED", Value(runtime::Date()));
  return true;
}

// An edited item's old service lines go in the same change as the new ones
// come, their allowances off the item's. False when the change failed.
bool DropOldServices(pel3dll::ScopedChange& change, peldll::dbServerData& services, int64_t delref,
                     ServicedItem& item) {
  std::vector<uint32_t> old;
  if (services.setOrder("DELSERV") && services.seek(Value(runtime::Str(double(delref), 8)), true))
    for (; !services.eof() && static_cast<int64_t>(Num(services, "DELREF")) == delref; (void)services.skip(1))
      if (!services.deleted()) old.push_back(services.recNo());
  for (uint32_t r : old) {
    (void)services.goTo(r);
    item.OLENGTH -= Int(services, "OLENGTH");
    item.OWIDTH -= Int(services, "OWIDTH");
    if (change.lock(services, r, pel3dll::Rank::kDetail) == 0 || !change.deleteRecord(services, r)) break;
  }
  return static_cast<bool>(change);
}

// The quote's or order's totals again when the request asks for them; an
// order's from its header and the lines the save wrote, so a save costs
// the same in an order of any size. Empty when they balanced, else why not.
std::string Retotal(pel3dll::ScopedChange& change, const ItemWriteRequest& request, peldll::dbServerData& items,
                    peldll::dbServerData& services, peldll::dbServerData& header, didodevo::COMPANYPARENT* client,
                    const std::vector<didodevo::orders::ChangedLine>& changed) {
  if (!request.retotal) return {};
  if (request.kind == ItemKind::kQuote) {
    if (request.quoteRetotal && (!request.quoteRetotal(change, header, items, services) || !change))
      return Cause(change, "Item Did Not Save - Quote Balance Failed");
    return {};
  }
  if (request.kind != ItemKind::kOrder) return {};
  const didodevo::orders::OrderRates rates = request.rates ? *request.rates : didodevo::orders::CurrentOrderRates();
  if (!didodevo::orders::InvoiceBalanceAfter(rates, dynamic_cast<didodevo::DELIVERYLIST&>(items),
                                             dynamic_cast<didodevo::INVOICE&>(header),
                                             dynamic_cast<didodevo::DELSERV*>(&services), changed, &change, client))
    return Cause(change, "Item Did Not Save - Invoice Balance Failed");
  return {};
}

// The debit the save books, on the paying account held at clientRec. A web
// order is held to the client's credit like one typed: the debit the save
// books (glass and services), on the account as held here. Nobody is there to be
// asked, so what would be asked is refused. Empty when booked, else why not.
std::string BookOnClient(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT* bookedClient, uint32_t clientRec,
                         didodevo::COMPANYPARENT& orderClient, peldll::dbServerData& header, double booked,
                         bool fromWeb) {
  if (bookedClient == nullptr) return {};
  if (fromWeb) {
    (void)bookedClient->goTo(clientRec);
    // The order's client's limits, against what its paying account holds.
    if (!didodevo::CheckLimitWith(orderClient, dynamic_cast<didodevo::INVOICE*>(&header), "Add Item To An Order",
                                  booked, false, false, [](const std::string&, const std::string&) { return false; })) {
      const std::string refusal = kCreditRefusedText;
      change.fail({xbase::Code::kFailed, refusal});
      return refusal;
    }
  }
  if (booked != 0) {
    (void)bookedClient->goTo(clientRec);
    if (!change.wrote(bookedClient->BOOKEDIT(booked), *bookedClient)) return Cause(change, "Item Did Not Save");
  }
  return {};
}

}  // namespace

std::string ItemWriter::Tables::ReadStocks(ItemRowBuffer& rows, std::vector<StockItem>& stocks, bool fromWeb,
                                           didodevo::COMPANYPARENT* client) {
  for (ItemRow& row : rows) {
    if (!stock.seek(Value(double(row.PRODUCTREF))) || stock.eof())
      return kNoStockText + runtime::NTrim(double(row.PRODUCTREF));
    StockItem s;
    s.stations = {Int(stock, "STATIONREF"), Int(stock, "STATIONT"), stock.fieldGet("WASHNOT").logic(),
                  Int(stock, "PSCUT"), Int(stock, "PSTOUGH")};
    s.thick = Num(stock, "THICK");
    s.laminated = didodevo::orders::IsLami(stock.fieldGet("PRODUCT").text());
    s.minTough = stock.fieldGet("LMINTOUGH").logic();
    s.prodType = Int(stock, "PRODTYPE");
    s.type = Int(stock, "TYPE");
    s.purchase = Num(stock, "PURCHASE");
    stocks.push_back(s);
    if (fromWeb) {
      if (row.NTYPE == 0) row.NTYPE = s.type;
      if (row.NSOLD == 0) row.NSOLD = s.prodType;
      Reprice(row, repricer, client);
    }
  }
  return {};
}

bool ItemWriter::Tables::TakeNumbers(int64_t fresh, int64_t& next, std::string& message) {
  (void)gcp.goTop();
  // Every save of every account takes its numbers here, one take at a
  // time: at a busy time (a couple of hundred clients at once) the queue
  // outlasts one lock wait, so the item waits its turn through a few.
  std::optional<pel3dll::WebRecordEdit> held;
  for (int wait = 0; wait < kCounterWaits && !(held && *held); ++wait)
    held.emplace(gcp, pel3dll::EditMode::kLock, false);
  pel3dll::WebRecordEdit& edit = *held;
  if (!edit) {
    message = pel3dll::LockFailureText(pel3dll::LockKind::kRecord, pel3dll::TableRef(gcp).name(), false);
    return false;
  }
  const auto moveTo = [&edit](int64_t largest) {
    if (!edit.put("DELREF", Value(double(largest)))) return false;
    pel3dll::LogMessage("Item Counter Behind The Numbers On File - Moved To " + runtime::NTrim(double(largest)));
    return true;
  };
  bool taken = true;
  for (int tries = 0;; ++tries) {
    const int64_t at = static_cast<int64_t>(Num(gcp, "DELREF"));
    std::string refusal;
    next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", fresh, &refusal, &numberTables);
    (void)edit.wrote(true);  // the take writes the held record itself
    if (next == 0) {
      message = std::string(kNumbersFullText) + (refusal.empty() ? "" : " - " + refusal);
      taken = false;
      break;
    }
    // The take passed over the numbers it found on file; one among those
    // the counter would have given means the counter is behind them (or
    // another program appended behind its back): moved past the largest,
    // and the block taken again.
    const int64_t held = numberTables.firstHeld();
    if (held == 0 || held > at + fresh) break;
    if (tries == 2 || !moveTo(std::max(held, LargestNumber()))) {
      message = kNumberInUseText + runtime::NTrim(double(held));
      taken = false;
      break;
    }
  }
  // Kept even when refused: a counter moved past numbers on file is right.
  if (!edit.commit() && taken) {
    // A read that failed before it (a table the save reads, damaged) refused
    // the counter's write: that read is the reason, not the counter.
    const std::string unread = pel3dll::ReadFailureText();
    const std::string why = runtime::AllTrim(edit.commitFailure().message());
    message = !unread.empty() ? "Item Did Not Save - " + unread
                              : "Item Did Not Save - The Item Number Counter Could Not Be Written - File : " +
                                    pel3dll::TableRef(gcp).name() + (why.empty() ? std::string() : " : " + why);
    taken = false;
  }
  return taken;
}

ItemWriter::ItemWriter() : t_(std::make_unique<Tables>()) {}
ItemWriter::~ItemWriter() = default;

void ItemWriter::Tables::GiveBackNumbers(int64_t first, int64_t count) {
  (void)gcp.goTop();
  pel3dll::WebRecordEdit edit(gcp, pel3dll::EditMode::kLock, false);
  if (!edit) return;
  if (static_cast<int64_t>(Num(gcp, "DELREF")) == first + count - 1) (void)edit.put("DELREF", Value(double(first - 1)));
  (void)edit.commit();
}

struct ItemWriter::Tables::RowSave {
  pel3dll::ScopedChange& change;
  peldll::dbServerData& items;
  peldll::dbServerData& services;
  peldll::dbServerData& header;
  const ItemWriteRequest& request;
  bool quote, contract;
  bool booking;     // the rows' debits are booked on the client
  uint32_t edited;  // the item edited, when not new
  int dT, dD;       // the default toughening and despatch stations
  OrderDates dates;
  std::array<double, 4> limits;
  ServiceSources sources;
  ServiceLevels levels;
  double orderCost;
  int64_t next;      // the next fresh item number
  int64_t main = 0;  // the made-up head the components follow
  double booked = 0;
  ItemWriteResult& res;
  std::vector<didodevo::orders::ChangedLine> changed = {};  // the lines written, for the re-total
  ServiceLines* lines = nullptr;                            // where the rows' service lines go
};

bool ItemWriter::Tables::SaveRow(RowSave& s, ItemRow& row, const StockItem& st) {
  auto streams = [&](int ref) { return StreamOf(ref); };
  RowWriter w(s.change, s.items, s.request.isNew ? nullptr : &s.request.loaded);
  double oldDebit = 0, oldServices = 0;
  int ownTough = 0;
  int64_t delref = 0;
  if (s.request.isNew) {
    ITEMSTATIONSET(row, st.stations, s.dT, s.dD, streams);
    w.rec = s.change.append(s.items, pel3dll::Rank::kItem);
    if (w.rec == 0) return false;
    delref = s.next++;
    if (!LinkNewRow(w, s.header, row, s.request, st.purchase, delref, s.main)) return false;
  } else {
    w.rec = s.edited;
    (void)s.items.goTo(s.edited);
    oldDebit = Num(s.items, "DEBIT");
    oldServices = Num(s.items, "SERVICES");
    ownTough = Int(s.items, "TOUGHSTAT");
    delref = static_cast<int64_t>(Num(s.items, "DELREF"));
  }
  const int toughStat = ItemToughStation(row, ownTough, st.stations.STATIONT, s.dT);
  const bool tough = row.NTYPE == 5;
  if (!PutItemFields(w, row, s.request, toughStat)) return false;
  if (!s.quote && !s.contract && !PutOrderFields(w, row, s.request, s.dates)) return false;

  ServicedItem item;
  item.DELREF = delref;
  item.PIECES = row.PIECES;
  item.LENGTH = row.LENGTH;
  item.WIDTH = row.WIDTH;
  item.TOUGHSTAT = toughStat;
  item.NTYPE = row.NTYPE;
  item.NETT = row.NETT;
  // Left unwritten while it is current: a new row then reaches its file
  // with its services, its journal entry waiting on the disk once for all.
  if (s.items.recNo() != w.rec) (void)s.items.goTo(w.rec);
  item.OLENGTH = s.request.isNew ? 0 : Int(s.items, "OLENGTH");
  item.OWIDTH = s.request.isNew ? 0 : Int(s.items, "OWIDTH");
  const int band = didodevo::services::ThicknessBand(st.thick, s.limits);
  if (!s.request.isNew && s.request.replaceServices) {
    if (!DropOldServices(s.change, s.services, delref, item)) return false;
    oldServices = 0;
  }
  if (s.request.isNew && tough &&
      !ITEMEDGEALLOWANCE(s.change, *s.lines, s.sources, item, band, EdgeService(band), st.minTough,
                         static_cast<int>(s.request.kind)))
    return false;
  const double total = ITEMSERVICESAVE(s.change, *s.lines, s.sources, item, row, s.request.services, s.levels,
                                       st.laminated, band, s.orderCost);
  if (!s.change) return false;

  didodevo::orders::ItemMoney m;
  m.services = oldServices;
  didodevo::orders::ItemBalance(m, row.NETT, 0, total);
  if (!(w.num("NETT", m.nett) && w.num("SERVICES", m.services) && w.num("DEBIT", m.debit) &&
        w.num("OLENGTH", item.OLENGTH) && w.num("OWIDTH", item.OWIDTH)))
    return false;
  if (s.request.isNew) s.changed.push_back({w.rec, {}});
  if (s.booking) s.booked += m.debit - oldDebit;
  s.res.servicesTotal += total;
  s.res.delrefs.push_back(delref);
  return true;
}

ItemWriteResult ItemWriter::ITEMSAVETEMPLATE(peldll::dbServerData& items, peldll::dbServerData& services,
                                             peldll::dbServerData& header, didodevo::COMPANYPARENT* client,
                                             const ItemRowBuffer& buffer, const ItemWriteRequest& request,
                                             pel3dll::ScopedChange* within) {
  ItemWriteResult res;
  const bool quote = request.kind == ItemKind::kQuote;
  const bool contract = request.kind == ItemKind::kContract;
  if (!TablesOfKind(items, services, header, request.kind)) {
    res.message = kUnsupportedKindText;
    return res;
  }
  if (buffer.empty()) {
    res.ok = true;
    return res;
  }
  if (!request.isNew && (buffer.size() != 1 || items.eof())) {
    res.message = kNoItemText;
    return res;
  }
  // Every table the save reads or writes is open before anything is
  // decided: one held exclusively on another workstation would read as
  // empty (services, prices, settings lost from the save). The writer's
  // own are opened again when one was held as they opened; still held, the
  // whole save is refused, naming it.
  if (!t_->Opened() || !items.isOpen() || !services.isOpen() || !header.isOpen() ||
      (client != nullptr && !client->isOpen())) {
    if (!t_->Opened() && t_->headOffice == nullptr) t_ = std::make_unique<Tables>();
    pel3dll::WebScopedChange change(within);
    for (const pel3dll::TableRef& r : t_->ReadTables())
      if (!change.reads(r)) break;
    std::vector<pel3dll::TableRef> written{items, services, header};
    if (client != nullptr) written.push_back(*client);
    for (const pel3dll::TableRef& w : written)
      if (change && !w.table().isOpen())
        change.fail(
            {pel3dll::HeldExclusively(w) ? xbase::Code::kLocked : xbase::Code::kNotOpen, pel3dll::NotOpenText(w)});
    if (!change) {
      res.message = Cause(change, "Item Did Not Save");
      return res;
    }
    (void)change.commit();  // nothing held: a joined change leaves its outer as it was
  }
  Tables& t = *t_;
  const runtime::Date today = request.today.isBlank() ? runtime::Date::Today() : request.today;
  (void)t.gcp.goTop();
  (void)t.glass.goTop();
  if (client != nullptr && client->eof()) client = nullptr;
  // Quote and contract items book nothing: their client is read for prices
  // only. An order's debit books on the account that pays for it.
  didodevo::COMPANYPARENT* bookedClient = quote || contract ? nullptr : t.PayingAccount(client);

  // Every row's stock first: a row without one saves nothing at all.
  ItemRowBuffer rows = buffer;
  std::vector<StockItem> stocks;
  res.message = t.ReadStocks(rows, stocks, request.fromWeb, client);
  if (!res.message.empty()) return res;
  // Ended after the change below, its records put back first.
  struct GiveBack {
    Tables& t;
    const ItemWriteResult& res;
    int64_t first = 0, count = 0;
    ~GiveBack() {
      if (count > 0 && !res.ok) t.GiveBackNumbers(first, count);
    }
  } giveBack{t, res};
  const int64_t fresh = request.isNew ? static_cast<int64_t>(rows.size()) : 0;
  pel3dll::WebScopedChange change(within);
  const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);
  // An order's account is the one that pays for it as held now: the
  // caller's client record may be from before the order changed hands.
  auto* held = request.kind == ItemKind::kOrder ? dynamic_cast<didodevo::INVOICE*>(&header) : nullptr;
  if (held != nullptr && bookedClient != nullptr && head != 0)
    bookedClient = didodevo::orders::HoldPayingAccount(change, *held, bookedClient);
  const uint32_t clientRec = bookedClient != nullptr ? change.lock(*bookedClient, pel3dll::Rank::kBalance) : 0;
  // The order's own client as held now: one deleted meanwhile takes no item.
  if (held != nullptr && head != 0 && change) {
    const double orderClient = Num(header, "CLIENTREF");
    const bool stands = bookedClient != nullptr && bookedClient->isOpen() && !bookedClient->eof() &&
                        Num(*bookedClient, "CLIENTREF") == orderClient;
    if (stands) {
      (void)HoldLiveClient(change, orderClient, bookedClient);
    } else if (!ClientOnFile(orderClient)) {
      change.fail(xbase::Status::Error(ClientDeletedText(orderClient)));
    }
    if (bookedClient != nullptr && clientRec != 0) (void)bookedClient->goTo(clientRec);
    (void)header.goTo(head);
  }
  uint32_t edited = 0;
  if (!request.isNew) edited = change.lock(items, pel3dll::Rank::kItem);
  // An edited line's share of the order's totals as it stood, read under its lock.
  std::vector<didodevo::orders::ChangedLine> changed;
  if (edited != 0 && request.kind == ItemKind::kOrder)
    changed.push_back(
        {edited, didodevo::orders::StoredShare(dynamic_cast<didodevo::DELIVERYLIST&>(items), Num(header, "ORDER"))});
  if (!change || head == 0) {
    res.message = Cause(change, "Item Did Not Save - Unable To Lock Record - Please Try Again");
    return res;
  }
  // Read under the locks: an item or a header deleted meanwhile takes no save.
  if ((edited != 0 && items.deleted()) || (!header.eof() && header.deleted())) {
    res.message = std::string("Item Did Not Save - ") + pel3dll::kDeletedElsewhereText;
    return res;
  }
  // The commit compares the item with the row its window loaded.
  if (edited != 0 && request.loadedRow != nullptr && !change.loadedAs(items, edited, request.loadedRow)) {
    res.message = Cause(change, "Item Did Not Save");
    return res;
  }
  // An order's account moves by what its value moves (its COST, raised to
  // a minimum, while open; its invoice's figure once invoiced), not by the
  // lines' debits: its value as held now, against what the re-total makes it.
  auto* order = request.kind == ItemKind::kOrder ? dynamic_cast<didodevo::INVOICE*>(&header) : nullptr;
  const bool invoiced = order != nullptr && !DateOf(header, "PRINTEDI").isBlank();
  const double valueBefore = order != nullptr ? order->BalanceAmount() : 0;
  // A printed invoice's items change only with the right, within its days.
  if (invoiced && !request.fromWeb && !didodevo::orders::MayAlterOrder(change, *order, head)) {
    res.message = Cause(change, "Item Did Not Save");
    return res;
  }

  // The block of numbers, taken once the rest is held, with the counter
  // held for the take only (committed at once), never through the save
  // that every other save would wait behind. A save that does not commit
  // gives its numbers back unless a later take passed them; none is ever
  // given twice: a number is only ever passed over, and one on file is
  // skipped.
  int64_t next = 0;
  if (fresh > 0) {
    if (!t.TakeNumbers(fresh, next, res.message)) {
      change.fail({xbase::Code::kLocked, res.message});
      return res;
    }
    giveBack.first = next;
    giveBack.count = fresh;
  }

  const int dT = Int(t.gcp, "DEFTOUGHS");
  const int dD = Int(t.gcp, "DEFDESPS");
  OrderDates dates;
  dates.due = header.fieldGet("TOBEDEL").date();
  const LockedOut locked = CalendarLockOuts();
  dates.cutSched = ScheduleBack(dates.due, Int(t.glass, "TICDAY1"), today, locked);
  dates.toughSched = ScheduleBack(dates.due, Int(t.glass, "TICDAY4"), today, locked);
  const std::array<double, 4> limits = t.BandLimits();
  ServiceSources sources{t.service, t.specials, t.lineServices, t.stations};
  ServiceLevels levels;
  if (client != nullptr) {
    levels.clientRef = client->fieldGet("CLIENTREF").number();
    levels.annealed = didodevo::PriceLevel(client->fieldGet("SERV1").number());
    levels.laminated = didodevo::PriceLevel(client->fieldGet("SERVL1").number());
    levels.toughened = didodevo::PriceLevel(client->fieldGet("SERVT1").number());
  }
  Tables::RowSave save{change, items, services, header, request, quote,   contract, bookedClient != nullptr,
                       edited, dT,    dD,       dates,  limits,  sources, levels,   Num(header, "COST"),
                       next,   0,     0,        res,    changed};
  ServiceLines lines{services, [&t, &services, kind = request.kind] { return t.SecondLines(services, kind); }};
  save.lines = &lines;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!t.SaveRow(save, rows[i], stocks[i])) break;
  // The lines on the second object reach the file before the re-total reads them.
  if (change && lines.second != nullptr) (void)change.wrote(lines.second->table().commit().ok(), *lines.second);
  const double booked = save.booked;
  if (!change) {
    res.delrefs.clear();
    res.message = Cause(change, "Item Did Not Save");
    return res;
  }

  res.message = Retotal(change, request, items, services, header, client, save.changed);
  double bookedMove = runtime::Round(booked, 2);
  if (res.message.empty() && order != nullptr) {
    (void)header.goTo(head);
    bookedMove = invoiced ? 0 : runtime::Round(order->BalanceAmount() - valueBefore, 2);
  }
  if (res.message.empty() && invoiced) {
    if (!didodevo::orders::FollowOrderValue(change, *order, head, valueBefore, bookedClient))
      res.message = Cause(change, "Item Did Not Save");
  } else if (res.message.empty()) {
    res.message = BookOnClient(change, bookedClient, clientRec, *client, header, bookedMove, request.fromWeb);
    // Booked by what the order's value moved: the account holds it now.
    if (res.message.empty() && order != nullptr &&
        !(header.goTo(head) && change.vouch(header, head, order->BalanceAmount())))
      res.message = Cause(change, "Item Did Not Save");
  }
  if (res.message.empty() && !change.commit()) res.message = Cause(change, "Item Did Not Save");
  if (!res.message.empty()) {
    res.delrefs.clear();
    return res;
  }
  res.debitChange = invoiced ? 0 : bookedMove;
  res.ok = true;
  return res;
}

ItemWriteResult ITEMSAVETEMPLATE(peldll::dbServerData& items, peldll::dbServerData& services,
                                 peldll::dbServerData& header, didodevo::COMPANYPARENT* client,
                                 const ItemRowBuffer& rows, const ItemWriteRequest& request) {
  ItemWriter writer;
  return writer.ITEMSAVETEMPLATE(items, services, header, client, rows, request);
}

}  // namespace didodevo::orders::items
