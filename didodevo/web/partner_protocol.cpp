/*
 * Answers partner requests that arrive in three text forms: a form of name and value pairs, a
 * message of header blocks, and a string of "#" marks. The form and the marks carry a user id and
 * password, so the contact's rights count beside the peer's grant; the message rests on the peer's
 * grant and the clients it acts for. Orders from the form and from the message both become an
 * ExchangeRead and go to WEBORDERPUT. Look-ups leave their table standing on the row found, and
 * the replies are read from that row, so a seek must come before the reads that depend on it.
 */
#include "didodevo/web/partner_protocol.h"

#include "didodevo/web/form_numbers.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_repricer.h"
#include "didodevo/pricing/item_volume.h"
#include "didodevo/web/exchange_file.h"
#include "didodevo/web/look_up.h"
#include "didodevo/web/web_order_writer.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

using runtime::Value;

// A column that does not hold text reads as empty, so this is no way to fetch a number or a date.
std::string Text(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

std::string N(double v) { return runtime::NTrim(v); }
// Str pads to ten places and the padding is trimmed off again: 12.5 goes out as "12.50".
std::string Money(double v) { return runtime::AllTrim(runtime::Str(v, 10, 2)); }
std::string YN(bool b) { return b ? "Y" : "N"; }

// When true, the table stands on the row and callers go on to read it. The column is compared with
// the key once more, so a seek that stops on another row is a miss. False covers a tag that could
// not be set as well as a row that is not there.
bool SeekNum(xbase::DataServer& t, const char* tag, double key, const char* column) {
  return t.setOrder(tag) && t.seek(Value(key)) && !t.eof() && Num(t, column) == key;
}

std::string Upper(std::string s) { return runtime::Upper(s); }

// The pieces of a level of the order put's nested text; a piece without
// "=" ends the level (it and the rest read as having no fields).
std::vector<std::string> Pieces(const std::string& text, char sep) {
  // Empty text gives one empty piece, not none, and a trailing separator gives an empty last
  // piece: "a~b~" is cut into "a", "b" and "". A caller that wants no pieces from an empty list
  // has to test for it first.
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

// The fields of one record: code "=" value pieces split by sep.
FormPairs Fields(const std::string& text, char sep) {
  FormPairs out;
  for (const std::string& p : Pieces(text, sep)) {
    // The cut is at the first "=", so a value may hold others: "G060=a=b" gives the value "a=b".
    // Fields after a piece without "=" are lost: "G007=5|x|G056=2" keeps G007 alone.
    const size_t eq = p.find('=');
    if (eq == std::string::npos) break;
    out.emplace_back(p.substr(0, eq), p.substr(eq + 1));
  }
  return out;
}

// The value of a record after its label: "label=fields".
std::string AfterLabel(const std::string& piece) {
  // The label is not looked at, but it has to be there. "1=G007=5`G011=300" leaves
  // "G007=5`G011=300"; sent without the label it leaves "5`G011=300", whose first piece has no
  // "=", and Fields then returns nothing.
  const size_t eq = piece.find('=');
  return eq == std::string::npos ? std::string() : piece.substr(eq + 1);
}

// The contact a partner logs on as: the stored user id equal to the one
// given (trimmed, case ignored), never a prefix of it. Not found beside a
// read that failed is not known: no log-on is counted from it.
LookUp FindContact(didodevo::CONTACT& contact, const std::string& userId) {
  const std::string wanted = Upper(runtime::Trim(userId));
  if (wanted.empty()) return LookUp::kNotFound;
  if (!contact.setOrder("USERID") || !contact.seek(Value(wanted))) return NothingFound();
  // The row is compared whole, so a stored "ANNE" is not taken for "ANN". A deleted row counts as
  // no contact.
  const bool found = !contact.eof() && !contact.deleted() &&
                     Upper(runtime::AllTrim(contact.fieldGet("USERID").text())) == runtime::AllTrim(wanted);
  return found ? LookUp::kFound : NothingFound();
}

// Names the contact in the client's history; one without a search name is named by the user id, so
// the entry still tells who came.
std::string ContactName(didodevo::CONTACT& c) {
  const std::string name = Text(c, "SEARCHNAME");
  return name.empty() ? Text(c, "USERID") : name;
}

// What a protocol's action needs of the peer's grant and the contact.
struct ActionNeeds {
  // The word asked of the peer's May. Unlike rights, it has no value that lifts the test.
  const char* grant;
  int64_t rights;  // any of these bits of the contact's rights; 0 none
};

struct RepriceTables {
  didodevo::orders::items::ItemRepricer repricer;
};

// The price route shared by the stock download, the stock request and ClientStockPrice. priceType
// becomes two settings: 5 sets stockType to 5, 7 sets igu to 1, or to 2 with toughenedIgu, and
// other types leave both at 0. toughenedIgu therefore changes nothing unless priceType is 7.
double PriceWith(didodevo::orders::items::ItemRepricer& repricer, xbase::DataServer* client, double productRef,
                 int priceType, bool stockSize, bool block, bool toughenedIgu) {
  didodevo::orders::items::RepriceItem item;
  item.productRef = static_cast<int64_t>(productRef);
  item.stockType = priceType == 5 ? 5 : 0;
  item.igu = priceType == 7 ? (toughenedIgu ? 2 : 1) : 0;
  item.sizeChosen = stockSize;
  item.blockRate = block;
  item.adding = true;
  const didodevo::orders::items::RepricedItem r = repricer.Price(client, item, didodevo::GETITEMVOLUMEOBJECT());
  // A product the repricer does not find is priced 0 and goes out as "0.00"; the number alone does
  // not tell it from a price of zero.
  return r.found ? runtime::Round(r.check.currentRate, 2) : 0;
}

// --- the order put's request as an exchange order

ExchangeRead OrderOfForm(double clientRef, const FormPairs& form) {
  // Starts as ok with no orders. A bad item returns early, before the order is added at the end,
  // so a refused form hands back a message and an empty list.
  ExchangeRead read;
  read.ok = true;
  ExchangeOrder o;
  o.line = 1;
  o.clientRef = clientRef;
  // No test follows: a due date that CTOD cannot read does not refuse the order here, as an
  // unreadable item number does.
  o.due = runtime::CTOD(FormValue(form, "G045"));
  // Texts are cut to length, not refused: a street of 35 characters keeps its first 30.
  o.street1 = runtime::Left(FormValue(form, "G050"), 30);
  o.street2 = runtime::Left(FormValue(form, "G051"), 30);
  o.suburb = runtime::Left(FormValue(form, "G052"), 30);
  o.custOrdNo = runtime::Left(FormValue(form, "G046"), 30);
  o.cutCom = runtime::Left(FormValue(form, "G055"), 50);
  o.refer = runtime::Left(FormValue(form, "G047"), 29);
  didodevo::SERVICE services;
  // If this order cannot be set, the service codes sent are kept as they are.
  const bool byMaker = services.setOrder("CORVANREF");
  const std::string list = FormValue(form, "G053");
  int n = 0;
  // Each level has its own separator: "~" between items, "`" between an item's fields, "^" between
  // its services and "|" between a service's fields. So
  // "1=G007=12`G048=2`G054=1=G007=3|G056=4^2=G007=5" is cut into one item with two services, 3
  // with 4 units and 5 with none given.
  for (const std::string& piece : list.empty() ? std::vector<std::string>{} : Pieces(list, '~')) {
    ++n;
    const FormPairs f = Fields(AfterLabel(piece), '`');
    ExchangeItem it;
    it.line = n;
    // Each number read as the item's column holds it; the first that
    // cannot be read refuses the order whole, naming its line.
    std::string bad;
    const auto number = [&bad](const FormPairs& fields, const char* key, const char* what,
                               const peldll::TableDesc& table, const char* column, bool negative = false) {
      // A bad field gives 0 and reading goes on, so the casts below have a value to work on. bad
      // keeps the first caption and is looked at after the item's services.
      const std::optional<double> v = ReadFormNumber(FormValue(fields, key), table, column, negative);
      if (!v && bad.empty()) bad = what;
      return v.value_or(0);
    };
    const peldll::TableDesc& lines = didodevo::DELIVERYBASE::Description();
    const peldll::TableDesc& lineServices = didodevo::DELSERV::Description();
    it.productRef = static_cast<int64_t>(number(f, "G007", "Product", lines, "PRODUCTREF"));
    // Sizes and pieces may carry a minus past the reader; the range test after the services
    // refuses it. A service that cannot be read is therefore told ahead of a length of -5.
    it.length = static_cast<int>(number(f, "G011", "Quantity Or Size", lines, "LENGTH", true));
    it.width = static_cast<int>(number(f, "G012", "Quantity Or Size", lines, "WIDTH", true));
    it.pieces = static_cast<int>(number(f, "G048", "Quantity Or Size", lines, "PIECES", true));
    it.descript = runtime::Left(FormValue(f, "G049"), 50);
    it.priceType = static_cast<int>(number(f, "G020", "Price Type", lines, "NSOLD"));
    // Being filled in is the whole test, so a G062 of "N" sets the flag too.
    it.igu = !runtime::AllTrim(FormValue(f, "G062")).empty();
    const std::string serviceList = FormValue(f, "G054");
    for (const std::string& sp : serviceList.empty() ? std::vector<std::string>{} : Pieces(serviceList, '^')) {
      const FormPairs sf = Fields(AfterLabel(sp), '|');
      ExchangeService s;
      s.line = n;
      const double maker = number(sf, "G007", "Service", didodevo::SERVICE::Description(), "CORVANREF");
      // The code stands as the service number until a row with that CORVANREF is found. If 40 is
      // sent and the row with CORVANREF 40 has SERVICEREF 7, the service is 7; with no such row it
      // stays 40. A CORVANREF match wins over a SERVICEREF of the same number.
      s.serviceRef = static_cast<int64_t>(maker);
      if (byMaker && maker != 0 && services.seek(Value(maker)) && !services.eof() &&
          Num(services, "CORVANREF") == maker)
        s.serviceRef = static_cast<int64_t>(Num(services, "SERVICEREF"));
      s.comments = runtime::Left(FormValue(sf, "G060"), 50);
      s.comment2 = runtime::Left(FormValue(sf, "G061"), 50);
      // A minus is allowed here and no range test follows, unlike for the item's own sizes.
      s.olength = static_cast<int>(number(sf, "G058", "Service", lineServices, "OLENGTH", true));
      s.owidth = static_cast<int>(number(sf, "G059", "Service", lineServices, "OWIDTH", true));
      s.edges = static_cast<int>(number(sf, "G057", "Service", lineServices, "EDGES"));
      s.units = number(sf, "G056", "Service", lineServices, "UNITS");
      it.services.push_back(s);
    }
    // Stands after the service loop because the services write to the same bad. Returning here
    // also drops the items read before this one.
    if (!bad.empty()) {
      read.ok = false;
      read.message = "Item Not Valid - " + bad + " - Line " + std::to_string(n);
      return read;
    }
    // Pieces must be at least 1, while a size may be 0: 2 pieces of 0 by 0 go on to WEBORDERPUT, 0
    // pieces of 300 by 200 are refused.
    if (it.pieces <= 0 || it.length < 0 || it.width < 0) {
      read.ok = false;
      read.message = "Item Not Valid - Quantity Or Size - Line " + std::to_string(n);
      return read;
    }
    o.items.push_back(it);
  }
  // An empty G053 arrives here as an order without items, with read still ok; this function does
  // not refuse it.
  read.orders.push_back(o);
  return read;
}

// A value of the named block in the message's first line holding the key.
std::string ElementSearch(const std::string& message, const std::string& block, const std::string& key) {
  size_t from = 0;
  while (from < message.size()) {
    // Lines are cut at the LF, so the CR of a CR LF pair stays at the line's end, behind the
    // closing tag. A last line without an LF is read as well.
    size_t end = message.find('\n', from);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(from, end - from);
    from = end + 1;
    // Block and key must stand in the same line, and the search ends at the first such line. In a
    // message of several orders, the header values quoted in a reply are thus the first ones
    // found; a key that is nowhere gives empty text.
    if (line.find("<" + block + ">") == std::string::npos || line.find("<E>" + key + "=") == std::string::npos)
      continue;
    return pelweb::DeCodeValue(key, pelweb::DeCodeElements(line, block));
  }
  return {};
}

// A header that cannot be encoded becomes an empty reply.
std::string Header(const pelweb::PairList& pairs) { return pelweb::EncodeHeader(pairs).value_or(std::string()); }

// The order-status header of the internal protocol.
std::string OrderHeaderReply(didodevo::INVOICE& order, bool lookup) {
  // Reads the row the caller has already found. lookup is true for a status request and adds three
  // more dates; the answer to a new order goes without them. Dates are written by DTOS as
  // yyyymmdd, where the form protocol writes them with DTOC.
  pelweb::PairList p = {{"G001", N(Num(order, "ORDER"))}, {"G002", runtime::DTOS(order.fieldGet("INVDATE").date())}};
  if (lookup) {
    p.emplace_back("G003", runtime::DTOS(order.fieldGet("PRINTEDC").date()));
    p.emplace_back("G004", runtime::DTOS(order.fieldGet("DINDESP").date()));
    p.emplace_back("G005", runtime::DTOS(order.fieldGet("DELDATE").date()));
  }
  p.emplace_back("G072", order.SHOWSTATUS());
  return Header(p);
}

}  // namespace

// Names match in any letter case and the first match wins. A field left out and a field sent empty
// both give empty text, so callers cannot tell them apart.
std::string FormValue(const FormPairs& form, std::string_view name) {
  const std::string wanted = runtime::Upper(name);
  for (const auto& [k, v] : form)
    if (runtime::Upper(k) == wanted) return v;
  return {};
}

// Values are trimmed and otherwise written as they are, so nesting works by giving each level its
// own separator. In the stock download a part's fields are joined with "^", the parts with "`",
// the item's fields with "~" and the items with "&".
std::string EncodePairs(const pelweb::PairList& pairs, char sep) {
  std::string out;
  for (const auto& [k, v] : pairs) {
    if (!out.empty()) out += sep;
    out += k + "=" + runtime::AllTrim(v);
  }
  return out;
}

// detail has to be a finished "code=value" text, as it is appended unchanged. Code 18 with
// "G006=7" gives "QORTAErrorCode=18&QORTAErrorExplanation=Client Reference Not Found&G006=7".
std::string EncodeError(int code, const std::string& message, const std::string& detail) {
  std::string out = "QORTAErrorCode=" + std::to_string(code) + "&QORTAErrorExplanation=" + message;
  if (!detail.empty()) out += "&" + detail;
  return out;
}

// A client that is not found does not stop the price: the repricer is then asked with no client.
// Tables and repricer are made anew for each call, where the downloads keep one repricer for their
// whole list.
double ClientStockPrice(double clientRef, double productRef, int priceType, bool stockSize, bool block,
                        bool toughenedIgu) {
  didodevo::CLIENTPARENT client;
  const bool found = SeekNum(client, "CLREF", clientRef, "CLIENTREF");
  didodevo::orders::items::ItemRepricer repricer;
  return PriceWith(repricer, found ? &client : nullptr, productRef, priceType, stockSize, block, toughenedIgu);
}

// Builds one G018 record for each stock row marked EXTRACT, with its prices, stock sizes and
// parts. components is a separate object from stock, so looking up a part does not move the row
// the walk stands on.
std::string GGGDOWNLOADSTOCK(double clientRef) {
  if (clientRef == 0) return EncodeError(17, "Client Reference Not Supplied");
  didodevo::CLIENTPARENT client;
  if (!SeekNum(client, "CLREF", clientRef, "CLIENTREF"))
    return EncodeError(18, "Client Reference Not Found", "G006=" + N(clientRef));
  didodevo::STOCK stock;
  didodevo::STOCKLOOKUP components;
  didodevo::STOCKSIZE sizes;
  didodevo::CONSTRUCLIST construc;
  didodevo::orders::items::ItemRepricer repricer;
  (void)sizes.setOrder("P2REF");
  (void)construc.setOrder("CONSTRUC");
  (void)components.setOrder("PPRODREF");
  (void)stock.setOrder(0);
  pelweb::PairList records;
  // more carries skip's own result beside the eof test, so a skip that fails ends the walk instead
  // of reading the same row again.
  for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1)) {
    if (stock.deleted() || !stock.fieldGet("EXTRACT").logic()) continue;
    // Prices, sizes and parts are looked up by PRODUCTREF, while the record goes out under
    // CORVANREF as its G007. The two must not be exchanged.
    const double ref = Num(stock, "PRODUCTREF");
    // The arguments are price type, stock size and toughened IGU. The block rate is fixed at
    // false, so no price in this download uses it; PERFORMSTOCKREQUEST does ask for it.
    const auto price = [&](int type, bool size, bool igut) {
      return Money(PriceWith(repricer, &client, ref, type, size, false, igut));
    };
    pelweb::PairList f = {
        {"G007", N(Num(stock, "CORVANREF"))}, {"G020", N(Num(stock, "TYPE"))},
        {"G015", Text(stock, "PRODUCT")},     {"G017", Text(stock, "TOUGHNAME")},
        {"G010", N(Num(stock, "PRODTYPE"))},  {"G016", runtime::AllTrim(runtime::Str(Num(stock, "THICK"), 5, 2))},
        {"G022", price(7, false, true)},      {"G023", price(7, false, false)},
        {"G009", price(1, true, false)},      {"G021", price(5, false, true)},
        {"G008", price(1, false, false)}};
    // The seven flags are sent just for a row with LUSETEMP set. For other rows they are left out,
    // not sent as "N".
    if (stock.fieldGet("LUSETEMP").logic()) {
      f.emplace_back("G064", "Y");
      const char* flags[][2] = {{"G065", "LUSESIZE"}, {"G066", "LTCOMPNO"}, {"G067", "LTGPO"}, {"G068", "LTRC"},
                                {"G069", "LTHOLE"},   {"G070", "LTCOUT"},   {"G071", "LTSCO"}};
      for (const auto& fl : flags) f.emplace_back(fl[0], YN(stock.fieldGet(fl[1]).logic()));
    }
    pelweb::PairList sizeList;
    // The key is the number padded to four places: 7 becomes three spaces and "7". The loop tests
    // PRODUCTREF itself, so it ends at the next product's row, and at once if the seek stopped on
    // another product. It relies on a product's rows lying together in this order.
    if (sizes.seek(Value(runtime::Str(ref, 4)), true)) {
      for (; !sizes.eof() && Num(sizes, "PRODUCTREF") == ref; (void)sizes.skip(1)) {
        if (!sizes.fieldGet("EXTRACT").logic()) continue;
        sizeList.emplace_back("G018", EncodePairs({{"G011", N(Num(sizes, "HEIGHT"))},
                                                   {"G012", N(Num(sizes, "WIDTH"))},
                                                   {"G013", N(Num(sizes, "QUANTITY"))},
                                                   {"G014", N(Num(sizes, "MINQTY"))}},
                                                  '^'));
      }
    }
    // A product without sizes to send has no G019 at all, and one without parts has no G063.
    if (!sizeList.empty()) f.emplace_back("G019", EncodePairs(sizeList, '`'));
    pelweb::PairList parts;
    if (construc.seek(Value(ref))) {
      for (; !construc.eof() && Num(construc, "PRODUCTREF") == ref; (void)construc.skip(1)) {
        const double p2 = Num(construc, "P2REF");
        // A part whose component has no row goes out with a G007 of 0 and keeps its own sizes and
        // pieces.
        const double maker = components.seek(Value(p2)) && !components.eof() && Num(components, "PRODUCTREF") == p2
                                 ? Num(components, "CORVANREF")
                                 : 0;
        parts.emplace_back("G018", EncodePairs({{"G007", N(maker)},
                                                {"G020", N(Num(components, "PRODTYPE"))},
                                                {"G011", N(Num(construc, "LENGTH"))},
                                                {"G012", N(Num(construc, "WIDTH"))},
                                                {"G013", N(Num(construc, "PIECES"))},
                                                {"G065", YN(construc.fieldGet("NOTSQUARE").logic())},
                                                {"G067", N(Num(construc, "SERVGPO"))},
                                                {"G068", N(Num(construc, "SERVRCS"))},
                                                {"G069", N(Num(construc, "SERVHOLE"))},
                                                {"G070", N(Num(construc, "SERVCOUT"))},
                                                {"G071", N(Num(construc, "SERVSCO"))}},
                                               '^'));
      }
    }
    if (!parts.empty()) f.emplace_back("G063", EncodePairs(parts, '`'));
    records.emplace_back("G018", EncodePairs(f, '~'));
  }
  return EncodePairs(records, '&');
}

