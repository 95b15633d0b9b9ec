#pragma once
// Texts placed into HTML: every inserted text is escaped, so a value can
// never close its element or attribute and add markup of its own.
#include <string>
#include <string_view>

namespace pelweb {

// & < > " and ' as character references; safe in element content and in a
// quoted attribute value.
std::string HtmlEscape(std::string_view text);

// A link address taken from data: kept when it is relative (no scheme) or
// uses http, https or mailto; anything else ("javascript:", "data:") gives
// "#". Blanks around it are removed. Not yet escaped.
std::string SafeLink(std::string_view address);

}  // namespace pelweb
