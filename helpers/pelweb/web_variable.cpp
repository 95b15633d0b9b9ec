#include "helpers/pelweb/web_variable.h"

#include <sodium.h>

#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
constexpr char kSeparator = '|';
constexpr size_t kMacHex = crypto_auth_hmacsha256_BYTES * 2;

std::string Encode(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '%') {
      out += "%25";
    } else if (c == kSeparator) {
      out += "%7C";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && s.substr(i, 3) == "%25") {
      out.push_back('%');
      i += 2;
    } else if (s[i] == '%' && (s.substr(i, 3) == "%7C" || s.substr(i, 3) == "%7c")) {
      out.push_back(kSeparator);
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string Mac(std::string_view text, std::string_view secret) {
  if (sodium_init() < 0) return {};  // idempotent
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  crypto_auth_hmacsha256_final(&st, mac);
  char hex[kMacHex + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return std::string(hex, kMacHex);
}
}  // namespace

WebVariable::WebVariable(std::string text) : cString_(std::move(text)) { ExtractVariable(); }

void WebVariable::ExtractVariable() {
  aArray_.assign(kStateElements, " ");
  std::string_view rest = cString_;
  int n = 0;
  while (n < kStateElements) {
    size_t bar = rest.find(kSeparator);
    if (bar == std::string_view::npos) {
      if (!rest.empty()) aArray_[n] = Decode(rest);
      break;
    }
    aArray_[n++] = Decode(rest.substr(0, bar));
    rest = rest.substr(bar + 1);
  }
}

const std::string& WebVariable::CreateVariable() {
  cString_.clear();
  for (int i = 0; i < kStateElements; ++i) {
    if (i > 0) cString_.push_back(kSeparator);
    cString_ += Encode(aArray_[i]);
  }
  return cString_;
}

void WebVariable::PutArray(std::vector<std::string> elements) {
  elements.resize(kStateElements, " ");
  aArray_ = std::move(elements);
}

bool WebVariable::PutArrayElement(std::string text, int n) {
  if (n < 1 || n > kStateElements) return false;
  aArray_[n - 1] = std::move(text);
  return true;
}

std::string WebVariable::GetArrayElement(int n) const {
  if (n < 1 || n > kStateElements) return {};
  return aArray_[n - 1];
}

std::string WebTimeStamp(runtime::Date date, int secondsSinceMidnight) {
  return runtime::DTOS(date) + std::to_string(secondsSinceMidnight);
}

std::string SignState(std::string_view stateText, std::string_view secret) {
  return std::string(stateText) + kSeparator + Mac(stateText, secret);
}

std::optional<std::string> VerifyState(std::string_view signedText, std::string_view secret) {
  if (secret.empty() || sodium_init() < 0) return std::nullopt;
  size_t bar = signedText.rfind(kSeparator);
  if (bar == std::string_view::npos || signedText.size() - bar - 1 != kMacHex) return std::nullopt;
  std::string_view text = signedText.substr(0, bar);
  std::string expected = Mac(text, secret);
  if (expected.size() != kMacHex) return std::nullopt;
  std::string given(signedText.substr(bar + 1));
  for (char& c : given) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  if (sodium_memcmp(expected.data(), given.data(), kMacHex) != 0) return std::nullopt;
  return std::string(text);
}

}  // namespace pelweb
