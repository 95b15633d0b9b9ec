#include "helpers/pelweb/html_page.h"

#include <gtest/gtest.h>

#include <regex>

#include "helpers/pelweb/html_escape.h"

namespace {

using pelweb::ColumnOptions;

// Every start tag is closed, in order (void elements excepted), and no text
// holds a stray "<" or ">".
::testing::AssertionResult WellFormed(const std::string& html) {
  static const std::regex tag(R"(<(/?)([A-Za-z][A-Za-z0-9]*)((?:\s+[^<>"']+(?:\s*=\s*(?:"[^"]*"|[^\s"'<>]+))?)*)\s*>)");
  std::vector<std::string> open;
  size_t pos = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
    std::string between = html.substr(pos, static_cast<size_t>(it->position()) - pos);
    if (between.find_first_of("<>") != std::string::npos) {
      return ::testing::AssertionFailure() << "stray bracket in \"" << between << "\"";
    }
    pos = static_cast<size_t>(it->position() + it->length());
    std::string name = (*it)[2];
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "br" || name == "input") continue;
    if ((*it)[1] == "/") {
      if (open.empty() || open.back() != name) return ::testing::AssertionFailure() << "</" << name << "> out of place";
      open.pop_back();
    } else {
      open.push_back(name);
    }
  }
  if (html.substr(pos).find_first_of("<>") != std::string::npos)
    return ::testing::AssertionFailure() << "stray bracket at the end";
  if (!open.empty()) return ::testing::AssertionFailure() << "<" << open.back() << "> never closed";
  return ::testing::AssertionSuccess();
}

TEST(HtmlFragments, FixedMarkupCharacterForCharacter) {
  EXPECT_EQ(
      pelweb::HtmlTable(1, 1, 1, 750, {"<tr>a</tr>", "<tr>b</tr>"}),
      "<table cellpadding=\"1\" cellspacing=\"1\" border=\"1\" width=\"750\">\r\n<tr>a</tr><tr>b</tr></table>\r\n");
  EXPECT_EQ(pelweb::HtmlHeading("Account Details", "L", true, 1, "pelheading1"),
            "<tr class=\"pelheading1\" align=\"left\" colspan=\"1\"><td><b>Account Details</b></td>\r\n </tr>");
  EXPECT_EQ(pelweb::HtmlHeading("Plain", "X", false, 0, "h"), "<tr class=\"h\"><td>Plain</td>\r\n </tr>");
  EXPECT_EQ(pelweb::HtmlLine("C", {"<td>1</td>", "<td>2</td>"}, "row"),
            "<tr class=\"row\" align=\"center\">\r\n<td>1</td>\r\n<td>2</td>\r\n\r\n </tr>");

  ColumnOptions terms;
  terms.align = "L";
  terms.width = 150;
  terms.cssClass = "pelcolumn2";
  EXPECT_EQ(pelweb::HtmlColumn("Terms :", terms),
            "<td class=\"pelcolumn2\" width=\"150\" align=\"left\">Terms : </td>\r\n");

  ColumnOptions qty;
  qty.input = true;
  qty.inputType = "text";
  qty.maxLength = 20;
  qty.size = 10;
  qty.cssClass = "pelcolumn1";
  qty.name = "qty";
  EXPECT_EQ(pelweb::HtmlColumn("5", qty),
            "<td class=\"pelcolumn1\"><input type=\"text\" maxlength=\"20\" size=\"10\" class=\"pelcolumn1\" "
            "name=\"qty\" value=\"5\"> </td>\r\n");

  ColumnOptions boldDiv;
  boldDiv.bold = true;
  boldDiv.division = true;
  boldDiv.align = "R";
  boldDiv.name = "total";
  EXPECT_EQ(pelweb::HtmlColumn(" 12.50 ", boldDiv),
            "<td><div align=\"right\" name=\"total\"><strong>12.50</strong></div> </td>\r\n");

  ColumnOptions download;
  download.align = "u";
  EXPECT_EQ(pelweb::HtmlColumn("/files/order 5.pdf", download),
            "<td align=\"center\"><br><a href=\"/files/order 5.pdf\">DownLoad Link - Click Here To Download</a><br> "
            "</td>\r\n");

  EXPECT_EQ(pelweb::HtmlColumnTextArea(" notes ", "memo", 4, 40),
            "<td class=\"pelcolumn2\"><textarea name=\"memo\" rows=\"4\" cols=\"40\">notes</textarea></td>\r\n");
  EXPECT_EQ(pelweb::HtmlForm({"<p>a</p>"}), "<html><body>\r\n<p>a</p>\r\n</body></html>");
  EXPECT_EQ(pelweb::AddSpacer("x", 0), "x");
  EXPECT_EQ(pelweb::AddSpacer("x", 1), "x");
  EXPECT_TRUE(std::regex_match(pelweb::AddSpacer("x", 3), std::regex("x(10|[1-9])(10|[1-9])")));
  for (int n : {1, 7}) {
    int r = pelweb::GetRandomInt(n);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, n);
  }
}

