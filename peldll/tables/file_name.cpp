#include "peldll/tables/file_name.h"

#include "platform/runtime/strfuncs.h"

namespace peldll {

std::string GetcNameRule(std::string_view name) {
  if (name.find(".dbf") != std::string_view::npos) return std::string(name);
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return runtime::AllTrim(name) + ".dbf";
  return std::string(name.substr(0, dot)) + ".dbf";
}

}  // namespace peldll
