#include "helpers/pel3dll/trace.h"

#include <atomic>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

std::string TrapConvert(const runtime::Value& value) {
  switch (value.kind()) {
    case runtime::Value::Kind::Number:
      return runtime::Str(value.number());
    case runtime::Value::Kind::Date:
      return runtime::DTOC(value.date());
    case runtime::Value::Kind::Array:
      return "Array";
    case runtime::Value::Kind::Text:
      return value.text();
    case runtime::Value::Kind::Logic:
      return value.logic() ? "True" : "False";
    case runtime::Value::Kind::Nil:
      break;
  }
  return "Unknown Variable";
}

std::string TrapCompose(const runtime::Array& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += " : ";
    out += TrapConvert(values[i]);
  }
  return out;
}

void TrapLog(const runtime::Array& values) { LogMessage(TrapCompose(values)); }

bool WebLogFlag(bool value, bool store) {
  static std::atomic<bool> flag{false};
  if (store) flag = value;
  return flag;
}

}  // namespace pel3dll