TEST(HtmlFragments, SelectListMarksTheChosenOption) {
  std::vector<std::pair<std::string, double>> options = {{"CASH SALE", 1}, {" account ", 2}};
  EXPECT_EQ(pelweb::HtmlDidodevoPut(options, true, 0),
            "<OPTION value=\"0\" selected = \"selected\">Not Known</OPTION><OPTION value=\"1\">Cash Sale</OPTION>"
            "<OPTION value=\"2\">Account</OPTION>");
  EXPECT_EQ(pelweb::HtmlDidodevoPut(options, false, 2),
            "<OPTION value=\"1\">Cash Sale</OPTION><OPTION value=\"2\" selected = \"selected\">Account</OPTION>");
  std::string cell = pelweb::HtmlColumnDidodevo("terms", "L", 200, options, 1, false);
  EXPECT_EQ(cell,
            "<td class=\"PelColumn\" width=\"200\" align=\"left\"><select name=\"terms\"><OPTION value=\"1\" "
            "selected = \"selected\">Cash Sale</OPTION><OPTION value=\"2\">Account</OPTION></select></td>\r\n");
  EXPECT_TRUE(WellFormed(cell));
}

TEST(HtmlFragments, InsertedTextsCannotAddMarkup) {
  const std::string hostile = "\"><script>alert('x')</script><b a=\"";
  ColumnOptions input;
  input.input = true;
  input.name = hostile;
  input.cssClass = hostile;
  ColumnOptions text;
  text.name = hostile;
  ColumnOptions link;
  link.align = "U";
  std::vector<std::string> fragments = {
      pelweb::HtmlColumn(hostile, input),
      pelweb::HtmlColumn(hostile, text),
      pelweb::HtmlHeading(hostile, "L", true, 0, hostile),
      pelweb::HtmlColumnTextArea("</textarea><script>x</script>", hostile, 1, 1),
      pelweb::HtmlDidodevoPut({{hostile, 1}}, true, 1),
      pelweb::HtmlColumn("javascript:alert(1)", link),
  };
  for (const std::string& p : fragments) {
    EXPECT_EQ(p.find("<script"), std::string::npos) << p;
    EXPECT_EQ(p.find("javascript:"), std::string::npos) << p;
    EXPECT_TRUE(WellFormed(p)) << p;
  }

  struct LinkCase {
    const char* address;
    const char* kept;
  };
  const LinkCase links[] = {{"https://example.com/a?b=1", "https://example.com/a?b=1"},
                            {" /files/x.pdf ", "/files/x.pdf"},
                            {"files/x.pdf", "files/x.pdf"},
                            {"mailto:sales@example.com", "mailto:sales@example.com"},
                            {"JavaScript:alert(1)", "#"},
                            {"data:text/html,<b>", "#"},
                            {"java\tscript:alert(1)", "#"},
                            {"/a:b", "/a:b"}};
  for (const LinkCase& c : links) EXPECT_EQ(pelweb::SafeLink(c.address), c.kept) << c.address;
  EXPECT_EQ(pelweb::HtmlEscape("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
}

TEST(HtmlPage, WellFormedFrameWithLabelTitlesStateAndFooter) {
  pelweb::WebSettings settings;
  settings.siteAddress = "https://glass.example.com/";
  settings.creditLine = "Corvan Glass";
  pelweb::PageParts p;
  p.label = "Client";
  p.value = "Smith & Sons <Pty>";
  p.title1 = "Orders";
  p.title2 = "Open";
  p.title3 = "End";
  p.tables = {pelweb::HtmlTable(0, 0, 0, 750, {"<tr><td>menu</td></tr>"}),
              pelweb::HtmlTable(0, 0, 0, 750, {"<tr><td>body</td></tr>"})};
  p.state = "2025030436000|a\"b|x";
  p.program = "portal";
  p.footer = "Portal";
  p.repeatTitle2 = true;
  std::string page = pelweb::HtmlPage(p, settings);
  EXPECT_TRUE(WellFormed(page)) << page;
  EXPECT_EQ(page.rfind("<form action=\"portal.exe\" METHOD=\"post\">\r\n", 0), 0u);
  EXPECT_NE(page.find("Smith &amp; Sons &lt;Pty&gt;"), std::string::npos);
  EXPECT_NE(page.find("name=\"pelstuff\" value=\"2025030436000|a&quot;b|x\""), std::string::npos);
  EXPECT_NE(page.find("<a href=\"https://glass.example.com/\">Corvan Glass - Portal &copy; "), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 15), "</table></form>");

  // Label widths: n = 6 + 5, m = 18, unit = 750 / 29 = 25; 275 and 475.
  EXPECT_NE(page.find("<td width=\"275\" align=\"right\">Client : </td>"), std::string::npos);
  EXPECT_NE(page.find("<td width=\"475\" align=\"left\"><strong>Smith &amp; Sons &lt;Pty&gt;</strong> </td>"),
            std::string::npos);
  size_t first = page.find("<b>Open</b>");
  EXPECT_NE(page.find("<b>Open</b>", first + 1), std::string::npos) << "the second title repeated";

  pelweb::PageParts bare;
  bare.tables = {"<table><tr><td>menu</td></tr></table>"};
  bare.program = "portal";
  bare.label = "Client";  // without a value: no label line
  std::string plain = pelweb::HtmlPage(bare, settings);
  EXPECT_TRUE(WellFormed(plain)) << plain;
  EXPECT_EQ(plain.find("Client"), std::string::npos);
  EXPECT_EQ(plain.find("pelfooter"), std::string::npos) << "no footer text, no footer row";
  EXPECT_EQ(plain.substr(plain.size() - 15), "</table></form>");
}

}  // namespace
