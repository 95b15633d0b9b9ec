#pragma once
// PelHTTP: the page engine of the web mode, one object per request, on the
// CGI request context.
//
// It reads a page template from a file, or a partner's field-encoded
// message from the request body, into a page text and its lines (both
// optionally enciphered with the string cipher under WebCipherKey); fills
// placeholders ("{pagebody}", matched with exact case) with formatted,
// HTML-escaped values; repeats the one block between "{MACRO_RECORD}" and
// "{/MACRO}" (tags in any letter case) once per record; tests the request's
// buttons; checks the page's age against the signed state it carried; and
// writes an enciphered reply.
//
// A template's lines end with CR LF; text after the last CR LF is in the
// page but in no line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/web_settings.h"
#include "helpers/pelweb/web_variable.h"
#include "platform/net/cgi_context.h"
#include "platform/runtime/value.h"

namespace pelweb {

// A page is valid for this many seconds after its time stamp.
inline constexpr double kPageLifetime = 6000;

class PelHTTP : public net::CgiContext {
 public:
  // limits caps the form the request carries (none by default).
  PelHTTP(net::CgiRequest request, WebSettings settings, const net::FormLimits& limits = {});

  // The request's form parameters (filled from the request; the handler may
  // replace them), the state record, and the tables the handler collects
  // for the page body.
  std::vector<Parameter> aParams;
  WebVariable oState;
  std::vector<std::string> ATABLES;

  // Reads the posted "pelstuff" into oState. True when its signature holds;
  // otherwise (absent, altered, forged) oState is left with no state and
  // false: the page then counts as expired, as a page without a time stamp.
  bool ReadState();
  // oState joined and signed: the value for the next page's "pelstuff".
  std::string SignedState();
  // SignedState as a quoted, escaped attribute value, for "value={variables}".
  std::string StateField();

  // Reads a template file into the page and its lines. An empty or
  // unreadable file logs "Unable To Read : <file name>" and keeps the page.
  void ReadNewFile(std::string_view fileName);
  // The same with the request body; nothing happens for an empty body.
  void ReadNewMessage();
  // Templates and messages read from now on are sealed under WebCipherKey.
  // One that fails to open (altered, or sealed under another key) logs
  // "Cannot Decipher : <file name or "request">: <why>" and keeps the page.
  void PageDecrypt() { lEncrypted_ = true; }
  // Does nothing: a page is decoded as it is read.
  void PageDecode() {}

  // The position (1-based) in aParams of the first parameter whose base
  // name matches one of the wanted names, upper-cased and trimmed (equal,
  // or beginning with it); 0 when none does. An image button "n" posts
  // "n.x" and "n.y": a name holding ".x" or ".y" has its last two
  // characters dropped. Blank wanted names match nothing.
  int CheckParameter(const std::vector<std::string>& wanted) const;
  // True when some parameter's base name begins with the prefix (trailing
  // blanks dropped), letter case ignored; false for a blank prefix.
  bool CheckParameterPrefix(std::string_view prefix) const;

  // True unless oState's time stamp is between 0 and 6000 seconds old, the
  // two times compared as absolute times (across midnight and the year). A
  // stamp without seconds (or with seconds that are not a number) is
  // expired except on the logon request (a parameter "LogonLogon"); one made
  // at midnight, seconds 0, is a stamp like any other.
  bool PageExpired() const;
  bool PageExpiredAt(runtime::Date today, double secondsSinceMidnight) const;

  // Finds the repeating block: cMacroBlock is it with its tags, cMacro the
  // record template between them; both empty without the two tags.
  const std::string& GetMacro();
  const std::string& cMacro() const { return cMacro_; }
  const std::string& cMacroBlock() const { return cMacroBlock_; }
  // Replaces every occurrence of cMacroBlock in the page by text and sets
  // the line count to count; nothing when there is no block.
  void PutPage(int count, std::string_view text);

  // page with every occurrence of placeholder replaced by value formatted:
  // with a picture, Transform; type "N" the number without blanks; "D" the
  // date; an empty value "&nbsp;"; "M" the text trimmed; "P" trimmed in
  // proper case and quoted; "C" trimmed and quoted; "L" "Y"; any other type
  // nothing. Every text is HTML-escaped. The page itself is not changed.
  std::string PutField(std::string_view page, std::string_view placeholder, const runtime::Value& value,
                       std::string_view type, std::string_view picture = {}) const;

  const std::string& PageGet() const { return cPage_; }
  void PagePut(std::string page) { cPage_ = std::move(page); }
  std::string ParameterValueGet(std::string_view name) const { return parameterValue(name); }
  int NumberOfLines() const { return nLines_; }
  // Line n (1 to NumberOfLines); empty otherwise.
  std::string GetALine(int n) const;

  // Decodes the named block of line n into aElements and returns it.
  const PairList& ElementExtract(int line, std::string_view blockName);
  // The value of key in aElements (as DeCodeValue).
  std::string ElementValue(std::string_view key) const { return DeCodeValue(key, aElements_); }
  // The value of key in the named block of the first line holding
  // "<E>" key "="; the search ends at that line. Empty when no line holds it.
  std::string ElementSearch(std::string_view blockName, std::string_view key);
  const PairList& aElements() const { return aElements_; }

  void RawDataPut(std::string text) { setRawData(std::move(text)); }
  // Writes text enciphered under WebCipherKey as the response body.
  void WriteEncrypted(std::string_view text);

  const WebSettings& settings() const { return settings_; }

 private:
  void TakePage(std::string text, std::string_view source);

  WebSettings settings_;
  std::string cPage_;
  int nLines_ = 0;
  std::string cMacro_;
  std::string cMacroBlock_;
  std::vector<std::string> ALINES_;
  bool lEncrypted_ = false;
  PairList aElements_;
};

}  // namespace pelweb
