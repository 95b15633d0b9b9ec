#include "platform/runtime/symbol.h"

#include "platform/runtime/ascii.h"

namespace runtime {

Symbol::Symbol(std::string_view name) {
  name_.reserve(name.size());
  for (char c : name) name_ += ascii::ToUpper(c);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii::ToUpper(a[i]) != ascii::ToUpper(b[i])) return false;
  return true;
}

}  // namespace runtime
