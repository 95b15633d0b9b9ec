#pragma once
// The rows a producer hands the item writer: the item row buffer (one row
// per item to save, the 56 columns under their column names) and the
// services array (one row per service of the item). A column no producer
// fills holds its blank value.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"

namespace didodevo::orders::items {

struct ItemRow {
  int64_t PRODUCTREF = 0;
  int64_t DELREF = 0;                          // the template line the item came from (not the new item's number)
  int64_t DELREFA = 0, ORDER = 0, QORDER = 0;  // not read by the writer
  int64_t JOBREF = 0;
  int64_t ITEMCODE = 0;
  int CUTSTAT = 0, TOUGHSTAT = 0, PAINTSTAT = 0, WASHSTAT = 0, ASSEMSTAT = 0, DESSTAT = 0;
  int PSCUTREF = 0, PSTOUGHREF = 0, PSASSEMREF = 0;
  int PIECES = 0, DELIVERED = 0;
  int LENGTH = 0, LENGTH1 = 0, WIDTH = 0, WIDTH1 = 0;
  bool NOTSQUARE = false;
  double METRES = 0;
  double COST = 0;
  double DISCOUNT = 0;
  int64_t MANUALREF = 0;
  std::string DESCRIPT, SHAPEFILE, DEPARTMT, NOTES, LABELLET;
  int NTYPE = 0, NSOLD = 0, TRANTYPE = 0;
  bool LNOTES = false;
  int GPO = 0, HOLE = 0, COUT = 0, SCO = 0, RCS = 0;
  int64_t GPOREF = 0, HOLEREF = 0, COUTREF = 0, SCOREF = 0, RCSREF = 0;
  int64_t PTREF = 0;
  bool CUTFLAG = false;   // the item is not cut
  bool ITEMFLAG = false;  // component of the preceding main row
  bool BLOCKRATE = false;
  bool SIZEFLAG = false;   // the size is a stock size
  bool LTEMPCOST = false;  // priced by the template
  int IGU = 0;
  int64_t SREFNUM = 0;
  int STAMPPOS = 0;
  double NETT = 0;
};
using ItemRowBuffer = std::vector<ItemRow>;

// The 56 columns of the item row buffer in their order, with type, width
// and decimals, for a producer that keeps its rows in an in-memory table
// (xbase::MemTable).
const std::vector<xbase::FieldSpec>& ItemRowColumns();
// The current row of a buffer table, read by column name; a column the
// table lacks reads blank.
ItemRow ItemRowOf(xbase::DataServer& buffer);
// Every row of a buffer table from its first to its end.
ItemRowBuffer ItemRowsOf(xbase::DataServer& buffer);
// The row's values into the current row of a buffer table (columns it
// lacks are passed over). False when a value did not go in.
bool PutItemRow(xbase::DataServer& buffer, const ItemRow& row);

// One row of the services array.
struct ServiceRow {
  int64_t SERVICEREF = 0;  // rows with 0 are skipped
  double SERVCOST = 0;     // unit rate
  std::string COMMENTS, COMMENT2;
  int OLENGTH = 0, OWIDTH = 0;  // allowances in mm
  int EDGES = 0;
  double UNITS = 0;
  bool fixedRate = false;  // the rate stands as given, 0 included
};
using ServiceRows = std::vector<ServiceRow>;

}  // namespace didodevo::orders::items
