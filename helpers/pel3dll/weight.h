#pragma once
// Glass weight by nominal thickness: 2.5 kg per square metre for each
// millimetre of the thickness's band.

namespace pel3dll {

// Weight in kilograms of `area` square metres of glass `thickness` mm thick,
// rounded to 4 decimals. The first band whose bound is at least the
// thickness applies: 2, 3, 4, 5.76, 6.76, 8.76, 10.76, 12.76, 15 and 19 mm
// give 5.0, 7.5, 10.0, 12.5, 15.0, 20.0, 25.0, 30.0, 37.5 and 47.5 kg/m2;
// above 19 mm 62.5. Zero, blank and negative thicknesses take the first band.
double WeightCalc(double area, double thickness);

}  // namespace pel3dll