// Goes the way of GGGDOWNLOADSTOCK, over the services marked SEXPORT. Each record carries fifteen
// prices: five bands for each of three kinds of glass.
std::string GGGDOWNLOADSERVICES(double clientRef) {
  if (clientRef == 0) return EncodeError(17, "Client Reference Not Supplied");
  didodevo::CLIENTPARENT client;
  if (!SeekNum(client, "CLREF", clientRef, "CLIENTREF"))
    return EncodeError(18, "Client Reference Not Found", "G006=" + N(clientRef));
  didodevo::SERVICE service;
  didodevo::SPECIALSERVICELOOKUP specials;
  using didodevo::services::GlassKind;
  // The levels depend on the client alone, so they are worked out once, before the walk over the
  // services.
  const int levelAn = didodevo::PriceLevel(Num(client, "SERV1"));
  const int levelTough = didodevo::PriceLevel(Num(client, "SERVT1"));
  const int levelLam = didodevo::PriceLevel(Num(client, "SERVL1"));
  // The codes of one glass do not run in sequence, so each array lists them by band: band 3 is
  // G036 annealed, G038 toughened and G037 laminated. The loops below use index b - 1 for band b.
  const char* an[] = {"G024", "G033", "G036", "G039", "G042"};
  const char* tough[] = {"G026", "G035", "G038", "G041", "G044"};
  const char* lam[] = {"G025", "G034", "G037", "G040", "G043"};
  (void)service.setOrder(0);
  pelweb::PairList records;
  for (bool more = service.goTop(); more && !service.eof(); more = service.skip(1)) {
    if (service.deleted() || !service.fieldGet("SEXPORT").logic()) continue;
    const double maker = Num(service, "CORVANREF");
    // A service without a CORVANREF goes out under its SERVICEREF, the code OrderOfForm keeps when
    // no CORVANREF matches.
    pelweb::PairList f = {{"G007", N(maker != 0 ? maker : Num(service, "SERVICEREF"))},
                          {"G015", Text(service, "TYPE")},
                          {"G010", N(Num(service, "PRICING"))}};
    const auto band = [&](GlassKind kind, int level, int b) {
      return Money(didodevo::services::ClientServicePrice(specials, service, clientRef, kind, level, b));
    };
    for (int b = 1; b <= 5; ++b) f.emplace_back(an[b - 1], band(GlassKind::kAnnealed, levelAn, b));
    for (int b = 1; b <= 5; ++b) f.emplace_back(tough[b - 1], band(GlassKind::kToughened, levelTough, b));
    for (int b = 1; b <= 5; ++b) f.emplace_back(lam[b - 1], band(GlassKind::kLaminated, levelLam, b));
    // Written as T or F, unlike the Y and N of the stock download, so YN does not serve here.
    f.emplace_back("G032", service.fieldGet("SERVALOW").logic() ? "T" : "F");
    const char* allows[] = {"G027", "G028", "G029", "G030", "G031"};
    for (int b = 1; b <= 5; ++b) f.emplace_back(allows[b - 1], N(Num(service, ("ALLOWS" + std::to_string(b)).c_str())));
    records.emplace_back("G018", EncodePairs(f, '~'));
  }
  return EncodePairs(records, '&');
}

