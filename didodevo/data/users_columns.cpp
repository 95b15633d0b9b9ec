#include "didodevo/data/users_columns.h"

namespace didodevo {

namespace {
#define COLUMN_OWN(f, type, width, decimals, caption, help, role, initial) \
  {peldll::Col(#f, type, width, decimals, USERS_##f), ColumnRole::role, initial},
#define COLUMN_ON(f, type, width, decimals, shared, role, initial) \
  {peldll::Col(#f, type, width, decimals, USERS_##f), ColumnRole::role, initial},
constexpr ColumnRow kColumns[] = {
#include "didodevo/data/users_columns.def"
};
#undef COLUMN_OWN
#undef COLUMN_ON
}  // namespace

std::span<const ColumnRow> USERSColumns() { return kColumns; }

}  // namespace didodevo
