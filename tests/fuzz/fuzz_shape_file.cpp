// Any answer of the shape generator: a plain file name inside its folder
// and two sizes from 1 to 9999 mm, or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "didodevo/orders/windows/item_form_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<didodevo::orders::ShapeExchange> s = didodevo::orders::ReadShapeExchange(text, &why);
  if (!s) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (s->width < 1 || s->width > 9999 || s->length < 1 || s->length > 9999) std::abort();
  if (s->shapeFile.empty() || s->shapeFile == "." || s->shapeFile.find('/') != std::string::npos) std::abort();
  return 0;
}
