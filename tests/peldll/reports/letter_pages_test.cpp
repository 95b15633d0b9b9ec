// Letters merged from a template with merge fields, carried in the letter
// print table and printed to PDF through the report kit with their bold
// and italic (read back with poppler's pdftotext, pdfinfo and pdffonts).
#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "peldll/reports/letprint.h"
#include "peldll/reports/letter_pages.h"
#include "platform/richtext/merge_fields.h"
#include "tests/peldll/tables/table_fixture.h"

namespace {

using peldll::LetterPrint;

// Merges an RTF template with the values of made-up clients, puts each result in a row of the
// letter print table and checks the pages that come out. One test goes all the way to a PDF and
// reads it back with command-line tools, the other inspects the report document's items directly.
// Both need a QApplication and the table's template in the work folder before LetterPrint is
// opened, and a row must be appended before its letter is set.
void EnsureApp() {
  // Qt permits one application object per process, so one made by another test is used as it is.
  if (QApplication::instance()) return;
  // The last argument of 0 keeps a platform that the caller has already chosen. The variable must
  // be set before the QApplication is constructed, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps referring to argc and argv, so they are static and last as long as the
  // object, which is not deleted.
  static int argc = 1;
  static char name[] = "letter_pages_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Returns what the command writes to its standard output. A pipe that cannot be opened gives an
// empty string, the exit status is not looked at, and pclose runs as the pointer's deleter on
// every way out.
std::string Capture(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// The template as the letter form stores it: RTF with merge fields.
const char* kTemplate = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman DejaVu Serif;}{\f1\fswiss DejaVu Sans;}})"
                        R"({\colortbl;\red0\green0\blue128;})"
                        "\n"
                        R"(\pard\qr\f0\fs22 #0\par\pard\par)"
                        R"(\f1\fs22 #26\par\par)"
                        R"(\f0\fs24 {\b #24 #21},\par\par )"
                        R"(Your account with us shows {\i #38} as overdue. Please arrange payment at your earliest)"
                        R"( convenience, or call us if you believe this to be in error.\par\par)"
                        R"(\tx2880 Balance:\tab {\b\cf1 #38}\par\par)"
                        R"(\pard\qc{\ul Thank you for your business}\par})";

// The map is captured by value, so the returned function does not depend on the argument's life. A
// key that is not in the map yields an empty string, not an empty optional.
richtext::FieldValue Client(std::map<int, std::string> values) {
  return [values](int n) -> std::optional<std::string> {
    auto it = values.find(n);
    return it == values.end() ? std::string() : it->second;
  };
}

class LetterPages : public ::testing::Test {
 protected:
  // The application comes first because laying out text needs Qt's fonts, and the template must
  // exist before a test opens the table.
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(peldll::MakeTemplate(LetterPrint::Description(), folders_.work).ok());
  }
  peldll::testing::TableFolders folders_;
};

