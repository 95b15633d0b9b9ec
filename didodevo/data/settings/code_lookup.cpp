#include "didodevo/data/settings/code_lookup.h"

#include <memory>

#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/secret_box.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo {

namespace {

constexpr char kPurpose[] = "supervisor authorisation code look-up";

// The table, made from its description in a folder set up before it existed.
std::unique_ptr<CODELOOK> OpenMade() {
  auto table = std::make_unique<CODELOOK>();
  if (table->isOpen()) return table;
  const xbase::TableSpec spec = CODELOOK::Description().Spec();
  (void)xbase::Table::Create(pel3dll::CreateFilePath(pel3dll::SetDataPath(), spec.file), spec);
  table = std::make_unique<CODELOOK>();
  return table->isOpen() ? std::move(table) : nullptr;
}

}  // namespace

std::optional<std::string> AuthCodeLookup(double code) {
  const std::string key = AuthCodeKey(code);
  if (key.empty()) return std::nullopt;
  const peldll::SecretResult r = peldll::KeyedLookup(kPurpose, key);
  if (!r.ok) return std::nullopt;
  return r.text;
}

std::optional<double> LookedUpHolder(double code) {
  const std::optional<std::string> lookup = AuthCodeLookup(code);
  if (!lookup) return std::nullopt;
  CODELOOK table;
  if (!table.isOpen() || !table.setOrder("LOOKUP") || !table.seek(runtime::Value(*lookup)) || table.eof())
    return std::nullopt;
  if (runtime::AllTrim(table.fieldGet("LOOKUP").text()) != *lookup) return std::nullopt;
  return table.fieldGet("PAY_NO").number();
}

bool RecordAuthCodeLookup(double payNo, const std::string& lookup) {
  std::unique_ptr<CODELOOK> made = OpenMade();
  if (!made || !made->setOrder("PAY_NO")) return false;
  CODELOOK& table = *made;
  const bool found = table.seek(runtime::Value(payNo)) && !table.eof() && table.fieldGet("PAY_NO").number() == payNo;
  if (!found && lookup.empty()) return true;
  if (found && runtime::AllTrim(table.fieldGet("LOOKUP").text()) == lookup) return true;
  pel3dll::RecordEdit edit(table, found ? pel3dll::EditMode::kLock : pel3dll::EditMode::kAppend, nullptr, false);
  if (!edit) return false;
  edit.put("PAY_NO", runtime::Value(payNo));
  edit.put("LOOKUP", runtime::Value(lookup));
  return edit.commit();
}

}  // namespace didodevo
