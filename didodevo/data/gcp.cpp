#include "didodevo/data/gcp.h"

namespace didodevo {

const peldll::TableDesc& GCP::Description() {
  static const peldll::TableDesc desc = MakeTableDesc("GCP", "GCP.DBF", 0, GCPColumns());
  return desc;
}

}  // namespace didodevo
