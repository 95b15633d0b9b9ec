/*
 * Builds the GLASS.DBF description once, at first use, under the mixed-case class name "Glass".
 */
#include "didodevo/data/settings/glass.h"

namespace didodevo {

const peldll::TableDesc& GLASS::Description() {
  static const peldll::TableDesc desc = peldll::MakeTableDesc(
      {.className = "Glass", .file = "GLASS.DBF", .order = 0}, GLASSColumns(), GLASSIndexes());
  return desc;
}

}  // namespace didodevo
