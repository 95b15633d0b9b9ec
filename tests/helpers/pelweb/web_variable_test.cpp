#include "helpers/pelweb/web_variable.h"

#include <gtest/gtest.h>

namespace {

using pelweb::WebVariable;

TEST(WebVariable, JoinAndSplit) {
  WebVariable v;
  EXPECT_EQ(v.GetArray(), std::vector<std::string>(21, " ")) << "an empty text gives 21 one-blank elements";
  v.PutArray({"a", "b"});
  for (int n = 3; n <= 21; ++n) v.PutArrayElement("", n);
  EXPECT_EQ(v.CreateVariable(), "a|b" + std::string(19, '|')) << "20 separators";
  EXPECT_EQ(v.GetString(), v.CreateVariable());

  WebVariable back(v.GetString());
  EXPECT_EQ(back.GetArrayElement(1), "a");
  EXPECT_EQ(back.GetArrayElement(2), "b");
  EXPECT_EQ(back.GetArrayElement(3), "") << "an empty element between separators";
  EXPECT_EQ(back.GetArrayElement(21), " ") << "an empty last element reads as one blank";
  EXPECT_EQ(back.GetArrayElement(0), "");
  EXPECT_EQ(back.GetArrayElement(22), "");
  EXPECT_FALSE(back.PutArrayElement("x", 22));
  EXPECT_FALSE(back.PutArrayElement("x", 0));

  std::string many;
  for (int i = 1; i <= 25; ++i) many += (i > 1 ? "|" : "") + std::to_string(i);
  WebVariable surplus(many);
  EXPECT_EQ(surplus.GetArrayElement(21), "21") << "elements past the 21st are dropped";
  EXPECT_EQ(surplus.GetArrayElement(1), "1");
}

TEST(WebVariable, SeparatorInsideAnElementCannotShiftTheOthers) {
  WebVariable v;
  v.PutArrayElement("Smith|ADMIN|1", 2);
  v.PutArrayElement("100%7C done", 3);
  v.PutArrayElement("tail", 4);
  WebVariable back(v.CreateVariable());
  EXPECT_EQ(back.GetArrayElement(2), "Smith|ADMIN|1");
  EXPECT_EQ(back.GetArrayElement(3), "100%7C done") << "a literal escape stays literal";
  EXPECT_EQ(back.GetArrayElement(4), "tail");
}

TEST(WebVariable, SignedStateIsRefusedWhenAltered) {
  const std::string secret = "a server secret of some length";
  WebVariable v;
  v.PutArrayElement(pelweb::WebTimeStamp(runtime::Date::FromYmd(2025, 3, 4), 36000), 1);
  v.PutArrayElement("client 42", 2);
  std::string state = v.CreateVariable();
  EXPECT_EQ(v.GetArrayElement(1), "2025030436000");
  std::string signed_ = pelweb::SignState(state, secret);
  EXPECT_EQ(pelweb::VerifyState(signed_, secret), state);

  std::string altered = signed_;
  altered.replace(altered.find("client 42"), 9, "client 43");
  struct Case {
    const char* rule;
    std::string text;
    std::string secret;
  };
  const Case cases[] = {
      {"an altered element", altered, secret},
      {"another server's secret", signed_, "another secret entirely here"},
      {"no signature", state, secret},
      {"a truncated signature", signed_.substr(0, signed_.size() - 1), secret},
      {"an empty secret", pelweb::SignState(state, ""), ""},
      {"nothing posted", "", secret},
  };
  for (const Case& c : cases) EXPECT_FALSE(pelweb::VerifyState(c.text, c.secret)) << c.rule;
}

}  // namespace
