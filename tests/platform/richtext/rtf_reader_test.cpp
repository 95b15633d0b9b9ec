// The RTF reader over a table of samples written for it, each read, then
// written and read again: what the reader shows survives our writer.
#include <gtest/gtest.h>

#include <string>

#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "tests/platform/richtext/rich_dump.h"

namespace {

using richtext::ReadRtf;
using richtext_test::Dump;

// One table row; shown must hold for the sample itself and for what WriteRtf makes of it.
struct Sample {
  const char* name;
  std::string rtf;
  std::string shown;  // Dump of what is read
};

const Sample kSamples[] = {
    {"paragraphs end at par", R"({\rtf1 one\par two\par})", "one | two"},
    {"text after the last par is a paragraph", R"({\rtf1 one\par two})", "one | two"},
    {"an empty paragraph between two", R"({\rtf1 one\par\par two})", "one |  | two"},
    {"line breaks and tabs stay in the paragraph", R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
    {"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", "a | b"},
    {"raw line ends are not text", "{\\rtf1 a\r\nb\nc}", "abc"},
    {"bold italic underline switch on and off", R"({\rtf1 n {\b b} \i i\i0  \ul u\ulnone  \b1 x\b0})",
     "n [b|b] [i|i] [u|u] [b|x]"},
    {"other underline kinds underline", R"({\rtf1 {\uldb d}{\ulw w}{\ul0 n}})", "[u|dw]n"},
    {"fonts by the table, sizes in half points, plain resets to the default font",
     R"({\rtf1\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset0 Times New Roman;}}\f1\fs20 t \plain d})",
     "[f=Times New Roman s=10|t ][f=Arial|d]"},
    {"font table without groups", R"({\rtf1{\fonttbl\f0\fnil Arial;\f1\fnil Courier New;}\f1 c})", "[f=Courier New|c]"},
    {"colours by the table, cf0 the automatic colour",
     R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 r\cf2 b\cf0 a\cf9 x})",
     "[c=ff0000|r][c=0000ff|b]ax"},
    {"alignment and tab stops, pard resets them", R"({\rtf1\pard\qc c\par\pard\tx720\tx1440 t\par\qr r\par\pard\qj j})",
     "=C c | tabs(720,1440) t | =R tabs(720,1440) r | =J j"},
    {"paragraph takes the format in force at its par", R"({\rtf1{\qc inner}\par})", "inner"},
    {"Windows-1252 bytes", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94 \'85})", "café € “q” …"},
    {"no code page means Windows-1252", R"({\rtf1\ansi \'a3\'e8})", "£è"},
    {"Windows-1251 bytes", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", "Привет"},
    {"Windows-1250 bytes", R"({\rtf1\ansi\ansicpg1250 \'9a\'e8\'f8})", "ščř"},
    {"Windows-1253 bytes", R"({\rtf1\ansi\ansicpg1253 \'e1\'e2\'e3})", "αβγ"},
    {"a font's charset overrides the document's code page",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset161 Arial Greek;}}\f0 \'e9 \f1 \'e1})",
     "[f=Arial|é ][f=Arial Greek|α]"},
    {"double-byte code page", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})", "あい"},
    {"an unknown code page keeps Windows-1252", R"({\rtf1\ansi\ansicpg4242 \'e9})", "é"},
    {"unicode with its fallback skipped", R"({\rtf1\uc1 \u8364?\u233\'e9 x})", "€é x"},
    {"two fallback characters", R"({\rtf1\uc2 \u26085\'93\'fa y})", "日 y"},
    {"no fallback", R"({\rtf1\uc0 \u8364 z})", "€z"},
    {"negative unicode numbers and surrogate pairs", R"({\rtf1 \u-4064?\u-10179?\u-8704?})", "\xEF\x80\xA0😀"},
    {"a group ends the fallback", R"({\rtf1\uc3 {\u233}x})", "éx"},
    {"nested groups restore the format", R"({\rtf1 a{\b b{\i c}d}e})", "a[b|b][b i|c][b|d]e"},
    {"unknown and hidden destinations are never shown",
     R"({\rtf1{\*\generator Riched20 10.0;}{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}})"
     R"({\*\unknowndest hidden{\b deeper}}{\header H}{\footer F}{\pict\wmetafile8 0102abcd})"
     R"({\field{\*\fldinst HYPERLINK x}{\fldrslt link}} shown{\*\bkmkstart bm}{\object{\*\objdata 01}} y})",
     "link shown y"},
    {"control words it does not know are passed over",
     R"({\rtf1\viewkind4\lang3081\sa200\sl276\slmult1 text\nosupersub})", "text"},
    {"escaped characters and named characters",
     R"({\rtf1 \\ \{ \} a\~b\-c\_d \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     "\\ { } a\xC2\xA0"
     "bc\xE2\x80\x91"
     "d —–•‘’“”"},
    {"binary data is skipped, braces and all", R"({\rtf1 a{\*\blob\bin3 }{}}b})", "ab"},
    {"a negative size is ignored", R"({\rtf1\fs-5 x\b1y})", "x[b|y]"},
    {"table cells as tabs, rows as paragraphs", R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row c})",
     "a\tb\t | c"},
    {"control characters are no text, a line separator breaks the line",
     "{\\rtf1 a\x01"
     "b\\'07c\\u8232?d}",
     "abc\nd"},
    {"a font named in unicode", R"({\rtf1{\fonttbl{\f0 Caf\u233?;}}\f0 x})", "[f=Café|x]"},
    {"hidden text is not shown", R"({\rtf1 a{\v hidden}b\v c\v0 d{\v\plain e}})", "abde"},
    {"a UTF-8 code page", R"({\rtf1\ansi\ansicpg65001 caf\'c3\'a9})", "café"},
    {"the Mac character set", R"({\rtf1\mac caf\'8e})", "café"},
    {"the PC character sets", R"({\rtf1\pc \'82{\pca \'e9}})", "éÚ"},
    {"formatting and no characters", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f0\fs20\b})", ""},
};

