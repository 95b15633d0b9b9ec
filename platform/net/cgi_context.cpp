#include "platform/net/cgi_context.h"

#include <cstdlib>
#include <istream>
#include <ostream>

namespace net {

namespace {
constexpr std::string_view kDefaultHeader = "Content-Type: text/html; charset=utf-8\r\n\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUrlEncodedForm(std::string_view contentType) {
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  if (contentType.size() < kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    char c = contentType[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kForm[i]) return false;
  }
  return contentType.size() == kForm.size() || contentType[kForm.size()] == ';';
}
// text cut to at most max bytes, never inside a UTF-8 sequence.
std::string Capped(std::string text, size_t max) {
  if (text.size() <= max) return text;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}
}  // namespace

CgiRequest ReadCgiRequest(std::istream& in, std::size_t maxBody) {
  CgiRequest r;
  r.method = Env("REQUEST_METHOD");
  for (char& c : r.method) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  r.queryString = Env("QUERY_STRING");
  r.contentType = Env("CONTENT_TYPE");
  r.scriptPath = Env("SCRIPT_FILENAME");
  r.scriptName = Env("SCRIPT_NAME");
  r.remoteAddr = Env("REMOTE_ADDR");
  r.cookies = Env("HTTP_COOKIE");
  std::string https = Env("HTTPS");
  for (char& c : https) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  r.https = !https.empty() && https != "off";
  std::string length = Env("CONTENT_LENGTH");
  char* end = nullptr;
  unsigned long long n = length.empty() ? 0 : std::strtoull(length.c_str(), &end, 10);
  if (end != nullptr && *end != '\0') n = 0;
  if (n > maxBody) {
    r.tooLarge = true;
    n = maxBody;
  }
  if (n > 0) {
    r.body.resize(static_cast<size_t>(n));
    in.read(r.body.data(), static_cast<std::streamsize>(n));
    r.body.resize(static_cast<size_t>(in.gcount()));
  }
  return r;
}

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  ParseUrlEncoded(text, FormLimits{}, pairs);
  return pairs;
}

void ParseUrlEncoded(std::string_view text, const FormLimits& limits,
                     std::vector<std::pair<std::string, std::string>>& pairs) {
  size_t start = 0;
  while (start <= text.size() && pairs.size() < limits.maxParameters) {
    size_t amp = text.find('&', start);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view part = text.substr(start, amp - start);
    if (!part.empty()) {
      size_t eq = part.find('=');
      if (eq == std::string_view::npos) {
        pairs.emplace_back(Capped(UrlDecode(part), limits.maxName), std::string());
      } else {
        pairs.emplace_back(Capped(UrlDecode(part.substr(0, eq)), limits.maxName),
                           Capped(UrlDecode(part.substr(eq + 1)), limits.maxValue));
      }
    }
    start = amp + 1;
  }
}

CgiContext::CgiContext(CgiRequest request, const FormLimits& limits)
    : request_(std::move(request)), header_(kDefaultHeader) {
  ParseUrlEncoded(request_.queryString, limits, parameters_);
  if (request_.method == "POST" && IsUrlEncodedForm(request_.contentType)) {
    ParseUrlEncoded(request_.body, limits, parameters_);
  }
}

std::string CgiContext::parameterValue(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.first == name) return p.second;
  }
  return {};
}

bool CgiContext::hasParameter(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.first == name) return true;
  }
  return false;
}

void CgiContext::setHeader(std::string_view header) {
  header_.assign(header);
  if (header_.size() < kHeaderEnd.size() ||
      header_.compare(header_.size() - kHeaderEnd.size(), kHeaderEnd.size(), kHeaderEnd) != 0) {
    while (!header_.empty() && (header_.back() == '\r' || header_.back() == '\n')) header_.pop_back();
    header_.append(kHeaderEnd);
  }
}

void CgiContext::send(std::ostream& out) const {
  out.write(header_.data(), static_cast<std::streamsize>(header_.size()));
  out.write(response_.data(), static_cast<std::streamsize>(response_.size()));
  out.flush();
}

}  // namespace net
