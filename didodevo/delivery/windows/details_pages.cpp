/*
 * Row helpers for pages that pair a grid with a table: selection first, current record as
 * fallback.
 */
#include "didodevo/delivery/windows/details_pages.h"

#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/record_details.h"

namespace didodevo::delivery {

std::vector<uint32_t> ChosenRows(peldll::BBROWSERCOLOR& grid, xbase::DataServer& rows) {
  std::vector<uint32_t> chosen = grid.selectedRecnos();
  if (chosen.empty() && rows.isOpen() && !rows.eof()) chosen.push_back(rows.recNo());
  return chosen;
}

void ReloadFromTop(peldll::BBROWSERCOLOR& grid, xbase::DataServer& rows) {
  (void)rows.goTop();
  grid.selectNone();
  grid.reload();
}

bool ReadShown(const peldll::RecordDetails& window, xbase::DataServer& own) {
  const uint32_t rec = window.ShownRecord();
  // Record number 0 means there is nothing to read, so the table is not moved; the eof test
  // catches a move that found no record.
  return rec && own.isOpen() && own.goTo(rec) && !own.eof();
}

}  // namespace didodevo::delivery