std::string GGGORDERSTATUS(double clientRef, const FormPairs& form) {
  // Val gives 0 for text that does not begin with a number, so a missing or wordy G001 is answered
  // with error 15.
  const double n = runtime::Val(FormValue(form, "G001"));
  if (n <= 0) return EncodeError(15, "Order Reference Not Supplied");
  didodevo::INVOICE order;
  // Another client's order is answered exactly as one that does not exist, so the reply does not
  // tell that the number is in use.
  if (!SeekNum(order, "IORDER", n, "ORDER") || Num(order, "CLIENTREF") != clientRef)
    return EncodeError(16, "Order Reference Not Found", "OrderReference=" + N(n));
  return EncodePairs({{"G002", runtime::DTOC(order.fieldGet("INVDATE").date())},
                      {"G003", runtime::DTOC(order.fieldGet("PRINTEDC").date())},
                      {"G004", runtime::DTOC(order.fieldGet("DINDESP").date())},
                      {"G005", runtime::DTOC(order.fieldGet("DELDATE").date())},
                      {"G045", runtime::DTOC(order.fieldGet("ESTDEL").date())}},
                     '&');
}

// Builds the order for the clientRef passed in; no client is read from the form. Either of the two
// order rights is enough. The answer is G002 and G001 of the first order made, or a text that
// begins with "Error".
std::string GGGORDERPUT(double clientRef, int64_t rights, const std::string& contactName, const FormPairs& form,
                        runtime::Date today, const std::string& sender) {
  if (clientRef == 0) return {};
  if ((rights & (didodevo::kRightPlaceOrders | didodevo::kRightGlazingOrders)) == 0) return "Error";
  const ExchangeRead read = OrderOfForm(clientRef, form);
  WebOrderOptions options;
  options.today = today;
  options.partnerKinds = true;
  options.carriesNoPrices = true;  // each line priced for the client
  options.historyText = "Web Glazier - " + contactName + "\r\nPlace an Order";
  // A partner that sends the same order again (its answer lost) is
  // answered with the order it made, within the retry's window.
  ExchangeFileMark mark = LinkOrderMark(read, "partner " + sender);
  mark.retryWithinWindow = true;
  // A form that did not read does not reach WEBORDERPUT. Its message is put in a result with ok
  // false, so the one test below answers both kinds of refusal.
  const WebOrderResult made = read.ok ? WEBORDERPUT(read, options, &mark) : WebOrderResult{false, read.message, {}};
  if (!made.ok || made.orders.empty()) return "Error&QORTAErrorExplanation=" + made.message;
  didodevo::INVOICE order;
  // The order is sought again because the reply gives INVDATE from the saved row.
  if (!SeekNum(order, "IORDER", static_cast<double>(made.orders[0]), "ORDER")) return "Error";
  return EncodePairs({{"G002", runtime::DTOC(order.fieldGet("INVDATE").date())}, {"G001", N(made.orders[0])}}, '&');
}

