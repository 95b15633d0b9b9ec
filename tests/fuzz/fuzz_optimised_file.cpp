// Any optimiser read-back file: only whole references and capped label
// counts come out of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "didodevo/documents/optimised_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (const didodevo::documents::OptimisedLine& l : didodevo::documents::ReadOptimisedFile(in, 50)) {
    if (l.delref <= 0 || l.delref > 9999999999LL || l.quantity < 0 || l.quantity > 50) std::abort();
  }
  return 0;
}
