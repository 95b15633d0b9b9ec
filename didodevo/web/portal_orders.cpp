#include "didodevo/web/portal_orders.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "didodevo/business/client_history.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/oe_template.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/web/form_numbers.h"
#include "didodevo/web/order_settings.h"
#include "didodevo/web/web_order_writer.h"
#include "didodevo/business/portal_email.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/net/mail_message.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::web {

namespace {

using runtime::Value;

std::string Text(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

bool Blank(const std::string& s) { return runtime::AllTrim(s).empty(); }

bool Seek(xbase::DataServer& t, const char* tag, double key, const char* column) {
  return t.setOrder(tag) && t.seek(Value(key)) && !t.eof() && Num(t, column) == key;
}

// Why t cannot be read (not open, or its last seek failed), as the
// portal's refusal; empty when it can.
std::string Unread(pel3dll::TableRef t) {
  if (!pel3dll::OpenOrAbsent(t)) return "Order Not Added - " + pel3dll::NotOpenText(t);
  const std::string walk = pel3dll::WalkFailureText(t);
  return walk.empty() ? walk : "Order Not Added - " + walk;
}

std::string CompanyName() {
  didodevo::GLASS glass;
  (void)glass.goTop();
  return glass.isOpen() && !glass.eof() ? Text(glass, "COMPANY") : std::string();
}

PortalAnswer Refused(std::string message) {
  PortalAnswer a;
  a.message = std::move(message);
  return a;
}

PortalAnswer NotAllowed() {
  PortalAnswer a;
  a.allowed = false;
  return a;
}

PortalAnswer Done() {
  PortalAnswer a;
  a.ok = true;
  return a;
}

// The account rule of a page that places or hands over an order, asked of
// the client as it stands: a stopped or closed account (AccountRefusal),
// one on Refer, and one whose orders on file already reach its credit limit
// (the credit check of an item of no value: the order's own items are
// booked on the account as they are saved). Nobody is there to be asked,
// so what the desk would ask is refused. Empty when the order may go.
std::string OrderAccountRefusal(didodevo::CLIENTPARENT& client) {
  if (std::string refused = AccountRefusal(client); !refused.empty()) return refused;
  if (didodevo::DecideCredit(didodevo::ReadClientCredit(client), 0, false, false) == didodevo::CreditRule::kPass)
    return {};
  return kOrderCreditRefusedText + CompanyName();
}

// An order's value is reached only with the folder's settings (its tax, its
// minimum): without them nothing of it is changed.
std::optional<PortalAnswer> SettingsUnread(const OrderSettings& settings, const char* what) {
  if (settings.unread().empty()) return std::nullopt;
  pel3dll::LogMessage(std::string("Portal: ") + what + " refused, the settings could not be read - " +
                      settings.unread());
  return Refused(std::string(what) + " - The Order Settings Cannot Be Read - Please Contact " + CompanyName());
}

// Whether the header's current record is the session's order: its record,
// its number and the session's client.
bool SessionRecord(const PortalSession& s, didodevo::INVOICE& header) {
  return !header.eof() && !header.deleted() && header.recNo() == s.record &&
         Num(header, "ORDER") == static_cast<double>(s.order) && Num(header, "CLIENTREF") == s.clientRef &&
         s.clientRef != 0;
}

// Whether the header's current record is the session's order still in
// entry; asked again under the record's lock before it is handed over.
bool InEntry(const PortalSession& s, didodevo::INVOICE& header, const char* internet = kWipUser) {
  return SessionRecord(s, header) && Text(header, "USERID") == kWipUser && Text(header, "INTERNET") == internet &&
         header.fieldGet("PRINTEDC").isEmpty();
}

// Whether the header's current record is the session's order, handed over
// already (its Submit Order posted again: a reload, a double click) and
// neither cancelled since nor deleted.
bool Submitted(const PortalSession& s, didodevo::INVOICE& header) {
  return s.order != 0 && s.record != 0 && SessionRecord(s, header) && Text(header, "USERID") == kSubmittedUser &&
         Text(header, "CUSTORDNO") != kCancelledRef && !didodevo::orders::StateOf(header).cancelled;
}

// The session's order while it is still in entry: the header stands on it.
bool SessionOrder(const PortalSession& s, didodevo::INVOICE& header, const char* internet = kWipUser) {
  if (s.order == 0 || s.record == 0 || !header.goTo(s.record)) return false;
  return InEntry(s, header, internet);
}

// The thickness band (1 to 5) of a stock thickness under the branch's
// band limits.
int ThicknessBand(double thick) {
  didodevo::GLASS glass;
  (void)glass.goTop();
  if (!glass.isOpen() || glass.eof()) return 1;
  for (int b = 1; b <= 4; ++b) {
    const double limit = Num(glass, ("SWID" + std::to_string(b)).c_str());
    if (limit > 0 && thick <= limit) return b;
  }
  return 5;
}

// The edge service row of the item, or none when the choice adds none.
std::optional<didodevo::orders::items::ServiceRow> EdgeService(const ItemForm& f, double thick) {
  if (f.serviceRef == 0 || f.edge == 0) return std::nullopt;
  didodevo::SERVICE service;
  if (!Seek(service, "SERVREF", static_cast<double>(f.serviceRef), "SERVICEREF")) return std::nullopt;
  const int pricing = static_cast<int>(Num(service, "PRICING"));
  const int band = ThicknessBand(thick);
  const int allowance = static_cast<int>(Num(service, ("ALLOWS" + std::to_string(band)).c_str()));
  const LinearUnits units = GetLinearServiceUnits(f.edge, pricing, f.height, f.width, allowance);
  didodevo::orders::items::ServiceRow row;
  row.SERVICEREF = f.serviceRef;
  row.UNITS = units.quantity;
  row.OLENGTH = units.lengthAllowance;
  row.OWIDTH = units.widthAllowance;
  row.EDGES = f.edge;
  std::string comment = Text(service, "COMMENTS");
  if (comment.empty()) comment = Text(service, "TYPE");
  const std::string edgeText = pel3dll::TableGet(pel3dll::TableExpand("LINEAR SERVICES", 1), f.edge);
  row.COMMENTS = comment + " - " + edgeText;
  row.COMMENT2 = Text(service, "COMMENT2");
  return row;
}

bool SizeOnFile(int64_t product, int height, int width) {
  didodevo::STOCKSIZE sizes;
  if (!sizes.setOrder("P2REF")) return false;
  const std::string key =
      runtime::Str(static_cast<double>(product), 4) + runtime::Str(height, 4) + runtime::Str(width, 4);
  return sizes.seek(Value(key)) && !sizes.eof() && Num(sizes, "PRODUCTREF") == static_cast<double>(product) &&
         Num(sizes, "HEIGHT") == height && Num(sizes, "WIDTH") == width;
}

// The rows of a made-up product exploded through its construction.
bool ConstructionRows(const ItemForm& f, int kind, int length, int width, bool flag, didodevo::STOCKLOOKUP& stock,
                      didodevo::INVOICE& header, int priority, didodevo::orders::items::ItemRowBuffer& rows,
                      std::string& why) {
  didodevo::GCP gcp;
  (void)gcp.goTop();
  xbase::MemTable buffer(MadeUpBufferColumns());
  if (!stock.seek(Value(static_cast<double>(f.productRef))) || stock.eof()) return false;
  didodevo::OETEMPLATE made(static_cast<int>(f.productRef), stock, gcp, &header, nullptr, nullptr, f.mark, kind, buffer,
                            priority);
  made.DIMENSIONPUT(length, width, flag);
  if (!made.MFPUTMANUFACTURED(f.quantity)) {
    why = made.problem();
    return false;
  }
  rows = didodevo::orders::items::ItemRowsOf(buffer);
  return true;
}

}  // namespace

void KeepOrderReferences(const PortalSession& s, OrderHeaderForm& h) {
  didodevo::INVOICE header;
  if (!SessionOrder(s, header)) return;
  if (runtime::AllTrim(h.custOrdNo).empty()) h.custOrdNo = Text(header, "CUSTORDNO");
  if (runtime::AllTrim(h.refer).empty()) h.refer = Text(header, "REFER");
}

int ItemMarkWidth() {
  const peldll::TableDesc& items = didodevo::DELIVERYLIST::Description();
  const int pos = items.ColumnPos("DESCRIPT");
  return pos > 0 ? items.columns[pos - 1].width : 30;
}

const std::vector<std::pair<std::string, int>>& PortalProductTypes() {
  static const std::vector<std::pair<std::string, int>> types = {
      {"Sheets", 1}, {"Lengths", 4}, {"Units", 2}, {"Tough Sheets", 5}, {"Manufactured", 3}, {"Laminated", 12}};
  return types;
}

LinearUnits GetLinearServiceUnits(int edge, int pricing, int length, int width, int allowance) {
  LinearUnits u;
  if (pricing == 2) {
    u.quantity = static_cast<double>(length) * width / 1e6;
    return u;
  }
  if (pricing != 3) return u;
  const bool lengthLong = length > width;
  const double longSide = (lengthLong ? length : width) / 1000.0;
  const double shortSide = (lengthLong ? width : length) / 1000.0;
  const int a = allowance;
  int onLong = 0, onShort = 0;  // allowance on the long side's dimension, on the short side's
  switch (edge) {
    case 1:
      u.quantity = shortSide, onLong = a;
      break;
    case 2:
      u.quantity = longSide, onShort = a;
      break;
    case 3:
      u.quantity = 2 * shortSide, onLong = 2 * a;
      break;
    case 4:
      u.quantity = 2 * longSide, onShort = 2 * a;
      break;
    case 5:
      u.quantity = longSide + shortSide, onLong = a, onShort = a;
      break;
    case 6:
      u.quantity = 2 * longSide + shortSide, onLong = a, onShort = 2 * a;
      break;
    case 7:
      u.quantity = longSide + 2 * shortSide, onLong = 2 * a, onShort = a;
      break;
    default:
      u.quantity = 2 * longSide + 2 * shortSide, onLong = 2 * a, onShort = 2 * a;
      break;
  }
  u.quantity = runtime::Round(u.quantity, 6);
  u.lengthAllowance = lengthLong ? onLong : onShort;
  u.widthAllowance = lengthLong ? onShort : onLong;
  return u;
}

double GetServiceCharge(double units, double rate, int pieces, int pricing, double itemDebit, double orderCost) {
  if (units == 0 && rate == 0) return 0;
  if (pricing == 4) return itemDebit * units * 0.01;
  if (pricing == 5) return orderCost * units * 0.01;
  return units * rate * pieces;
}

PortalAnswer SubmitItem(PortalSession& s, const OrderHeaderForm& h, const ItemForm& f, runtime::Date today) {
  if ((s.rights & didodevo::kRightPlaceOrders) == 0) return NotAllowed();
  if (today.isBlank()) today = runtime::Date::Today();
  didodevo::CLIENTPARENT client;
  if (!pel3dll::OpenOrAbsent(client)) return Refused("Order Not Added - " + pel3dll::NotOpenText(client));
  if (s.clientRef == 0 || !Seek(client, "CLREF", s.clientRef, "CLIENTREF")) {
    const std::string unread = pel3dll::WalkFailureText(client);
    return Refused(unread.empty() ? "Cannot Find Client Record - Please Contact " + CompanyName()
                                  : "Order Not Added - " + unread);
  }
  if (const std::string refused = AccountRefusal(client); !refused.empty()) return Refused(refused);
  // A number field the page could not read saves nothing.
  if (!h.refused.empty()) return Refused(h.refused);
  if (!f.refused.empty()) return Refused(f.refused);
  const std::optional<double> postcode = ReadFormNumber(h.postcode, didodevo::INVOICE::Description(), "POSTCODE");
  if (!postcode) return Refused(NotValidText("Post Code"));
  const int t = h.productType;
  if (f.quantity == 0) return Refused("Quantity Not Specified");
  if (f.productRef == 0) return Refused("Product Not Specified");
  if (f.height == 0 && t != 6) return Refused("Length Not Specified");
  if (f.width == 0 && t != 6) return Refused("Width Not Specified");
  if (f.quantity < 0 || f.height < 0 || f.width < 0) return Refused("Quantity And Sizes Must Not Be Negative");
  didodevo::STOCKLOOKUP stock;
  if (!Seek(stock, "PPRODREF", static_cast<double>(f.productRef), "PRODUCTREF")) {
    if (const std::string unread = Unread(stock); !unread.empty()) return Refused(unread);
    return Refused("Cannot Find Stock Record - Please Contact " + CompanyName());
  }
  // A service asked for is saved with the item or the item is refused:
  // never saved without it.
  if (f.serviceRef != 0) {
    didodevo::SERVICE service;
    if (!Seek(service, "SERVREF", static_cast<double>(f.serviceRef), "SERVICEREF")) {
      if (const std::string unread = Unread(service); !unread.empty()) return Refused(unread);
      return Refused("Cannot Find Service Record - Please Contact " + CompanyName());
    }
    if (f.edge == 0) return Refused("Edges Not Specified");
    // The edges the page offers: one short side (1) to all four (8).
    if (f.edge < 1 || f.edge > 8) return Refused(NotValidText("Edges"));
  }
  didodevo::GLASS glass;
  didodevo::INVOICE header;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::orders::items::ItemWriter writer;  // outlives the change it writes in
  pel3dll::WebScopedChange change;
  const bool fresh = s.order == 0;
  // Every table the save reads or writes is asked for before a number is
  // taken: one held elsewhere (a Re-index or a Pack) refuses the item
  // naming it, and spends no number.
  {
    didodevo::GCP gcp;
    didodevo::SPECIALSERVICE specialServices;
    didodevo::SPECIALPRICE specialPrices;
    didodevo::DELSERVSTOCK serviceStock;
    didodevo::PSTREAM streams;
    didodevo::STATION stations;
    didodevo::SERVICE serviceList;
    didodevo::CONSTRUC constructions;
    didodevo::STOCKSIZE sizes;
    const std::string held =
        pel3dll::FirstNotOpenText({glass, header, items, services, gcp, specialServices, specialPrices, serviceStock,
                                   streams, stations, serviceList, constructions, sizes});
    if (!held.empty()) return Refused("Order Not Added - " + held);
  }
  // Read after the tables are asked for, so a held one is named as such.
  const OrderSettings settings;
  if (auto refused = SettingsUnread(settings, "Item Not Added")) return *refused;
  if (!fresh && !SessionOrder(s, header)) return Refused(kNotThisSessionText);
  if (!fresh) {
    // An invoiced order takes no new line from the portal, as it gives none up.
    const std::string invoiced = didodevo::orders::ItemDeleteRefusal('3', didodevo::orders::StateOf(header), 0, true);
    if (!invoiced.empty()) return Refused(invoiced);
  }
  const int priority = static_cast<int>(Num(client, "PRIORITY"));
  int64_t number = s.order;
  uint32_t head = 0;
  if (fresh) {
    // The counter is held for the take only, not through the item's save.
    (void)glass.goTop();
    std::string refusal;
    number = pel3dll::TakeReference(glass, "INVOICE", 1, &refusal);
    if (number <= 0 || !(head = change.append(header, pel3dll::Rank::kHeader))) {
      if (change) change.fail(xbase::Status::Error(refusal));
      return Refused("Cannot Add Order - Please Contact " + CompanyName());
    }
    const auto put = [&](const char* field, const Value& v) { return change.put(header, head, field, v); };
    const bool filled = put("ORDER", static_cast<double>(number)) && put("CLIENTREF", s.clientRef) &&
                        put("INVDATE", today) && put("USERID", kWipUser) && put("INTERNET", kWipUser) &&
                        put("TOBEDEL", h.due) && put("STREET1", runtime::Left(h.street1, 30)) &&
                        put("STREET2", runtime::Left(h.street2, 30)) && put("SUBURB", runtime::Left(h.suburb, 30)) &&
                        put("COUNTRY", runtime::Left(h.state, 20)) && put("POSTCODE", *postcode) &&
                        put("CUSTORDNO", runtime::Left(h.custOrdNo, 30)) &&
                        put("CUTCOM", runtime::Left(f.instructions, 50)) && put("REFER", runtime::Left(h.refer, 29)) &&
                        put("PAY_NO", Num(client, "PAY_NO")) && put("PRIORITY", Num(client, "PRIORITY")) &&
                        put("DELCHGFLAG", client.fieldGet("DELCHGFLAG").logic()) &&
                        put("DELCOM", client.fieldGet("EMAIL")) && put("AREAREF", Num(client, "POINTS"));
    if (!filled) {
      change.fail(xbase::Status::Error("order header"));
      return Refused("Cannot Add Order - Please Contact " + CompanyName());
    }
    // Its first write reaches the file now: lost to an index another held
    // past the wait, the header would read back as the deleted row an
    // append leaves first, and be taken for one deleted elsewhere.
    (void)header.goTo(head);
    if (!change.wrote(header.table().commit().ok(), header))
      return Refused("Item Not Added - " + change.failure().message());
  } else {
    head = header.recNo();
  }

  // The rows: the stock item itself (but for a made-up product of type 3)
  // and the rows of a construction.
  didodevo::orders::items::ItemRowBuffer stockRows, madeRows;
  std::string why;
  if (t != 3) {
    didodevo::orders::items::ItemRow r;
    r.PRODUCTREF = f.productRef;
    r.PIECES = f.quantity;
    r.LENGTH = f.height;
    r.WIDTH = f.width;
    r.DESCRIPT = runtime::Left(f.mark, ItemMarkWidth());
    r.SIZEFLAG = SizeOnFile(f.productRef, f.height, f.width);
    r.NTYPE = t == 5 ? 5 : static_cast<int>(Num(stock, "TYPE"));
    r.NSOLD = static_cast<int>(Num(stock, "PRODTYPE"));
    r.ASSEMSTAT = static_cast<int>(Num(stock, "STATIONA"));
    r.LNOTES = !Blank(f.instructions);
    stockRows.push_back(r);
  }
  const bool made = t == 3 || t == 4 || t == 6;
  if (made) {
    const int kind = t == 6 ? 3 : t == 4 ? 7 : 6;
    const int l = t == 6 ? 0 : f.height, w = t == 6 ? 0 : f.width;
    if (!ConstructionRows(f, kind, l, w, t != 3, stock, header, priority, madeRows, why)) {
      change.fail(xbase::Status::Error(why));
      return Refused("Item Not Added - " + (why.empty() ? std::string("Its Construction Could Not Be Read") : why));
    }
    for (auto& r : madeRows) {
      r.LNOTES = !Blank(f.instructions);
      if (r.DESCRIPT.empty()) r.DESCRIPT = runtime::Left(f.mark, ItemMarkWidth());
    }
  }
  didodevo::orders::items::ItemWriteRequest req;
  req.priority = priority;
  req.userId = kSubmittedUser;
  req.notes = f.instructions;
  req.fromWeb = true;
  req.today = today;
  if (!stockRows.empty() && (t == 1 || t == 5 || t == 12)) {
    if (auto edge = EdgeService(f, Num(stock, "THICK"))) req.services.push_back(*edge);
  }
  (void)header.goTo(head);
  didodevo::orders::items::ItemWriteResult saved;
  saved.ok = true;
  if (!stockRows.empty()) saved = writer.ITEMSAVETEMPLATE(items, services, header, &client, stockRows, req, &change);
  if (saved.ok && !madeRows.empty()) {
    req.services.clear();
    (void)header.goTo(head);
    saved = writer.ITEMSAVETEMPLATE(items, services, header, &client, madeRows, req, &change);
  }
  if (!saved.ok) {
    // A quantity or value wider than its column is the item's size, told
    // in words rather than by the column's own text.
    const bool tooLarge = change.failure().code() == xbase::Code::kOverflow;
    if (change) change.fail(xbase::Status::Error(saved.message));
    return Refused(tooLarge ? kItemTooLargeText : saved.message);
  }
  if (!change.commit()) return Refused("Item Not Added - " + change.failure().message());
  s.order = number;
  s.record = head;
  return Done();
}

PortalAnswer CancelItem(PortalSession& s, int64_t itemRef) {
  if ((s.rights & didodevo::kRightPlaceOrders) == 0) return NotAllowed();
  if (itemRef == 0) return Refused({});
  didodevo::INVOICE header;
  didodevo::DELIVERYLIST items;
  if (!SessionOrder(s, header) || !Seek(items, "DELREF", static_cast<double>(itemRef), "DELREF") || items.deleted() ||
      Num(items, "ORDER") != static_cast<double>(s.order))
    return Refused(kItemNotFoundText);
  // An invoiced order's lines are the office's to change, not the portal's.
  const std::string invoiced = didodevo::orders::ItemDeleteRefusal('3', didodevo::orders::StateOf(header), 0, true);
  if (!invoiced.empty()) return Refused(invoiced);
  const OrderSettings settings;
  if (auto refused = SettingsUnread(settings, "Item Not Deleted")) return *refused;
  didodevo::CLIENTPARENT client;
  didodevo::DELSERV services;
  (void)Seek(client, "CLREF", s.clientRef, "CLIENTREF");
  if (!didodevo::orders::DELETEORDERITEM(header, &client, services, items))
    return Refused("Item Not Deleted - It Is In Use - Please Try Again");
  return Done();
}

PortalAnswer SubmitOrder(PortalSession& s) {
  if ((s.rights & didodevo::kRightPlaceOrders) == 0 && (s.rights & didodevo::kRightGlazingOrders) == 0)
    return NotAllowed();
  if (s.record == 0) return Refused(kNoItemsText);
  didodevo::INVOICE header;
  if (!SessionOrder(s, header) && !SessionOrder(s, header, kSiteOrderCheck)) {
    if (header.goTo(s.record) && Submitted(s, header)) return Done();
    return Refused(kNotThisSessionText);
  }
  pel3dll::WebRecordEdit edit(header, pel3dll::EditMode::kLock);
  if (!edit) return Refused("Error Submitting Order - It Is In Use - Please Try Again");
  // As held: another page of the order may have handed it over meanwhile.
  if (!InEntry(s, header) && !InEntry(s, header, kSiteOrderCheck))
    return Submitted(s, header) ? Done() : Refused(kNotThisSessionText);
  // The account as it stands now, read while the order is held: the office
  // may have stopped it, put it on Refer or lowered its limit since the
  // items were saved. Refused, the order stays in entry.
  {
    didodevo::CLIENTPARENT client;
    if (!pel3dll::OpenOrAbsent(client)) return Refused("Order Not Submitted - " + pel3dll::NotOpenText(client));
    if (!Seek(client, "CLREF", s.clientRef, "CLIENTREF")) {
      const std::string unread = pel3dll::WalkFailureText(client);
      return Refused(unread.empty() ? "Cannot Find Client Record - Please Contact " + CompanyName()
                                    : "Order Not Submitted - " + unread);
    }
    if (const std::string refused = OrderAccountRefusal(client); !refused.empty()) {
      pel3dll::LogMessage("Portal: order " + runtime::NTrim(double(s.order)) + " of client " +
                          runtime::NTrim(s.clientRef) + " not submitted - " + refused);
      return Refused(refused);
    }
  }
  if (!edit.put("USERID", Value(std::string(kSubmittedUser))) || !edit.commit(xbase::kNotifyRecordChange))
    return Refused("Error Submitting Order - It Is In Use - Please Try Again");
  return Done();
}

PortalAnswer CancelOrder(PortalSession& s) {
  if ((s.rights & didodevo::kRightPlaceOrders) == 0) return NotAllowed();
  if (s.record == 0) return Done();
  didodevo::INVOICE header;
  if (!SessionOrder(s, header)) return Refused(kNotThisSessionText);
  // Refused whole, before a line goes: an invoiced order is the office's, as
  // its lines are; a deposit paid on it stays with its goods for the office.
  const std::string invoiced = didodevo::orders::ItemDeleteRefusal('3', didodevo::orders::StateOf(header), 0, true);
  if (!invoiced.empty()) return Refused(invoiced);
  const OrderSettings settings;
  if (auto refused = SettingsUnread(settings, "Order Not Cancelled")) return *refused;
  didodevo::CLIENTPARENT client;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  (void)Seek(client, "CLREF", s.clientRef, "CLIENTREF");
  std::vector<uint32_t> lines;
  if (items.setOrder("DORDER")) {
    for (bool more = items.seek(Value(static_cast<double>(s.order))); more && !items.eof(); more = items.skip(1)) {
      if (Num(items, "ORDER") != static_cast<double>(s.order)) break;
      if (items.deleted()) continue;
      if (Num(items, "PAYREF") != 0 || Num(items, "TRANTYPE") == didodevo::orders::kPaymentLine)
        return Refused(std::string(kDepositPaidText) + CompanyName());
      lines.push_back(items.recNo());
    }
  }
  int left = 0, gone = 0;
  for (uint32_t rec : lines) {
    (void)header.goTo(s.record);
    if (!items.goTo(rec) || items.eof() || items.deleted()) continue;
    if (didodevo::orders::DELETEORDERITEM(header, &client, services, items))
      ++gone;
    else
      ++left;
  }
  // Each item goes in a change of its own: what went is said, not hidden.
  if (left > 0)
    return Refused("Order Not Cancelled - " + std::to_string(left) + " Item(s) In Use" +
                   (gone > 0 ? " - " + std::to_string(gone) + " Other Item(s) Cancelled" : std::string()) +
                   " - Please Try Again");
  (void)header.goTo(s.record);
  pel3dll::WebRecordEdit edit(header, pel3dll::EditMode::kLock);
  // As held: another page of the order may have submitted it meanwhile.
  if (edit && !InEntry(s, header)) return Refused(kNotThisSessionText);
  if (!edit || !edit.put("USERID", Value(std::string(kSubmittedUser))) ||
      !edit.put("CUSTORDNO", Value(std::string(kCancelledRef))) || !edit.commit(xbase::kNotifyRecordChange))
    return Refused("Order Not Cancelled - It Is In Use - Please Try Again");
  s.order = 0;
  s.record = 0;
  return Done();
}

PortalAnswer AddSiteOrder(PortalSession& s, const SiteOrderForm& f, runtime::Date today) {
  if ((s.rights & (didodevo::kRightPlaceOrders | didodevo::kRightGlazingOrders)) == 0) return NotAllowed();
  if (today.isBlank()) today = runtime::Date::Today();
  if (s.clientRef == 0) return Refused("Cannot Find Client Record - Please Contact " + CompanyName());
  didodevo::CLIENTPARENT client;
  if (!Seek(client, "CLREF", s.clientRef, "CLIENTREF")) return Refused({});
  // Asked before anything is written (and again as the order is handed
  // over): a site order refused leaves no order behind.
  if (const std::string refused = OrderAccountRefusal(client); !refused.empty()) return Refused(refused);
  if (!f.refused.empty()) return Refused(f.refused);
  if (Blank(f.street1)) return Refused("Address Not Specified");
  if (Blank(f.custOrdNo)) return Refused("Your Reference Not Specified");
  const runtime::Date due = runtime::CTOD(f.required);
  if (!Blank(f.required) && due.isBlank()) return Refused("Required Date Not Valid - Please Use dd/mm/yyyy");
  const int codes[] = {f.jobType, f.jobLevel, f.frameType, f.glassType, f.thickness};
  for (int c : codes)
    if (c < 0 || c > 99) return Refused("A Job Code Is Not Valid");
  const std::optional<double> postcode = ReadFormNumber(f.postcode, didodevo::INVOICE::Description(), "POSTCODE");
  if (!postcode) return Refused(NotValidText("Post Code"));
  didodevo::GLASS glass;
  didodevo::INVOICE header;
  pel3dll::WebScopedChange change;
  // The order table is asked for before a number is taken: one held
  // elsewhere refuses the order naming it, and spends no number.
  if (const std::string held = pel3dll::FirstNotOpenText({glass, header}); !held.empty())
    return Refused("Order Not Added - " + held);
  (void)glass.goTop();
  uint32_t head = 0;
  std::string refusal;
  const int64_t number = pel3dll::TakeReference(glass, "INVOICE", 1, &refusal);
  if (number <= 0 || !(head = change.append(header, pel3dll::Rank::kHeader))) {
    if (change) change.fail(xbase::Status::Error(refusal));
    return Refused("Cannot Add Order - Please Contact " + CompanyName());
  }
  const auto put = [&](const char* field, const Value& v) { return change.put(header, head, field, v); };
  const bool filled = put("ORDER", static_cast<double>(number)) && put("CLIENTREF", s.clientRef) &&
                      put("INVDATE", today) && put("USERID", kWipUser) && put("INTERNET", kSiteOrderCheck) &&
                      put("TOBEDEL", due) && put("STREET1", runtime::Left(f.street1, 30)) &&
                      put("STREET2", runtime::Left(f.street2, 30)) && put("SUBURB", runtime::Left(f.suburb, 30)) &&
                      put("COUNTRY", runtime::Left(f.country, 20)) && put("POSTCODE", *postcode) &&
                      put("CUSTORDNO", runtime::Left(f.custOrdNo, 30)) &&
                      put("CUTCOM", runtime::Left(f.instructions, 50)) && put("REFER", runtime::Left(f.refer, 29)) &&
                      put("PAY_NO", Num(client, "PAY_NO")) && put("JOBTYPE", double(f.jobType)) &&
                      put("JOBLEVEL", double(f.jobLevel)) && put("FRAMETYPE", double(f.frameType)) &&
                      put("GLASSTYPE", double(f.glassType)) && put("THICKNESS", double(f.thickness));
  if (!filled) {
    change.fail(xbase::Status::Error("site order header"));
    return Refused("Cannot Add Order - Please Contact " + CompanyName());
  }
  if (!change.commit()) return Refused("Cannot Add Order - Please Contact " + CompanyName());
  s.order = number;
  s.record = head;
  return SubmitOrder(s);
}

ClientAddressForm ClientAddressOf(double clientRef) {
  ClientAddressForm f;
  didodevo::CLIENTPARENT c;
  if (!Seek(c, "CLREF", clientRef, "CLIENTREF")) return f;
  f.postal1 = Text(c, "STREET1"), f.postal2 = Text(c, "STREET2"), f.postalSuburb = Text(c, "SUBURB");
  f.postalState = Text(c, "COUNTRY"), f.postalPostcode = runtime::NTrim(Num(c, "POSTCODE"));
  f.delivery1 = Text(c, "DSTREET1"), f.delivery2 = Text(c, "DSTREET2"), f.deliverySuburb = Text(c, "DSUBURB");
  f.deliveryState = Text(c, "DCOUNTRY"), f.deliveryPostcode = runtime::NTrim(Num(c, "DPOSTCODE"));
  f.phone1 = Text(c, "TELEPHONE1"), f.phone2 = Text(c, "TELEPHONE2"), f.fax = Text(c, "TELEX");
  f.abn = Text(c, "ABN"), f.email = Text(c, "EMAIL"), f.contact1 = Text(c, "CONTACT1");
  f.contact2 = Text(c, "CONTACT2");
  return f;
}

PortalAnswer SubmitDetails(PortalSession& s, const ClientAddressForm& f) {
  if ((s.rights & didodevo::kRightAddressUpdates) == 0) return NotAllowed();
  didodevo::CLIENTPARENT c;
  if (!Seek(c, "CLREF", s.clientRef, "CLIENTREF")) return Refused({});
  const std::optional<double> postal = ReadFormNumber(f.postalPostcode, didodevo::CLIENT::Description(), "POSTCODE");
  const std::optional<double> delivery =
      ReadFormNumber(f.deliveryPostcode, didodevo::CLIENT::Description(), "DPOSTCODE");
  if (!postal || !delivery) return Refused(NotValidText("Post Code"));
  // An address with a line break (or a tab, a NUL) would become a mail
  // header's end: refused, and nothing of the form saved.
  if (!net::MailAddressSafe(f.email)) return Refused(NotValidText("Email Address"));
  const std::string before = Text(c, "EMAIL");
  const std::string typed = runtime::AllTrim(f.email);
  pel3dll::WebRecordEdit edit(c, pel3dll::EditMode::kLock);
  if (!edit) return Refused(kHeldClientText);
  const std::pair<const char*, std::string> texts[] = {{"STREET1", f.postal1},
                                                       {"STREET2", f.postal2},
                                                       {"SUBURB", f.postalSuburb},
                                                       {"COUNTRY", f.postalState},
                                                       {"DSTREET1", f.delivery1},
                                                       {"DSTREET2", f.delivery2},
                                                       {"DSUBURB", f.deliverySuburb},
                                                       {"DCOUNTRY", f.deliveryState},
                                                       {"TELEPHONE1", f.phone1},
                                                       {"TELEPHONE2", f.phone2},
                                                       {"TELEX", f.fax},
                                                       {"ABN", f.abn},
                                                       {"CONTACT1", f.contact1},
                                                       {"CONTACT2", f.contact2}};
  bool ok = true;
  for (const auto& [column, value] : texts) {
    const int width = c.field(c.fieldPos(column)).length;
    ok = edit.put(column, Value(runtime::Left(runtime::AllTrim(value), width))) && ok;
  }
  ok = edit.put("POSTCODE", Value(*postal)) && ok;
  ok = edit.put("DPOSTCODE", Value(*delivery)) && ok;
  if (!ok || !edit.commit(xbase::kNotifyRecordChange)) return Refused(kHeldClientText);
  PortalAnswer a = Done();
  if (!runtime::Upper(typed).empty() && runtime::Upper(typed) != runtime::Upper(before)) {
    const didodevo::EmailChange asked = didodevo::RequestEmailChange(s.clientRef, typed, s.contactName);
    a.message = asked.ok ? kEmailPendingText : asked.message;
  }
  return a;
}

}  // namespace didodevo::web