// Goes in a fixed order: lock-out, contact, password, count, client, then the action and the
// account figures. code stays "2" until the client's row is found and then becomes "1", so G081 at
// the end of the answer tells whether the log-on was let in.
std::string DESPATCHGLAZIER(const FormPairs& form, const pelweb::PeerGrant& peer, runtime::Date today,
                            const GlazierRequests& requests) {
  std::string code = "2", text;
  const std::string userId = FormValue(form, "nuserid");
  didodevo::CONTACT contact;
  didodevo::CLIENTPARENT client;
  const auto finish = [&]() { return text + "&G081=" + code; };
  if (runtime::AllTrim(userId).empty()) {
    text = "Logon Unsuccessful";
    return finish();
  }
  // From here on each refused log-on gets the same "&G081=2", so a locked id, an unknown one, a
  // wrong password and a wrong client number cannot be told apart.
  if (requests.lockedOut && requests.lockedOut(userId)) return finish();
  const double clientRef = runtime::Val(FormValue(form, "G006"));
  const LookUp who = FindContact(contact, userId);
  // Beside a read that failed the log-on is neither let in nor counted: the
  // answer is the door's (503), and the next request finds the count as it was.
  if (who == LookUp::kUnread) return finish();
  // The test of who comes first, so the password is checked just when the table stands on the
  // contact's row.
  const bool verified =
      who == LookUp::kFound &&
      didodevo::CheckPortalPassword(contact, "PASSWORD", runtime::AllTrim(FormValue(form, "npassword"))) !=
          didodevo::Verdict::kRefused;
  // An unknown user id is counted as a failure too. The count comes before the client tests: a
  // right password sent with a wrong G006 is counted as a success and still answered with 2.
  if (requests.counted) requests.counted(userId, verified);
  if (!verified) return finish();
  // The contact's own client, and one the peer's key is bound to.
  if (Num(contact, "CLIENTREF") != clientRef || !peer.ActsFor(clientRef)) return finish();
  if (!SeekNum(client, "CLREF", clientRef, "CLIENTREF")) return finish();
  code = "1";
  const int64_t rights = static_cast<int64_t>(Num(contact, "INTERNET"));
  const std::string name = ContactName(contact);
  const std::string suffix = " of " + Text(client, "SEARCHNAME");
  struct Action {
    const char* name;
    // Becomes the history entry; an empty one writes none here. RUVOrderPut has none because
    // GGGORDERPUT gives WEBORDERPUT its own history text.
    const char* caption;
    bool takesResult;
    ActionNeeds needs;
  };
  // The first entry whose name is in the form is the action, in the order of this table and not of
  // the form. The value sent with the name is not looked at.
  static const Action actions[] = {
      {"RUVDownloadStock", "Stock Download", true, {"stock", didodevo::kRightPricing}},
      {"RUVDownloadService", "Service Download", true, {"service", didodevo::kRightPricing}},
      {"RUVStockItemGet", "Stock Price Check", true, {"stock", didodevo::kRightPricing}},
      {"RUVServiceGet", "Stock Service Check", true, {"service", didodevo::kRightPricing}},
      {"RUVClientUserGet", "", true, {"stock", 0}},
      {"RUVOrderPut", "", true, {"order", didodevo::kRightPlaceOrders | didodevo::kRightGlazingOrders}},
      {"RUVOrderGet", "", true, {"status", 0}},
      {"RUVOrderStatus",
       "Check Order Status",
       true,
       {"status", didodevo::kRightPlaceOrders | didodevo::kRightGlazingOrders | didodevo::kRightAccountDetails}},
      {"RUVStatementRequest", "Statement Request", false, {"statement", didodevo::kRightStatements}},
      {"RUVInvoiceRequest", "Invoice Request", false, {"invoice", didodevo::kRightInvoices}},
  };
  const double limit = Num(client, "LIMIT");
  std::string caption, result;
  const Action* chosen = nullptr;
  for (const Action& a : actions) {
    bool present = false;
    for (const auto& [k, v] : form) present = present || runtime::Upper(k) == runtime::Upper(a.name);
    if (present) {
      chosen = &a;
      break;
    }
  }
  // LIMIT doubles as the account's state. At 0, -1 or -2 the chosen action is not carried out,
  // whatever the rights, and the partner gets the account figures, with the state in G072.
  if (limit == 0) {
    caption = "Web Glazier - On Refer - ";
  } else if (limit == -1 || limit == -2) {
    caption = limit == -1 ? "Web Glazier - Stop Credit - " : "Web Glazier - Account Closed - ";
    // An order put is answered with the refusal every order path gives.
    if (chosen != nullptr && std::string_view(chosen->name) == "RUVOrderPut")
      result = std::string("Error&QORTAErrorExplanation=") + kAccountStoppedText;
  } else if (chosen) {
    caption = chosen->caption;
    const std::string action = chosen->name;
    // Grant and rights must both agree, and of the rights one bit is enough: RUVOrderStatus passes
    // with any one of its three. Rights of 0 leave the decision to the grant.
    if (!peer.May(chosen->needs.grant) || (chosen->needs.rights != 0 && (rights & chosen->needs.rights) == 0)) {
      result = EncodeError(20, "Not Allowed For This Logon");
    } else if (action == "RUVDownloadStock") {
      result = GGGDOWNLOADSTOCK(clientRef);
    } else if (action == "RUVDownloadService") {
      result = GGGDOWNLOADSERVICES(clientRef);
    } else if (action == "RUVOrderPut") {
      // The sender is the peer's id and the user id together, so two users of one peer carry
      // different senders into the order's mark.
      result = GGGORDERPUT(clientRef, rights, name, form, today, peer.id + " " + runtime::AllTrim(userId));
    } else if (action == "RUVOrderStatus") {
      result = GGGORDERSTATUS(clientRef, form);
    } else if (action == "RUVStatementRequest" && requests.statement) {
      requests.statement(clientRef);
    } else if (action == "RUVInvoiceRequest" && requests.invoice) {
      requests.invoice(clientRef);
    }
    // This clears the "Not Allowed" text as well: a statement or invoice request is answered with
    // the account figures, whether or not it was passed on.
    if (!chosen->takesResult) result.clear();
  }
  if (!caption.empty()) {
    (void)SeekNum(client, "CLREF", clientRef, "CLIENTREF");
    (void)didodevo::HISTORYADD(&client, nullptr, "Web Glazier\taccess - by " + name + suffix + " \r\n" + caption, 0,
                               true);
  }
  (void)SeekNum(client, "CLREF", clientRef, "CLIENTREF");
  // G072 repeats the limit read before the action. The other figures come from the row sought
  // again just above, after the action and the history entry, which may have moved the table or
  // changed the row.
  const pelweb::PairList account = {{"G072", N(limit)},
                                    {"G073", N(Num(client, "LASTPAYA"))},
                                    {"G074", runtime::DTOC(client.fieldGet("LPAYDATEA").date())},
                                    {"G075", N(Num(client, "COVERDUE2A"))},
                                    {"G076", N(Num(client, "COVERDUEA"))},
                                    {"G077", N(Num(client, "CDUEA"))},
                                    {"G078", N(Num(client, "CCURRENTA"))},
                                    {"G079", N(Num(client, "BOOKEDA"))},
                                    {"G080", N(Num(client, "BALANCEA"))}};
  // The action's result comes first, then the figures, and finish adds G081 last.
  text = (result.empty() ? std::string() : result + "&") + EncodePairs(account, '&');
  return finish();
}

