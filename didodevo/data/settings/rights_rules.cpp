/*
 * Compares a record's bytes as they stood with the row now in the table and returns a refusal
 * text, or an empty one when the change stands. SetRightsRules hands UsersRule and GlassRule to
 * the commit. UsersRule builds a UserRow of each state and leaves the decision to
 * UserChangeRefusal, which reads no table itself. Both rules ask RulesEditor whose rights count: a
 * living UsersEditor on this thread goes before the application's user.
 */
#include "didodevo/data/settings/rights_rules.h"

#include <functional>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/table.h"

namespace didodevo {

namespace {

thread_local const SecurityWord* t_editor = nullptr;

// Column `name` of a record as its bytes stood; nil when the bytes are short.
runtime::Value Before(xbase::Table& t, std::string_view bytes, std::string_view name) {
  // Byte 0 is the deleted mark, so columns start at 1: after a first column 10 wide, the second
  // starts at byte 11.
  size_t at = 1;
  for (const xbase::FieldSpec& f : t.fields()) {
    const auto width = static_cast<size_t>(f.length);
    if (f.name == name)
      return at + width <= bytes.size() ? xbase::DecodeField(f, bytes.substr(at, width)) : runtime::Value();
    at += width;
  }
  return {};
}

// A nil value or one of another type reads as blank, false or 0, so bytes too short give a user
// without rights.
UserRow RowOf(const std::function<runtime::Value(std::string_view)>& column, bool deleted) {
  UserRow row;
  row.present = true;
  row.deleted = deleted;
  const runtime::Value id = column("USERID"), password = column("PASSWORD"), inactive = column("INACTIVE"),
                       word = column("SECMODULE");
  row.userId = id.isText() ? id.text() : std::string();
  row.password = password.isText() ? password.text() : std::string();
  row.inactive = inactive.isLogic() && inactive.logic();
  row.secmodule = word.isNumber() ? word.number() : 0;
  return row;
}

// Another live record than rec (as stored) of a user who keeps the system.
bool AnotherKeeper(xbase::Table& t, uint32_t rec) {
  std::vector<uint32_t> found;
  // The two numbers are the only 32-bit words with bits 0 to 30 all set, bit 31 clear or set;
  // KeepsTheSystem tests the same by mask.
  const xbase::Status s = t.recordsWhere(
      "(SECMODULE = 2147483647 .OR. SECMODULE = 4294967295) .AND. .NOT. INACTIVE .AND. .NOT. EMPTY(USERID) .AND. "
      ".NOT. EMPTY(PASSWORD)",
      &found);
  if (!s.ok()) return false;  // undecided: the change is refused
  for (uint32_t r : found)
    if (r != rec) return true;
  return false;
}

std::string UsersRule(const pel3dll::JudgedRecord& r) {
  xbase::Table& t = r.table;
  UserRow before;
  if (!r.before.empty()) before = RowOf([&](std::string_view c) { return Before(t, r.before, c); }, r.before[0] == '*');
  const UserRow after = RowOf([&](std::string_view c) { return t.fieldGet(t.fieldPos(c)); }, t.deleted());
  // The table is searched only when this change takes a keeper away; otherwise UserChangeRefusal
  // does not need the answer.
  const bool keeperGoes = KeepsTheSystem(before) && !KeepsTheSystem(after);
  return UserChangeRefusal(before, after, RulesEditor(), keeperGoes && AnotherKeeper(t, r.rec));
}

std::string GlassRule(const pel3dll::JudgedRecord& r) {
  // A new or already deleted record had no security to switch off.
  if (r.before.empty() || r.before[0] == '*') return {};
  xbase::Table& t = r.table;
  const runtime::Value was = Before(t, r.before, "SECURITY");
  if (!was.isLogic() || !was.logic()) return {};
  const runtime::Value now = t.fieldGet(t.fieldPos("SECURITY"));
  const bool on = !t.deleted() && now.isLogic() && now.logic();
  if (on || RulesEditor() == rights::kAllRights) return {};
  return kSecurityOffText;
}

// The comma gives the void call a value, so initialising this constant sets the rules.
[[maybe_unused]] const bool kRightsRules = (SetRightsRules(), true);

}  // namespace

bool KeepsTheSystem(const UserRow& row) {
  return row.present && !row.deleted && !row.inactive &&
         (SecurityWordFromValue(row.secmodule) & rights::kAllRights) == rights::kAllRights &&
         !runtime::AllTrim(row.userId).empty() && !runtime::AllTrim(row.password).empty();
}

std::string UserChangeRefusal(const UserRow& before, const UserRow& after, SecurityWord editor, bool anotherKeeper) {
  const bool moved = !before.present || before.deleted != after.deleted ||
                     runtime::Trim(before.userId) != runtime::Trim(after.userId) ||
                     runtime::Trim(before.password) != runtime::Trim(after.password) ||
                     before.inactive != after.inactive || before.secmodule != after.secmodule;
  // A commit that touches only other columns passes, whoever the editor is.
  if (!moved) return {};
  const SecurityWord was = before.present ? SecurityWordFromValue(before.secmodule) : 0;
  const SecurityWord now = SecurityWordFromValue(after.secmodule);
  if (BeyondEditor(was, editor) != 0) return kHoldsMoreText;
  // Only newly set bits count: from 0x100 to 0x300, given is 0x200, refused to an editor holding
  // just 0x100. Taking rights away passes here.
  if (editor != rights::kAllRights) {
    // "Disable Order Pricing" restricts: lifting it grants, unless the
    // editor is free of it himself.
    const SecurityWord given = now & ~was & ~rights::kDisableOrderPricing;
    const bool pricingFreed = (was & ~now & rights::kDisableOrderPricing) != 0;
    if ((given & ~editor) != 0 || (pricingFreed && (editor & rights::kDisableOrderPricing) != 0))
      return kNotYoursToGiveText;
  }
  if (KeepsTheSystem(before) && !KeepsTheSystem(after) && !anotherKeeper) return kLastAdministratorText;
  return {};
}

// Keeps the outer editor and points at its own word_, so nested editors must end in reverse order,
// on the thread that made them.
UsersEditor::UsersEditor(SecurityWord word) : word_(word), outer_(t_editor) { t_editor = &word_; }
UsersEditor::~UsersEditor() { t_editor = outer_; }

SecurityWord RulesEditor() {
  if (t_editor != nullptr) return *t_editor;
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  return app != nullptr ? static_cast<SecurityWord>(app->nSecurity) : rights::kAllRights;
}

void SetRightsRules() {
  pel3dll::SetCommitRule("EMPLOYEE", UsersRule);
  pel3dll::SetCommitRule("GLASS", GlassRule);
}

}  // namespace didodevo
