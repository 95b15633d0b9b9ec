#include "helpers/pelweb/html_page.h"

#include <ctime>

#include "helpers/pelweb/html_escape.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
constexpr std::string_view kCrLf = "\r\n";
constexpr int kPageWidth = 750;

std::string Num(double n) { return runtime::AllTrim(runtime::Str(n)); }

std::string Text(std::string_view s) { return HtmlEscape(runtime::AllTrim(s)); }

std::string Attr(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + HtmlEscape(value) + "\"";
}

std::string AlignLetter(std::string_view align) { return runtime::Upper(runtime::AllTrim(align)); }

std::string AlignAttr(std::string_view align) {
  std::string a = AlignLetter(align);
  if (a == "R") return " align=\"right\"";
  if (a == "C") return " align=\"center\"";
  if (a == "L") return " align=\"left\"";
  return {};
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

std::string TitleRow(std::string_view title) {
  return "<tr><td colspan=2 ><br><b>" + Text(title) + "</b></td></tr>" + std::string(kCrLf);
}

std::string InTableRow(std::string_view markup) { return "<tr><td>" + std::string(markup) + "</td></tr>"; }

std::string LabelLine(std::string_view label, std::string_view value) {
  int n = static_cast<int>(runtime::AllTrim(label).size()) + 5;
  int m = static_cast<int>(runtime::AllTrim(value).size());
  int unit = kPageWidth / (n + m);
  int labelWidth = n * unit;
  ColumnOptions left;
  left.align = "R";
  left.width = labelWidth;
  ColumnOptions right;
  right.align = "L";
  right.width = kPageWidth - labelWidth;
  right.bold = true;
  Markup cells = {HtmlColumn(std::string(label) + " : ", left), HtmlColumn(value, right)};
  return "<table border=\"0\" cellspacing=\"2\" cellpadding=\"2\" CLASS=\"pelpage\">" + std::string(kCrLf) +
         HtmlLine("L", cells, "pelpage") + std::string(kCrLf) + "</table>";
}
}  // namespace

std::string HtmlTable(double padding, double spacing, double border, double width, const Markup& rows) {
  std::string out = "<table cellpadding=\"" + Num(padding) + "\" cellspacing=\"" + Num(spacing) + "\" border=\"" +
                    Num(border) + "\" width=\"" + Num(width) + "\">" + std::string(kCrLf);
  for (const std::string& r : rows) out += r;
  return out + "</table>" + std::string(kCrLf);
}

std::string HtmlHeading(std::string_view text, std::string_view align, bool bold, double span,
                        std::string_view cssClass) {
  std::string out = "<tr" + Attr("class", runtime::AllTrim(cssClass)) + AlignAttr(align);
  if (span != 0) out += " colspan=\"" + Num(span) + "\"";
  out += bold ? "><td><b>" + Text(text) + "</b></td>" : "><td>" + Text(text) + "</td>";
  return out + std::string(kCrLf) + " </tr>";
}

std::string HtmlLine(std::string_view align, const Markup& cells, std::string_view cssClass) {
  std::string out = "<tr" + Attr("class", runtime::AllTrim(cssClass)) + AlignAttr(align) + ">" + std::string(kCrLf);
  for (const std::string& c : cells) out += c + std::string(kCrLf);
  return out + std::string(kCrLf) + " </tr>";
}

std::string HtmlColumn(std::string_view text, const ColumnOptions& o) {
  std::string cssClass = runtime::AllTrim(o.cssClass);
  std::string name = runtime::AllTrim(o.name);
  bool download = AlignLetter(o.align) == "U";
  std::string out = cssClass.empty() ? "<td" : "<td" + Attr("class", cssClass);
  if (o.width != 0) out += " width=\"" + Num(o.width) + "\"";
  if (o.division) out += "><div";
  out += download ? std::string(" align=\"center\"") : AlignAttr(o.align);
  if (!o.input && !name.empty()) out += Attr("name", name);
  out += ">";
  if (download) {
    out += "<br><a href=\"" + HtmlEscape(SafeLink(text)) + "\">DownLoad Link - Click Here To Download</a><br>";
  }
  if (o.input) {
    out += "<input";
    std::string type = runtime::AllTrim(o.inputType);
    if (!type.empty()) out += Attr("type", type);
    if (o.maxLength != 0) out += " maxlength=\"" + Num(o.maxLength) + "\"";
    if (o.size != 0) out += " size=\"" + Num(o.size) + "\"";
    if (!cssClass.empty()) out += Attr("class", cssClass);
    if (!name.empty()) out += Attr("name", name);
    out += Attr("value", runtime::AllTrim(text)) + ">";
  } else if (!download && !runtime::AllTrim(text).empty()) {
    out += o.bold ? "<strong>" + Text(text) + "</strong>" : Text(text);
  }
  if (o.division) out += "</div>";
  return out + " </td>" + std::string(kCrLf);
}

