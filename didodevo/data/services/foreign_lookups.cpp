/*
 * Reads a production station's details and tests piece sizes against its limits. Seek positions
 * the table, and the other readers then work on that row. The size rule itself takes plain numbers
 * and needs no table.
 */
#include "didodevo/data/services/foreign_lookups.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::services {
namespace {

long Whole(STATIONLOOKUP& t, std::string_view column) { return static_cast<long>(t.fieldGet(column).number()); }

}  // namespace

StationLookup::StationLookup() { usable_ = table_.isOpen() && table_.setOrder("reference"); }

bool StationLookup::Seek(long stationRef) {
  return usable_ && table_.seek(runtime::Value(static_cast<double>(stationRef)));
}

std::string StationLookup::Description() { return table_.fieldGet("DESCRIPT").text(); }

long StationLookup::Sequence() { return Whole(table_, "STATSEQ"); }

bool StationLookup::SIZESCHECK(long length, long width) {
  return StationSizeFits(Whole(table_, "MINLEN"), Whole(table_, "MAXLEN"), Whole(table_, "MINWID"),
                         Whole(table_, "MAXWID"), length, width);
}

bool StationSizeFits(long minLen, long maxLen, long minWid, long maxWid, long length, long width) {
  // A limit counts only when both the maximum and the piece's own measure are nonzero.
  if (!((maxLen != 0 && length != 0) || (maxWid != 0 && width != 0))) return true;
  if (minLen <= length && length <= maxLen && minWid <= width && width <= maxWid) return true;
  // The piece turned round: with maxima 3000 by 2000 and minima 0, a piece 1800 by 2800 fails as
  // given but fits here.
  return minLen <= width && width <= maxLen && minWid <= length && length <= maxWid;
}

}  // namespace didodevo::services
