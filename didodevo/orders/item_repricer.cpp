/*
 * Prices a stored item again without the form. Price finds the stock, gathers the client's levels
 * and special lines for CHECKSPECIAL, passes the rates that come back to SETTOTAL and then costs
 * each service on the resulting nett. The lookup tables are opened once and shared by all calls,
 * and each call moves their positions, so one repricer cannot serve two calls at a time.
 */
#include "didodevo/orders/item_repricer.h"

#include <cmath>
#include <string>

#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_services_save.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {
namespace {

using didodevo::Int;

// Builds nine column names, such as IGUTVAL10 to IGUTVAL90 with tens and SHEETVAL01 to SHEETVAL09
// without, and stores them from index 0.
void Breaks(xbase::DataServer& stock, const char* prefix, bool tens, std::array<double, 9>& out) {
  for (int i = 1; i <= 9; ++i)
    out[i - 1] = Num(stock, std::string(prefix) + (tens ? std::to_string(i) + "0" : "0" + std::to_string(i)));
}

}  // namespace

// The values are placed by position, so their order must match the fields of ClientLevels; CTSA4
// stands before CTSA2 and CTSA3.
ClientLevels ClientLevelsOf(xbase::DataServer& c) {
  auto level = [&](const char* column) { return didodevo::PriceLevel(Num(c, column)); };
  return {level("IGUT1"), level("IGU1"),  level("BULK1"), level("SHEET1"), level("CTSA1"),
          level("CTSD1"), level("CTSA4"), level("CTSA2"), level("CTSA3")};
}

StockBreaks StockBreaksOf(xbase::DataServer& stock) {
  StockBreaks b;
  Breaks(stock, "IGUTVAL", true, b.iguTough);
  Breaks(stock, "IGUVAL", true, b.igu);
  Breaks(stock, "BLOCKVAL", true, b.block);
  Breaks(stock, "SHEETVAL", false, b.sheet);
  Breaks(stock, "CTSVAL", true, b.cutToSize);
  Breaks(stock, "TOUGHVAL", true, b.tough);
  return b;
}

// Lives as long as the repricer. The four thickness limits are read once at construction and stay
// 0 when the settings row cannot be read; later changes to it are not seen.
struct ItemRepricer::Tables {
  didodevo::STOCKLOOKUP stock;
  didodevo::PRICELOOKUP prices;
  didodevo::SPECIALSERVICELOOKUP specials;
  didodevo::SERVICE service;
  didodevo::GLASS glass;  // kept: a save asks whether it could be read
  std::array<double, 4> limits{};
  Tables() {
    (void)service.setOrder("SERVREF");
    if (glass.goTop() && !glass.eof())
      limits = {Num(glass, "SWID1"), Num(glass, "SWID2"), Num(glass, "SWID3"), Num(glass, "SWID4")};
  }
};

ItemRepricer::ItemRepricer() : t_(std::make_unique<Tables>()) {}
// Defined here because the unique_ptr needs the complete Tables type to delete it.
ItemRepricer::~ItemRepricer() = default;

// The tables remain the repricer's own, so it must outlive their use by the caller.
void ItemRepricer::ReadTables(std::vector<pel3dll::TableRef>& into) {
  Tables& t = *t_;
  into.emplace_back(t.stock);
  into.emplace_back(t.prices);
  into.emplace_back(t.specials);
  into.emplace_back(t.service);
  into.emplace_back(t.glass);
}