// No user logs on here: the peer's grant decides which actions it may ask for, and ActsFor which
// clients it may name. Adding a stock item or a service names no client, so for those the grant
// alone counts. Refusals are plain sentences; orders, the echo and the two adds are answered with
// an encoded header.
std::string DESPATCHINTERNAL(const std::string& method, const std::string& message, const pelweb::PeerGrant& peer,
                             runtime::Date today) {
  if (method != "POST") return "No Request Method";
  const std::string action = ElementSearch(message, "GAct", "G000");
  const auto head = [&](const char* key) { return ElementSearch(message, "GHeader", key); };
  // Pairs each action code with the grant it needs; 3 and 4 share "add". A code missing here stops
  // at "No Action", so a new action needs an entry here as well as a branch below.
  static const std::pair<const char*, const char*> grants[] = {
      {"1", "order"}, {"3", "add"}, {"6", "invoice"}, {"5", "statement"}, {"0", "echo"}, {"2", "status"}, {"4", "add"}};
  const char* grant = nullptr;
  for (const auto& [code, name] : grants)
    if (action == code) grant = name;
  if (!grant) return "No Action";
  if (!peer.May(grant)) return "Not Allowed For This Key";
  if (action == "0") return Header({{"G046", head("G046")}});
  if (action == "1") {
    // The whole message is parsed, and may hold several orders. The refusals below quote the first
    // G046 in it, whichever order was at fault.
    const ExchangeRead read = ParseExchangeText(message);
    if (!read.ok) return "Error Adding Order : " + head("G046") + " - " + read.message;
    // Every order of the message for a client this key acts for, each account open.
    for (const ExchangeOrder& o : read.orders) {
      // The loop ends before anything is written, so one client not served among three orders
      // refuses all three.
      if (!peer.ActsFor(o.clientRef))
        return "Error Adding Order : " + head("G046") + " - Client Not Served For This Key";
      didodevo::CLIENTPARENT client;
      // A client number without a row is not refused at this point; it goes on to WEBORDERPUT with
      // the rest.
      if (SeekNum(client, "CLREF", o.clientRef, "CLIENTREF") && !AccountRefusal(client).empty())
        return "Error Adding Order : " + head("G046") + " - " + AccountRefusal(client);
    }
    WebOrderOptions options;
    options.today = today;
    // The buyer sends its purchase order again when the answer was lost:
    // the order made from it the first time is the answer.
    const ExchangeFileMark mark = LinkOrderMark(read, "installation " + peer.id);
    const WebOrderResult made = WEBORDERPUT(read, options, &mark);
    if (!made.ok || made.orders.empty()) return "Error Adding Order : " + head("G046") + " - " + made.message;
    didodevo::INVOICE order;
    // The reply describes the first order made, however many the message held.
    if (!SeekNum(order, "IORDER", static_cast<double>(made.orders[0]), "ORDER")) return "Order Not Found";
    return OrderHeaderReply(order, false);
  }
  if (action == "2") {
    const double n = runtime::Val(head("G001"));
    if (n < 1) return "Order Number Not Valid";
    didodevo::INVOICE order;
    // The seek has to come first, as ActsFor is asked about the CLIENTREF of the row it found. An
    // order of a client not served reads as not found.
    if (!SeekNum(order, "IORDER", n, "ORDER") || !peer.ActsFor(Num(order, "CLIENTREF"))) return "Order Not Found";
    return OrderHeaderReply(order, true);
  }
  if (action == "6") {
    const std::string given = head("G001");
    const double n = runtime::Val(given);
    if (n < 1) return "Error Empty Invoice : " + given + " - Please try again.";
    didodevo::INVOICE order;
    // An order with PRINTEDI empty is answered in the same words as a missing one or one of a
    // client not served.
    if (!SeekNum(order, "IORDER", n, "ORDER") || !peer.ActsFor(Num(order, "CLIENTREF")) ||
        order.fieldGet("PRINTEDI").isEmpty())
      return "Error Locating Invoice : " + given + " - Please try again.";
    // Nothing is e-mailed from here: the row is marked under a lock, and the reply follows once
    // the mark is committed. A lock not obtained, a mark not set and a failed commit share the
    // text of an order not found.
    pel3dll::WebRecordEdit edit(order, pel3dll::EditMode::kLock);
    if (!edit || !order.SETEMAILFLAG(0x10) || !edit.commit(xbase::kNotifyRecordChange))
      return "Error Locating Invoice : " + given + " - Please try again.";
    return "The requested Invoice : " + given + " will be emailed to the registered email address.";
  }
  if (action == "5") {
    const std::string given = head("G006");
    const double ref = runtime::Val(given);
    if (ref < 1) return "Error Empty Client Reference : " + given + " - Please try again.";
    didodevo::CLIENTPARENT client;
    // Here the client number comes from the message itself, so ActsFor can be asked before the
    // table is searched.
    if (!peer.ActsFor(ref) || !SeekNum(client, "CLREF", ref, "CLIENTREF"))
      return "Error Locating Client Reference : " + given + " - Please try again.";
    const std::string dateText = head("G045");
    const runtime::Date asAt = runtime::STOD(dateText);
    pel3dll::WebRecordEdit edit(client, pel3dll::EditMode::kLock);
    // The date is tested before either put, so one that STOD cannot read leaves the row unwritten.
    // Flag and date go into one edit, under a single commit. EMAILFLAG is replaced by 32 here,
    // where the invoice branch goes through SETEMAILFLAG.
    if (asAt.isBlank() || !edit || !edit.put("EMAILFLAG", Value(32.0)) || !edit.put("ATBDATEA", Value(asAt)) ||
        !edit.commit(xbase::kNotifyRecordChange))
      return "Error Locating Statement : " + dateText + " - Please try again.";
    return "The Requested Statement As At: " + runtime::DTOC(asAt) +
           " will be emailed to the registered email address.";
  }
  if (action == "3") {
    // Padded to 50 places so that the thickness falls at the same position in each seek key. A
    // name "clear" of thickness 6 is sought as the capitals, 45 spaces and " 6.00".
    const std::string name = runtime::PadR(head("G015"), 50);
    const std::string tough = runtime::Left(head("G017"), 50);
    const double thick = runtime::Val(head("G016"));
    const int type = static_cast<int>(runtime::Val(head("G020")));
    const std::string thickKey = runtime::Str(thick, 5, 2);
    // G081 is 3 for an item that was already there and 4 otherwise. With 4, G007 tells the
    // outcome: 0 means nothing was added, a number is the new item's.
    const auto reply = [&](didodevo::STOCK* stock, const char* code) {
      if (!stock) return Header({{"G007", "0"}, {"G081", code}});
      return Header({{"G007", N(Num(*stock, "PRODUCTREF"))},
                     {"G020", N(Num(*stock, "TYPE"))},
                     {"G015", Text(*stock, "PRODUCT")},
                     {"G017", Text(*stock, "TOUGHNAME")},
                     {"G016", runtime::AllTrim(runtime::Str(Num(*stock, "THICK"), 5, 2))},
                     {"G081", code}});
    };
    const std::string upper = runtime::Upper(name);
    const auto found = [&](didodevo::STOCK& stock) {
      // For type 5 a row with the same name and thickness is enough, whatever its own type, as
      // this key holds none and TYPE is not compared. If that misses, the search below asks for
      // the type as well.
      if (type == 5 && stock.setOrder("PTTYPE2") && stock.seek(Value(upper + thickKey)) && !stock.eof() &&
          runtime::Upper(runtime::PadR(stock.fieldGet("PRODUCT").text(), 50)) == upper &&
          runtime::Str(Num(stock, "THICK"), 5, 2) == thickKey)
        return true;
      return stock.setOrder("PTTYPE") && stock.seek(Value(runtime::Str(type, 2) + upper + thickKey)) && !stock.eof() &&
             Num(stock, "TYPE") == type &&
             runtime::Upper(runtime::PadR(stock.fieldGet("PRODUCT").text(), 50)) == upper &&
             runtime::Str(Num(stock, "THICK"), 5, 2) == thickKey;
    };
    {
      // The first look takes no lock, so a request for a known item does not wait on the counter.
      // The braces let this table object go before the locked part makes its own.
      didodevo::STOCK stock;
      if (found(stock)) return reply(&stock, "3");
    }
    // name is padded to 50 places, so it has to be trimmed before it can be found empty.
    if (runtime::AllTrim(name).empty()) return reply(nullptr, "4");
    didodevo::GCP gcp;
    (void)gcp.goTop();
    pel3dll::WebScopedChange change;
    // Looked up again under the counter's lock every add holds: the same
    // item another branch added meanwhile is found, not made twice.
    didodevo::STOCK stock;
    if (!change.lock(gcp, pel3dll::Rank::kDetail) || !change.reads(stock)) return reply(nullptr, "4");
    if (found(stock)) {
      // Nothing has been written yet, so the change is dropped and not committed.
      change.abandon();
      return reply(&stock, "3");
    }
    std::string refusal;
    const int64_t ref = pel3dll::WebGetNextReference(gcp, "PRODUCTREF", &refusal);
    // A reference of 0 or less appends no row, and row 0 makes ok false before any put is tried.
    // The counter's record is reported to the change ahead of the append, so both belong to it.
    const uint32_t row = ref > 0 && change.wrote(true, gcp) ? change.append(stock, pel3dll::Rank::kDetail) : 0;
    const bool ok = row != 0 && change.put(stock, row, "PRODUCTREF", Value(static_cast<double>(ref))) &&
                    change.put(stock, row, "PRODUCT", Value(runtime::Proper(runtime::AllTrim(name)))) &&
                    change.put(stock, row, "TOUGHNAME", Value(runtime::Proper(runtime::AllTrim(tough)))) &&
                    change.put(stock, row, "TYPE", Value(static_cast<double>(type))) &&
                    change.put(stock, row, "THICK", Value(thick));
    if (!ok) {
      if (change) change.fail(xbase::Status::Error("stock item not added " + refusal));
      return reply(nullptr, "4");
    }
    // The new number is sent after the commit, so a partner is not given the number of an item
    // that was not saved.
    if (!change.commit()) return reply(nullptr, "4");
    (void)stock.setOrder("PPRODREF");
    (void)stock.seek(Value(static_cast<double>(ref)));
    // The row has just been sought by its number, so the reply shows the names as saved: "clear
    // float" comes back as "Clear Float".
    return reply(&stock, "4");
  }
  if (action == "4") {
    const std::string name = runtime::AllTrim(head("G015"));
    // G020 carries the service's pricing here, where action 3 reads an item's type from it.
    const int pricing = static_cast<int>(runtime::Val(head("G020")));
    // G081 is 5 for a service that was already there and 6 otherwise; with 6, a G082 of 0 means
    // nothing was added.
    const auto reply = [&](didodevo::SERVICE* service, const char* code) {
      if (!service) return Header({{"G082", "0"}, {"G081", code}});
      return Header({{"G082", N(Num(*service, "SERVICEREF"))},
                     {"G020", N(Num(*service, "PRICING"))},
                     {"G015", Text(*service, "TYPE")},
                     {"G081", code}});
    };
    const auto found = [&](didodevo::SERVICE& service) {
      // The name is compared whole after the seek, in any letter case. An empty name is no match
      // even if the seek stops on a row with an empty TYPE.
      return service.setOrder("SERVICE") && service.seek(Value(runtime::Upper(name))) && !service.eof() &&
             runtime::Upper(Text(service, "TYPE")) == runtime::Upper(name) && !name.empty();
    };
    {
      didodevo::SERVICE service;
      if (found(service)) return reply(&service, "5");
    }
    if (name.empty()) return reply(nullptr, "6");
    didodevo::GCP gcp;
    (void)gcp.goTop();
    // Takes the same steps as the stock item: lock the counter, look again, take a number, append,
    // commit. The lock must come before the second look, or two requests could both miss the
    // service and add it twice.
    pel3dll::WebScopedChange change;
    // Looked up again under the counter's lock, as a stock item is.
    didodevo::SERVICE service;
    if (!change.lock(gcp, pel3dll::Rank::kDetail) || !change.reads(service)) return reply(nullptr, "6");
    if (found(service)) {
      change.abandon();
      return reply(&service, "5");
    }
    std::string refusal;
    const int64_t ref = pel3dll::WebGetNextReference(gcp, "SERVICEREF", &refusal);
    // As for a stock item, without a number no row is appended, and without a row no column is
    // put.
    const uint32_t row = ref > 0 && change.wrote(true, gcp) ? change.append(service, pel3dll::Rank::kDetail) : 0;
    const bool ok = row != 0 && change.put(service, row, "SERVICEREF", Value(static_cast<double>(ref))) &&
                    change.put(service, row, "TYPE", Value(runtime::Proper(name))) &&
                    change.put(service, row, "PRICING", Value(static_cast<double>(pricing)));
    if (!ok) {
      if (change) change.fail(xbase::Status::Error("service not added " + refusal));
      return reply(nullptr, "6");
    }
    if (!change.commit()) return reply(nullptr, "6");
    (void)service.setOrder("SERVREF");
    (void)service.seek(Value(static_cast<double>(ref)));
    return reply(&service, "6");
  }
  // Each code in grants has a branch that returns, so this is met just by a code entered there
  // without one.
  return "No Action";
}

