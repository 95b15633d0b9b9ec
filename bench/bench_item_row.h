#pragma once
// The order item the order benchmarks save: two float sheets of product
// productRef, the i-th of a run (its length varies with i), priced at 45.
#include <cstdint>

#include "didodevo/orders/item_row.h"
#include "platform/runtime/strfuncs.h"

namespace benchfolder {

inline didodevo::orders::items::ItemRow BenchItemRow(int64_t productRef, int i) {
  didodevo::orders::items::ItemRow row;
  row.PRODUCTREF = productRef;
  row.NTYPE = 1;
  row.NSOLD = 1;
  row.PIECES = 2;
  row.LENGTH = 1000 + i % 500;
  row.WIDTH = 800;
  row.METRES = runtime::Round(2 * row.LENGTH * 800 / 1e6, 6);
  row.COST = 45;
  row.NETT = runtime::Round(row.METRES * 45, 2);
  return row;
}

}  // namespace benchfolder
