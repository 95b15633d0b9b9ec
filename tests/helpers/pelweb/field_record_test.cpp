#include "helpers/pelweb/field_record.h"

#include <gtest/gtest.h>

#include "helpers/pelweb/text_encoders.h"

namespace {

using pelweb::PairList;

TEST(FieldRecord, BlocksCharacterForCharacter) {
  EXPECT_EQ(pelweb::EncodeHeader({{"G000", "Glass"}, {"G001", " 12 "}}),
            "<GHeader><E>G000=Glass</E><E>G001=12</E></GHeader>\r\n");
  EXPECT_EQ(pelweb::EncodeAction({}), "<GAct></GAct>\r\n");
  EXPECT_EQ(pelweb::EncodeItem({{"G143", "last"}}), "<GItem><E>G143=last</E></GItem>\r\n");
  EXPECT_EQ(pelweb::EncodeService({{"G010", "a=b"}}), "<GService><E>G010=a=b</E></GService>\r\n");
  EXPECT_EQ(pelweb::EncodeElement({}, " GAct "), "<GAct></GAct>\r\n") << "the name is trimmed";
}

TEST(FieldRecord, RoundTripOfAwkwardValues) {
  const std::string values[] = {
      "a<b>c",
      "1 < 2 = true",
      "x=y=z",
      "line one\r\nline two",
      "</E><E>G006=forged",
      "</GHeader><GAct><E>G000=X</E>",
      "100%",
      "%3C literal",
      "tab\there",
      "",
  };
  PairList pairs;
  int key = 0;
  for (const std::string& v : values) {
    char name[16];
    std::snprintf(name, sizeof name, "G%03d", key++);
    pairs.push_back({name, v});
  }
  std::optional<std::string> block = pelweb::EncodeHeader(pairs);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->find('\n'), block->size() - 1) << "the block stays one line";
  std::string message = *pelweb::EncodeAction({{"G000", "ORDER"}}) + *block;
  PairList back = pelweb::DeCodeElements(message, "GHeader");
  ASSERT_EQ(back.size(), pairs.size() + 1) << "one row per <E> of the whole message";
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(back[i], pairs[i]) << pairs[i].second;
  EXPECT_EQ(back.back(), PairList::value_type{}) << "the action's element leaves an empty row";
  EXPECT_EQ(pelweb::DeCodeValue("G004", back), "</E><E>G006=forged");
  EXPECT_EQ(pelweb::DeCodeValue("G006", back), "100%") << "the forged key is not a field";
  EXPECT_EQ(pelweb::DeCodeValue("G000", pelweb::DeCodeElements(message, "GAct")), "ORDER");
}

TEST(FieldRecord, ForeignKeysAreRejected) {
  EXPECT_FALSE(pelweb::EncodeHeader({{"G000", "a"}, {"G144", "b"}}));
  EXPECT_FALSE(pelweb::EncodeHeader({{"X001", "a"}}));
  EXPECT_FALSE(pelweb::EncodeHeader({{"G00=", "a"}}));
  EXPECT_FALSE(pelweb::EncodeHeader({{"G0001", "a"}}));
  EXPECT_FALSE(pelweb::EncodeHeader({{"g001", "a"}}));
  EXPECT_FALSE(pelweb::EncodeElement({{"G001", "a"}}, "G<x>"));
  EXPECT_FALSE(pelweb::EncodeElement({{"G001", "a"}}, ""));

  PairList got = pelweb::DeCodeElements("<GHeader><E>EVIL=1</E><E>G002=ok</E><E>G1000=2</E></GHeader>", "GHeader");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], PairList::value_type{}) << "a foreign key keeps its place but fills nothing";
  EXPECT_EQ(got[1], (PairList::value_type{"G002", "ok"}));
  EXPECT_EQ(got[2], PairList::value_type{});
  EXPECT_EQ(pelweb::DeCodeValue("EVIL", got), "");
}

