#include "didodevo/web/web_order_writer.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include "didodevo/data/column_number.h"

#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/live_client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/oe_template.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/orders/webimp.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/table_make.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/web/order_settings.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/web_record.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/table.h"

namespace didodevo::web {

namespace {

using runtime::Value;

bool Found(xbase::DataServer& t, double key, const char* column) {
  return t.seek(Value(key)) && !t.eof() && Num(t, column) == key;
}

std::string At(int line) { return " - Line " + std::to_string(line); }

// The imported files' table; made from its description in a folder set up
// before it existed, whole or not at all (MakeTableWhole).
std::unique_ptr<didodevo::WEBIMP> OpenImported() {
  auto t = std::make_unique<didodevo::WEBIMP>();
  if (t->isOpen()) return t;
  t.reset();
  const xbase::TableSpec spec = didodevo::WEBIMP::Description().Spec();
  (void)peldll::MakeTableWhole(pel3dll::CreateFilePath(pel3dll::SetDataPath(), spec.file), spec,
                               peldll::TableMaking::kData);
  // Not open (held exclusively elsewhere): the caller names it.
  return std::make_unique<didodevo::WEBIMP>();
}

didodevo::orders::items::ItemRow RowOf(const ExchangeItem& it, bool ownPrices) {
  didodevo::orders::items::ItemRow r;
  r.PRODUCTREF = it.productRef;
  r.PIECES = it.pieces;
  r.LENGTH = it.length;
  r.WIDTH = it.width;
  r.DESCRIPT = it.descript;
  r.NTYPE = it.igu ? 7 : it.priceType;
  r.IGU = it.igu ? 1 : 0;
  r.ITEMFLAG = it.itemFlag;
  r.CUTFLAG = it.cutFlag;
  if (ownPrices) {
    r.METRES = runtime::Round(it.pieces * static_cast<double>(it.length) * it.width / 1e6, 6);
    r.COST = it.unitCost;
    r.NETT = it.nett;
  }
  return r;
}

didodevo::orders::items::ServiceRows ServicesOf(const ExchangeItem& it, bool ownPrices) {
  didodevo::orders::items::ServiceRows rows;
  for (const ExchangeService& s : it.services) {
    didodevo::orders::items::ServiceRow row;
    row.SERVICEREF = s.serviceRef;
    row.SERVCOST = ownPrices ? s.price : 0;
    row.COMMENTS = s.comments;
    row.COMMENT2 = s.comment2;
    row.OLENGTH = s.olength;
    row.OWIDTH = s.owidth;
    row.EDGES = s.edges;
    row.UNITS = s.units;
    // The file's price stands for a client on its own prices; otherwise
    // the service is priced for the client here.
    row.fixedRate = ownPrices;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<xbase::FieldSpec> MadeUpBufferColumns() {
  std::vector<xbase::FieldSpec> f = didodevo::orders::items::ItemRowColumns();
  f.push_back({"OLENGTH", 'N', 4, 0});
  f.push_back({"OWIDTH", 'N', 4, 0});
  return f;
}

namespace {

// One field a line, each named, so that no two contents read alike.
class Content {
 public:
  explicit Content(std::string head) : text_(std::move(head)) {}
  void put(const char* name, const std::string& value) {
    text_ += name;
    text_ += '=';
    text_ += std::to_string(value.size());
    text_ += ':';
    text_ += value;
    text_ += '\n';
  }
  void num(const char* name, double v) { put(name, runtime::Str(v, 20, 4)); }
  // What the order orders: not who sent it (its G047, "Enquiries To").
  void order(const ExchangeOrder& o) {
    num("client", o.clientRef);
    put("due", runtime::DTOS(o.due));
    put("street1", o.street1);
    put("street2", o.street2);
    put("suburb", o.suburb);
    put("reference", o.custOrdNo);
    put("instructions", o.cutCom);
    for (const ExchangeItem& it : o.items) {
      num("product", static_cast<double>(it.productRef));
      num("length", it.length);
      num("width", it.width);
      num("pieces", it.pieces);
      put("description", it.descript);
      num("kind", it.priceType);
      num("igu", it.igu);
      num("unitcost", it.unitCost);
      num("nett", it.nett);
      num("itemflag", it.itemFlag);
      num("cutflag", it.cutFlag);
      for (const ExchangeService& sv : it.services) {
        num("service", static_cast<double>(sv.serviceRef));
        num("price", sv.price);
        num("units", sv.units);
        num("edges", sv.edges);
        num("olength", sv.olength);
        num("owidth", sv.owidth);
        put("comments", sv.comments);
        put("comment2", sv.comment2);
      }
    }
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

ExchangeFileMark LinkOrderMark(const ExchangeRead& page, std::string_view sender) {
  Content content("link order\nsender=" + std::string(sender) + "\n");
  for (const ExchangeOrder& o : page.orders) content.order(o);
  ExchangeFileMark mark;
  mark.name = runtime::Left("Link: " + std::string(sender), 100);
  mark.size = static_cast<double>(content.text().size());
  mark.digest = ExchangeFileDigest(content.text());
  mark.sender = std::string(sender);
  mark.sentAgainIsAnswered = true;
  return mark;
}

bool IsPurchaseOrderReference(std::string_view reference) {
  const std::string r = runtime::AllTrim(std::string(reference));
  constexpr std::string_view kPrefix = "P.O. ";
  if (r.size() <= kPrefix.size() || r.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  for (size_t i = kPrefix.size(); i < r.size(); ++i)
    if (r[i] < '0' || r[i] > '9') return false;
  return true;
}

std::string PurchaseOrderKey(const ExchangeOrder& o) {
  Content key("purchase order\n");
  key.num("client", o.clientRef);
  key.put("reference", runtime::AllTrim(o.custOrdNo));
  return ExchangeFileDigest(key.text());
}

std::string SenderOrderKey(const ExchangeOrder& o, std::string_view sender) {
  Content key("purchase order of a sender\n");
  key.put("sender", std::string(sender));
  key.num("client", o.clientRef);
  key.put("reference", runtime::AllTrim(o.custOrdNo));
  return ExchangeFileDigest(key.text());
}

std::string KnownSenderKey(const ExchangeOrder& o) {
  Content key("purchase order of a known sender\n");
  key.num("client", o.clientRef);
  key.put("reference", runtime::AllTrim(o.custOrdNo));
  return ExchangeFileDigest(key.text());
}

std::string OrderContentDigest(const ExchangeOrder& o) {
  Content content("purchase order content\n");
  content.order(o);
  return ExchangeFileDigest(content.text());
}

std::string AccountRefusal(xbase::DataServer& client) {
  if (client.eof() || client.fieldGet("LIMIT").number() >= 0) return {};
  return kAccountStoppedText;
}

namespace {

// Everything the file names, looked up before anything is held: the first
// client, stock item or service not found (or a stopped account), empty
// when all are there.
std::string FirstRefusal(const ExchangeRead& page, didodevo::CLIENTPARENT& client, didodevo::STOCK& stock,
                         didodevo::SERVICE& service) {
  for (const ExchangeOrder& o : page.orders) {
    if (!Found(client, o.clientRef, "CLIENTREF")) return kClientNotFoundText + runtime::NTrim(o.clientRef) + At(o.line);
    if (const std::string refused = AccountRefusal(client); !refused.empty()) return refused + At(o.line);
    for (const ExchangeItem& it : o.items) {
      if (!Found(stock, static_cast<double>(it.productRef), "PRODUCTREF"))
        return "Stock Item Not Found : " + runtime::NTrim(static_cast<double>(it.productRef)) + At(it.line);
      for (const ExchangeService& s : it.services)
        if (!Found(service, static_cast<double>(s.serviceRef), "SERVICEREF"))
          return "Service Not Found : " + runtime::NTrim(static_cast<double>(s.serviceRef)) + At(s.line);
    }
  }
  return {};
}

// The rows of the imported files under digest: the order each made, the
// name it came under and the day.
struct ImportedRow {
  int64_t order = 0;
  std::string name;
  runtime::Date day;
};
std::vector<ImportedRow> RowsOf(didodevo::WEBIMP& imported, const std::string& digest) {
  std::vector<ImportedRow> rows;
  for (bool more = imported.seek(Value(digest)); more && !imported.eof(); more = imported.skip(1)) {
    if (runtime::AllTrim(imported.fieldGet("DIGEST").text()) != digest) break;
    rows.push_back({static_cast<int64_t>(Num(imported, "ORDER")),
                    runtime::AllTrim(imported.fieldGet("FILENAME").text()), DateOf(imported, "IMPDATE")});
  }
  return rows;
}

// The orders made from a copy of the file already imported; leftBehind
// when one of them came under the file's own name. The caller asks whether
// the walk ended on a failure.
std::vector<int64_t> OrdersFromSameFile(didodevo::WEBIMP& imported, const ExchangeFileMark& file, bool& leftBehind) {
  std::vector<int64_t> made;
  for (const ImportedRow& row : RowsOf(imported, file.digest)) {
    made.push_back(row.order);
    if (row.name == file.name) leftBehind = true;
  }
  return made;
}

// Where an order a link or a file made stands here now.
struct Held {
  bool found = false;   // live: on file, not deleted, not cancelled at the desk
  bool closed = false;  // invoiced or closed (locked) since
  bool moved = false;   // given to another client at the desk
  // Still as it was made: not optimised, printed, in production, into
  // despatch, delivered or invoiced, and its form never saved at the desk.
  bool asMade = false;
  bool inEntry = false;  // waiting for the office's check (INTERNET "Internet")
};
Held HeldAs(didodevo::INVOICE& orders, int64_t number, double clientRef) {
  Held h;
  if (!orders.setOrder("IORDER") || !Found(orders, static_cast<double>(number), "ORDER") || orders.deleted()) return h;
  const didodevo::orders::OrderState st = didodevo::orders::StateOf(orders);
  if (st.cancelled) return h;
  h.found = true;
  h.closed = st.invoiced || st.locked;
  h.moved = Num(orders, "CLIENTREF") != clientRef;
  h.asMade = !h.moved && !st.inProduction && !st.delivered && !st.invoiced && !st.cutting && !st.despatch &&
             !st.underWay && !st.locked && orders.fieldGet("OPDATE").isEmpty() && orders.fieldGet("UPDATED").isEmpty();
  h.inEntry = runtime::AllTrim(orders.fieldGet("INTERNET").text()) == "Internet";
  return h;
}

bool Holds(const std::vector<ImportedRow>& rows, int64_t order) {
  return std::any_of(rows.begin(), rows.end(), [&](const ImportedRow& r) { return r.order == order; });
}

// What a purchase order sent before made that still stands here (neither
// cancelled, invoiced nor closed): the orders this sender placed under its
// reference, whether each still holds what the order orders now, and the
// orders of that reference that came without a sender's key, which no
// sender with a key can tell for its own or another's.
struct PlacedBefore {
  std::vector<int64_t> orders;
  bool same = true;
  bool leftBehind = false;
  std::vector<int64_t> unknown;
};
PlacedBefore PurchaseOrderPlaced(didodevo::WEBIMP& imported, didodevo::INVOICE& orders, const ExchangeRead& page,
                                 const ExchangeFileMark& file) {
  PlacedBefore placed;
  for (const ExchangeOrder& o : page.orders) {
    std::vector<int64_t> standing;
    const std::vector<ImportedRow> own = RowsOf(imported, SenderOrderKey(o, file.sender));
    const std::vector<ImportedRow> known = RowsOf(imported, KnownSenderKey(o));
    bool same = true;
    for (const ImportedRow& row : RowsOf(imported, PurchaseOrderKey(o))) {
      const Held held = HeldAs(orders, row.order, o.clientRef);
      if (!held.found || held.closed) continue;
      // Rows written before senders were kept name a link's sender in
      // their name; a file's name tells nothing of who sealed it.
      const bool linkRow = row.name.rfind("Link: ", 0) == 0;
      const bool ours = file.sender.empty() || Holds(own, row.order) ||
                        (linkRow && row.name == runtime::Left("Link: " + file.sender, 100));
      if (!ours && !Holds(known, row.order) && !linkRow) {
        placed.unknown.push_back(row.order);
        continue;
      }
      if (!ours) continue;  // another installation's order of its own
      standing.push_back(row.order);
      placed.leftBehind = placed.leftBehind || row.name == file.name;
      same = same && !held.moved;
    }
    if (standing.empty()) {
      placed.same = false;
      continue;
    }
    bool content = false;
    for (const ImportedRow& row : RowsOf(imported, OrderContentDigest(o)))
      content = content || std::find(standing.begin(), standing.end(), row.order) != standing.end();
    placed.same = placed.same && same && content;
    placed.orders.insert(placed.orders.end(), standing.begin(), standing.end());
  }
  return placed;
}

std::string Numbers(const std::vector<int64_t>& orders) {
  std::string numbers;
  for (const int64_t n : orders) numbers += " " + std::to_string(n);
  return numbers;
}

// The new order's header from the file's order and the client.
bool PutHeader(pel3dll::ScopedChange& change, didodevo::INVOICE& header, uint32_t head, int64_t number,
               const ExchangeOrder& o, didodevo::CLIENTPARENT& client, runtime::Date today) {
  const auto put = [&](const char* field, const Value& v) { return change.put(header, head, field, v); };
  return put("ORDER", static_cast<double>(number)) && put("CLIENTREF", o.clientRef) && put("INVDATE", today) &&
         put("TOBEDEL", o.due) && put("STREET1", o.street1) && put("STREET2", o.street2) && put("SUBURB", o.suburb) &&
         put("CUSTORDNO", o.custOrdNo) && put("CUTCOM", o.cutCom) && put("REFER", o.refer) &&
         put("USERID", "INet-WIP") && put("INTERNET", "Internet") && put("PAY_NO", Num(client, "PAY_NO")) &&
         put("PRIORITY", Num(client, "PRIORITY")) && put("DELCOM", client.fieldGet("EMAIL")) &&
         put("DELCHGFLAG", client.fieldGet("DELCHGFLAG").logic()) && put("AREAREF", Num(client, "POINTS"));
}

// The made-up item as the rows of its construction. Empty when made, else
// why not.
std::string MadeUpRows(const ExchangeItem& it, didodevo::INVOICE& header, uint32_t head, int priority,
                       didodevo::orders::items::ItemRowBuffer& rows) {
  didodevo::GCP gcp;
  didodevo::STOCKLOOKUP made;
  (void)gcp.goTop();
  xbase::MemTable buffer(MadeUpBufferColumns());
  if (!made.seek(Value(static_cast<double>(it.productRef))) || made.eof())
    return "Stock Item Not Found : " + runtime::NTrim(static_cast<double>(it.productRef)) + At(it.line);
  (void)header.goTo(head);
  didodevo::OETEMPLATE construction(static_cast<int>(it.productRef), made, gcp, &header, nullptr, nullptr, it.descript,
                                    3, buffer, priority);
  construction.DIMENSIONPUT(0, 0, true);
  if (!construction.MFPUTMANUFACTURED(it.pieces)) return "Item Not Added - " + construction.problem() + At(it.line);
  rows = didodevo::orders::items::ItemRowsOf(buffer);
  return {};
}

// The file recorded as imported into order number, under digest.
bool MarkImported(pel3dll::ScopedChange& change, didodevo::WEBIMP& imported, const ExchangeFileMark& file,
                  const std::string& digest, int64_t number, runtime::Date today) {
  const uint32_t row = change.append(imported, pel3dll::Rank::kDetail);
  const auto mark = [&](const char* field, const Value& v) { return change.put(imported, row, field, v); };
  return row && mark("FILENAME", file.name) && mark("FILESIZE", file.size) && mark("DIGEST", digest) &&
         mark("ORDER", static_cast<double>(number)) && mark("IMPDATE", today) && mark("USERID", "INet-WIP");
}

}  // namespace

WebOrderResult WEBORDERPUT(const ExchangeRead& page, const WebOrderOptions& options, const ExchangeFileMark* file) {
  WebOrderResult out;
  if (!page.ok) {
    out.message = page.message;
    return out;
  }
  const runtime::Date today = options.today.isBlank() ? runtime::Date::Today() : options.today;
  didodevo::CLIENTPARENT client;
  didodevo::STOCK stock;
  didodevo::SERVICE service;
  for (const pel3dll::TableRef t : {pel3dll::TableRef(client), pel3dll::TableRef(stock), pel3dll::TableRef(service)})
    if (!t.table().isOpen()) {
      // Held exclusively elsewhere (a Re-index or a Pack): worth trying again.
      out.inUse = pel3dll::HeldExclusively(t);
      out.message = "Order Not Added - " + pel3dll::NotOpenText(t);
      return out;
    }
  if (!client.setOrder("CLREF") || !stock.setOrder("PPRODREF") || !service.setOrder("SERVREF")) {
    out.message = "Unable To Open The Client, Stock Or Service Table";
    return out;
  }
  out.message = FirstRefusal(page, client, stock, service);
  // Not found through an index that a read found short of its table (or
  // damaged) is no answer: the table is named instead.
  if (const std::string failed = pel3dll::ReadFailureText(); !out.message.empty() && !failed.empty())
    out.message = "Order Not Added - " + failed;
  if (!out.message.empty()) return out;
  // The orders' values are reached with the folder's settings (its tax, its
  // minimum), or no order is made.
  const OrderSettings orderSettings;
  if (!orderSettings.unread().empty()) {
    out.message = "Order Not Added - The Order Settings Cannot Be Read - " + orderSettings.unread();
    return out;
  }

  didodevo::GLASS glass;
  didodevo::INVOICE header;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::orders::items::ItemWriter writer;  // outlives the change it writes in
  pel3dll::WebScopedChange change;
  (void)glass.goTop();
  const uint32_t settings = change.lock(glass, pel3dll::Rank::kDetail);
  auto fail = [&](const std::string& why) {
    out.message = change.failure().message().empty() ? why : change.failure().message();
    // Only a record another workstation holds is worth trying again; a
    // refused write, or a change that could not be put back, is not.
    out.inUse = out.inUse && change.failure().code() == xbase::Code::kLocked && !change.restoreFailed();
    if (change) change.fail(xbase::Status::Error(out.message));
    out.orders.clear();
    return out;
  };
  if (!settings) {
    out.inUse = true;
    return fail("Order Not Added - Unable To Lock The Branch Settings - Please Try Again");
  }
  // Decided under the settings lock every import holds: a copy of the file
  // brought by another workstation meanwhile is found here.
  std::unique_ptr<didodevo::WEBIMP> imported;
  bool byReference = !page.orders.empty();
  for (const ExchangeOrder& o : page.orders) byReference = byReference && IsPurchaseOrderReference(o.custOrdNo);
  if (file) {
    imported = OpenImported();
    if (!imported->isOpen()) {
      out.inUse = true;
      change.fail({pel3dll::HeldExclusively(*imported) ? xbase::Code::kLocked : xbase::Code::kNotOpen,
                   "Order Not Added - " + pel3dll::NotOpenText(*imported)});
      return fail({});
    }
    if (!imported->setOrder("DIGEST")) {
      (void)change.walked(*imported);  // a damaged index says so, naming the table
      return fail("Unable To Open The Imported Files Table");
    }
    std::vector<int64_t> made;
    if (byReference) {
      didodevo::INVOICE orders;
      if (!change.reads(orders)) return fail({});
      const PlacedBefore placed = PurchaseOrderPlaced(*imported, orders, page, *file);
      if (!change.walked(*imported) || !change.walked(orders)) return fail({});
      if (!placed.orders.empty() && !placed.same)
        return fail(kPlacedBeforeText + Numbers(placed.orders) + kChangesNotTakenText);
      // Ours or another's, no one can say: told, never placed twice nor
      // answered with an order this sender may never have made.
      if (!placed.unknown.empty()) return fail(kPlacedBeforeText + Numbers(placed.unknown) + kSenderUnknownText);
      made = placed.orders;
      out.leftBehind = placed.leftBehind;
    } else {
      made = OrdersFromSameFile(*imported, *file, out.leftBehind);
      if (file->retryWithinWindow && !made.empty()) {
        // A partner's order found again is its retry only while the order
        // it made stands as it was made (not printed, in production,
        // delivered or invoiced, nor changed at the desk), and only the
        // same day or while it waits for the office's check (INTERNET still
        // "Internet"): otherwise the partner orders the same again.
        didodevo::INVOICE orders;
        if (!change.reads(orders)) return fail({});
        std::vector<int64_t> retried;
        const double clientRef = page.orders.empty() ? 0 : page.orders.front().clientRef;
        for (const ImportedRow& row : RowsOf(*imported, file->digest)) {
          const Held held = HeldAs(orders, row.order, clientRef);
          if (held.found && held.asMade && (row.day == today || held.inEntry)) retried.push_back(row.order);
        }
        if (!change.walked(orders)) return fail({});
        made = retried;
      }
    }
    // A look that failed part way (a damaged index) never counts as "not
    // imported before": the copy would be made into new orders again.
    if (!change.walked(*imported)) return fail({});
    if (!made.empty() && file->sentAgainIsAnswered) {
      change.abandon();  // nothing was written
      out.ok = out.repeated = true;
      out.leftBehind = false;
      out.orders = made;
      return out;
    }
    if (!made.empty()) return fail(kAlreadyImportedText + Numbers(made));
  }
  for (const ExchangeOrder& o : page.orders) {
    (void)Found(client, o.clientRef, "CLIENTREF");
    // Held as it is now: a client deleted since the file was read gets no order.
    if (!HoldLiveClient(change, o.clientRef, &client)) {
      out.inUse = true;
      return fail("Order Not Added - Unable To Lock The Client - Please Try Again");
    }
    const uint32_t head = change.append(header, pel3dll::Rank::kHeader);
    if (!head) {
      out.inUse = true;
      return fail("Order Not Added - Unable To Add The Order - Please Try Again");
    }
    std::string refusal;
    const int64_t number = pel3dll::WebGetNextReference(glass, "INVOICE", &refusal);
    if (number <= 0 || !change.wrote(true, glass)) return fail("Order Not Added - " + refusal);
    if (!PutHeader(change, header, head, number, o, client, today))
      return fail("Order Not Added - A Header Value Does Not Fit" + At(o.line));
    const bool ownPrices = !options.carriesNoPrices && client.fieldGet("LUSEPOPC").logic();
    int64_t unit = 0;  // the unit a partner's panes join
    for (const ExchangeItem& it : o.items) {
      didodevo::orders::items::ItemWriteRequest req;
      req.priority = static_cast<int>(Num(client, "PRIORITY"));
      req.userId = "Internet";
      req.services = ServicesOf(it, ownPrices);
      req.fromWeb = !ownPrices;
      req.rates = options.rates;
      req.today = today;
      didodevo::orders::items::ItemRowBuffer rows = {RowOf(it, ownPrices)};
      if (options.partnerKinds && it.priceType == 3 && !it.igu) {
        const std::string why = MadeUpRows(it, header, head, req.priority, rows);
        if (!why.empty()) return fail(why);
      }
      (void)header.goTo(head);
      const didodevo::orders::items::ItemWriteResult saved =
          writer.ITEMSAVETEMPLATE(items, services, header, &client, rows, req, &change);
      if (!saved.ok) return fail(saved.message + At(it.line));
      if (options.partnerKinds && !saved.delrefs.empty()) {
        if (it.priceType == 7 && !it.igu) {
          unit = saved.delrefs.front();
        } else if (it.igu && unit != 0) {
          // A pane of the unit sent before it.
          didodevo::DELIVERYLIST pane;
          const double ref = static_cast<double>(saved.delrefs.front());
          if (!pane.setOrder("DELREF") || !pane.seek(Value(ref)) || pane.eof() ||
              !change.put(items, pane.recNo(), "DELREFA", Value(static_cast<double>(unit))))
            return fail("Item Not Added - The Pane Could Not Be Joined To Its Unit" + At(it.line));
        }
      }
    }
    if (imported) {
      bool marked = MarkImported(change, *imported, *file, file->digest, number, today);
      if (byReference) {
        marked = marked && MarkImported(change, *imported, *file, PurchaseOrderKey(o), number, today) &&
                 MarkImported(change, *imported, *file, SenderOrderKey(o, file->sender), number, today) &&
                 MarkImported(change, *imported, *file, OrderContentDigest(o), number, today);
        if (!file->sender.empty())
          marked = marked && MarkImported(change, *imported, *file, KnownSenderKey(o), number, today);
      }
      if (!marked) return fail("Order Not Added - The Imported File Could Not Be Recorded");
    }
    // The client's history tells of the order in its change: on file with
    // the order or not at all.
    didodevo::HistoryEntry line;
    line.clientRef = o.clientRef;
    line.order = static_cast<double>(number);
    line.text = options.historyText.empty() ? kHistoryText : options.historyText;
    if (!didodevo::HISTORYSAVEARRAY(line, change)) return fail("Order Not Added - The History Could Not Be Written");
    out.orders.push_back(number);
  }
  if (!change.commit()) return fail("Order Not Added");
  out.ok = true;
  return out;
}

}  // namespace didodevo::web
