// The one reader of delimited text: every line end, every encoding another
// program writes, and the lines it refuses by their number.
#include "platform/xbase/delimited_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xbase {
namespace {

struct Encoding {
  const char* name;
  std::string prefix;  // a byte order mark
  std::string e;       // É as the file holds it
};
const Encoding kEncodings[] = {
    {"UTF-8", "", "\xC3\x89"},
    {"UTF-8 with a BOM", "\xEF\xBB\xBF", "\xC3\x89"},
    {"Latin-1", "", "\xC9"},
};
const char* const kEnds[] = {"\n", "\r\n", "\r"};

// The file of lines (with ~ standing for É) in an encoding and a line end;
// the last line ended unless cut.
std::string File(const std::vector<std::string>& lines, const Encoding& enc, const std::string& end, bool cut) {
  std::string out = enc.prefix;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    for (size_t at; (at = line.find('~')) != std::string::npos;) line.replace(at, 1, enc.e);
    out += line;
    if (i + 1 < lines.size() || !cut) out += end;
  }
  return out;
}

std::vector<std::vector<std::string>> Values(const DelimitedText& t) {
  std::vector<std::vector<std::string>> out;
  for (const DelimitedRow& r : t.rows) out.push_back(r.values);
  return out;
}

TEST(DelimitedText, EveryLineEndAndEncodingGivesTheSameRowsOrTheSameRefusal) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool cut;  // the last line has no line end
    std::vector<std::vector<std::string>> rows;
    std::string problem;
  };
  const std::string e = "\xC3\x89";
  const Case cases[] = {
      {"plain",
       {"Code,Name", "1,CAF~", "", "2,\"SYD, NEY\""},
       false,
       {{"Code", "Name"}, {"1", "CAF" + e}, {"2", "SYD, NEY"}},
       ""},
      {"a doubled quote is one quote",
       {"Code,Name", "1,\"SYD \"\"NEW\"\" NEY\""},
       false,
       {{"Code", "Name"}, {"1", "SYD \"NEW\" NEY"}},
       ""},
      {"a NUL byte", {"Code,Name", std::string("1,CA\0FE", 7)}, false, {}, "Line 2: holds a NUL byte"},
      {"a truncated last line",
       {"Code,Name,Limit", "1,CAF~,12", "2,SMI"},
       true,
       {},
       "Line 3: the line is cut short (2 of 3 values)"},
      {"a whole last line without its end", {"Code,Name", "1,CAF~"}, true, {{"Code", "Name"}, {"1", "CAF" + e}}, ""},
      {"a quote never closed", {"Code,Name", "1,\"CAF~"}, false, {}, "Line 2: a quote is not closed"},
  };
  for (const Case& c : cases) {
    for (const Encoding& enc : kEncodings) {
      for (const char* end : kEnds) {
        SCOPED_TRACE(std::string(c.name) + ", " + enc.name + ", line end " +
                     (end[0] == '\n' ? "LF"
                      : end[1]       ? "CR LF"
                                     : "CR"));
        const DelimitedText t = ReadDelimitedText(File(c.lines, enc, end, c.cut), CodePage::kWin1252);
        EXPECT_EQ(t.problem, c.problem);
        EXPECT_EQ(Values(t), c.rows);
        if (t.ok() && t.rows.size() > 1) {
          EXPECT_EQ(t.rows[0].line, 1);
          EXPECT_EQ(t.rows.back().line, static_cast<int>(c.lines.size()));
        }
      }
    }
  }
}

TEST(DelimitedText, TheEncodingIsKnownBeforeAValueIsRead) {
  // Valid UTF-8 throughout is UTF-8; anything else is the table's code page.
  EXPECT_TRUE(ReadDelimitedText("a,\xC3\x89\n", CodePage::kWin1252).utf8);
  const DelimitedText latin = ReadDelimitedText("a,\xC9\n", CodePage::kWin1252);
  EXPECT_FALSE(latin.utf8);
  EXPECT_EQ(latin.rows.at(0).values.at(1), "\xC3\x89");
  EXPECT_EQ(ReadDelimitedText("a,\x90\n", CodePage::kCp850).rows.at(0).values.at(1), "\xC3\x89") << "cp850's É";
  // A byte order mark says UTF-8: a line that is not is named.
  EXPECT_EQ(ReadDelimitedText("\xEF\xBB\xBF"
                              "a\nb,\xC9\n",
                              CodePage::kWin1252)
                .problem,
            "Line 2: is not UTF-8 text, as the file's byte order mark says");
}

TEST(DelimitedText, AnEndOfFileByteEndsTheFileOnlyAtItsEnd) {
  EXPECT_EQ(Values(ReadDelimitedText("a,b\r\nc,d\r\n\x1A", CodePage::kWin1252)),
            (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(ReadDelimitedText("a,b\rc\x1A,d\re,f\r", CodePage::kWin1252).problem,
            "Line 2: an end-of-file byte (0x1A) stands before the end of the file");
  EXPECT_TRUE(ReadDelimitedText("", CodePage::kWin1252).rows.empty());
}

}  // namespace
}  // namespace xbase
