/*
 * Builds one client's stock and service price lists from the database tables. CollectClientLists
 * opens the tables through Sources, stands on the client's record and copies its rates and
 * department mask into the result before anything else is read. WalkStock then gathers the
 * products of one stock type, which the pricing rules turn into rows with the help of a special
 * price lookup, and ReadServices gathers the services in the same way. The readers share the
 * cursors held in Sources, so the walks run one after another.
 */
#include "didodevo/orders/client_price_lists.h"

#include <memory>
#include <optional>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/company_departments.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/price_book_columns.h"
#include "didodevo/pricing/table_values.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

using pricing::NumberIn;
using pricing::SpecialLookup;
using pricing::SpecialStock;

namespace {

using runtime::Value;

SpecialStock ReadSpecial(xbase::DataServer& s) {
  SpecialStock sp;
  sp.cases = NumberIn(s, "CASES");
  sp.pack = NumberIn(s, "PACK");
  sp.block = NumberIn(s, "BLOCK");
  sp.sheets = NumberIn(s, "SHEETS");
  sp.cut = NumberIn(s, "CUT");
  sp.tough1 = NumberIn(s, "TOUGH1");
  sp.iguAnn = NumberIn(s, "IGUANN");
  sp.iguTough = NumberIn(s, "IGUTOUGH");
  // Column numbers start at 1 and the arrays at 0, so LABEL12 and TOUGH12 land at index 11.
  for (int n = 1; n <= 12; ++n) {
    sp.labels[n - 1] = pricing::TextIn(s, "LABEL" + std::to_string(n));
    sp.tough[n - 1] = NumberIn(s, "TOUGH" + std::to_string(n));
  }
  return sp;
}

// The tables a client's lists read, opened once per run.
struct Sources {
  didodevo::CLIENTPARENT clients;
  didodevo::SPECIALPRICE specials;
  didodevo::STOCKLOOKUP stock;
  didodevo::CONSTRUC components;
  // A second opening of the stock table, so that finding a component does not move the cursor
  // WalkStock is stepping through.
  didodevo::STOCKLOOKUP componentStock;
  std::unique_ptr<didodevo::SERVICELIST> services;
  std::unique_ptr<didodevo::SPECIALSERVICELOOKUP> specialServices;

