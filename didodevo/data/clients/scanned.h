#pragma once
// SCANNED: documents attached to clients, orders, items, quotes and
// contracts, "Scanned.dbf" with "Scanned.CDX"; opens in "cliref". Each tag
// but "cliref" holds only the records that carry its reference.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SCANNED, "didodevo/data/clients/scanned.def"
#include "peldll/tables/table_columns.h"

class SCANNED : public peldll::dbServerData {
 public:
  explicit SCANNED(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return SCANNEDDescription(); }
};

// The words that refuse a document whose stored path FILENAME cannot hold
// whole; empty when it fits.
inline std::string ScannedPathRefusal(const std::string& path) {
  const size_t most = static_cast<size_t>(SCANNED_FILENAME.width);
  if (path.size() <= most) return {};
  return "The Document's Path Is Too Long To Keep (" + std::to_string(path.size()) + " Characters, At Most " +
         std::to_string(most) + ") - " + path;
}

}  // namespace didodevo
