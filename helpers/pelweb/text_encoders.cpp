/*
 * Builds and reads separator-joined text lists and loads whole files. The list encoders trim each
 * value, pass it through HTMLValueEncode with the list's own separator and join the parts with
 * Joined. HTMLValueDecode undoes the encoding of one level, so a reader splits first and decodes
 * afterwards. Keys are written as given and must not hold "=" or the separator.
 */
#include "helpers/pelweb/text_encoders.h"

#include <filesystem>
#include <fstream>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out += parts[i];
  }
  return out;
}
// The mask keeps the low four bits, so HTMLValueEncode can pass a whole byte for the second digit:
// "=" is 0x3D and gives "3", then "D".
char Hex(int n) { return "0123456789ABCDEF"[n & 15]; }
int Unhex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string HTMLValueEncode(std::string_view value, std::string_view separator) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // "%" has to be encoded as well, or a value holding "%41" would decode to "A". With separator
    // "~", the value "a~b=1" becomes "a%7Eb%3D1". In a longer separator each character is encoded.
    if (c == '%' || c == '&' || c == '=' || separator.find(c) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(Hex(static_cast<unsigned char>(c) >> 4));
      out.push_back(Hex(static_cast<unsigned char>(c)));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string HTMLValueDecode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    int high, low;
    // Needs two hex digits after the "%"; a cut-off "%4" or a "%zz" is copied as it stands. A
    // decoded character is not looked at again, so "%2541" gives "%41" and not "A".
    if (value[i] == '%' && i + 2 < value.size() && (high = Unhex(value[i + 1])) >= 0 &&
        (low = Unhex(value[i + 2])) >= 0) {
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

std::string HTMLEncode3(const PairList& pairs, std::string_view separator) {
  std::vector<std::string> parts;
  for (const auto& [key, value] : pairs)
    parts.push_back(key + "=" + HTMLValueEncode(runtime::AllTrim(value), separator));
  return Joined(parts, separator);
}

std::string HTMLEncodeS1(const PairList& pairs) { return HTMLEncode3(pairs, "&"); }
std::string HTMLEncodeS2(const PairList& pairs) { return HTMLEncode3(pairs, "~"); }
std::string HTMLEncodeS3(const PairList& pairs) { return HTMLEncode3(pairs, "`"); }
std::string HTMLEncodeS4(const PairList& pairs) { return HTMLEncode3(pairs, "^"); }
std::string HTMLEncodeS(const PairList& pairs) { return HTMLEncode3(pairs, "|"); }
std::string HTMLEncodeS5(const PairList& pairs) { return HTMLEncode3(pairs, "|"); }

std::string HTMLEncode2(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                        std::string_view separator) {
  std::vector<std::string> parts;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The keys set the length: values beyond the last key are left out.
    parts.push_back(keys[i] + "=" +
                    HTMLValueEncode(i < values.size() ? runtime::AllTrim(values[i]) : std::string(), separator));
  }
  return Joined(parts, separator);
}

std::string HTMLEncode1(const std::vector<std::string>& values, std::string_view separator) {
  std::vector<std::string> parts;
  // Trim removes trailing blanks and AllTrim would remove leading ones too, so leading blanks
  // survive in this list.
  for (const std::string& v : values) parts.push_back(HTMLValueEncode(runtime::Trim(v), separator));
  return Joined(parts, separator);
}

std::string HTMLEncodeError(std::string_view explanation, int number, std::string_view extra) {
  std::string out = "QORTAErrorCode=" + std::to_string(number) +
                    "&QORTAErrorExplanation=" + HTMLValueEncode(runtime::Trim(explanation), "&");
  // Extra is appended unencoded, since encoding it would destroy its own "=" and "&"; its values
  // must be encoded already.
  if (!extra.empty()) out += "&" + std::string(extra);
  return out;
}

std::string HTMLGetString(std::string_view text, char delimiter) {
  size_t first = text.find(delimiter);
  if (first == std::string_view::npos) return {};
  // Starting two places on means an adjacent delimiter does not close the text: "a|b|c" gives "b",
  // while "a||b|" gives "|b".
  size_t second = text.find(delimiter, first + 2);
  if (second == std::string_view::npos) return {};
  return std::string(text.substr(first + 1, second - first - 1));
}

// An empty file also gives an empty text without a log line, so callers cannot tell it from a
// missing one by the result.
std::string File2String(std::string_view fileName) {
  std::string name = runtime::AllTrim(fileName);
  std::error_code ec;
  if (name.empty() || !std::filesystem::exists(name, ec)) return {};
  std::ifstream in;
  // A folder is never opened, so it falls into the open error below.
  if (std::filesystem::is_regular_file(name, ec)) in.open(name, std::ios::binary);
  if (!in.is_open()) {
    pel3dll::LogMessage(name + " - File Open Error");
    return {};
  }
  // The size is taken by seeking to the end; binary mode keeps it equal to the bytes read and
  // leaves CR LF intact for PelHTTP's line splitting.
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (length < 0) {
    pel3dll::LogMessage(name + " - Read Error");
    return {};
  }
  std::string text(static_cast<size_t>(length), '\0');
  in.read(text.data(), length);
  if (in.gcount() < length) {
    // Cuts off the zero bytes that the short read did not fill.
    text.resize(static_cast<size_t>(in.gcount()));
    pel3dll::LogMessage(name + " - Read Error");
  }
  return text;
}

}  // namespace pelweb
