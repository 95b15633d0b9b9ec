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
      "a<b>c", "1 < 2 = true", "x=y=z", "line one\r\nline two", "</E><E>G006=forged", "</GHeader><GAct><E>G000=X</E>",
      "100%", "%3C literal", "tab\there", "",
  };
  PairList pairs;
  int key = 0;
  for (const std::string& v : values) {
    char name[8];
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
       "<GItem><E>G001=a</E></GItem>\r\n<GItem><E>G001=b</E></GItem>\r\n", "GItem", {{"G001", "a"}, {}}},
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
  EXPECT_EQ(pelweb::HTMLGetString("ab|cd|ef", '|'), "cd");
  EXPECT_EQ(pelweb::HTMLGetString("abc|def", '|'), "");
  EXPECT_EQ(pelweb::HTMLGetString("a||b|c", '|'), "|b");
}

}  // namespace
