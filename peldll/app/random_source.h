#pragma once
// The random fractions the framework draws: the canvas of each shell paint,
// random colour schemes, each progress bar's colour. Tests replace the
// source to make the draws known.
#include <functional>

namespace peldll {

// A fraction r with 0 <= r < 1 from the current source.
double AppRandom();
// Replaces the source; an empty function restores the default generator.
void SetRandomSource(std::function<double()> source);

}  // namespace peldll
