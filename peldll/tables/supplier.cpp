#include "peldll/tables/supplier.h"

namespace peldll {

SecretResult Supplier::WebPassword() { return RevealSecret(fieldGet("WEBPWORD").text()); }

SecretResult Supplier::SetWebPassword(std::string_view password) {
  if (password.size() > static_cast<size_t>(kWebPasswordLength)) {
    return SecretResult{false, {}, "The web password is longer than 20 characters"};
  }
  SecretResult r = ProtectSecret(password);
  if (!r.ok) return r;
  if (!fieldPut("WEBPWORD", r.text)) return SecretResult{false, {}, status().message()};
  return r;
}

}  // namespace peldll
