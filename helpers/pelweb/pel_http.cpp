/*
 * Carries one web request from its posted fields to the page or enciphered message sent back.
 * ReadNewFile and ReadNewMessage both go through TakePage, which sets the page text and its lines
 * together; the handler then calls GetMacro, fills copies of the record template with PutField and
 * puts the joined result back with PutPage. PageDecrypt has to come before the read it is meant
 * for. ReadState has to come before PageExpired, which judges the time stamp held in oState. Later
 * changes to the page text do not touch the lines that GetALine and the element methods read.
 */
#include "helpers/pelweb/pel_http.h"

#include <ctime>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pelweb/html_escape.h"
#include "helpers/pelweb/text_encoders.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
constexpr std::string_view kStateField = "pelstuff";
constexpr std::string_view kMacroOpen = "{MACRO_RECORD}";
constexpr std::string_view kMacroClose = "{/MACRO}";

// The name a button posts under: an image button's ".x"/".y" dropped.
std::string BaseName(const std::string& name, bool trim) {
  // "Save.x" and "Save.y" both become "Save". Names cut here are returned untrimmed, whatever trim
  // says.
  if (name.find(".x") != std::string::npos || name.find(".y") != std::string::npos) {
    return name.substr(0, name.size() - 2);
  }
  return trim ? runtime::AllTrim(name) : name;
}

std::string Quoted(std::string_view s) { return "\"" + HtmlEscape(s) + "\""; }

// Digits with at most one decimal point, as a clock's seconds are written.
bool IsSeconds(std::string_view text) {
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}
}  // namespace

// The base class is built first, so parameters() already holds the parsed form when aParams is
// filled from it.
PelHTTP::PelHTTP(net::CgiRequest request, WebSettings settings, const net::FormLimits& limits)
    : net::CgiContext(std::move(request), limits), aParams(parameters()), settings_(std::move(settings)) {}

bool PelHTTP::ReadState() {
  std::optional<std::string> state = VerifyState(parameterValue(kStateField), settings_.stateSecret);
  // oState is replaced even when the signature fails, so no earlier state survives a bad one.
  oState = WebVariable(state.value_or(std::string()));
  return state.has_value();
}

std::string PelHTTP::SignedState() { return SignState(oState.CreateVariable(), settings_.stateSecret); }

std::string PelHTTP::StateField() { return Quoted(SignedState()); }

// Deciphering comes before any member is changed, so a text that fails to open leaves page, lines
// and count as they were. The source name serves the log line.
void PelHTTP::TakePage(std::string text, std::string_view source) {
  if (lEncrypted_) {
    runtime::CryptOpened opened = runtime::CryptOpen(text, settings_.cipherKey);
    if (!opened.ok) {
      pel3dll::LogMessage("Cannot Decipher : " + std::string(source) + ": " + opened.error);
      return;
    }
    text = std::move(opened.text);
  }
  cPage_ = std::move(text);
  ALINES_.clear();
  size_t start = 0;
  // "A", CR LF, "B", CR LF, "C" gives the lines A and B and a count of 2; C stays in the page text
  // alone.
  for (size_t end = cPage_.find("\r\n"); end != std::string::npos; end = cPage_.find("\r\n", start)) {
    ALINES_.push_back(cPage_.substr(start, end - start));
    start = end + 2;
  }
  nLines_ = static_cast<int>(ALINES_.size());
}

void PelHTTP::ReadNewFile(std::string_view fileName) {
  std::string text = File2String(fileName);
  if (text.empty()) {
    pel3dll::LogMessage("Unable To Read : " + std::string(fileName));
    return;
  }
  TakePage(std::move(text), fileName);
}

void PelHTTP::ReadNewMessage() {
  if (rawData().empty()) return;
  TakePage(rawData(), "request");
}

