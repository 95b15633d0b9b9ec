#include "peldll/tables/record_array.h"

#include "platform/runtime/symbol.h"

namespace peldll {

runtime::Value PairValue(const RecordArray& pairs, std::string_view symbol) {
  for (const runtime::Pair& p : pairs) {
    if (runtime::SameName(p.first, symbol)) return p.second;
  }
  return {};
}

}  // namespace peldll
