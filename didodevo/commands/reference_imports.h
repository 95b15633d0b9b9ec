#pragma once
// The reference imports of Utilities > Import/Export: this system's stock,
// services and stock sizes take their numbers in a second data set (a
// reference catalogue in the folder `source`: its "stock.dbf",
// "Service.dbf" and "product2.dbf", each with its index file) into their
// CORVANREF:
//   IMPORTSTOCKREF    a stock item found there by upper-case PRODUCT and
//                     THICK takes its PRODUCTREF; one not found keeps its own
//   IMPORTSERVICEREF  a service found there by upper-case TYPE takes its
//                     SERVICEREF; one not found gets 0
//   IMPORTITEMCODE    each size there (PRODUCTREF, HEIGHT, WIDTH) missing
//                     here is added, its values copied by column name and a
//                     new item code drawn from this system's counter
//                     (GCP.ITEMCODE); every such size here takes the
//                     catalogue's ITEMCODE as its CORVANREF
// Each import is one change under the file lock of its table (and, adding
// sizes, the settings record): every row is checked before the change
// commits, and a source that cannot be opened, a value that does not fit or
// a table held elsewhere leaves the table as it was.
#include <functional>
#include <string>

#include "platform/xbase/status.h"

namespace didodevo::commands {

enum class ImportKind { kStock, kServices, kItemCodes };

struct ImportCounts {
  xbase::Status status;
  size_t walked = 0;   // rows walked (this system's, or the catalogue's sizes)
  size_t found = 0;    // rows matched
  size_t changed = 0;  // CORVANREF values changed
  size_t added = 0;    // sizes added
  bool stopped = false;
};

// The catalogue file of an import.
const char* ImportSourceFile(ImportKind kind);

// With write false it takes no lock and counts. advance runs once per row
// walked; false stops there and the rows done so far are kept.
ImportCounts ImportReferences(ImportKind kind, const std::string& source, bool write,
                              const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