std::string HtmlDidodevoPut(const std::vector<std::pair<std::string, double>>& options, bool offerNotKnown,
                            double selected) {
  constexpr std::string_view kSelected = " selected = \"selected\"";
  std::string out;
  if (offerNotKnown) {
    out += "<OPTION value=\"0\"";
    if (selected == 0) out += kSelected;
    out += ">Not Known</OPTION>";
  }
  for (const auto& [label, number] : options) {
    out += "<OPTION value=\"" + Num(number) + "\"";
    if (number == selected) out += kSelected;
    out += ">" + HtmlEscape(runtime::Proper(runtime::AllTrim(label))) + "</OPTION>";
  }
  return out;
}

std::string HtmlColumnDidodevo(std::string_view name, std::string_view align, double width,
                               const std::vector<std::pair<std::string, double>>& options, double selected,
                               bool offerNotKnown) {
  std::string out = "<td class=\"PelColumn\"";
  if (width != 0) out += " width=\"" + Num(width) + "\"";
  out += AlignAttr(align) + "><select" + Attr("name", runtime::AllTrim(name)) + ">";
  out += HtmlDidodevoPut(options, offerNotKnown, selected);
  return out + "</select></td>" + std::string(kCrLf);
}

std::string HtmlColumnTextArea(std::string_view text, std::string_view name, double rows, double columns) {
  return "<td class=\"pelcolumn2\"><textarea" + Attr("name", runtime::AllTrim(name)) + " rows=\"" + Num(rows) +
         "\" cols=\"" + Num(columns) + "\">" + Text(text) + "</textarea></td>" + std::string(kCrLf);
}

std::string HtmlForm(const Markup& lines) {
  std::string out = "<html><body>" + std::string(kCrLf);
  for (const std::string& l : lines) out += l + std::string(kCrLf);
  return out + "</body></html>";
}

std::string HtmlPage(const PageParts& p, const WebSettings& settings) {
  const std::string crlf(kCrLf);
  std::string out = "<form action=\"" + HtmlEscape(runtime::AllTrim(p.program) + ".exe") + "\" METHOD=\"post\">" +
                    crlf + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" CLASS=\"pelpage\">" + crlf;
  out += "<tr><td>&nbsp;</td></tr>" + InTableRow(p.tables.empty() ? std::string() : p.tables.front()) + crlf +
         "<tr><td>&nbsp;</td></tr>";
  if (!runtime::AllTrim(p.label).empty() && !runtime::AllTrim(p.value).empty()) {
    out += InTableRow(LabelLine(p.label, p.value)) + crlf;
  }
  bool title2 = !runtime::AllTrim(p.title2).empty();
  if (!runtime::AllTrim(p.title1).empty()) out += TitleRow(p.title1);
  if (title2) out += TitleRow(p.title2) + "<tr><td>&nbsp;</td></tr>";
  for (size_t i = 1; i < p.tables.size(); ++i) out += InTableRow(p.tables[i]) + crlf;
  if (p.repeatTitle2 && title2) out += TitleRow(p.title2);
  if (!runtime::AllTrim(p.title3).empty()) out += TitleRow(p.title3);
  out += "</table><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" CLASS=\"pelpage\">" + crlf +
         "<tr><td><input type=\"hidden\" name=\"pelstuff\" value=\"" + HtmlEscape(p.state) + "\"></td></tr></table>" +
         crlf + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">" + crlf;
  if (!runtime::AllTrim(p.footer).empty()) {
    out += "<tr CLASS=\"pelfooter\"><td colspan=6 width = \"750\"><br><a href=\"" +
           HtmlEscape(SafeLink(settings.siteAddress)) + "\">" + Text(settings.creditLine) + " - " + Text(p.footer) +
           " &copy; " + std::to_string(LocalNow().tm_year + 1900) + "</a><br></td></tr>" + crlf;
  }
  return out + "</table></form>";
}

int GetRandomInt(int n) {
  if (n < 1) n = 1;
  std::tm tm = LocalNow();
  int seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  return seconds % n + 1;
}

std::string AddSpacer(std::string_view text, int count) {
  std::string out(text);
  for (int i = 1; i < count; ++i) out += std::to_string(GetRandomInt(10));
  return out;
}

}  // namespace pelweb
