#include "helpers/pelweb/field_record.h"

#include "platform/runtime/ascii.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
constexpr std::string_view kOpen = "<E>";
constexpr std::string_view kClose = "</E>";
constexpr int kLastKey = 143;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = runtime::ascii::ToUpper(c);
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool IsBlockName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!runtime::ascii::IsAlnum(c)) return false;
  }
  return true;
}

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}
}  // namespace

std::string EncodeFieldValue(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '<':
        out += "%3C";
        break;
      case '>':
        out += "%3E";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string DecodeFieldValue(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

bool IsRecordKey(std::string_view key) {
  if (key.size() != 4 || key[0] != 'G') return false;
  int n = 0;
  for (size_t i = 1; i < 4; ++i) {
    if (!runtime::ascii::IsDigit(key[i])) return false;
    n = n * 10 + (key[i] - '0');
  }
  return n <= kLastKey;
}

std::optional<std::string> EncodeElement(const PairList& pairs, std::string_view blockName) {
  std::string name = runtime::AllTrim(blockName);
  if (!IsBlockName(name)) return std::nullopt;
  std::string out = "<" + name + ">";
  for (const auto& [key, value] : pairs) {
    if (!IsRecordKey(key)) return std::nullopt;
    out += std::string(kOpen) + key + "=" + EncodeFieldValue(runtime::AllTrim(value)) + std::string(kClose);
  }
  return out + "</" + name + ">\r\n";
}

std::optional<std::string> EncodeHeader(const PairList& pairs) { return EncodeElement(pairs, "GHeader"); }
std::optional<std::string> EncodeItem(const PairList& pairs) { return EncodeElement(pairs, "GItem"); }
std::optional<std::string> EncodeService(const PairList& pairs) { return EncodeElement(pairs, "GService"); }
std::optional<std::string> EncodeAction(const PairList& pairs) { return EncodeElement(pairs, "GAct"); }

std::string DeCodeString(std::string_view text, std::string_view name) {
  std::string open = "<" + std::string(name) + ">";
  std::string close = "</" + std::string(name) + ">";
  size_t start = text.find(open);
  size_t end = text.find(close);
  if (start == std::string_view::npos || end == std::string_view::npos || end < start + open.size()) return {};
  return std::string(text.substr(start + open.size(), end - start - open.size()));
}

PairList DeCodeElements(std::string_view text, std::string_view blockName) {
  size_t count = Count(text, kOpen);
  PairList rows(count);
  std::string content = DeCodeString(text, blockName);
  size_t pos = 0;
  for (size_t row = 0; row < count; ++row) {
    size_t open = content.find(kOpen, pos);
    if (open == std::string::npos) break;
    size_t close = content.find(kClose, open + kOpen.size());
    if (close == std::string::npos) break;
    std::string_view element = std::string_view(content).substr(open + kOpen.size(), close - open - kOpen.size());
    size_t eq = element.find('=');
    if (eq != std::string_view::npos && IsRecordKey(element.substr(0, eq))) {
      rows[row] = {std::string(element.substr(0, eq)), DecodeFieldValue(element.substr(eq + 1))};
    }
    pos = close + kClose.size();
  }
  return rows;
}

std::string DeCodeValue(std::string_view key, const PairList& record) {
  for (const auto& [k, v] : record) {
    if (k.empty()) continue;
    if (k.compare(0, key.size(), key) == 0) return v;
  }
  return {};
}

}  // namespace pelweb
