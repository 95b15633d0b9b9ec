/*
 * Turns amounts, dates and numbers into page text and fills the cell options that the pages build
 * their tables from. The functions share no state: Money goes through MoneyText, and Head and
 * PickCell go through Cell.
 */
#include "didodevo/web/cgi/portal_text.h"

#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"

namespace didodevo::web {

std::string Money(double amount) { return MoneyText(amount, "$999,999,999.99"); }

std::string MoneyText(double amount, std::string_view picture) {
  // The picture pads between the sign and the digits; a page shows them together.
  std::string text = runtime::AllTrim(runtime::Transform(runtime::Value(amount), picture));
  // A padded "$     1,234.50" becomes "$1,234.50"; a text that does not begin with "$" is only
  // trimmed at its ends.
  if (!text.empty() && text.front() == '$') text = "$" + runtime::AllTrim(text.substr(1));
  return text;
}

std::string DateText(runtime::Date date) { return date.isBlank() ? std::string() : runtime::DTOC(date); }

std::string Number(double n) { return runtime::AllTrim(runtime::Str(n, 12, 0)); }

const char* Stripe(int n) { return n % 2 == 0 ? "pelline1" : "pelline2"; }

pelweb::ColumnOptions Cell(std::string_view align, double width, bool bold, std::string_view cssClass) {
  pelweb::ColumnOptions o;
  o.align = std::string(align);
  o.width = width;
  o.bold = bold;
  o.cssClass = std::string(cssClass);
  return o;
}

// The empty class has to be passed: without it Cell would fall back to "pelcolumn1".
pelweb::ColumnOptions Head(std::string_view align, double width) { return Cell(align, width, false, ""); }

std::string PickCell(std::string_view value, double width) {
  // The rows' buttons share one name, so within a form the browser lets one be picked and sends
  // that one's value.
  pelweb::ColumnOptions o = Cell("C", width);
  o.name = "dispdet";
  o.input = true;
  o.inputType = "radio";
  o.division = true;
  return pelweb::HtmlColumn(value, o);
}

}  // namespace didodevo::web
