#include "platform/report/scope_context.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace report {

TotalsState::TotalsState(std::vector<std::string> names, std::vector<TotalKind> kinds)
    : kinds_(std::move(kinds)), acc_(names.size()) {
  for (std::string& n : names) names_.push_back(runtime::Upper(n));
}

int TotalsState::find(std::string_view name) const {
  const std::string upper = runtime::Upper(runtime::AllTrim(name));
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == upper) return static_cast<int>(i);
  }
  return -1;
}

void TotalsState::reset(int i) { acc_[i] = Acc(); }

void TotalsState::resetAll() {
  for (Acc& a : acc_) a = Acc();
}

void TotalsState::add(int i, double v) {
  Acc& a = acc_[i];
  if (a.count == 0) {
    a.min = a.max = v;
  } else {
    a.min = std::min(a.min, v);
    a.max = std::max(a.max, v);
  }
  a.sum += v;
  ++a.count;
}

double TotalsState::value(int i) const {
  const Acc& a = acc_[i];
  switch (kinds_[i]) {
    case TotalKind::kSum:
      return a.sum;
    case TotalKind::kCount:
      return static_cast<double>(a.count);
    case TotalKind::kAverage:
      return a.count ? a.sum / static_cast<double>(a.count) : 0;
    case TotalKind::kMin:
      return a.min;
    case TotalKind::kMax:
      return a.max;
  }
  return 0;
}

ScopeContext::ScopeContext(std::vector<SourceRows*> visible, std::vector<SourceRows*> lookups,
                           const TotalsState* totals, VariableTable* variables)
    : visible_(std::move(visible)), lookups_(std::move(lookups)), totals_(totals), variables_(variables) {}

int ScopeContext::addSlot(Slot slot) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].kind == slot.kind && slots_[i].source == slot.source && slots_[i].index == slot.index) {
      return static_cast<int>(i);
    }
  }
  slots_.push_back(slot);
  return static_cast<int>(slots_.size()) - 1;
}

int ScopeContext::resolveField(std::string_view alias, std::string_view name) const {
  if (!alias.empty()) {
    const std::string upper = runtime::Upper(alias);
    for (const auto* list : {&visible_, &lookups_}) {
      for (SourceRows* s : *list) {
        if (runtime::Upper(s->def->alias) != upper) continue;
        const int f = s->fieldIndex(name);
        return f < 0 ? -1 : addSlot({Slot::kField, s, f});
      }
    }
    return -1;
  }
  for (SourceRows* s : visible_) {
    const int f = s->fieldIndex(name);
    if (f >= 0) return addSlot({Slot::kField, s, f});
  }
  if (totals_) {
    const int t = totals_->find(name);
    if (t >= 0) return addSlot({Slot::kTotal, nullptr, t});
  }
  if (variables_) {
    const int v = variables_->slot(name);
    if (v >= 0) return addSlot({Slot::kVariable, nullptr, v});
  }
  return -1;
}

char ScopeContext::fieldType(int slot) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  switch (s.kind) {
    case Slot::kField:
      return s.source->fields[static_cast<size_t>(s.index)].type;
    case Slot::kTotal:
      return 'N';
    case Slot::kVariable:
      return variables_->type(s.index);
  }
  return '?';
}

runtime::Value ScopeContext::fieldValue(int slot) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  switch (s.kind) {
    case Slot::kField:
      return s.source->value(s.index);
    case Slot::kTotal:
      return runtime::Value(totals_->value(s.index));
    case Slot::kVariable:
      return variables_->value(s.index);
  }
  return runtime::Value();
}

uint32_t ScopeContext::recordNumber() const {
  const SourceRows* s = own();
  if (!s || s->current < 0 || s->current >= static_cast<int>(s->recnos.size())) return 0;
  return s->recnos[static_cast<size_t>(s->current)];
}

bool ScopeContext::findField(std::string_view text, SourceRows** source, int* field) const {
  std::string_view alias, name = text;
  const size_t arrow = text.find("->");
  if (arrow != std::string_view::npos) {
    alias = text.substr(0, arrow);
    name = text.substr(arrow + 2);
  }
  const std::string a = runtime::Upper(runtime::AllTrim(alias));
  const std::string n = runtime::AllTrim(name);
  auto search = [&](const std::vector<SourceRows*>& list) {
    for (SourceRows* s : list) {
      if (!a.empty() && a != "FIELD" && runtime::Upper(s->def->alias) != a) continue;
      const int f = s->fieldIndex(n);
      if (f >= 0) {
        *source = s;
        *field = f;
        return true;
      }
      if (!a.empty() && a != "FIELD") return false;
    }
    return false;
  };
  if (search(visible_)) return true;
  return !a.empty() && a != "FIELD" && search(lookups_);
}

}  // namespace report
