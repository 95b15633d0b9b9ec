/*
 * Turns an item's services into detail lines appended within the writer's change. Both entry
 * functions find the service, fill a Line and pass it to WriteLine, which also adds the line's
 * allowances to the item. ITEMSERVICESAVE first gathers rows from its three sources into one list,
 * then prices and writes them in that order, because each line's gross includes the costs before
 * it. The service table is a shared cursor: its fields must be read before the next seek moves it.
 */
#include "didodevo/orders/item_services_write.h"

#include <cmath>
#include <string>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/named_lookups.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/orders/item_services_save.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {
namespace {

using didodevo::services::GlassKind;

using didodevo::Int;

// Turns down a reference of 0 or less without a seek. After true the table stands on the service,
// and callers read its fields from there.
bool SeekService(didodevo::SERVICE& service, double ref) {
  return ref > 0 && service.seek(runtime::Value(ref)) && !service.eof();
}

// A column the lines table lacks is passed over.
bool Put(pel3dll::ScopedChange& change, peldll::dbServerData& lines, uint32_t rec, const char* column,
         const runtime::Value& v) {
  if (lines.fieldPos(column) == 0) return true;
  return change.put(lines, rec, column, v);
}

// A priority of -1 leaves the PRIORITY column unwritten.
struct Line {
  double serviceRef = 0, station = 0, rate = 0, cost = 0, units = 0;
  int edges = 0, olength = 0, owidth = 0, priority = -1;
  std::string comments, comment2;
};

bool WriteLine(pel3dll::ScopedChange& change, peldll::dbServerData& lines, const ServiceSources& sources,
               ServicedItem& item, const Line& l) {
  const uint32_t rec = change.append(lines, pel3dll::Rank::kDetail);
  if (rec == 0) return false;
  const double seq = sources.stations.Column(l.station, "STATSEQ").number();
  bool ok =
      Put(change, lines, rec, "DELREF", double(item.DELREF)) && Put(change, lines, rec, "SERVICEREF", l.serviceRef) &&
      Put(change, lines, rec, "SERVCOST", l.rate) && Put(change, lines, rec, "COST", l.cost) &&
      Put(change, lines, rec, "UNITS", l.units) && Put(change, lines, rec, "EDGES", double(l.edges)) &&
      Put(change, lines, rec, "COMMENTS", runtime::Value(l.comments)) &&
      Put(change, lines, rec, "COMMENT2", runtime::Value(l.comment2)) &&
      Put(change, lines, rec, "STATIONREF", l.station) && Put(change, lines, rec, "STATSEQ", seq) &&
      Put(change, lines, rec, "OLENGTH", double(l.olength)) && Put(change, lines, rec, "OWIDTH", double(l.owidth));
  if (ok && l.priority >= 0) ok = Put(change, lines, rec, "PRIORITY", double(l.priority));
  if (!ok) return false;
  // The overall sizes grow once the line's values are in, so a line that failed adds nothing.
  // LENGTH and WIDTH stay as they were, and with them the units of later lines.
  item.OLENGTH += l.olength;
  item.OWIDTH += l.owidth;
  return true;
}

GlassKind KindOf(const ServicedItem& item, bool laminated) {
  return didodevo::services::GlassKindOf(item.TOUGHSTAT != 0, laminated);
}

int LevelOf(GlassKind kind, const ServiceLevels& l) {
  switch (kind) {
    case GlassKind::kToughened:
      return l.toughened;
    case GlassKind::kLaminated:
      return l.laminated;
    default:
      return l.annealed;
  }
}

}  // namespace

peldll::dbServerData& ServiceLines::next() {
  // The 1st, 3rd and 5th lines go to lines, the 2nd and 4th to the second object.
  if (appended++ % 2 == 0) return lines;
  if (second == nullptr && openSecond) {
    second = openSecond();
    // Cleared so that the opening is tried once; if it gave null, the remaining lines go to lines.
    openSecond = nullptr;
  }
  return second != nullptr ? *second : lines;
}

bool ITEMEDGEALLOWANCE(pel3dll::ScopedChange& change, ServiceLines& lines, const ServiceSources& sources,
                       ServicedItem& item, int band, double edgeService, bool minTough, int kind) {
  // Having nothing to write is no failure, so the state of the change is returned here and below.
  if (minTough) return change.ok();
  didodevo::SERVICE& s = sources.service;
  if (!SeekService(s, edgeService)) return change.ok();
  // Doubled because both opposite edges are worked: a band allowance of 3 adds 6 to the length and
  // 6 to the width.
  const int allowance = 2 * Int(s, ("ALLOWS" + std::to_string(band)).c_str());
  Line l;
  l.serviceRef = edgeService;
  l.station = GETITEMSTATIONREF(item.TOUGHSTAT, Int(s, "STATIONT"), Int(s, "STATIONREF"));
  // Code 8 falls to the default of SERVICEUNITS, all four edges. PIECES becomes the units just
  // when the service is priced neither by area nor by metre.
  l.units = SERVICEUNITS(Int(s, "PRICING"), item.LENGTH, item.WIDTH, item.PIECES, 8);
  l.edges = 8;
  if (kind == 1 || kind == 3) l.priority = 50;
  l.comments = EdgeWorkComment(s.fieldGet("TYPE").text());
  l.olength = allowance;
  l.owidth = allowance;
  return WriteLine(change, lines.next(), sources, item, l);
}