  explicit Sources(bool withServices) {
    (void)specials.setOrder("PRPRODUC");
    (void)components.setOrder("CONSTRUC");
    // Without a service kind both pointers stay null. ReadServices dereferences them unchecked, so
    // it may run only when this flag was true; CollectClientLists uses AnyKind for both decisions.
    if (withServices) {
      services = std::make_unique<didodevo::SERVICELIST>();
      (void)services->setOrder(0);  // record order
      specialServices = std::make_unique<didodevo::SPECIALSERVICELOOKUP>();
    }
  }
  ~Sources() {
    if (services) services->CLOSE();
  }
};

bool AnyKind(const PriceListRequest& r) { return r.kinds[0] || r.kinds[1] || r.kinds[2]; }

// The products of one type's walk, in its order, as the rows read them.
std::vector<pricing::PriceListProduct> WalkStock(Sources& src, int type, const PriceListClient& client, bool exempt) {
  didodevo::STOCKLOOKUP& st = src.stock;
  xbase::Table& t = st.table();
  t.clearScope();
  if (type == 5) {
    (void)st.setOrder("PTTYPE2");
  } else {
    (void)st.setOrder("PTTYPE");
    // Top and bottom get the same two-wide key, which holds the walk to one type. Type 0 sets no
    // scope and runs through the whole order.
    if (type != 0) {
      (void)t.setScope(xbase::ScopeEnd::kTop, Value(runtime::Str(type, 2)));
      (void)t.setScope(xbase::ScopeEnd::kBottom, Value(runtime::Str(type, 2)));
    }
  }
  std::vector<pricing::PriceListProduct> out;
  for (bool more = st.goTop(); more && !st.eof(); more = st.skip(1)) {
    pricing::PriceListProduct p;
    p.ref = pricing::NumberIn(st, "PRODUCTREF");
    p.name = runtime::AllTrim(pricing::TextIn(st, "PRODUCT"));
    p.toughenedName = runtime::AllTrim(pricing::TextIn(st, "TOUGHNAME"));
    p.thick = pricing::NumberIn(st, "THICK");
    p.department = static_cast<int>(pricing::NumberIn(st, "DEPART"));
    p.inactive = pricing::LogicIn(st, "INACTIVE");
    p.excluded = pricing::LogicIn(st, "INPRICEL");
    p.clientRef = pricing::NumberIn(st, "CLIENTREF");
    p.templatePrice = pricing::LogicIn(st, "LTEMPPRICE");
    p.prodType = static_cast<int>(NumberIn(st, "PRODTYPE"));
    // Only what the rows can use is read: a product that no filter keeps
    // costs no price book.
    if (p.inactive || p.excluded || !pricing::DepartmentVisible(client.mask, p.department)) continue;
    p.prices = pricing::ReadStockPrices(st);
    // The product leads to its component record, whose P2REF leads to the component's own stock
    // record. If either seek fails the product is still listed, with its component fields left at
    // their defaults. The test is on the type of the walk, not on the product's own PRODTYPE.
    if (type == 6 && !p.templatePrice && src.components.seek(Value(p.ref)) && !src.components.eof() &&
        src.componentStock.seek(Value(NumberIn(src.components, "P2REF"))) && !src.componentStock.eof()) {
      p.component = pricing::ReadStockPrices(src.componentStock);
      const int length = static_cast<int>(NumberIn(src.components, "LENGTH"));
      const int width = static_cast<int>(NumberIn(src.components, "WIDTH"));
      p.componentArea =
          didodevo::GETITEMVOLUME(length, width, 1, static_cast<int>(NumberIn(st, "TYPE")), st.ISLAMI(), 1, exempt, 0)
              .quantity;
    }
    out.push_back(std::move(p));
  }
  // The next walk uses the same table, so no scope is left behind on it.
  t.clearScope();
  return out;
}

// Needs Sources built with services. The levels pick the client's list price columns and follow
// the order of kKind: annealed, laminated, toughened.
std::vector<pricing::PriceListService> ReadServices(Sources& src, const PriceListRequest& r,
                                                    const PriceListClient& client, const std::array<int, 3>& levels) {
  static const char* const kKind[3] = {"AN", "LAM", "TOUGH"};
  std::vector<pricing::PriceListService> out;
  didodevo::SERVICELIST& s = *src.services;
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
    pricing::PriceListService svc;
    svc.ref = pricing::NumberIn(s, "SERVICEREF");
    svc.excluded = pricing::LogicIn(s, "PLEXCLUDE");
    if (svc.excluded) continue;
    const std::string comments = runtime::AllTrim(pricing::TextIn(s, "COMMENTS"));
    // A service without comments falls back to its TYPE even when comments were asked for, so the
    // name part is not blank merely because COMMENTS is.
    const std::string name =
        r.showComments && !comments.empty() ? comments : runtime::AllTrim(pricing::TextIn(s, "TYPE"));
    svc.description = name + " - " + didodevo::PricingText(pricing::NumberIn(s, "PRICING"));
    if (!r.groupByStation)
      svc.group = "Services";
    else if (pricing::NumberIn(s, "STATIONREF") == 0)
      svc.group = "Miscellaneous";
    else
      svc.group = runtime::AllTrim(s.SHOWSTATION("STATIONREF"));
    std::array<std::array<double, 5>, 3> special{};
    for (int k = 0; k < 3; ++k)
      for (int b = 0; b < 5; ++b) {
        const std::string band = std::to_string(b + 1);
        // The column name is kind, level, band: laminated at level 2 in band 3 reads LAM23. The
        // client's special for the same cell is looked up as LAM13, because the special columns
        // take level 1 whatever the client's level is.
        svc.listPrice[k][b] = pricing::NumberIn(s, kKind[k] + std::to_string(levels[k]) + band);
        special[k][b] = src.specialServices->SEEKSERVICE(client.ref, svc.ref, std::string(kKind[k]) + "1" + band);
      }
    svc.special = special;
    out.push_back(std::move(svc));
  }
  return out;
}

}  // namespace

