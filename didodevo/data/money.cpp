#include "didodevo/data/money.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo {

double Cents(double amount) { return runtime::Round(amount, 2); }

bool FitsColumn(double value, int width, int decimals) {
  // The engine's own form of the value: stars when it is too wide.
  return width > 0 && runtime::Str(value, width, decimals).find('*') == std::string::npos;
}

bool FitsColumn(xbase::DataServer& table, std::string_view column, double value) {
  const int pos = table.fieldPos(column);
  if (pos <= 0) return false;
  const xbase::FieldSpec& f = table.field(pos);
  return FitsColumn(value, f.length, f.decimals);
}

double ColumnMax(int width, int decimals) {
  const int whole = decimals > 0 ? width - decimals - 1 : width;
  const double step = std::pow(10.0, -decimals);
  return runtime::Round(std::pow(10.0, std::max(whole, 0)) - step, decimals);
}

double ColumnMax(const peldll::TableDesc& table, std::string_view column) {
  const int pos = table.ColumnPos(column);
  if (pos == 0) return 0;
  const peldll::ColumnDesc& c = table.columns[static_cast<size_t>(pos - 1)];
  if (c.type != 'N' && c.type != 'F') return 0;
  return ColumnMax(c.width, c.decimals);
}

int PriceLevel(double column) { return column == 0 ? 2 : static_cast<int>(column); }

}  // namespace didodevo
