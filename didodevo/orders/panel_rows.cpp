/*
 * Builds an item row in one pass from its two arguments alone: panel columns are copied first, the
 * quantity is worked out from sizes and pieces, the value from that quantity, and the streams are
 * settled last.
 */
#include "didodevo/orders/panel_rows.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {

ItemRow ItemRowFromPanel(const PanelRow& p, const PanelContext& c) {
  ItemRow r;
  r.NTYPE = p.stockType;
  r.PRODUCTREF = p.productRef;
  r.PIECES = p.pieces;
  r.LENGTH = p.length;
  r.WIDTH = p.width;
  r.COST = p.rate;
  r.GPO = p.gpo, r.RCS = p.rcs, r.HOLE = p.hole, r.COUT = p.cout, r.SCO = p.sco;
  r.ITEMFLAG = p.component;
  r.GPOREF = p.gpoRef, r.RCSREF = p.rcsRef, r.HOLEREF = p.holeRef, r.COUTREF = p.coutRef, r.SCOREF = p.scoRef;
  r.NSOLD = p.soldAs;
  r.ASSEMSTAT = p.assemblyStation;
  r.DESCRIPT = p.text;
  // A negative station sets the flag and leaves CUTSTAT at the row's default, so -1 is not stored
  // as a station number.
  if (p.cutting < 0) {
    r.CUTFLAG = true;
  } else {
    r.CUTFLAG = false;
    r.CUTSTAT = p.cutting;
  }
  r.DELREF = p.lineRef;
  r.STAMPPOS = p.stampPos;
  r.DESSTAT = c.defaultDespatch;
  switch (p.soldAs) {
    case 3:  // lengths
      // The cast comes first so that the product is not worked out in int and the division keeps
      // its fraction: 3 pieces of 2400 mm give 7.2.
      r.METRES = runtime::Round(static_cast<double>(p.length) * p.pieces / 1000, 6);
      break;
    case 2:  // units
      r.METRES = p.pieces;
      break;
    default:
      r.METRES = runtime::Round(static_cast<double>(p.length) * p.width / 1000000 * p.pieces, 6);
      break;
  }
  r.NETT = runtime::Round(r.METRES * r.COST, 2);
  r.LABELLET = c.labelLetter;
  if (c.templateType == 7) r.IGU = p.stockType == 5 ? 2 : 1;
  r.PSCUTREF = c.stockCutStream;
  r.PSTOUGHREF = c.stockToughStream;
  r.PSASSEMREF = c.stockAssemblyStream;
  r.SREFNUM = c.cuttingStationNumber;
  // Must follow the stock's streams, which it overwrites; PSTOUGHREF keeps the stock's value.
  if (c.headerStream != 0) {
    r.PSCUTREF = c.headerStream;
    r.PSASSEMREF = c.headerStream;
  }
  return r;
}

}  // namespace didodevo::orders::items
