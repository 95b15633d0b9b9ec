#pragma once
// The fragments of HTML the web portal builds its pages from: tables, rows,
// cells (text, input, download link), select lists, text areas and the page
// frame with its form. The portal nests them (cells into rows, rows into
// tables, tables into the page); arguments named rows, cells, lines or
// tables are such generated markup and are placed as they are.
//
// Every other text is trimmed of blanks and HTML-escaped, and every
// inserted attribute value is quoted, so data can never add markup. Numbers
// are written as digits. An alignment is a letter: "R", "C" or "L" add
// align="right", "center" or "left"; any other adds nothing ("U" means a
// download cell in HtmlColumn). Lines end with CR LF.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/pelweb/web_settings.h"

namespace pelweb {

using Markup = std::vector<std::string>;

// <table cellpadding="p" cellspacing="s" border="b" width="w"> CR LF, the
// rows, </table> CR LF.
std::string HtmlTable(double padding, double spacing, double border, double width, const Markup& rows);

// A row of one cell: <tr class="c" align colspan="n"><td>text</td> CR LF
// " </tr>"; the text in <b> when bold; colspan only when span is not 0.
std::string HtmlHeading(std::string_view text, std::string_view align, bool bold, double span,
                        std::string_view cssClass);

// <tr class="c" align> CR LF, each cell and CR LF, CR LF " </tr>".
std::string HtmlLine(std::string_view align, const Markup& cells, std::string_view cssClass);

struct ColumnOptions {
  std::string name;  // the name attribute: of the input, else of the cell or division
  std::string align;
  double width = 0;
  bool bold = false;      // text cells: <strong>
  bool division = false;  // content inside a <div> carrying align and name
  bool input = false;     // an <input> whose value is the text
  double maxLength = 0;
  double size = 0;
  std::string inputType;
  std::string cssClass;
};

// One cell, ending with " </td>" CR LF. A text cell shows the text; an
// input cell holds <input type maxlength size class name value>; alignment
// "U" makes a download cell: centred, a line break, and a link to the text
// (http, https, mailto or relative addresses only) reading
// "DownLoad Link - Click Here To Download", then a line break.
std::string HtmlColumn(std::string_view text, const ColumnOptions& options);

// A cell with a select list of the options {label, number}:
// <td class="PelColumn" width align><select name="n"> options
// </select></td> CR LF.
std::string HtmlColumnDidodevo(std::string_view name, std::string_view align, double width,
                               const std::vector<std::pair<std::string, double>>& options, double selected,
                               bool offerNotKnown);

// The option tags: first <OPTION value="0">Not Known</OPTION> when offered,
// then one per pair with its label trimmed and in proper case; the option
// whose number is selected carries selected = "selected".
std::string HtmlDidodevoPut(const std::vector<std::pair<std::string, double>>& options, bool offerNotKnown,
                            double selected);

// <td class="pelcolumn2"><textarea name rows cols>text</textarea></td> CR LF.
std::string HtmlColumnTextArea(std::string_view text, std::string_view name, double rows, double columns);

// <html><body> CR LF, each line and CR LF, </body></html>.
std::string HtmlForm(const Markup& lines);

struct PageParts {
  std::string label;  // shown beside value, when both are set
  std::string value;
  std::string title1;
  std::string title2;
  std::string title3;
  Markup tables;              // the first is the page's menu
  std::string state;          // the signed state text, into the hidden field "pelstuff"
  std::string program;        // the form posts to program + ".exe"
  std::string footer;         // empty: no footer row
  bool repeatTitle2 = false;  // the second title again after the tables
};

// The page: a form posting to the program, the menu, the label line, the
// titles, the other tables, the hidden state field and the footer row
// (linking to the settings' site address, with the credit line, the footer
// text and the current year). Every tag it opens it closes.
std::string HtmlPage(const PageParts& parts, const WebSettings& settings);

// A number from 1 to n (at least 1) that changes once a second: the seconds
// since midnight modulo n, plus 1.
int GetRandomInt(int n);
// text followed by count - 1 numbers from GetRandomInt(10), as digits;
// nothing added for a count of 0 or 1.
std::string AddSpacer(std::string_view text, int count);

}  // namespace pelweb
