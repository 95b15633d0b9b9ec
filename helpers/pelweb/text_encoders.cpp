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
}  // namespace

std::string HTMLEncode3(const PairList& pairs, std::string_view separator) {
  std::vector<std::string> parts;
  for (const auto& [key, value] : pairs) parts.push_back(key + "=" + runtime::AllTrim(value));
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
    parts.push_back(keys[i] + "=" + (i < values.size() ? runtime::AllTrim(values[i]) : std::string()));
  }
  return Joined(parts, separator);
}

std::string HTMLEncode1(const std::vector<std::string>& values, std::string_view separator) {
  std::vector<std::string> parts;
  for (const std::string& v : values) parts.push_back(runtime::Trim(v));
  return Joined(parts, separator);
}

std::string HTMLEncodeError(std::string_view explanation, int number, std::string_view extra) {
  std::string out = "QORTAErrorCode=" + std::to_string(number) + "&QORTAErrorExplanation=" + runtime::Trim(explanation);
  if (!extra.empty()) out += "&" + std::string(extra);
  return out;
}

std::string HTMLGetString(std::string_view text, char delimiter) {
  size_t first = text.find(delimiter);
  if (first == std::string_view::npos) return {};
  size_t second = text.find(delimiter, first + 2);
  if (second == std::string_view::npos) return {};
  return std::string(text.substr(first + 1, second - first - 1));
}

std::string File2String(std::string_view fileName) {
  std::string name = runtime::AllTrim(fileName);
  std::error_code ec;
  if (name.empty() || !std::filesystem::exists(name, ec)) return {};
  std::ifstream in;
  if (std::filesystem::is_regular_file(name, ec)) in.open(name, std::ios::binary);
  if (!in.is_open()) {
    pel3dll::LogMessage(name + " - File Open Error");
    return {};
  }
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
    text.resize(static_cast<size_t>(in.gcount()));
    pel3dll::LogMessage(name + " - Read Error");
  }
  return text;
}

}  // namespace pelweb