double ITEMSERVICESAVE(pel3dll::ScopedChange& change, ServiceLines& lines, const ServiceSources& sources,
                       ServicedItem& item, const ItemRow& row, ServiceRows rows, const ServiceLevels& levels,
                       bool laminated, int band, double orderCost) {
  didodevo::SERVICE& s = sources.service;
  // The services kept with the template line the item came from.
  if (row.DELREF != 0) {
    didodevo::DELSERVSTOCK& t = sources.lineServices;
    if (t.seek(runtime::Value(runtime::Str(double(row.DELREF), 8)), true)) {
      // Reads on from the first match and stops at the first line with another DELREF, which
      // relies on the tag keeping a template line's services together.
      for (; !t.eof() && static_cast<int64_t>(Num(t, "DELREF")) == row.DELREF; (void)t.skip(1)) {
        ServiceRow r;
        r.SERVICEREF = static_cast<int64_t>(Num(t, "SERVICEREF"));
        r.SERVCOST = Num(t, "SERVCOST");
        r.COMMENTS = runtime::Trim(t.fieldGet("COMMENTS").text());
        r.COMMENT2 = runtime::Trim(t.fieldGet("COMMENT2").text());
        r.EDGES = Int(t, "EDGES");
        r.UNITS = t.fieldPos("UNITS") != 0 ? Num(t, "UNITS") : 0;
        if (t.fieldGet("ZEROFLAG").logic()) {
          // Worked from the sizes of the item being saved, so the sides follow its own longer
          // dimension.
          const auto [l, w] = ZeroFlagAllowances(Int(t, "ALLOWANCE"), r.EDGES, item.LENGTH, item.WIDTH);
          r.OLENGTH = l;
          r.OWIDTH = w;
        } else {
          r.OLENGTH = Int(t, "OLENGTH");
          r.OWIDTH = Int(t, "OWIDTH");
        }
        // Without this a template line with rate 0 would be priced from the tables below.
        r.fixedRate = true;
        rows.push_back(r);
      }
    }
  }
  // One service for each processing count of a made-up item's component.
  const std::pair<int, int64_t> counts[] = {{row.GPO, row.GPOREF},
                                            {row.RCS, row.RCSREF},
                                            {row.HOLE, row.HOLEREF},
                                            {row.COUT, row.COUTREF},
                                            {row.SCO, row.SCOREF}};
  // The seek also puts the service table on the record whose TYPE becomes the comment.
  for (const auto& [count, ref] : counts) {
    if (count == 0 || ref == 0 || !SeekService(s, double(ref))) continue;
    rows.push_back(CountServiceRow(ref, count, runtime::Trim(s.fieldGet("TYPE").text())));
  }

  double total = 0;
  const GlassKind kind = KindOf(item, laminated);
  for (const ServiceRow& r : rows) {
    if (r.SERVICEREF <= 0 || !SeekService(s, double(r.SERVICEREF))) continue;
    Line l;
    l.serviceRef = double(r.SERVICEREF);
    // A given rate wins. Otherwise the client's special price and the service's own cell for the
    // glass kind, level and band are resolved into one, except on a row priced by its template,
    // where the rate stays 0.
    if (r.SERVCOST > 0 || r.fixedRate) {
      l.rate = r.SERVCOST;
    } else if (!row.LTEMPCOST) {
      const double special =
          sources.specials.SEEKSERVICE(levels.clientRef, l.serviceRef, didodevo::services::SpecialCellName(kind, band));
      const double cell = Num(s, didodevo::services::ServiceCellName(kind, LevelOf(kind, levels), band).c_str());
      l.rate = didodevo::services::ResolvedServicePrice(special, cell);
    }
    const int pricing = Int(s, "PRICING");
    l.units = SERVICEUNITS(pricing, item.LENGTH, item.WIDTH, r.UNITS, r.EDGES);
    LineCostInput c;
    c.pricing = pricing;
    c.rate = l.rate;
    c.units = l.units;
    c.pieces = item.PIECES;
    c.itemNett = item.NETT;
    // With a nett of 100 and a first line costing 20, a percentage on gross in the second line is
    // worked on 120.
    c.itemDebit = item.NETT + total;
    c.orderCost = orderCost;
    const std::string minimum = "MINPRICE" + std::to_string(item.NTYPE);
    // The minimum goes by stock type: NTYPE 3 reads MINPRICE3, and a table without that column
    // gives no minimum.
    c.minimum = s.fieldPos(minimum) != 0 ? Num(s, minimum.c_str()) : 0;
    l.cost = ServiceLineCost(c);
    l.station = GETITEMSTATIONREF(item.TOUGHSTAT, Int(s, "STATIONT"), Int(s, "STATIONREF"));
    l.edges = r.EDGES;
    l.comments = r.COMMENTS;
    l.comment2 = r.COMMENT2;
    l.olength = r.OLENGTH;
    l.owidth = r.OWIDTH;
    // Earlier lines may already be in the change at this point, and 0 is also a valid total, so
    // the result alone does not tell a failure.
    if (!WriteLine(change, lines.next(), sources, item, l)) return 0;
    total += l.cost;
  }
  return runtime::Round(total, 2);
}

}  // namespace didodevo::orders::items
