#include "platform/report/value_text.h"

#include "platform/runtime/strfuncs.h"

namespace report {

std::string ValueText(const runtime::Value& value, const std::string& picture, const xbase::FieldSpec* field) {
  if (!picture.empty()) return runtime::Trim(runtime::Transform(value, picture));
  switch (value.kind()) {
    case runtime::Value::Kind::Text:
      return runtime::Trim(value.text());
    case runtime::Value::Kind::Number:
      if (field && field->type == 'N') {
        return runtime::AllTrim(runtime::Str(value.number(), field->length, field->decimals));
      }
      return runtime::NTrim(value.number());
    case runtime::Value::Kind::Date:
      return value.date().isBlank() ? std::string() : runtime::DTOC(value.date());
    case runtime::Value::Kind::Logic:
      return value.logic() ? "T" : "F";
    default:
      return std::string();
  }
}

}  // namespace report
