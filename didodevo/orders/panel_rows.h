#pragma once
// The panel rows the item template dialog leaves for a made-up item (its
// main row, then one row per component line), and the item row each
// becomes for the item writer.
#include <cstdint>
#include <string>

#include "didodevo/orders/item_row.h"

namespace didodevo::orders::items {

// One panel row: its 23 elements in their order.
struct PanelRow {
  int stockType = 0;                                                     // 1
  int64_t productRef = 0;                                                // 2
  int pieces = 0;                                                        // 3
  int length = 0;                                                        // 4
  int width = 0;                                                         // 5
  double rate = 0;                                                       // 6
  int gpo = 0, rcs = 0, hole = 0, cout = 0, sco = 0;                     // 7 to 11
  bool component = false;                                                // 12
  int64_t gpoRef = 0, rcsRef = 0, holeRef = 0, coutRef = 0, scoRef = 0;  // 13 to 17
  int soldAs = 0;                                                        // 18
  int assemblyStation = 0;                                               // 19
  std::string text;                                                      // 20
  int cutting = 0;      // 21: -1 not cut, else the cutting station (0 none)
  int64_t lineRef = 0;  // 22: the template line whose services come with it
  int stampPos = 0;     // 23
};

// What the conversion takes besides the row.
struct PanelContext {
  int defaultDespatch = 0;                                                // GCP DEFDESPS
  int templateType = 0;                                                   // the made-up item's stock type (7: an IGU)
  int headerStream = 0;                                                   // the order's STREAMREF (0: none)
  int stockCutStream = 0, stockToughStream = 0, stockAssemblyStream = 0;  // the row stock's PSCUT, PSTOUGH, PSASSEM
  int64_t cuttingStationNumber = 0;                                       // SREFNUM of the row stock's cutting station
  std::string labelLetter;
};

// The item row of a panel row: the columns the panel names, DESSTAT the
// despatch default, METRES worked out from the sizes, pieces and sold-as
// code (lengths by the metre, units by the piece, else square metres),
// NETT = Round(METRES x rate, 2), IGU 2 for a Tough Sheets row and 1 for any
// other row of an IGU, the streams from the stock, the order's stream in
// place of the cutting and assembly streams when it has one.
ItemRow ItemRowFromPanel(const PanelRow& panel, const PanelContext& context);

}  // namespace didodevo::orders::items
