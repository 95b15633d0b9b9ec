/*
 * Copies one order item, with its order, client and services, into a plain OptimiserItem. The row
 * the item table stands on drives the lookups: its ORDER finds the order, whose CLIENTREF finds
 * the client, and its DELREF finds the services, whose STATIONREF finds their stations. The
 * lookups move the positions of the four other tables, so a caller must not count on where those
 * stood before.
 */
#include "didodevo/documents/item_view.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "helpers/pel3dll/weight.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

std::string Text(xbase::DataServer& t, const char* column) { return t.fieldGet(column).text(); }
bool Logic(xbase::DataServer& t, const char* column) { return t.fieldGet(column).logic(); }

// The services of the current item in station order, with their stations'
// letters.
std::vector<OptimiserService> ItemServices(DELSERV& services, STATION& stations, double delref) {
  std::vector<OptimiserService> out;
  // The key is the reference as text eight characters wide. The loop compares each row's reference
  // in the same form and stops at the first other item.
  const std::string key = runtime::Str(delref, 8);
  if (!services.seek(Value(key), true)) return out;
  for (; !services.eof() && runtime::Str(Num(services, "DELREF"), 8) == key; services.skip()) {
    OptimiserService s;
    s.comments = Text(services, "COMMENTS");
    s.comment2 = Text(services, "COMMENT2");
    s.noLabel = Logic(services, "LNOLABEL");
    // A service without a station record is still listed, with the letter and sequence an
    // OptimiserService starts with.
    if (stations.seek(Value(Num(services, "STATIONREF")))) {
      s.letter = runtime::AllTrim(Text(stations, "LABELLET"));
      s.sequence = static_cast<int>(Num(stations, "STATSEQ"));
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

bool ReadItemView(DELIVERYLIST& items, INVOICE& orders, CLIENT& clients, DELSERV& services, STATION& stations,
                  bool stockWithMark, OptimiserItem& it) {
  it.order = static_cast<int>(Num(items, "ORDER"));
  it.delref = static_cast<std::int64_t>(Num(items, "DELREF"));
  it.pieces = static_cast<int>(Num(items, "PIECES"));
  it.blocks = static_cast<int>(Num(items, "BLOCKS"));
  it.length = static_cast<int>(Num(items, "LENGTH"));
  it.olength = static_cast<int>(Num(items, "OLENGTH"));
  it.width = static_cast<int>(Num(items, "WIDTH"));
  it.owidth = static_cast<int>(Num(items, "OWIDTH"));
  it.metres = Num(items, "METRES");
  it.weight = pel3dll::WeightCalc(items.VOLUME(), items.STOCKFIELD("THICK").number());
  it.descript = runtime::Trim(Text(items, "DESCRIPT"));
  it.stockRaw = items.SHOWSTOCKRAW();
  it.stockText = stockWithMark ? items.SHOWSTOCK() : it.stockRaw;
  it.sizeString = items.SIZESTRING();
  it.shapeFile = runtime::AllTrim(Text(items, "SHAPEFILE"));
  it.department = runtime::Trim(Text(items, "DEPARTMT"));
  it.nextRack = items.SHOWNEXTSTATION();
  it.cutFamily = items.SHOWSTOCKPCUTFAMILY();
  it.assemLabel = Text(items, "ASSEMLABEL");
  it.labelLetter = Text(items, "LABELLET");
  it.toughened = Num(items, "TOUGHSTAT") != 0;
  // Letters are added to the list, whereas the services below replace theirs, so the caller passes
  // a fresh item to avoid carrying over another item's stations.
  for (const auto& [letter, seq] : items.STATIONLETTERS()) it.stations.push_back({letter, seq});
  it.services = ItemServices(services, stations, Num(items, "DELREF"));
  // The item's own values are filled by now, so a result of false still leaves a usable item
  // without its order's details.
  const bool found = orders.seek(Value(static_cast<double>(it.order)));
  if (found) {
    it.custOrdNo = runtime::Trim(Text(orders, "CUSTORDNO"));
    it.tobedel = orders.fieldGet("TOBEDEL").date();
    // A missing client leaves only searchName unset and does not change the result.
    if (clients.seek(orders.fieldGet("CLIENTREF"))) it.searchName = runtime::Trim(Text(clients, "SEARCHNAME"));
  }
  return found;
}

}  // namespace didodevo::documents