bool CollectClientLists(const PriceListRequest& request, uint32_t recno, ClientLists* out) {
  Sources src(AnyKind(request));
  didodevo::CLIENTPARENT& c = src.clients;
  // Nothing has been written to out at this point, so a false return leaves it as the caller
  // passed it.
  if (!c.isOpen() || !c.goTo(recno) || c.eof()) return false;
  out->recno = recno;
  // A reference into out: the fields set here are the result itself, and the special price lookup
  // below reads the client's ref through it.
  pricing::PriceListClient& client = out->client;
  client.ref = pricing::NumberIn(c, "CLIENTREF");
  client.searchName = runtime::AllTrim(pricing::TextIn(c, "SEARCHNAME"));
  client.mask = pricing::ClientDepartmentMask(static_cast<long long>(pricing::NumberIn(c, "PLDEPART")),
                                              didodevo::CompanyPriceListDepartments());
  client.bulk = c.STOCKRATEBULK();
  client.sheet = c.STOCKRATESHEET();
  client.cts = c.STOCKRATECTS();
  client.length = c.STOCKRATELENGTH();
  client.unit = c.STOCKRATEUNIT();
  client.man = c.STOCKRATEMAN();
  client.tough = c.STOCKRATETOUGH();
  client.igu = c.STOCKRATEIGU();
  client.igut = c.STOCKRATEIGUT();
  out->email = runtime::AllTrim(pricing::TextIn(c, "EMAIL"));
  const bool exempt = pricing::LogicIn(c, "LMINPRICE");

  // Called back by the stock rows for a product's special prices. The key is the product in 4
  // places followed by the client in 6, matching the PRPRODUC order set in Sources, so changing
  // either width breaks the seek. No record gives nullopt, which is distinct from a special whose
  // prices are all 0.
  const SpecialLookup special = [&](double product) -> std::optional<SpecialStock> {
    const std::string key = runtime::Str(product, 4) + runtime::Str(client.ref, 6);
    if (!src.specials.seek(Value(key)) || src.specials.eof()) return std::nullopt;
    return ReadSpecial(src.specials);
  };
  // No type chosen walks every product once.
  const std::vector<int> types = request.stockTypes.empty() ? std::vector<int>{0} : request.stockTypes;
  // With no department chosen there is no stock list at all, and the stock table is not walked.
  if (!request.choice.departments.empty()) {
    for (int type : types) {
      // The request is const and shared by the walks, so each walk sets its stock type on a copy
      // of the choice.
      pricing::PriceListChoice choice = request.choice;
      choice.stockType = type;
      const auto products = WalkStock(src, type, client, exempt);
      auto rows = pricing::StockPriceListRows(client, products, special, choice);
      // Rows are added after what out->stock already holds, while the services below replace
      // theirs. Start each client with an empty ClientLists, or the stock rows of two clients run
      // together.
      out->stock.insert(out->stock.end(), rows.begin(), rows.end());
    }
  }
  if (AnyKind(request)) {
    // One price level per kind, read from the client's record, which the stock walks have not
    // moved.
    const std::array<int, 3> levels = {c.SERVICERATEANN(), c.SERVICERATELAM(), c.SERVICERATETOUGH()};
    const auto services = ReadServices(src, request, client, levels);
    out->services = pricing::ServicePriceListRows(services, request.kinds, request.bands, request.choice.specialsOnly);
  }
  return true;
}

}  // namespace didodevo::orders