// The written RTF need not look like the sample; it must read back to the same Dump. A feature the
// reader learns therefore needs its counterpart in the writer, or the second comparison fails. The
// checks are EXPECTs, so one bad sample does not hide those after it, and the name tells which it
// was.
TEST(RtfReader, ReadsEachSampleAndReadsBackWhatItWrites) {
  for (const Sample& s : kSamples) {
    richtext::ReadResult first = ReadRtf(s.rtf);
    EXPECT_TRUE(first.status.ok()) << s.name << ": " << first.status.message();
    EXPECT_EQ(Dump(first.text), s.shown) << s.name;
    const std::string written = richtext::WriteRtf(first.text);
    richtext::ReadResult again = ReadRtf(written);
    EXPECT_TRUE(again.status.ok()) << s.name << ": " << again.status.message();
    EXPECT_EQ(Dump(again.text), s.shown) << s.name << "\nwritten: " << written;
    // As unsigned char, a byte such as 0xE9 is 233 and falls outside the range whether or not
    // plain char is signed. The newline is the one control character allowed, so a tab has to be
    // written as a control word.
    for (unsigned char c : written) {
      EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << s.name << ": our RTF is 7-bit";
    }
  }
}

// A fault does not empty the result: the row gives both the text still delivered and a piece of
// the message that names the fault.
struct BadSample {
  const char* name;
  std::string rtf;
  std::string shown;    // what is read before the fault
  std::string message;  // part of the status message
};

