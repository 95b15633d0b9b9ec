#include "helpers/pel3dll/weight.h"

#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
struct Band {
  double bound;  // thickness up to and including, mm
  double mass;   // kg per square metre
};
constexpr Band kBands[] = {
    {2, 5.0},     {3, 7.5},      {4, 10.0},     {5.76, 12.5}, {6.76, 15.0},
    {8.76, 20.0}, {10.76, 25.0}, {12.76, 30.0}, {15, 37.5},   {19, 47.5},
};
constexpr double kThickest = 62.5;
}  // namespace

double WeightCalc(double area, double thickness) {
  double mass = kThickest;
  for (const Band& b : kBands) {
    if (thickness <= b.bound) {
      mass = b.mass;
      break;
    }
  }
  return runtime::Round(area * mass, 4);
}

}  // namespace pel3dll
