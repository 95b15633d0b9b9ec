// The merge fields: the values of client and contact fields, the one-pass
// substitution (client text holding a key is not read again), RTF escaping,
// the labels and the composed address.
#include <gtest/gtest.h>

#include "didodevo/business/windows/search_data.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/xbase/mem_table.h"

namespace didodevo {
namespace {

using runtime::Value;

// One client row and one contact row, both in memory, feed every substitution. sources_ points at
// these two tables rather than owning them, so it can be used only while the fixture lives.
class MergeFields : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.append());
    // Each value shows up in some expected text below, so changing one here means changing the
    // cases that print it. STREET2 starts empty and is filled by the RTF test alone.
    struct {
      const char* column;
      Value v;
    } values[] = {{"SEARCHNAME", Value("ACME {GLASS} #1")},
                  {"SUBURB", Value("NORTH RYDE")},
                  {"STREET1", Value("12 MAIN ROAD")},
                  {"STREET2", Value("")},
                  {"COUNTRY", Value("NSW")},
                  {"POSTCODE", Value(2113.0)},
                  {"OPENDATE", Value(runtime::Date::FromYmd(2020, 1, 31))},
                  {"CUSTTYPE", Value(2.0)},
                  {"LIMIT", Value(5000.0)},
                  {"OVERDUE2A", Value(1234.5)},
                  {"TERMS", Value(2.0)},
                  {"PAY_NO", Value(7.0)}};
    for (const auto& v : values) ASSERT_TRUE(client_.fieldPut(v.column, v.v)) << v.column;
    ASSERT_TRUE(contact_.append());
    // The first name is padded to the full 20 characters of its column. Case "#23." expects "Anne
    // Marie Smith.", which holds only if the padding is trimmed before the surname is joined on.
    ASSERT_TRUE(contact_.fieldPut("SEARCHNAME", std::string("Smith")) &&
                contact_.fieldPut("FIRSTNAME", std::string("Anne Marie          ")) &&
                contact_.fieldPut("SALUTATION", std::string("Dear Anne")));
    sources_.client = &client_;
    sources_.contact = &contact_;
    // Both lookups know a single code and give an empty text for others. The client row holds
    // TERMS 2 and PAY_NO 7, so "30 Days" and "Bob Jones" prove that the column's code reached the
    // lookup.
    sources_.termsText = [](double code) { return code == 2 ? std::string("30 Days") : std::string(); };
    sources_.salesPerson = [](double payNo) { return payNo == 7 ? std::string("Bob Jones") : std::string(); };
  }
  xbase::MemTable client_{{{"SEARCHNAME", 'C', 30, 0},
                           {"SUBURB", 'C', 30, 0},
                           {"STREET1", 'C', 30, 0},
                           {"STREET2", 'C', 30, 0},
                           {"COUNTRY", 'C', 20, 0},
                           {"POSTCODE", 'N', 6, 0},
                           {"OPENDATE", 'D', 8, 0},
                           {"CUSTTYPE", 'N', 2, 0},
                           {"LIMIT", 'N', 8, 0},
                           {"OVERDUE2A", 'N', 12, 2},
                           {"TERMS", 'N', 2, 0},
                           {"PAY_NO", 'N', 3, 0}}};
  xbase::MemTable contact_{{{"SEARCHNAME", 'C', 30, 0}, {"FIRSTNAME", 'C', 20, 0}, {"SALUTATION", 'C', 20, 0}}};
  MergeSources sources_;
};

TEST_F(MergeFields, OnePassSubstitution) {
  // A key takes two digits where they form a field number: "#12" is the postcode 2113, not field 1
  // followed by a 2. As 75 is beyond the last field, 42, "#75" is read as field 7 and a literal 5.
  // Mode 3 looks for "~" keys and leaves "#3" as it stands, and a "#" with no digit after it is
  // kept. The amount is right-aligned in 14 characters after the dollar sign, so 1,234.50 gets six
  // spaces before it.
  struct {
    const char* text;
    int mode;
    bool proper;
    const char* result;
  } cases[] = {
      {"#24 #21", 0, false, "Dear Anne Smith"},
      {"#12/#1", 0, false, "2113/31/01/2020"},
      {"[#10]", 0, false, "[]"},
      {"#2", 0, false, "ACME {GLASS} #1"},  // the client's own "#1" is not replaced again
      {"#3", 0, true, "North Ryde"},
      {"~3 #3", 3, false, "NORTH RYDE #3"},
      {"#23.", 0, false, "Anne Marie Smith."},
      {"#17 #16 #31", 0, false, "Government 30 Days Bob Jones"},
      {"#75", 0, false, "5"},  // #7 (empty here) then the digit 5
      {"#34", 0, false, "$      1,234.50"},
      {"100#", 0, false, "100#"},
  };
  for (const auto& c : cases) EXPECT_EQ(SEARCHDATA::HASHPROC(c.text, c.mode, c.proper, sources_), c.result) << c.text;
}

