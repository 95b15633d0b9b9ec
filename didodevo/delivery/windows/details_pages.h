#pragma once
// What the delivery area and running sheet windows share: each page lists
// the rows of one area or sheet through a tag keyed on its number first,
// and the window reads the record it shows from a table of its own (the
// caller's list may stand elsewhere by then).
#include <cstdint>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/table.h"

namespace peldll {
class BBROWSERCOLOR;
class RecordDetails;
}  // namespace peldll

namespace didodevo::delivery {

// Only the rows whose key starts with Str(ref, width), from the first.
template <class T>
void ScopeToKey(T& rows, double ref, int width) {
  const runtime::Value key(runtime::Str(ref, width));
  (void)rows.table().setScope(xbase::ScopeEnd::kTop, key);
  (void)rows.table().setScope(xbase::ScopeEnd::kBottom, key);
  (void)rows.goTop();
}

// The page's selected rows, else its current one; none on an empty page.
std::vector<uint32_t> ChosenRows(peldll::BBROWSERCOLOR& grid, xbase::DataServer& rows);

// The page read again from its first row, nothing selected.
void ReloadFromTop(peldll::BBROWSERCOLOR& grid, xbase::DataServer& rows);

// `own` on the record the window shows; false while adding or when that
// record is not on file.
bool ReadShown(const peldll::RecordDetails& window, xbase::DataServer& own);

}  // namespace didodevo::delivery
