/*
 * Builds code-table lists, turns date entries into optional keys, and positions a table by the
 * first key given.
 */
#include "didodevo/purchasing/windows/find_choices.h"

#include "peldll/windows/control_binding.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::purchasing {

QComboBox* CodeCombo(QWidget* parent, const char* name, const runtime::Array& pairs, bool plainTexts) {
  QComboBox* box = peldll::CodeTableCombo(parent, name, pairs, plainTexts);
  peldll::StoreItemData(box);
  return box;
}

std::optional<runtime::Value> DateKey(quil::DateSle* entry) {
  const runtime::Value v = entry->value();
  if (!v.isDate() || v.date().isBlank()) return std::nullopt;
  return runtime::Value(v.date());
}

void SeekFirstGiven(xbase::DataServer& table, std::initializer_list<FindKey> keys) {
  for (const FindKey& k : keys) {
    if (!k.key) continue;
    if (table.setOrder(k.tag)) (void)table.seek(*k.key, /*soft=*/true);
    // Stops at the first key given even when its index is missing, so later criteria are not
    // tried.
    break;
  }
  // Sent even when no key was given.
  table.notify(xbase::kNotifyFileChange);
}

}  // namespace didodevo::purchasing
