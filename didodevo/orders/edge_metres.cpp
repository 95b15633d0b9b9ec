/*
 * Turns an edges code and a piece's two sides into metres of edgework.
 */
#include "didodevo/orders/edge_metres.h"

#include <algorithm>

namespace didodevo::orders {

double EdgeMetres(int edges, double length, double width) {
  // Sorting the sides makes their order irrelevant: 500 x 2000 gives l = 2 and s = 0.5, so code 5
  // returns 2.5.
  const double l = std::max(length, width) / 1000;
  const double s = std::min(length, width) / 1000;
  switch (edges) {
    case 0:
      return 0;
    case 1:
      return s;
    case 2:
      return l;
    case 3:
      return 2 * s;
    case 4:
      return 2 * l;
    case 5:
      return l + s;
    case 6:
      return 2 * l + s;
    case 7:
      return l + 2 * s;
    default:
      return 2 * l + 2 * s;
  }
}

}  // namespace didodevo::orders
