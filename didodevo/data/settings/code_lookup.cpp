#include "didodevo/data/settings/code_lookup.h"

#include <sodium.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/table_make.h"
#include "peldll/tables/secret_box.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo {

namespace {

constexpr char kPurpose[] = "supervisor authorisation code look-up";
// The installation's salt rides in a row of its own, which no holder's pay
// number or look-up value can be.
constexpr double kSaltRow = -1;
constexpr std::string_view kSaltMark = "SALT";
// The look-up key costs one memory-hard hash of the code (the memory of
// the code's own hash, one pass), so that a try with the table and the
// installation key in hand costs what the look-up of a check does; with the
// holder's own hash after it a check stays within a quarter of a second.
constexpr unsigned long long kLookupOps = 1;
constexpr size_t kLookupMemory = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

// The table, made from its description in a folder set up before it existed.
std::unique_ptr<CODELOOK> OpenMade() {
  auto table = std::make_unique<CODELOOK>();
  if (table->isOpen()) return table;
  const xbase::TableSpec spec = CODELOOK::Description().Spec();
  (void)peldll::MakeTableWhole(pel3dll::CreateFilePath(pel3dll::SetDataPath(), spec.file), spec,
                               peldll::TableMaking::kData);
  table = std::make_unique<CODELOOK>();
  return table->isOpen() ? std::move(table) : nullptr;
}

// A row of the earlier form: the plain keyed hash of the code (lower-case
// hexadecimal), which a user holding the key could try every code against
// in minutes. This form writes upper case.
bool EarlierForm(const std::string& lookup) {
  if (lookup.empty() || lookup.compare(0, kSaltMark.size(), kSaltMark) == 0) return false;
  return std::any_of(lookup.begin(), lookup.end(), [](char c) { return c >= 'a' && c <= 'f'; });
}

// Blanked before deleted, so the file keeps nothing of an earlier row.
void ClearEarlierRows(CODELOOK& table) {
  for (uint32_t r = 1; r <= table.table().recCount(); ++r) {
    if (!table.goTo(r) || table.deleted() || !EarlierForm(runtime::AllTrim(table.fieldGet("LOOKUP").text()))) continue;
    pel3dll::RecordEdit edit(table, pel3dll::EditMode::kLock, nullptr, false);
    if (!edit) continue;  // held elsewhere: the next process clears it
    edit.put("LOOKUP", runtime::Value(std::string()));
    edit.deleteRecord();
    (void)edit.commit();
  }
}

std::optional<std::string> SaltHeld(CODELOOK& table) {
  if (!table.setOrder("PAY_NO") || !table.seek(runtime::Value(kSaltRow)) || table.eof() ||
      table.fieldGet("PAY_NO").number() != kSaltRow)
    return std::nullopt;
  const std::string text = runtime::AllTrim(table.fieldGet("LOOKUP").text());
  if (text.size() != kSaltMark.size() + 2 * crypto_pwhash_SALTBYTES ||
      text.compare(0, kSaltMark.size(), kSaltMark) != 0)
    return std::nullopt;
  std::string salt(crypto_pwhash_SALTBYTES, '\0');
  size_t length = 0;
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(salt.data()), salt.size(), text.data() + kSaltMark.size(),
                     text.size() - kSaltMark.size(), nullptr, &length, nullptr) != 0 ||
      length != salt.size())
    return std::nullopt;
  return salt;
}

std::string Hex(const unsigned char* bytes, size_t size) {
  std::string hex(2 * size + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.resize(2 * size);
  return hex;
}

// The installation's salt, made at the table's first use by this form.
// Rows of the earlier form are cleared once a process and folder; their
// holders get rows of this form when their codes next verify by the walk.
std::optional<std::string> InstallationSalt() {
  if (sodium_init() < 0) return std::nullopt;
  std::unique_ptr<CODELOOK> made = OpenMade();
  if (!made) return std::nullopt;
  static std::mutex mutex;
  static std::set<std::string> cleared;
  {
    const std::lock_guard<std::mutex> hold(mutex);
    if (cleared.insert(pel3dll::SetDataPath()).second) ClearEarlierRows(*made);
  }
  if (std::optional<std::string> salt = SaltHeld(*made)) return salt;
  unsigned char raw[crypto_pwhash_SALTBYTES];
  randombytes_buf(raw, sizeof raw);
  {
    pel3dll::RecordEdit edit(*made, pel3dll::EditMode::kAppend, nullptr, false);
    if (!edit) return std::nullopt;
    edit.put("PAY_NO", runtime::Value(kSaltRow));
    edit.put("LOOKUP", runtime::Value(std::string(kSaltMark) + runtime::Upper(Hex(raw, sizeof raw))));
    if (!edit.commit()) return std::nullopt;
  }
  // Of two workstations making one at once, both take the one the index holds.
  return SaltHeld(*made);
}

}  // namespace

std::optional<std::string> AuthCodeLookup(double code) {
  const std::string key = AuthCodeKey(code);
  if (key.empty()) return std::nullopt;
  const std::optional<std::string> salt = InstallationSalt();
  if (!salt) return std::nullopt;
  unsigned char stretched[32];
  if (crypto_pwhash(stretched, sizeof stretched, key.data(), key.size(),
                    reinterpret_cast<const unsigned char*>(salt->data()), kLookupOps, kLookupMemory,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  std::string hex = Hex(stretched, sizeof stretched);
  sodium_memzero(stretched, sizeof stretched);
  const peldll::SecretResult r = peldll::KeyedLookup(kPurpose, hex);
  sodium_memzero(hex.data(), hex.size());
  if (!r.ok) return std::nullopt;
  return runtime::Upper(r.text);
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