TEST(RtfReader, BadRtfIsReadAsFarAsItGoesWithAStatusThatSaysSo) {
  // With the outer group this opens 301 groups at once, over the limit of 256, so the "x" in the
  // innermost is not reached and "a" remains.
  const std::string deep = "{\\rtf1 a" + std::string(300, '{') + "x" + std::string(300, '}') + "}";
  // This opens 201 groups at once, under the limit, so it must read without a fault.
  const std::string nested = "{\\rtf1 a" + std::string(200, '{') + "x" + std::string(200, '}') + "}";
  // The group count in the message is of those still open: in the first row the bold group has
  // closed, which leaves 1, while the second has the outer, bold and italic groups open, 3 in all.
  // Half a control word, a font name or a \bin block that claims more bytes than there are gives
  // no text. After a stray closing brace the reading goes on, so "b" still shows.
  const BadSample kBad[] = {
      {"cut in the text", R"({\rtf1 {\b bold} and mo)", "[b|bold] and mo", "cut short: 1 groups"},
      {"cut inside a group", R"({\rtf1 {\b bold and {\i mo)", "[b|bold and ][b i|mo]", "cut short: 3 groups"},
      {"cut in a control word", R"({\rtf1 abc\pa)", "abc", "cut short"},
      {"cut in a hex escape", R"({\rtf1 abc\'e)", "abc", "cut short"},
      {"cut after a backslash", "{\\rtf1 abc\\", "abc", "cut short"},
      {"cut in the font table", R"({\rtf1{\fonttbl{\f0 Ari)", "", "cut short"},
      {"cut in binary data", R"({\rtf1 a\bin999999999 xyz})", "a", "cut short"},
      {"more closing braces than opening", R"({\rtf1 a}}b})", "ab", "goes on after its closing brace"},
      {"a stray closing brace inside", R"({\rtf1 a}b})", "ab", "goes on after"},
      {"nested too deep", deep, "a", "deeper than 256"},
      {"not rich text at all", "hello", "hello", "does not begin as rich text"},
  };
  for (const BadSample& s : kBad) {
    richtext::ReadResult r = ReadRtf(s.rtf);
    // Every fault has the same code, so callers can tell them apart by the message alone.
    EXPECT_EQ(r.status.code(), platform::Code::kCorrupt) << s.name;
    // Searching for a part of the message leaves the words around it free to change.
    EXPECT_NE(r.status.message().find(s.message), std::string::npos) << s.name << ": " << r.status.message();
    EXPECT_EQ(Dump(r.text), s.shown) << s.name;
  }
  // Deep but within the limit reads cleanly.
  richtext::ReadResult r = ReadRtf(nested);
  EXPECT_TRUE(r.status.ok()) << r.status.message();
  EXPECT_EQ(Dump(r.text), "ax");
}

// Unlike a text cut short, a number out of range is no fault: the status stays ok and there is
// still a paragraph to show.
TEST(RtfReader, OutOfRangeNumbersAreHarmless) {
  // The numbers go past 32 and 64 bits, below zero and beyond what the tables define. -2147483648
  // is the smallest 32-bit int, whose negation does not fit in one.
  const char* kCases[] = {
      R"({\rtf1\fs99999999999999999999 x})", R"({\rtf1\uc99999 \u233 abc})",    R"({\rtf1\cf-2147483648 x})",
      R"({\rtf1\u99999999999 x})",           R"({\rtf1\tx-5\tx99999999999 x})", R"({\rtf1\fcharset254\f99999999 x})",
  };
  for (const char* c : kCases) {
    richtext::ReadResult r = ReadRtf(c);
    EXPECT_TRUE(r.status.ok()) << c;
    EXPECT_FALSE(r.text.paragraphs.empty()) << c;
  }
  // The fallback count is bounded: the text after it shows.
  EXPECT_EQ(Dump(ReadRtf(R"({\rtf1\uc99999 \u233 abcdefghijklmnopqrstuvwxyz})").text), "éqrstuvwxyz");
}

// PlainText takes either stored form, so the cases cover both: RTF loses its markup, and anything
// that does not begin as RTF comes back byte for byte, with its \r\n and a literal \par.
TEST(PlainText, IsWhatARichEditShows) {
  struct Case {
    const char* name;
    std::string stored;
    std::string plain;
  };
  // The closing \par ends the last line and adds no line end after it. For the same reason RTF
  // holding a \par but no characters gives an empty string, just as an empty note does.
  const Case kCases[] = {
      {"rich text without its markup", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\b Cut\b0  to size\par Second line\par})",
       "Cut to size\nSecond line"},
      {"formatting and no characters is empty",
       R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\viewkind4\pard\f0\fs20\par})", ""},
      {"plain text comes back unchanged", "Fit with care\r\n  {not rtf} \\par", "Fit with care\r\n  {not rtf} \\par"},
      {"an empty note is empty", "", ""},
      {"a brace without a backslash is plain", "{x}", "{x}"},
  };
  for (const Case& c : kCases) EXPECT_EQ(richtext::PlainText(c.stored), c.plain) << c.name;
}

}  // namespace
