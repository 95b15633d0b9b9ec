#include "peldll/tables/supplier.h"

namespace peldll {

SecretResult Supplier::WebPassword() { return RevealSecret(fieldGet("WEBPWORD").text()); }

SecretResult Supplier::SetWebPassword(std::string_view password) {
  if (password.size() > static_cast<size_t>(kWebPasswordLength)) {
    return SecretResult{false, {}, "The web password is longer than 20 characters"};
  }
  SecretResult r = ProtectSecret(password);
  if (!r.ok) return r;
  // A protected form cut to an older file's narrower column is lost for good.
  const int pos = fieldPos("WEBPWORD");
  const int width = pos > 0 ? field(pos).length : 0;
  if (pos > 0 && width < static_cast<int>(r.text.size())) {
    return SecretResult{false, {}, NarrowSecretColumn(cName, "WEBPWORD", width, r.text.size(), cDBFPath)};
  }
  if (!fieldPut("WEBPWORD", r.text)) return SecretResult{false, {}, status().message()};
  return r;
}

}  // namespace peldll
