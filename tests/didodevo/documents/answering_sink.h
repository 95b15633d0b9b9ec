#pragma once
// A message sink that answers the questions from a list (then "no") and
// keeps what was asked and shown.
#include <string>
#include <string_view>
#include <vector>

#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents {

class AnsweringSink : public didodevo::testing::ShownSink {
 public:
  bool AskDecision(std::string_view, std::string_view text, std::string_view, std::string_view) override {
    asked.emplace_back(text);
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  bool saw(std::string_view text) const {
    for (const std::string& s : shown)
      if (s == text) return true;
    return false;
  }
  std::vector<std::string> asked;
  std::vector<bool> answers;
};

}  // namespace didodevo::documents
