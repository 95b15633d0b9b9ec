#include "peldll/tables/column_formats.h"

#include <array>

#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
constexpr std::array<const ColumnFormat*, 29> kShared = {
    &DOLLAR8,     &Dollar10,    &Dollar12,    &DOLLAR15,  &Numeric1,   &Numeric2,   &Numeric3,    &Numeric4,
    &Numeric6,    &Numeric8,    &NUMERIC10,   &numeric20, &Percent52,  &Percent63,  &Percent72,   &Percent82,
    &Percent83,   &Percent84,   &Percent12,   &Float126,  &character1, &CHARACTER8, &CHARACTER10, &Character20,
    &Character25, &Character30, &Character50, &Char100,   &Char200,
};
}  // namespace

const ColumnFormat* FindColumnFormat(std::string_view name) {
  for (const ColumnFormat* f : kShared) {
    if (runtime::SameName(f->label.name, name)) return f;
  }
  return nullptr;
}

bool Accepts(const ColumnFormat& format, const runtime::Value& value) {
  if (value.isNil()) return true;
  switch (format.type) {
    case 'N': {
      if (!value.isNumber()) return false;
      std::string text = runtime::Str(value.number(), format.width, format.decimals);
      return text.find('*') == std::string::npos;
    }
    case 'C':
      return value.isText() && value.text().size() <= static_cast<size_t>(format.width);
    case 'M':
      return value.isText();
    case 'D':
      return value.isDate();
    case 'L':
      return value.isLogic();
  }
  return false;
}

}  // namespace peldll