TEST(FieldRecord, ReadingRules) {
  struct Case {
    const char* rule;
    const char* text;
    const char* block;
    PairList rows;
  };
  const Case cases[] = {
      {"no element at all", "<GHeader></GHeader>", "GHeader", {}},
      {"an element without = keeps its row", "<GItem><E>G005</E><E>G006=x</E></GItem>", "GItem", {{}, {"G006", "x"}}},
      {"two blocks of one name: the first, then empty rows",
       "<GItem><E>G001=a</E></GItem>\r\n<GItem><E>G001=b</E></GItem>\r\n",
       "GItem",
       {{"G001", "a"}, {}}},
      {"a missing block", "<GAct><E>G000=X</E></GAct>", "GHeader", {{}}},
      {"closing tag before the opening one", "</GHeader><GHeader><E>G001=a</E>", "GHeader", {{}}},
      {"tags match with exact case", "<gheader><E>G001=a</E></gheader>", "GHeader", {{}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pelweb::DeCodeElements(c.text, c.block), c.rows) << c.rule;
  EXPECT_EQ(pelweb::DeCodeString("x<A>inner</A>y", "A"), "inner");
  EXPECT_EQ(pelweb::DeCodeString("<A>open only", "A"), "");

  PairList header = pelweb::DeCodeElements("<GHeader><E>G000=Glass</E><E>G001=12</E></GHeader>\r\n", "GHeader");
  EXPECT_EQ(pelweb::DeCodeValue("G001", header), "12");
  EXPECT_EQ(pelweb::DeCodeValue("G002", header), "");
  EXPECT_EQ(pelweb::DeCodeValue("G00", header), "Glass") << "a key matches the keys it begins";
}

TEST(TextEncoders, PairListsErrorReplyAndDelimiters) {
  EXPECT_EQ(pelweb::HTMLEncodeS1({{"a", "1"}, {"b", " 2"}}), "a=1&b=2");
  EXPECT_EQ(pelweb::HTMLEncodeS1({}), "");
  EXPECT_EQ(pelweb::HTMLEncodeS2({{"a", "1"}, {"b", "2"}}), "a=1~b=2");
  EXPECT_EQ(pelweb::HTMLEncodeS3({{"a", "1"}, {"b", "2"}}), "a=1`b=2");
  EXPECT_EQ(pelweb::HTMLEncodeS4({{"a", "1"}, {"b", "2"}}), "a=1^b=2");
  EXPECT_EQ(pelweb::HTMLEncodeS({{"a", "1"}, {"b", "2"}}), "a=1|b=2");
  EXPECT_EQ(pelweb::HTMLEncodeS5({{"a", "1"}, {"b", "2"}}), "a=1|b=2");
  EXPECT_EQ(pelweb::HTMLEncode3({{"a", "1"}, {"b", "2"}}, "::"), "a=1::b=2") << "a longer separator is dropped whole";
  EXPECT_EQ(pelweb::HTMLEncode2({"k1", "k2"}, {" v1 ", "v2", "extra"}, "&"), "k1=v1&k2=v2");
  EXPECT_EQ(pelweb::HTMLEncode2({"k1", "k2"}, {"v1"}, "&"), "k1=v1&k2=");
  EXPECT_EQ(pelweb::HTMLEncode1({" a ", "b  "}, ","), " a,b");
  EXPECT_EQ(pelweb::HTMLEncodeError("Client Reference Not Supplied", 17),
            "QORTAErrorCode=17&QORTAErrorExplanation=Client Reference Not Supplied");
  EXPECT_EQ(pelweb::HTMLEncodeError("Bad  ", 3, "G006=12"), "QORTAErrorCode=3&QORTAErrorExplanation=Bad&G006=12");
  EXPECT_EQ(pelweb::HTMLEncodeError("50% & rising = bad", 4),
            "QORTAErrorCode=4&QORTAErrorExplanation=50%25 %26 rising %3D bad");
  EXPECT_EQ(pelweb::HTMLGetString("ab|cd|ef", '|'), "cd");
  for (const runtime::Value& v : {runtime::Value(), runtime::Value(12345.0), runtime::Value(std::string("12345")),
                                  runtime::Value(true), runtime::Value(runtime::Date::FromYmd(2026, 12, 29))}) {
    EXPECT_EQ(pelweb::NumericEncryptInt(v), "") << "transforms nothing";
    EXPECT_EQ(pelweb::NumericDecryptInt(v), 0) << "transforms nothing";
  }
  EXPECT_EQ(pelweb::HTMLGetString("abc|def", '|'), "");
  EXPECT_EQ(pelweb::HTMLGetString("a||b|c", '|'), "|b");
}

// Splits a list into its pairs, decoding each value.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& list, char separator) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    const std::string part = list.substr(start, end - start);
    const size_t eq = part.find('=');
    out.emplace_back(part.substr(0, eq), pelweb::HTMLValueDecode(eq == std::string::npos ? "" : part.substr(eq + 1)));
    start = end + 1;
  }
  return out;
}

TEST(TextEncoders, AValueCannotAddAKeyToAReply) {
  const std::string reply = pelweb::HTMLEncodeS1({{"NAME", "Smith & Co&CREDIT=99999"}, {"NOTE", "a=b 100%"}});
  EXPECT_EQ(reply, "NAME=Smith %26 Co%26CREDIT%3D99999&NOTE=a%3Db 100%25");
  const auto pairs = Pairs(reply, '&');
  ASSERT_EQ(pairs.size(), 2u) << "no third key";
  EXPECT_EQ(pairs[0].second, "Smith & Co&CREDIT=99999");
  EXPECT_EQ(pairs[1].second, "a=b 100%");
  EXPECT_EQ(pelweb::HTMLEncode2({"k"}, {"x&y=z"}, "&"), "k=x%26y%3Dz");
  EXPECT_EQ(pelweb::HTMLEncode1({"a,b", "c"}, ","), "a%2Cb,c");
  EXPECT_EQ(pelweb::HTMLEncodeS2({{"a", "1~x=2"}}), "a=1%7Ex%3D2");

  // Nested lists: each level's values come back whole after that level is split.
  const std::string inner = pelweb::HTMLEncodeS2({{"P1", "Clear & Float"}, {"P2", "4=5"}});
  const std::string outer = pelweb::HTMLEncodeS1({{"STOCK", inner}, {"N", "2"}});
  const auto top = Pairs(outer, '&');
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].second, inner);
  const auto nested = Pairs(top[0].second, '~');
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[0].second, "Clear & Float");
  EXPECT_EQ(nested[1].second, "4=5");
  EXPECT_EQ(pelweb::HTMLValueDecode("%zz%4"), "%zz%4") << "a stray percent stays";
}

}  // namespace