// Parameters are walked in the outer loop, so the earliest matching parameter decides, not the
// order of the wanted names. With parameters "id" and "Save.x", wanting "save" gives 2.
int PelHTTP::CheckParameter(const std::vector<std::string>& wanted) const {
  for (size_t i = 0; i < aParams.size(); ++i) {
    std::string base = runtime::Upper(BaseName(aParams[i].first, true));
    for (const std::string& w : wanted) {
      std::string want = runtime::Upper(runtime::AllTrim(w));
      if (!want.empty() && base.compare(0, want.size(), want) == 0) return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

bool PelHTTP::CheckParameterPrefix(std::string_view prefix) const {
  std::string want = runtime::Upper(runtime::Trim(prefix));
  if (runtime::AllTrim(want).empty()) return false;
  for (const Parameter& p : aParams) {
    // Names are left untrimmed here, so a leading blank in a parameter's name counts in the
    // comparison.
    if (runtime::Upper(runtime::Left(BaseName(p.first, false), static_cast<int>(want.size()))) == want) return true;
  }
  return false;
}

bool PelHTTP::PageExpired() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0. The time is local, so the stamp has to be in
  // local time as well.
  runtime::Date today = runtime::Date::FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return PageExpiredAt(today, tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec);
}

bool PelHTTP::PageExpiredAt(runtime::Date today, double secondsSinceMidnight) const {
  // The first state element is the stamp: eight characters of date, then up to eight of seconds
  // since midnight.
  std::string stamp = oState.GetArrayElement(1);
  runtime::Date date = runtime::STOD(runtime::SubStr(stamp, 1, 8));
  // A page made in the first second after midnight carries seconds of 0:
  // a stamp all the same. Only seconds missing (or not a number) are none.
  const std::string secondsText = runtime::AllTrim(runtime::SubStr(stamp, 9, 8));
  if (!IsSeconds(secondsText)) return CheckParameter({"LogonLogon"}) == 0;
  double seconds = runtime::Val(secondsText);
  if (date.isBlank()) return true;
  // Whole days and seconds are joined into one age. A page stamped at 86390 yesterday and seen at
  // 10 today is 86400 + 10 - 86390 = 20 seconds old. A negative age, a stamp from the future,
  // counts as expired.
  double age = (static_cast<double>(today.julian()) - date.julian()) * 86400 + secondsSinceMidnight - seconds;
  return !(age >= 0 && age <= kPageLifetime);
}

const std::string& PelHTTP::GetMacro() {
  // The upper-cased copy serves the search alone; the pieces are cut from cPage_ at the same
  // positions, which keeps their letter case. The closing tag is sought after the opening one, so
  // a stray earlier one is passed over.
  std::string upper = runtime::Upper(cPage_);
  size_t open = upper.find(kMacroOpen);
  size_t close = open == std::string::npos ? std::string::npos : upper.find(kMacroClose, open + kMacroOpen.size());
  if (close == std::string::npos) {
    cMacroBlock_.clear();
    cMacro_.clear();
  } else {
    cMacroBlock_ = cPage_.substr(open, close + kMacroClose.size() - open);
    cMacro_ = cPage_.substr(open + kMacroOpen.size(), close - open - kMacroOpen.size());
  }
  return cMacro_;
}

// Needs GetMacro first, and the block still standing in the page exactly as it was found. The
// count is stored even when there is no block.
void PelHTTP::PutPage(int count, std::string_view text) {
  nLines_ = count;
  if (!cMacroBlock_.empty()) cPage_ = runtime::StrTran(cPage_, cMacroBlock_, text);
}

std::string PelHTTP::PutField(std::string_view page, std::string_view placeholder, const runtime::Value& value,
                              std::string_view type, std::string_view picture) const {
  // The order of the tests matters: a picture overrides the type, and "N" and "D" come before the
  // empty test, so a zero number is written as a number and not as "&nbsp;".
  std::string replacement;
  if (!picture.empty()) {
    replacement = HtmlEscape(runtime::Transform(value, picture));
  } else if (type == "N") {
    replacement = runtime::AllTrim(runtime::Str(value.number()));
  } else if (type == "D") {
    replacement = runtime::DTOC(value.date());
  } else if (value.isEmpty()) {
    replacement = "&nbsp;";
  } else if (type == "M") {
    replacement = HtmlEscape(runtime::AllTrim(value.text()));
  } else if (type == "P") {
    replacement = Quoted(runtime::Proper(runtime::AllTrim(value.text())));
  } else if (type == "C") {
    replacement = Quoted(runtime::AllTrim(value.text()));
  } else if (type == "L") {
    replacement = "Y";
  }
  return runtime::StrTran(page, placeholder, replacement);
}

std::string PelHTTP::GetALine(int n) const {
  // Both bounds are needed, since PutPage can set a count larger than the number of lines held.
  if (n < 1 || n > nLines_ || n > static_cast<int>(ALINES_.size())) return {};
  return ALINES_[static_cast<size_t>(n) - 1];
}

// The returned list is the member itself, so the next ElementExtract or a successful ElementSearch
// overwrites it.
const PairList& PelHTTP::ElementExtract(int line, std::string_view blockName) {
  aElements_ = DeCodeElements(GetALine(line), blockName);
  return aElements_;
}

std::string PelHTTP::ElementSearch(std::string_view blockName, std::string_view key) {
  // Key "Qty" looks for "<E>Qty=", so a longer name ending in Qty does not match. When no line
  // matches, aElements_ keeps its former content.
  std::string marker = "<E>" + runtime::AllTrim(key) + "=";
  for (const std::string& line : ALINES_) {
    if (line.find(marker) != std::string::npos) {
      aElements_ = DeCodeElements(line, blockName);
      return ElementValue(key);
    }
  }
  return {};
}

// Enciphers whether or not PageDecrypt was called; that switch governs reading alone.
void PelHTTP::WriteEncrypted(std::string_view text) { write(runtime::CryptSeal(text, settings_.cipherKey)); }

}  // namespace pelweb
