/*
 * Builds the GCP.DBF description on the first call and returns that same object afterwards.
 */
#include "didodevo/data/settings/gcp.h"

namespace didodevo {

const peldll::TableDesc& GCP::Description() {
  static const peldll::TableDesc desc = peldll::MakeTableDesc(
      {.className = "GCP", .file = "GCP.DBF", .order = 0}, GCPColumns(), GCPIndexes());
  return desc;
}

}  // namespace didodevo
