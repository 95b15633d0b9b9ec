#pragma once
// The window tests' fixture: the grid fixture's folder and table writer, a
// message sink that records the boxes and answers questions, and lock
// tries without pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/platform/grid/grid_fixture.h"

namespace windows_testing {

using grid_testing::App;
using grid_testing::TempFolder;

// A table object of its own on the row lister stands on (at its end when
// lister is), the file at path: what an opener hands a record window.
inline std::unique_ptr<xbase::Table> OwnTableAt(const std::string& path, const xbase::Table& lister) {
  auto own = grid_testing::OpenShared(path);
  if (lister.eof()) {
    own->goBottom();
    (void)own->skip(1);
  } else {
    own->goTo(lister.recNo());
  }
  return own;
}

struct Box {
  pel2dll::MessageKind kind;
  std::string caption;
  std::string text;
};

class RecordingSink final : public pel2dll::MessageSink {
 public:
  RecordingSink() { pel2dll::SetMessageSink(this); }
  ~RecordingSink() override { pel2dll::SetMessageSink(nullptr); }
  int ShowMessage(pel2dll::MessageKind kind, std::string_view caption, std::string_view text) override {
    boxes.push_back({kind, std::string(caption), std::string(text)});
    return 1;
  }
  bool AskDecision(std::string_view caption, std::string_view text, std::string_view, std::string_view) override {
    questions.push_back({pel2dll::MessageKind::kInfo, std::string(caption), std::string(text)});
    if (!answers.empty()) {
      const bool first = answers.front();
      answers.erase(answers.begin());
      return first;
    }
    return answer;
  }
  bool saw(const std::string& text) const {
    for (const Box& b : boxes) {
      if (b.text == text) return true;
    }
    return false;
  }
  // The boxes' texts, in the order shown.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Box& b : boxes) out.push_back(b.text);
    return out;
  }
  std::vector<Box> boxes;
  std::vector<Box> questions;
  bool answer = true;
  std::vector<bool> answers;  // given in turn first, then `answer`
};

// Lock tries without the pause between them.
class FastLocks {
 public:
  FastLocks() {
    pel3dll::SetLockPause([](int) {});
  }
  ~FastLocks() { pel3dll::SetLockPause({}); }
};

}  // namespace windows_testing
