#pragma once
// The rows of a production batch sheet: one per item of the batch (cutting,
// toughening, despatch), per item service (servicing, painting), per
// assembly item followed by its components (assembly), or per cut piece of
// the assemblies' components with its rack and slot (the assembly cutting
// sheet). The fillers only read the shared tables; the rows go into the
// work table REPPRSCH, which the sheet's layout prints.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo {
class REPPRSCH;
}

namespace didodevo::production {

// One row of the sheet; what a filler leaves is blank or 0.
struct BatchRow {
  double prodbatch = 0;
  double delref = 0;
  double delrefa = 0;
  std::string order;  // the order number as the sheet prints it
  std::string client;
  std::string product;
  double quantity = 0;
  std::string size, sizef, sizec;  // as chosen, finished, cut
  std::string station;             // of STATNEXTNM
  std::string stationmon;          // of STATNEXT
  runtime::Date scheddate;
  double priority = 0;
  std::string descript;
  std::string custordno;
  std::string service;
  double lineno = 0;
  double rack = 0;
  double slot = 0;
};

// The sheet's size option: finished ("1") or cut size.
enum class SheetSize { kFinished, kCut };

// An item of each of the batch's items in the item tag holding the batch
// (order "prodbatchc", "prodbatcht" or "prodbatchd"), its schedule date
// from schedField. With racks (cutting), the assemblies' panes without a
// rack and slot are placed first (SETRACKS), then a row takes the rack and slot of
// the item's first piece still in a slot (its rack-slot lines, each read
// through its slot and that slot's rack: the rack's place at its station
// and the slot's number in the rack), and the comments of the item's first
// service attached to the cutting batch.
std::vector<BatchRow> REPAPPENDI(double batch, const std::string& order, const std::string& schedField, bool racks,
                                 SheetSize size);
// A row per item service of the batch, with its item's columns.
std::vector<BatchRow> REPAPPENDS(double batch, SheetSize size);
// A row per assembly item of the batch (components passed over), each
// followed by a row per component of its order stored after it; component
// rows carry the assembly's DELREF and order.
std::vector<BatchRow> REPAPPENDA(double batch, const std::string& schedField, SheetSize size);
// A row per cut piece of each glass component the batch put into cutting,
// with its rack and slot counted over the whole sheet (slotsPerRack slots
// a rack, from GCP.SLOTS when 0 is given); nothing when there are no slots
// per rack.
std::vector<BatchRow> REPAPPENDACS(double batch, const std::string& schedField, SheetSize size, int slotsPerRack = 0);

// A component entry of the assembly cutting sheet, and the place of each of
// its pieces: for every piece its {rack, slot}, in the order the rows are
// written (component by component).
struct CutEntry {
  double assembly = 0;  // DELREFA
  int pieces = 0;
};
std::vector<std::vector<std::pair<int, int>>> CutPlaces(const std::vector<CutEntry>& entries, int slotsPerRack);

// The rows of the station kind's filler ("7" washing and unknown kinds:
// none); assembly prints the cutting sheet when cuttingSheet.
std::vector<BatchRow> BatchSheetRows(const std::string& stattype, double batch, bool cuttingSheet, SheetSize size);
// The rows the sheet of a batch not yet made would print, for a preview:
// the listed records (order items, or item services at servicing and
// painting stations) that no batch of the kind holds yet, each once, with
// batch number 0. Reading only: no rack place is taken (a cutting row shows
// a place its piece already has), no number drawn, nothing stamped. An
// assembly cutting sheet lists the glass components the batch would put
// into cutting.
std::vector<BatchRow> PreviewSheetRows(const std::string& stattype, const std::string& batchField, bool serviceLines,
                                       std::vector<uint32_t> records, bool cuttingSheet, SheetSize size,
                                       int slotsPerRack = 0);
// The sheet's layout: "reppbatacs.rpt" or "reppbata.rpt" at an assembly
// station, else by sort order ("2" "reppbat2.rpt", "3" "reppbat3.rpt", "4"
// "reppbat4.rpt", any other "reppbat.rpt").
std::string BatchSheetLayout(const std::string& stattype, bool cuttingSheet, const std::string& sortOrder);

// Appends the rows to the open work table; false when one was refused.
bool AppendBatchRows(REPPRSCH& table, const std::vector<BatchRow>& rows);

}  // namespace didodevo::production
