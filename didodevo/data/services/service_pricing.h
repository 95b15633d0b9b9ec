#pragma once
// A client's price for one cell of a service, on plain values: the cell is
// named by glass kind, price level (1-9, the client's service rate for the
// kind) and thickness band (1-5). A client's special record holds level 1
// only; its price applies when it is 0 or more, else the service's own
// cell at the client's level.
#include <array>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo {
class SPECIALSERVICELOOKUP;
}

namespace didodevo::services {

enum class GlassKind { kAnnealed, kLaminated, kToughened };

// Toughened when the item is to be toughened, else laminated when its
// stock is laminated glass, else annealed.
GlassKind GlassKindOf(bool toughened, bool laminated);
// "an", "lam", "tough".
std::string KindPrefix(GlassKind kind);

// The band of a glass thickness against the four limits of the settings:
// 1 up to and including the first limit, 2 up to the second, 3 up to the
// third, 4 up to the fourth, 5 above it.
int ThicknessBand(double thickness, const std::array<double, 4>& limits);

// "an13": the special record's cell of a kind and band.
std::string SpecialCellName(GlassKind kind, int band);
// "tough42": the service's cell of a kind, the client's price level
// (PriceLevel, money.h) and a band.
std::string ServiceCellName(GlassKind kind, int level, int band);

// The one reading of a client's special service price, wherever a price
// is taken from it (an item's save on every path, its re-price, the
// service windows, a partner's answer, the price list): the special price
// when it is 0 or more (0.00 is charged as 0.00, a free service agreed),
// else (below 0, -1 for a client with no special row) the service's own
// price.
double ResolvedServicePrice(double special, double serviceCell);

// The price for the client of the service on which `service` stands (a
// SERVICE row): SEEKSERVICE of the special cell, else, unless specialOnly,
// the service's cell at the client's level. specialOnly (the client price
// list) gives 0 for no special price.
double ClientServicePrice(SPECIALSERVICELOOKUP& specials, xbase::DataServer& service, double client, GlassKind kind,
                          int level, int band, bool specialOnly = false);

}  // namespace didodevo::services
