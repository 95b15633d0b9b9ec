#pragma once
// WebVariable: the state a web page carries to the next request (who is
// logged on, the client, the order in hand, the page's time stamp), as 21
// text elements joined by "|" into the value of the hidden field "pelstuff".
//
// Element 1 is the page's time stamp: the date as YYYYMMDD followed by the
// seconds since midnight (WebTimeStamp). A "|" or "%" inside an element is
// written as "%7C" or "%25" and read back as it was, so no element can
// shift the others. In a page the text travels signed (SignState): a state
// whose signature does not hold is refused (VerifyState) and the request
// is treated as having no state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace pelweb {

inline constexpr int kStateElements = 21;

class WebVariable {
 public:
  // Stores text and splits it, so the elements are ready to read.
  explicit WebVariable(std::string text = {});

  // Splits cString into fresh elements: each unfilled element is one blank,
  // elements past the 21st are dropped, an empty element between two "|"
  // is an empty text.
  void ExtractVariable();
  // Joins the 21 elements with "|" into cString and returns it.
  const std::string& CreateVariable();
  // Replaces the elements (cut or filled with one-blank elements to 21).
  void PutArray(std::vector<std::string> elements);
  // Stores text as element n when n is 1 to 21; false (nothing changed) otherwise.
  bool PutArrayElement(std::string text, int n);
  const std::vector<std::string>& GetArray() const { return aArray_; }
  // Element n (1 to 21); empty for any other n.
  std::string GetArrayElement(int n) const;
  const std::string& GetString() const { return cString_; }

 private:
  std::string cString_;
  std::vector<std::string> aArray_;
};

// The time stamp of element 1: DTOS of the date and the whole seconds.
std::string WebTimeStamp(runtime::Date date, int secondsSinceMidnight);

// The state text with its signature appended: "|" and the hex HMAC-SHA256
// of the text under the secret.
std::string SignState(std::string_view stateText, std::string_view secret);
// The state text when its signature holds (compared in constant time);
// empty when it is missing or wrong, or the secret is empty.
std::optional<std::string> VerifyState(std::string_view signedText, std::string_view secret);

}  // namespace pelweb
