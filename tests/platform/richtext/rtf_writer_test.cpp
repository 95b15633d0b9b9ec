// Our RTF read back the same: by our reader, through a QTextDocument, and
// by another program's RTF reader (unrtf, whose HTML Qt then reads).
#include <QApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/text_document.h"
#include "tests/platform/richtext/rich_dump.h"
#include "tests/support/temp_folder.h"

namespace rtf_writer_test {

using richtext::Align;
using richtext::RichText;
using richtext_test::Dump;
using richtext_test::Format;
using richtext_test::Para;

// The application must exist before the documents with fonts and pictures are used, so the Qt
// tests call this first. argc and argv are static because Qt refers to them for as long as the
// application lives.
void EnsureApp() {
  if (QApplication::instance()) return;
  // The 0 keeps a platform that the environment already names.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "richtext_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

struct Model {
  const char* name;
  RichText text;
};

// The same models go through our own reader, through a QTextDocument and through unrtf, so one
// added here is tried in all three ways. In each entry the braces build, from the outside in, the
// Model, its RichText and the list of paragraphs.
std::vector<Model> Models() {
  // Even plain text names a font here, so Dump writes it as "[f=DejaVu Sans|...]"; the size of 12
  // is the default and is left out.
  const richtext::CharFormat plain = Format(false, false, false, "DejaVu Sans");
  std::vector<Model> m;
  m.push_back({"character formats",
               {{Para({{"Plain ", plain},
                       {"Bold ", Format(true, false, false, "DejaVu Sans")},
                       {"Italic ", Format(false, true, false, "DejaVu Sans")},
                       {"Under", Format(false, false, true, "DejaVu Sans")},
                       {" all three", Format(true, true, true, "DejaVu Sans")}})}}});
  m.push_back({"fonts, sizes and colours",
               {{Para({{"Arial ten ", Format(false, false, false, "Arial", 10)},
                       {"Times red ", Format(false, false, false, "Times New Roman", 14, 0xFF0000)},
                       {"Courier blue", Format(true, false, false, "Courier New", 9, 0x0000FF)}})}}});
  m.push_back({"code-page characters", {{Para({{"Café déjà vu — “quotes” € £ © ‰ Œ ž", plain}})}}});
  m.push_back({"characters beyond the code page", {{Para({{"Привет мир Ωμέγα 日本語 😀 ✓", plain}})}}});
  // Tab stops are in twips, 1440 to the inch: 720 is half an inch and 2880 two inches.
  m.push_back({"alignment and tab stops",
               {{Para({{"centred", plain}}, Align::kCenter), Para({{"right", plain}}, Align::kRight),
                 Para({{"justified text in a paragraph", plain}}, Align::kJustify),
                 Para({{"a\tb\tc", plain}}, Align::kLeft, {720, 2880})}}});
  // The "\n" inside a run is a line break and must not come back as a second paragraph, and the
  // empty paragraph in the middle must not vanish.
  m.push_back({"line breaks and empty paragraphs",
               {{Para({{"line one\nline two", plain}}), Para({}), Para({{"after the empty one", plain}})}}});
  // The "\par" here is four characters of text; if the backslash were written unescaped, it would
  // end the paragraph.
  m.push_back({"characters RTF escapes", {{Para({{"back\\slash {braces} #12 ~ \\par", plain}})}}});
  // The reader takes a closing \par as the end of the last paragraph, not the start of another, so
  // an empty paragraph at the end is easily lost.
  m.push_back({"a last empty paragraph", {{Para({{"x", plain}}), Para({})}}});
  return m;
}

TEST(RtfWriter, OurReaderReadsBackEveryModel) {
  for (const Model& m : Models()) {
    const std::string rtf = richtext::WriteRtf(m.text);
    richtext::ReadResult r = richtext::ReadRtf(rtf);
    EXPECT_TRUE(r.status.ok()) << m.name << ": " << r.status.message();
    EXPECT_EQ(Dump(r.text), Dump(m.text)) << m.name << "\n" << rtf;
  }
  // Nothing at all and one empty paragraph stay apart.
  EXPECT_EQ(richtext::ReadRtf(richtext::WriteRtf(RichText())).text.paragraphs.size(), 0u);
  EXPECT_EQ(richtext::ReadRtf(richtext::WriteRtf(RichText{{Para({})}})).text.paragraphs.size(), 1u);
}

// The direct way in and out is checked first, so a fault in the conversion shows apart from one in
// the RTF. The RTF then goes into a fresh document, where nothing from the first can hide a loss.
TEST(TextDocument, CarriesEveryModelInAndOut) {
  EnsureApp();
  for (const Model& m : Models()) {
    QTextDocument doc;
    richtext::ToDocument(m.text, doc);
    EXPECT_EQ(Dump(richtext::FromDocument(doc)), Dump(m.text)) << m.name;
    // And as RTF through the document, as the editors store it.
    QTextDocument again;
    EXPECT_TRUE(richtext::SetStoredText(again, richtext::ToRtf(doc)).ok()) << m.name;
    EXPECT_EQ(Dump(richtext::FromDocument(again)), Dump(m.text)) << m.name;
  }
}

TEST(TextDocument, APastedPictureLeavesNoCharacterBehind) {
  EnsureApp();
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("before ");
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The picture is registered under the name that insertImage uses, so the document finds it in
  // its own resources and no file is needed.
  doc.addResource(QTextDocument::ImageResource, QUrl("pasted.png"), picture);
  c.insertImage("pasted.png");
  c.insertText(" after");
  // Qt holds an inline picture as the character U+FFFC, whose UTF-8 bytes are searched for here.
  // Once it is gone, the blanks on both sides of it meet, which gives the two in the next check.
  EXPECT_EQ(Dump(richtext::FromDocument(doc)).find("\xEF\xBF\xBC"), std::string::npos);
  EXPECT_EQ(richtext::FromDocument(doc).plainText(), "before  after");
}

TEST(TextDocument, StoredPlainTextLoadsAsItStands) {
  EnsureApp();
  QTextDocument doc;
  EXPECT_TRUE(richtext::SetStoredText(doc, "Not {\\b rich}\nsecond").ok());
  EXPECT_EQ(doc.toPlainText().toStdString(), "Not {\\b rich}\nsecond");
  // The same document is loaded again, so this also shows that a damaged text replaces what was
  // there, as far as it could be read.
  EXPECT_FALSE(richtext::SetStoredText(doc, "{\\rtf1 cut {\\b short").ok());
  EXPECT_EQ(doc.toPlainText().toStdString(), "cut short");
  // This looks at the first fragment, "cut ", which stands before the bold group and must not have
  // taken its weight.
  EXPECT_TRUE(doc.begin().begin().fragment().charFormat().fontWeight() < QFont::Bold);
}

// Runs the command through the shell and gathers its standard output. The exit status is not
// passed on, and a pipe that could not be opened gives an empty string, so the caller checks for
// emptiness. The unique_ptr closes the pipe with pclose on every way out.
std::string Capture(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

bool HaveUnrtf() { return std::system("command -v unrtf >/dev/null 2>&1") == 0; }

// Words with their bold, italic and underline, blanks of any kind between them.
std::string Words(const RichText& t) {
  // Fonts, sizes, alignment and the kind of blank are dropped, as they may change on the way
  // through HTML. The first model gives "Plain Bold/b Italic/i Under/u all/b/i/u three/b/i/u ".
  std::string out;
  for (const richtext::Paragraph& p : t.paragraphs) {
    for (const richtext::Run& r : p.runs) {
      std::string word;
      // Writes the word gathered so far with the flags of its run. An empty word writes nothing,
      // so several blanks in a row count as one.
      auto flush = [&] {
        if (word.empty()) return;
        out += word;
        out += r.format.bold ? "/b" : "";
        out += r.format.italic ? "/i" : "";
        out += r.format.underline ? "/u" : "";
        out += ' ';
        word.clear();
      };
      const QString s = QString::fromStdString(r.text);
      for (QChar c : s) {
        if (c.isSpace()) {
          flush();
        } else {
          word += QString(c).toStdString();
        }
      }
      // The end of a run also ends the word, since the next run may have other flags.
      flush();
    }
  }
  return out;
}

TEST(RtfWriter, AnotherProgramReadsOurRtfTheSame) {
  if (!HaveUnrtf()) GTEST_SKIP() << "unrtf is not installed (scripts/install-deps.sh installs it)";
  EnsureApp();
  glass_testing::TempFolder dir;
  for (const Model& m : Models()) {
    dir.write("letter.rtf", richtext::WriteRtf(m.text));
    // Messages on standard error are thrown away so that they cannot mix with the HTML.
    const std::string html = Capture("unrtf --html " + dir.file("letter.rtf") + " 2>/dev/null");
    ASSERT_FALSE(html.empty()) << m.name;
    QTextDocument theirs;
    theirs.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    RichText read = richtext::FromDocument(theirs);
    EXPECT_EQ(Words(read), Words(m.text)) << m.name << "\n" << html;
  }
}

}  // namespace rtf_writer_test
