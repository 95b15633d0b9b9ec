#include "platform/report/variables.h"

#include <cctype>

#include "platform/runtime/strfuncs.h"

namespace report {

bool IsStandardVariable(std::string_view name) {
  const std::string upper = runtime::Upper(runtime::AllTrim(name));
  if (upper == "PELFOOTER") return true;
  if (upper.size() < 5 || upper.compare(0, 4, "HEAD") != 0) return false;
  for (size_t i = 4; i < upper.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
  }
  return upper[4] != '0';
}

runtime::Value ConvertTo(const runtime::Value& v, char type) {
  using K = runtime::Value::Kind;
  switch (type) {
    case 'C':
      if (v.isText()) return v;
      if (v.isNumber()) return runtime::Value(runtime::NTrim(v.number()));
      if (v.isDate()) return runtime::Value(runtime::DTOC(v.date()));
      if (v.isLogic()) return runtime::Value(std::string(v.logic() ? "T" : "F"));
      return runtime::Value(std::string());
    case 'N':
      if (v.isNumber()) return v;
      if (v.isText()) return runtime::Value(runtime::Val(v.text()));
      return runtime::Value(0.0);
    case 'D':
      if (v.isDate()) return v;
      if (v.isText()) return runtime::Value(runtime::CTOD(v.text()));
      return runtime::Value(runtime::Date());
    case 'L':
      if (v.isLogic()) return v;
      if (v.kind() == K::Text) {
        const std::string t = runtime::Upper(runtime::AllTrim(v.text()));
        return runtime::Value(t == "T" || t == "Y" || t == ".T." || t == "TRUE");
      }
      if (v.isNumber()) return runtime::Value(v.number() != 0);
      return runtime::Value(false);
    default:
      return v;
  }
}

VariableTable::VariableTable(const std::vector<Variable>& declared) {
  for (const Variable& v : declared) {
    entries_.push_back({runtime::Upper(v.name), v.type, ConvertTo(runtime::Value(v.value), v.type)});
  }
}

int VariableTable::find(std::string_view name) const {
  const std::string upper = runtime::Upper(runtime::AllTrim(name));
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == upper) return static_cast<int>(i);
  }
  return -1;
}

int VariableTable::slot(std::string_view name) {
  const int i = find(name);
  if (i >= 0) return i;
  if (!IsStandardVariable(name)) return -1;
  entries_.push_back({runtime::Upper(runtime::AllTrim(name)), '?', runtime::Value(std::string())});
  return static_cast<int>(entries_.size()) - 1;
}

char VariableTable::type(int slot) const {
  return slot >= 0 && slot < static_cast<int>(entries_.size()) ? entries_[slot].type : '?';
}

runtime::Value VariableTable::value(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(entries_.size())) return runtime::Value();
  return entries_[slot].value;
}

void VariableTable::set(std::string_view name, const runtime::Value& value) {
  const int i = find(name);
  if (i < 0) {
    entries_.push_back({runtime::Upper(runtime::AllTrim(name)), '?', value});
    return;
  }
  entries_[i].value = ConvertTo(value, entries_[i].type);
}

}  // namespace report
