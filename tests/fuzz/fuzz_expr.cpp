// Compiles any text and evaluates what compiles, on a sample row and on a
// row of blanks whose untyped field holds a text: nothing may crash, hang
// or leak, and a successful evaluation is never nil.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/xbase/expr_expression.h"
#include "tests/platform/xbase/expr_fake_context.h"

namespace {

xbase::testing::FakeContext BlankRow() {
  xbase::testing::FakeContext row = xbase::testing::SampleRow();
  for (auto& f : row.fields) {
    switch (f.type) {
      case 'C':
      case 'M':
        f.value = std::string();
        break;
      case 'N':
        f.value = 0;
        break;
      case 'D':
        f.value = runtime::Date();
        break;
      case 'L':
        f.value = false;
        break;
      default:
        f.value = "text";
        break;
    }
  }
  row.deleted = true;
  row.recno = 0;
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const xbase::testing::FakeContext sample = xbase::testing::SampleRow();
  static const xbase::testing::FakeContext blank = BlankRow();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<xbase::Expression> e = xbase::Expression::Compile(text, sample, &error);
  if (!e) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const xbase::testing::FakeContext* row : {&sample, &blank}) {
    error.clear();
    runtime::Value v = e->evaluate(*row, &error);
    if (v.isNil() == error.empty()) std::abort();
  }
  return 0;
}
