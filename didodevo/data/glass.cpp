#include "didodevo/data/glass.h"

namespace didodevo {

const peldll::TableDesc& GLASS::Description() {
  static const peldll::TableDesc desc = MakeTableDesc("Glass", "GLASS.DBF", 0, GLASSColumns());
  return desc;
}

}  // namespace didodevo
