#include "peldll/app/random_source.h"

#include <random>

namespace peldll {

namespace {
std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}
}  // namespace

double AppRandom() {
  if (Source()) return Source()();
  static std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

void SetRandomSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace peldll
