#include "peldll/tables/field_fit.h"

#include "platform/runtime/strfuncs.h"

namespace peldll {

std::string FitProblem(const runtime::Value& value, const xbase::FieldSpec& spec) {
  const std::string name = runtime::Upper(spec.name);
  const bool typeOk = value.isNil() || (spec.type == 'N' && value.isNumber()) ||
                      ((spec.type == 'C' || spec.type == 'M') && value.isText()) ||
                      (spec.type == 'D' && value.isDate()) || (spec.type == 'L' && value.isLogic());
  if (!typeOk) return "Wrong Type Of Value For Field " + name;
  if (spec.type == 'N' && value.isNumber()) {
    const std::string shown = runtime::Str(value.number(), spec.length, spec.decimals);
    if (shown.find('*') != std::string::npos) {
      return "Value Too Large For Field " + name + " - It Holds Up To " +
             runtime::LargestText(spec.length, spec.decimals);
    }
  }
  if (spec.type == 'C' && value.isText()) {
    // Characters, not UTF-8 bytes: the table's code page stores one byte each.
    const std::string text = runtime::Trim(value.text());
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    if (chars > static_cast<size_t>(spec.length)) {
      return "Value Too Long For Field " + name + " - It Holds Up To " + std::to_string(spec.length) + " Characters";
    }
  }
  return {};
}

}  // namespace peldll