// Reads a text such as "#UANN#Ppw##S12#S40": user ANN, password pw, then the codes 12 and 40. The
// second "#" of the pair that closes the password also opens the first "#S". The answer is one run
// of prices for each code found.
std::string PERFORMSTOCKREQUEST(const std::string& request, const pelweb::PeerGrant& peer,
                                const GlazierRequests& requests) {
  const size_t u = request.find("#U"), p = request.find("#P");
  if (u == std::string::npos) return "No Userid";
  if (p == std::string::npos) return "No Password";
  // A "#P" standing before "#U" leaves the user id empty and is answered "No Userid".
  const std::string userId = p > u ? request.substr(u + 2, p - u - 2) : std::string();
  // Without a closing "##" the rest of the text is taken as the password.
  const size_t end = request.find("##", p + 2);
  const std::string password = request.substr(p + 2, end == std::string::npos ? std::string::npos : end - p - 2);
  if (userId.empty()) return "No Userid";
  didodevo::CONTACT contact;
  // A locked id gets the words of a wrong password, and its password is not checked.
  if (requests.lockedOut && requests.lockedOut(userId)) return "No match Password";
  // An unknown user id is answered as a wrong password, so the answer does
  // not tell which user ids exist.
  switch (FindContact(contact, userId)) {
    case LookUp::kFound:
      break;
    case LookUp::kUnread:
      // Not known, so not counted: the door answers (503).
      return "No match Password";
    case LookUp::kNotFound:
      if (requests.counted) requests.counted(userId, false);
      return "No match Password";
  }
  const bool verified =
      didodevo::CheckPortalPassword(contact, "PASSWORD", runtime::AllTrim(password)) != didodevo::Verdict::kRefused;
  if (requests.counted) requests.counted(userId, verified);
  if (!verified) return "No match Password";
  const double clientRef = Num(contact, "CLIENTREF");
  didodevo::CLIENTPARENT client;
  if (!SeekNum(client, "CLREF", clientRef, "CLIENTREF")) return "Client Not Found";
  // All three are needed: a client the peer acts for, the "stockrequest" grant and the contact's
  // pricing right.
  if (!peer.ActsFor(clientRef) || !peer.May("stockrequest") ||
      (static_cast<int64_t>(Num(contact, "INTERNET")) & didodevo::kRightPricing) == 0)
    return "Not Allowed For This Key";
  didodevo::STOCKLOOKUP stock;
  (void)stock.setOrder("CORVANREF");
  didodevo::orders::items::ItemRepricer repricer;
  std::string out;
  for (size_t at = request.find("#S"); at != std::string::npos; at = request.find("#S", at + 2)) {
    const size_t next = request.find('#', at + 2);
    const double code =
        runtime::Val(request.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
    // A code that does not read or is not in stock is passed over without a mark in the answer, so
    // prices must be matched by the number after "R", not by their position.
    if (code <= 0 || !stock.seek(Value(code)) || stock.eof() || Num(stock, "CORVANREF") != code) continue;
    const double ref = Num(stock, "PRODUCTREF");
    // One run looks like "R12T45.00B30.00S32.50C36.00". T is the type 5 price and the other three
    // are type 1: B at a stock size with the block rate, S at a stock size without it, C with
    // neither.
    out += "R" + N(code) + "T" + Money(PriceWith(repricer, &client, ref, 5, false, false, true)) + "B" +
           Money(PriceWith(repricer, &client, ref, 1, true, true, false)) + "S" +
           Money(PriceWith(repricer, &client, ref, 1, true, false, false)) + "C" +
           Money(PriceWith(repricer, &client, ref, 1, false, false, false));
  }
  // The "E" closes every list, so a request whose codes are all unknown is answered with "E"
  // alone.
  return out + "E";
}

}  // namespace didodevo::web
