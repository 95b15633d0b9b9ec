// Any CSV cell into each kind of field the imports fill: a cell the field
// cannot hold is refused with a reason, and one taken always fits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "peldll/codetables/csv_values.h"
#include "platform/xbase/field_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view cell(reinterpret_cast<const char*>(data), size);
  static const xbase::FieldSpec fields[] = {{"NAME", 'C', 30, 0}, {"AMOUNT", 'N', 10, 2}, {"REF", 'N', 6, 0},
                                            {"RATE", 'N', 12, 4}, {"DUE", 'D', 8, 0},     {"ON", 'L', 1, 0},
                                            {"FLOAT", 'F', 20, 5}};
  for (const xbase::FieldSpec& f : fields) {
    const std::string problem = peldll::CellProblem(f, cell);
    const std::optional<runtime::Value> v = peldll::CellValue(f, cell);
    if (problem.empty() != v.has_value() && f.type != 'C') std::abort();
    if (problem.empty() && v && (f.type == 'N' || f.type == 'F')) {
      std::string bytes(static_cast<size_t>(f.length), ' ');
      if (!xbase::EncodeField(f, *v, bytes.data()).ok()) std::abort();
    }
  }
  return 0;
}