TEST_F(LetterPages, MergedLettersPrintToPdfWithTheirBoldAndItalic) {
  // One tool is looked up on behalf of the three, as poppler-utils brings them together.
  if (std::system("command -v pdffonts >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
  LetterPrint letters;
  ASSERT_TRUE(letters.isOpen()) << letters.status().message();
  // The values are chosen for their trouble: a line break inside an address, and braces, a
  // backslash and an ampersand in a name, of which braces and backslash are control characters in
  // RTF.
  const std::map<int, std::string> clients[] = {
      {{0, "19/12/2026"}, {21, "O'Brien"}, {24, "Dear Pat"}, {26, "1 Main St\nBrisbane QLD 4000"}, {38, "$1,250.00"}},
      {{0, "19/12/2026"},
       {21, "Smith {& Sons} \\ Co"},
       {24, "Dear Jo"},
       {26, "PO Box 9\nCairns QLD 4870"},
       {38, "$80.50"}},
  };
  for (const auto& c : clients) {
    // Each letter needs a row of its own, as LETTER writes to the current record.
    ASSERT_TRUE(letters.table().append()) << letters.status().message();
    letters.LETTER(richtext::MergeStored(kTemplate, {}, Client(c)));
  }
  const std::string pdf = folders_.root + "letters.pdf";
  const report::Status s = peldll::WriteLettersPdf(letters, pdf);
  ASSERT_TRUE(s.ok()) << s.message();

  EXPECT_NE(Capture("pdfinfo " + pdf).find("Pages:           2"), std::string::npos) << "a page per letter";
  const std::string first = Capture("pdftotext -layout -f 1 -l 1 " + pdf + " -");
  const std::string second = Capture("pdftotext -layout -f 2 -l 2 " + pdf + " -");
  // "Dear Pat O'Brien," joins fields 24 and 21 with the template's comma, and field 38 is expected
  // both in the sentence and in the balance.
  for (const char* text :
       {"19/12/2026", "1 Main St", "Brisbane QLD 4000", "Dear Pat O'Brien,",
        "Your account with us shows $1,250.00 as overdue", "$1,250.00", "Thank you for your business"}) {
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  }
  // No client value contains the sign, so one found here would be a key left in the text.
  EXPECT_EQ(first.find('#'), std::string::npos) << "every key is replaced\n" << first;
  EXPECT_NE(second.find("Dear Jo Smith {& Sons} \\ Co,"), std::string::npos) << "client text is text\n" << second;
  EXPECT_NE(second.find("$80.50"), std::string::npos) << second;

  const std::string fonts = Capture("pdffonts " + pdf);
  EXPECT_NE(fonts.find("DejaVuSerif-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSerif-Italic"), std::string::npos) << fonts;
  // The trailing blank pins the plain face; without it "DejaVuSans-Bold" would match too.
  EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
  if (const char* picture = std::getenv("GLASS_LETTER_PICTURE")) {
    // The picture in docs/guide/pictures/: GLASS_LETTER_PICTURE=docs/guide/pictures/letter-print peldll_reports_test
    EXPECT_EQ(std::system(("pdftoppm -png -r 60 -f 1 -l 1 -singlefile " + pdf + " " + picture).c_str()), 0);
  }
}

TEST_F(LetterPages, ALongLetterGoesOnOverTheNextPageAndPlainLettersPrintAsTheyStand) {
  LetterPrint letters;
  ASSERT_TRUE(letters.isOpen()) << letters.status().message();
  std::string body = R"({\rtf1 )";
  // Ninety paragraphs are more than one page holds, which forces the break this test is about.
  for (int i = 1; i <= 90; ++i) body += "Line " + std::to_string(i) + R"(\par )";
  body += "}";
  ASSERT_TRUE(letters.table().append());
  letters.LETTER(body);
  ASSERT_TRUE(letters.table().append());
  // This text does not begin as RTF, so its braces must be printed and not taken for a group.
  letters.LETTER("A plain {letter}\r\nsecond line");
  const report::Document doc = peldll::LetterDocument(letters);
  // At least two pages for the long letter and one for the plain one, which also makes the access
  // to the last page but one valid.
  ASSERT_GE(doc.pages.size(), 3u);
  auto texts = [](const report::Page& p) {
    std::string all;
    for (const report::Item& item : p.items) {
      if (const auto* t = std::get_if<report::TextItem>(&item)) all += t->text + "|";
    }
    return all;
  };
  EXPECT_NE(texts(doc.pages[0]).find("Line |1|"), std::string::npos);
  EXPECT_EQ(texts(doc.pages[0]).find("Line |90|"), std::string::npos);
  // The plain letter takes the last page, so the long one has to end on the page before it.
  EXPECT_NE(texts(doc.pages[doc.pages.size() - 2]).find("Line |90|"), std::string::npos);
  EXPECT_EQ(texts(doc.pages.back()), "A |plain |{letter}|second |line|");
  for (const report::Page& p : doc.pages) {
    for (const report::Item& item : p.items) {
      const auto* t = std::get_if<report::TextItem>(&item);
      // The assertion also guards the pointer used below: a page may hold text items only.
      ASSERT_NE(t, nullptr);
      EXPECT_GE(t->box.y, 20 - 1e-6) << "inside the top margin: " << t->text;
      // On a page 297 high with margins of 20, text must end at 277 at the latest; the small
      // tolerance absorbs rounding.
      EXPECT_LE(t->box.y + t->box.h, 297 - 20 + 1e-6) << "inside the bottom margin: " << t->text;
    }
  }
}

}  // namespace