RepricedItem ItemRepricer::Price(xbase::DataServer* client, const RepriceItem& item,
                                 const didodevo::pricing::ITEMVOLUME& volume, const OversizeLimits& oversize,
                                 const VarianceBounds& variance) {
  RepricedItem out;
  Tables& t = *t_;
  // A client table standing past its end is treated as no client, which spares the later code a
  // second test.
  if (client != nullptr && client->eof()) client = nullptr;
  // An unknown stock returns at once with found still false and nothing priced.
  if (!t.stock.seek(runtime::Value(double(item.productRef))) || t.stock.eof()) return out;
  out.found = true;
  // A type or sold kind of 0 on the item means the stock's own.
  const int type = item.stockType != 0 ? item.stockType : Int(t.stock, "TYPE");
  const int soldAs = item.soldAs != 0 ? item.soldAs : Int(t.stock, "PRODTYPE");
  const bool laminated = didodevo::orders::IsLami(t.stock.fieldGet("PRODUCT").text());
  const double thick = Num(t.stock, "THICK");
  const double clientRef = client != nullptr ? Num(*client, "CLIENTREF") : 0;

  SpecialCheckInput in;
  in.iguSetting = item.igu;
  in.stockType = type;
  in.blockTicked = item.blockRate;
  in.sizeChosen = item.sizeChosen;
  in.adding = item.adding;
  in.changed = item.changed;
  if (client != nullptr) in.levels = ClientLevelsOf(*client);
  in.breaks = StockBreaksOf(t.stock);
  in.currentRate = item.unitCost;
  in.derivedRate = item.baseCost;
  in.supplyAndFit = item.supplyAndFit;
  if (client != nullptr) {
    in.special.lines =
        t.prices.PRICESEEK(clientRef, double(item.productRef), type, SpecialIguKind(item.adding, item.igu, type));
    // The annealed rates come from the row PRICESEEK stopped at, so they must be read before the
    // prices table moves again.
    if (!in.special.lines.empty() && !t.prices.eof())
      in.special.annealed = {Num(t.prices, "PACK"), Num(t.prices, "CASES"), Num(t.prices, "BLOCK"),
                             Num(t.prices, "CUT"), Num(t.prices, "SHEETS")};
    in.special.iguKind = SpecialIguKind(item.adding, item.igu, type);
    in.special.soldAs = soldAs;
    in.special.chosenLine = item.chosenLine;
    in.special.supplyAndFit = item.supplyAndFit;
  }
  out.check = CHECKSPECIAL(in);

  ItemPriceInput p;
  // The 0 is pickedGroup, so SETVOLUME charges by soldAs with the client's exemption, for types 7
  // and 11 as well. The services are left out of this input because the total is made again with
  // them below.
  p.volume = {item.length,       item.width,       item.pieces, soldAs,          type, 0, laminated,
              item.clientExempt, item.orderExempt, true,        item.minItemSize};
  p.delivered = item.delivered;
  p.groupType = type;
  p.unitCost = out.check.currentRate;
  p.baseCost = out.check.derivedRate;
  p.discount = item.discount;
  p.surcharge = item.surcharge;
  p.sizeChanged = item.sizeChanged;
  p.oversize = oversize;
  p.variance = variance;
  out.price = SETTOTAL(p, volume);

  // The services at the item's present size, for the client.
  const didodevo::services::GlassKind kind = didodevo::services::GlassKindOf(item.toughStat != 0, laminated);
  const int band = didodevo::services::ThicknessBand(thick, t.limits);
  // Level 2 applies when there is no client to take one from.
  int level = 2;
  if (client != nullptr)
    level = didodevo::PriceLevel(Num(*client, kind == didodevo::services::GlassKind::kToughened   ? "SERVT1"
                                              : kind == didodevo::services::GlassKind::kLaminated ? "SERVL1"
                                                                                                  : "SERV1"));
  // The same choice of quantity as in SETTOTAL, so services and glass are charged for the same
  // count.
  const int pieces = item.delivered != 0 ? item.delivered : item.pieces;
  double services = 0;
  for (const ServiceRow& r : item.services) {
    double rate = 0, cost = 0;
    if (r.SERVICEREF > 0 && t.service.seek(runtime::Value(double(r.SERVICEREF))) && !t.service.eof()) {
      rate = r.SERVCOST;
      // A fixed rate, even 0, and any rate above 0 stand; the rest are looked up. Without a
      // client, -1 goes in place of the special price.
      if (!r.fixedRate && rate <= 0) {
        const double special = client != nullptr
                                   ? t.specials.SEEKSERVICE(clientRef, double(r.SERVICEREF),
                                                            didodevo::services::SpecialCellName(kind, band))
                                   : -1;
        rate = didodevo::services::ResolvedServicePrice(
            special, Num(t.service, didodevo::services::ServiceCellName(kind, level, band)));
      }
      const int pricing = Int(t.service, "PRICING");
      LineCostInput c;
      c.pricing = pricing;
      c.rate = rate;
      c.units = SERVICEUNITS(pricing, item.length, item.width, r.UNITS, r.EDGES);
      c.pieces = pieces;
      c.itemNett = out.price.nett;
      // Grows with each row: after a nett of 100 and a first service of 20, the second sees a
      // debit of 120 but still a nett of 100. The order of the services can therefore change their
      // costs.
      c.itemDebit = out.price.nett + services;
      c.orderCost = item.orderCost;
      c.minimum = Num(t.service, "MINPRICE" + std::to_string(type));
      cost = ServiceLineCost(c);
    }
    // Also pushed, as zeros, for a row whose service was not found, so both lists stay in step
    // with item.services.
    out.serviceRates.push_back(rate);
    out.serviceCosts.push_back(cost);
    services += cost;
  }
  out.price.services = runtime::Round(services, 2);
  // SETTOTAL ran with services of 0, so the total is redone here; an unpriced item keeps the total
  // it had.
  if (out.price.priced) out.price.total = runtime::Round(out.price.nett + out.price.services, 2);
  return out;
}

}  // namespace didodevo::orders::items