TEST_F(MergeFields, RtfTextsGetEscapedValues) {
  // The client's braces, backslash and accent are text in the letter, never
  // markup, and its own "#1" is not replaced again.
  ASSERT_TRUE(client_.fieldPut("STREET2", std::string("c:\\Caf\xC3\xA9")));
  const std::string rtf = SEARCHDATA::HASHPROC("{\\rtf1 {\\b #2}}", 0, false, sources_, MergeTarget::kRtf);
  // Checked twice: the raw text must hold the escaped braces, and reading it back must give the
  // client's name unchanged, in one paragraph that is still bold.
  EXPECT_NE(rtf.find("ACME \\{GLASS\\} #1"), std::string::npos) << rtf;
  const richtext::ReadResult read = richtext::ReadRtf(rtf);
  ASSERT_TRUE(read.status.ok());
  ASSERT_EQ(read.text.paragraphs.size(), 1u);
  EXPECT_EQ(read.text.paragraphs[0].text(), "ACME {GLASS} #1");
  EXPECT_TRUE(read.text.paragraphs[0].runs[0].format.bold);

  // The composed address makes a paragraph of each line, escaped too.
  const std::string address = SEARCHDATA::HASHPROC("{\\rtf1 To: #26}", 0, false, sources_, MergeTarget::kRtf);
  // Every byte has to be plain ASCII, so the accented letter must be written as an RTF escape and
  // not as its two UTF-8 bytes.
  for (char c : address) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << address;
  const richtext::ReadResult lines = richtext::ReadRtf(address);
  ASSERT_EQ(lines.text.paragraphs.size(), 3u) << address;
  EXPECT_EQ(lines.text.paragraphs[0].text(), "To: 12 MAIN ROAD");
  EXPECT_EQ(lines.text.paragraphs[1].text(), "c:\\Caf\xC3\xA9");
  EXPECT_EQ(lines.text.paragraphs[2].text(), "NORTH RYDE NSW 2113");

  // A plain stored letter is merged as text.
  EXPECT_EQ(SEARCHDATA::HASHPROC("#2 {x}", 0, false, sources_, MergeTarget::kRtf), "ACME {GLASS} #1 {x}");
}

TEST_F(MergeFields, NoContactGivesEmptyContactFields) {
  // Only the copy loses its contact. The brackets make it visible that each key was replaced by
  // nothing rather than left in the text.
  MergeSources none = sources_;
  none.contact = nullptr;
  EXPECT_EQ(SEARCHDATA::HASHPROC("[#21][#24]", 0, false, none), "[][]");
}

TEST(MergeLabels, UsedFieldsFrom42DownTo0) {
  const auto labels = SEARCHDATA::HASHLABEL();
  // Numbers 0 to 42 make 43, so a list of 41 without repeats leaves two of them out.
  ASSERT_EQ(labels.size(), 41u);
  EXPECT_EQ(labels.front().first, 42);
  EXPECT_EQ(labels.back().first, 0);
  for (const auto& [n, label] : labels)
    if (n == 34) {
      EXPECT_EQ(label, "Client - Atb 90 Days");
    }
  // For the same number the third argument decides between the placeholder text and an empty one.
  EXPECT_EQ(SEARCHDATA::HASHEVAL(10, false, false, {}), "To Be Allocated");
  EXPECT_EQ(SEARCHDATA::HASHEVAL(10, false, true, {}), "");
}

TEST(ComposeAddress, LinesOfText) {
  // An empty street leaves no blank line behind. Without a suburb the whole last line goes, state
  // and postcode included, so the second case gives just "Unit 4".
  EXPECT_EQ(SEARCHDATA::COMPOSEADDRESS("1 High St", "", "Parramatta", "NSW", "2150"), "1 High St\nParramatta NSW 2150");
  EXPECT_EQ(SEARCHDATA::COMPOSEADDRESS("", "Unit 4", "", "NSW", "2150"), "Unit 4");
  // Left for the merge to escape, once.
  EXPECT_EQ(SEARCHDATA::COMPOSEADDRESS("1 {x}", "c:\\y", "", "", ""), "1 {x}\nc:\\y");
}

}  // namespace
}  // namespace didodevo
