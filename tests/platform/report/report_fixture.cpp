/*
 * Makes the work tables for the report tests, runs exports over them and reads the results back as
 * plain text. Rows pass through WriteTable to disk, and Export then opens a layout over that
 * folder, so the tables have to be written first. The readers hand the finished file to pdftotext,
 * pdfinfo or python3 through Run, which returns what the tool printed and drops its exit status. A
 * tool that fails therefore shows up as empty or unexpected text, not as an error.
 */
#include "tests/platform/report/report_fixture.h"

#include <QApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/support/test_paths.h"

namespace report_test {

void EnsureApp() {
  // Qt allows one application object per process, so later calls do nothing.
  if (QApplication::instance()) return;
  // The 0 keeps a platform already set in the environment. This has to come before the
  // constructor, which picks the platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
  // outlive this call.
  static int argc = 1;
  static char name[] = "report_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

// A failed ASSERT returns from this function only; the caller goes on with the table missing or
// partly filled, and the test is marked as failed.
void WriteTable(const std::string& path, const Rows& table) {
  xbase::TableSpec spec;
  spec.fields = table.fields;
  xbase::CreateOptions create;
  create.overwrite = true;
  ASSERT_TRUE(xbase::Table::Create(path, spec, create).ok()) << path;
  xbase::Table t;
  xbase::OpenOptions open;
  open.shared = false;
  ASSERT_TRUE(t.open(path, open).ok()) << path;
  for (const auto& row : table.rows) {
    ASSERT_TRUE(t.append()) << t.status().message();
    for (size_t f = 0; f < row.size(); ++f) {
      // Values go in by position, and field numbers start at 1. Each row must therefore follow the
      // order of table.fields; a shorter row leaves its last fields as append made them.
      ASSERT_TRUE(t.fieldPut(static_cast<int>(f) + 1, row[f])) << t.status().message();
    }
  }
  t.close();
}

std::string ExampleLayout(const std::string& name) {
  return std::string(GLASS_SOURCE_DIR) + "/platform/report/examples/" + name;
}

Rows StockRows(int perDepartment, const std::vector<std::string>& departments) {
  Rows r;
  r.fields = {{"DEPT", 'C', 20, 0}, {"PRODUCTREF", 'N', 6, 0}, {"PRODUCT", 'C', 40, 0},
              {"QTY", 'N', 8, 0},   {"PRICE", 'N', 10, 2},     {"REORDER", 'N', 6, 0}};
  // Departments interleaved, so the layout's sort has to bring them together.
  for (int i = 0; i < perDepartment; ++i) {
    for (size_t d = 0; d < departments.size(); ++d) {
      // The reference tells department and item: the first item of the second department is 2001.
      // References stay distinct up to 1000 items per department. For d = 1 and i = 8 the row is
      // 2009 with quantity 8 % 7 + 1 + 1 = 3 and price 20.50.
      const int ref = static_cast<int>(d + 1) * 1000 + i + 1;
      r.rows.push_back({runtime::Value(departments[d]), runtime::Value(ref),
                        runtime::Value(departments[d] + " item " + std::to_string(i + 1)),
                        runtime::Value((i % 7) + 1 + static_cast<int>(d)), runtime::Value(12.5 + i),
                        runtime::Value(3)});
    }
  }
  return r;
}

// Writes four linked tables: ORDER ties an item to its invoice, and DELREF ties services and notes
// to an item. The folder must exist; tables already there are overwritten.
void WriteInvoiceTables(const std::string& folder, int invoices, int linesPerInvoice) {
  Rows head, items, services, notes;
  head.fields = {{"ORDER", 'N', 8, 0},    {"CLIENT", 'C', 40, 0},    {"INVTO1", 'C', 40, 0}, {"INVTO2", 'C', 40, 0},
                 {"INVTO3", 'C', 40, 0},  {"CUSTORDNO", 'C', 30, 0}, {"INVDATE", 'D', 8, 0}, {"TERMS", 'C', 10, 0},
                 {"PREVBAL", 'N', 12, 2}, {"STAX", 'N', 9, 2},       {"COST", 'N', 12, 2},   {"BAL", 'N', 12, 2},
                 {"BSB", 'C', 10, 0},     {"ACCNUMBER", 'C', 25, 0}};
  items.fields = {{"ORDER", 'N', 8, 0},  {"DELREF", 'N', 10, 0}, {"PIECES", 'N', 4, 0}, {"WIDTH", 'N', 4, 0},
                  {"LENGTH", 'N', 4, 0}, {"STOCK", 'C', 60, 0},  {"NETT", 'N', 12, 2}};
  services.fields = {{"DELREF", 'N', 10, 0},
                     {"COMMENTS", 'C', 50, 0},
                     {"COMMENT2", 'C', 50, 0},
                     {"UNITS", 'N', 9, 3},
                     {"COST", 'N', 12, 2}};
  // DELREF is narrower here than in the other tables; the references made below, such as 500103,
  // fit both widths.
  notes.fields = {{"DELREF", 'N', 8, 0}, {"NOTES", 'M', 10, 0}};
  // Lines of the invoices interleaved: each invoice has to find its own.
  for (int j = 1; j <= linesPerInvoice; ++j) {
    for (int k = 1; k <= invoices; ++k) {
      const int order = 5000 + k;
      const double delref = order * 100.0 + j;
      items.rows.push_back(
          {runtime::Value(order), runtime::Value(delref), runtime::Value(j), runtime::Value(600 + 10 * j),
           runtime::Value(900 + 10 * j),
           runtime::Value("Line " + std::to_string(j) + " of " + std::to_string(order) + " 6mm Clear Float"),
           runtime::Value(10.0 * j + k)});
      if (j % 2 == 1) {
        services.rows.push_back({runtime::Value(delref), runtime::Value("Polish Edges"), runtime::Value("Flat"),
                                 runtime::Value(2.5 * j), runtime::Value(5.0)});
      }
      if (j == 2) {
        notes.rows.push_back({runtime::Value(delref),
                              runtime::Value("Deliver to the rear entrance; the site closes at noon on Fridays, so "
                                             "call the foreman before leaving the yard. Fragile: lean on A-frame.")});
      }
    }
  }
  for (int k = 1; k <= invoices; ++k) {
    // Adds up the same amounts as the loop above, so a change to a price there has to be made here
    // too. For six lines on invoice 1, goods are 216, services 15 and delivery 25; tax is 25.60
    // and the total 281.60.
    double goods = 0, serv = 0;
    for (int j = 1; j <= linesPerInvoice; ++j) {
      goods += 10.0 * j + k;
      if (j % 2 == 1) serv += 5;
    }
    const double delivery = 25;
    const double tax = runtime::Round((goods + serv + delivery) * 0.1, 2);
    // The values follow head.fields: PREVBAL takes the delivery charge and COST the total with
    // tax. Invoice 1 is dated the 31st with a BAL of 0, invoice 2 the 30th with 12.50.
    head.rows.push_back({runtime::Value(5000 + k), runtime::Value("Client " + std::to_string(k)),
                         runtime::Value("12 Harbour Street"), runtime::Value("Fremantle WA"), runtime::Value("6160"),
                         runtime::Value("PO-" + std::to_string(700 + k)),
                         runtime::Value(runtime::Date::FromYmd(2024, 1, 30 + (k % 2))), runtime::Value("30 Days"),
                         runtime::Value(delivery), runtime::Value(tax), runtime::Value(goods + serv + delivery + tax),
                         runtime::Value(k == 1 ? 0.0 : 12.5), runtime::Value("086-420"), runtime::Value("1234 5678")});
  }
  WriteTable(folder + "/oecut.dbf", head);
  WriteTable(folder + "/oeitem.dbf", items);
  WriteTable(folder + "/oeserv.dbf", services);
  WriteTable(folder + "/oenotes.dbf", notes);
}

Rows LabelRows() {
  Rows r;
  r.fields = {{"LINE1", 'C', 70, 0},
              {"LINE2", 'C', 70, 0},
              {"LINE3", 'C', 70, 0},
              {"LINE4", 'C', 70, 0},
              {"COPIES", 'N', 3, 0}};
  // The copies include a zero, and the codes have leading and repeated blanks, which have to stay
  // as they are.
  const struct {
    const char* stock;
    const char* size;
    const char* code;
    int copies;
  } kRows[] = {{"6.38mm Laminated Clear", "2440 x 1830", "  12   345", 4},
               {"4mm Clear Float", "2140 x 1220", "   7    12", 0},
               {"10mm Toughened Grey", "1800 x 900", "  31  2201", 7},
               {"5mm Mirror", "1200 x 600", "   9    88", 20}};
  for (const auto& k : kRows) {
    r.rows.push_back({runtime::Value("Clearview Glass"), runtime::Value(k.stock), runtime::Value(k.size),
                      runtime::Value(k.code), runtime::Value(k.copies)});
  }
  return r;
}

// Stops at the first step that fails and returns its status. Headings are numbered from 1, so
// heads[0] becomes "head1"; with no heads only the footer is set.
report::Status Export(const std::string& layout, const std::string& folder, report::ExportKind kind,
                      const std::string& out, const Headings& headings) {
  report::Report r;
  report::Status s = r.open(layout, folder);
  if (s.ok()) s = r.connect();
  if (!s.ok()) return s;
  r.setVariable("pelfooter", runtime::Value(headings.footer));
  for (size_t i = 0; i < headings.heads.size(); ++i) {
    r.setVariable("head" + std::to_string(i + 1), runtime::Value(headings.heads[i]));
  }
  return r.exportTo(kind, out);
}

namespace {

// Output is collected until the pipe ends, however long it is. A command that cannot be started
// gives an empty string.
std::string Run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::string PdfText(const std::string& pdf, bool layout) {
  // The lone "-" sends the text to standard output; messages are dropped so that they do not mix
  // with it.
  return Run(std::string("pdftotext ") + (layout ? "-layout " : "") + Quote(pdf) + " - 2>/dev/null");
}

std::string PdfPageText(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  return Run("pdftotext -layout -f " + n + " -l " + n + " " + Quote(pdf) + " - 2>/dev/null");
}

int PdfPageCount(const std::string& pdf) {
  const std::string info = Run("pdfinfo " + Quote(pdf) + " 2>/dev/null");
  const size_t at = info.find("Pages:");
  // Six is the length of "Pages:", and atoi skips the blanks after it. Without that label the
  // count is -1, which differs from a document of no pages.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A cell of type "s" holds an index into the shared strings, which the script looks up; inline
// strings and booleans are turned into text as well.
std::vector<std::string> XlsxCells(const std::string& xlsx) {
  static const char* kScript =
      "import sys, zipfile, xml.etree.ElementTree as ET\n"
      "m='{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "ss=[]\n"
      "if 'xl/sharedStrings.xml' in z.namelist():\n"
      "  for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m+'si'):\n"
      "    ss.append(''.join(t.text or '' for t in si.iter(m+'t')))\n"
      "for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m+'c'):\n"
      "  v=c.find(m+'v'); t=c.get('t'); val='' if v is None else v.text\n"
      "  if t=='s': val=ss[int(val)]\n"
      "  elif t=='inlineStr': val=''.join(x.text or '' for x in c.iter(m+'t'))\n"
      "  elif t=='b': val='TRUE' if val=='1' else 'FALSE'\n"
      "  print(c.get('r')+'='+val)\n";
  // The file is removed when this object goes out of scope, so it must live until Run returns.
  // Closing it first puts the whole script on disk for python3.
  QTemporaryFile script;
  if (!script.open()) return {};
  script.write(kScript);
  script.close();
  const std::string out =
      Run("/usr/bin/python3 " + Quote(script.fileName().toStdString()) + " " + Quote(xlsx) + " 2>&1");
  std::vector<std::string> cells;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) cells.push_back(line);
  return cells;
}

// Bold is found in steps: the cell's style number picks a cellXfs entry, its fontId picks a font,
// and that font either has a b element or not. Numbers are cut to ten significant digits, so
// 0.30000000000000004 reads as 0.3. Only the column letters are kept, so "B7" becomes "B". Shared
// strings are not looked up here, unlike in XlsxCells.
std::vector<std::string> XlsxRows(const std::string& xlsx) {
  static const char* kScript =
      "import sys, zipfile, xml.etree.ElementTree as ET\n"
      "m='{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "st=ET.fromstring(z.read('xl/styles.xml'))\n"
      "fonts=[f.find(m+'b') is not None for f in st.find(m+'fonts')]\n"
      "bold=[fonts[int(x.get('fontId','0'))] for x in st.find(m+'cellXfs')]\n"
      "for r in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m+'row'):\n"
      "  out=[]\n"
      "  for c in r.iter(m+'c'):\n"
      "    v=c.find(m+'v'); t=c.get('t'); val='' if v is None else v.text\n"
      "    if t=='inlineStr': val=''.join(x.text or '' for x in c.iter(m+'t'))\n"
      "    elif t=='b': val='TRUE' if val=='1' else 'FALSE'\n"
      "    elif t is None and val: val='%.10g' % float(val)\n"
      "    out.append(''.join(ch for ch in c.get('r') if ch.isalpha())+'='+val+('*' if bold[int(c.get('s','0'))] else "
      "''))\n"
      "  print(' '.join(out))\n";
  QTemporaryFile script;
  if (!script.open()) return {};
  script.write(kScript);
  script.close();
  const std::string out =
      Run("/usr/bin/python3 " + Quote(script.fileName().toStdString()) + " " + Quote(xlsx) + " 2>&1");
  std::vector<std::string> rows;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

int Count(const std::string& hay, const std::string& needle) {
  int n = 0;
  // Matches do not overlap: "aa" occurs twice in "aaaa". The needle must not be empty, since the
  // search moves on by its length.
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
  return n;
}

}  // namespace report_test
