// Merge fields: one pass over the text, keys by the longest number that is
// a field, values put in as text and never read again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/richtext/merge_fields.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "tests/platform/richtext/rich_dump.h"

namespace {

using richtext::MergeSyntax;
using richtext_test::Dump;

// A client whose own texts hold markers and RTF markup.
richtext::FieldValue Client() {
  // Being static, the map outlives this call and the lambda below can use it without a capture.
  // Field 30 holds both a key and RTF markup and field 26 a line end, so the cases can show that
  // values go in as plain characters.
  static const std::map<int, std::string> kValues = {
      {0, "19/12/2026"},
      {1, "01/02/2003"},
      {5, "Unit 5"},
      {12, "4000"},
      {21, "O'Brien"},
      {24, "Dear Pat"},
      {26, "1 Main St\nBrisbane QLD 4000"},
      {30, "#12 {\\b x}"},
      {50, "fifty"},
  };
  // The result holds a string for every number, so no key is left standing. Returning nullopt
  // instead would leave the key in the text, as AFieldLeftOutKeepsItsKey shows.
  return [](int n) -> std::optional<std::string> {
    auto it = kValues.find(n);
    if (it != kValues.end()) return it->second;
    return std::string();  // a free number is replaced by nothing
  };
}

TEST(MergeText, ReplacesEachKeyOnceInOnePass) {
  struct Case {
    const char* name;
    std::string text;
    std::string merged;
    MergeSyntax syntax;
  };
  // "#51" is field 5, "Unit 5", with the 1 left in the text after it, since 51 lies above the last
  // field, 50. "#99" is the free field 9, replaced by nothing, then a 9. "#05" gives the date of
  // field 0 and a 5, not field 5.
  const Case kCases[] = {
      {"salutation and surname", "#24 #21,", "Dear Pat O'Brien,", {}},
      {"two digits before one", "#12 and #1", "4000 and 01/02/2003", {}},
      {"a two-digit key is never one digit and a 2",
       "#1#12#1",
       "01/02/20034000"
       "01/02/2003",
       {}},
      {"a number above the last field is the one-digit key and its digit", "#51 #99", "Unit 51 9", {}},
      {"the last field", "#50.", "fifty.", {}},
      {"a leading zero is field 0 and its digit", "#05", "19/12/20265", {}},
      {"a free number is replaced by nothing", "[#10]", "[]", {}},
      {"a marker without a digit stays", "# 5 ## #", "# 5 ## #", {}},
      {"a marker at the end stays", "total #", "total #", {}},
      {"a value holding a key is not read again", "#30 then #12", "#12 {\\b x} then 4000", {}},
      {"a replaced key does not join with the marker before it", "##12", "#4000", {}},
      {"the other marker of mode 3", "~24 #24", "Dear Pat #24", {'~', 50}},
  };
  for (const Case& c : kCases) EXPECT_EQ(richtext::MergeText(c.text, c.syntax, Client()), c.merged) << c.name;
}

// An empty string and nullopt differ: the first removes the key, the second leaves "#1" and "#5"
// standing with their markers.
TEST(MergeText, AFieldLeftOutKeepsItsKey) {
  auto onlyTwelve = [](int n) -> std::optional<std::string> {
    if (n == 12) return std::string("4000");
    return std::nullopt;
  };
  EXPECT_EQ(richtext::MergeText("#12 #1 #5", {}, onlyTwelve), "4000 #1 #5");
}

TEST(MergeRichText, ReplacesKeysInTheTextNotInTheMarkup) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string merged;  // Dump of the merged letter read again
  };
  // In "{\i #2}4 x" the key lies across two runs, and its value takes the italic of the first,
  // where the marker stands. Field 26 has two lines inside a centred paragraph, so both new
  // paragraphs are centred and bold, and "Next" stays centred because no \pard comes before it.
  const Case kCases[] = {
      {"the value takes the key's format", R"({\rtf1 {\b #24} #21,\par})", "[b|Dear Pat] O'Brien,"},
      {"a key split by formatting is found", R"({\rtf1 {\i #2}4 x})", "[i|Dear Pat] x"},
      {"markers in the font table are no keys", R"({\rtf1{\fonttbl{\f0 Font#12;}}{\*\generator gen #12;}\f0 #12})",
       "[f=Font#12|4000]"},
      {"client markup stays text", R"({\rtf1 Ref: #30})", "Ref: #12 {\\b x}"},
      {"a value's lines become paragraphs with the paragraph's alignment", R"({\rtf1\qc To: {\b #26}\par Next\par})",
       "=C To: [b|1 Main St] | =C [b|Brisbane QLD 4000] | =C Next"},
      {"control words beside a key are not text", R"({\rtf1 #24\par #21})", "Dear Pat | O'Brien"},
  };
  for (const Case& c : kCases) {
    // Reading the merged letter again shows that the values left the RTF well formed; a brace put
    // in unescaped would upset the groups.
    const std::string merged = richtext::MergeStored(c.rtf, {}, Client());
    richtext::ReadResult r = richtext::ReadRtf(merged);
    EXPECT_TRUE(r.status.ok()) << c.name << ": " << r.status.message();
    EXPECT_EQ(Dump(r.text), c.merged) << c.name << "\n" << merged;
  }
}

// The stored text does not begin as RTF, so its braces, \b and line end are ordinary characters
// and come through as they are.
TEST(MergeRichText, PlainLettersStayPlain) {
  EXPECT_EQ(richtext::MergeStored("#24,\r\n{\\b #21}", {}, Client()), "Dear Pat,\r\n{\\b O'Brien}");
}

}  // namespace

namespace {

TEST(AppendOnce, AddsTextToTheEndOfANoteNeverIntoItsMarkup) {
  const std::string note = R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 Cut {\b square}\par})";
  const std::string added = richtext::AppendOnce(note, " SUPPLY AND FIT");
  richtext::ReadResult r = richtext::ReadRtf(added);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  // The addition joins the last run that has text and takes its bold. The closing \par does not
  // push it into a paragraph of its own.
  EXPECT_EQ(Dump(r.text), "[f=Arial|Cut ][b f=Arial|square SUPPLY AND FIT]");
  EXPECT_EQ(richtext::AppendOnce(added, " SUPPLY AND FIT"), added) << "only once";
  EXPECT_EQ(richtext::AppendOnce("Plain note.", " Fit"), "Plain note. Fit");
  // The next two notes have no characters, one empty and one markup alone; comparing through
  // PlainText leaves open which stored form comes back.
  EXPECT_EQ(richtext::PlainText(richtext::AppendOnce("", "Fit")), "Fit");
  EXPECT_EQ(richtext::PlainText(richtext::AppendOnce(R"({\rtf1 {\b }})", "Fit")), "Fit");
}

}  // namespace
