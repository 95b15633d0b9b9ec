#include "helpers/pel2dll/record_helpers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "../helpers_fixture.h"
#include "helpers/pel2dll/message_sink.h"

namespace record_helpers_test {

// Every append or lock is tried exactly 20 times: the count is the rule
// itself, not whatever the helpers happen to use.
constexpr int kTwentyTries = 20;

using helpers_testing::LogCapture;
using helpers_testing::MakeClients;
using helpers_testing::Open;
using helpers_testing::PauseWatch;
using helpers_testing::TempFolder;
using pel2dll::MessageKind;

// Records every box instead of showing it; installed for one test.
class CaptureSink : public pel2dll::MessageSink {
 public:
  struct Box {
    MessageKind kind;
    std::string caption;
    std::string text;
  };
  CaptureSink() { pel2dll::SetMessageSink(this); }
  ~CaptureSink() override { pel2dll::SetMessageSink(nullptr); }
  int ShowMessage(MessageKind kind, std::string_view caption, std::string_view text) override {
    boxes.push_back({kind, std::string(caption), std::string(text)});
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return true; }
  std::vector<Box> boxes;
};

struct Case {
  const char* name;
  std::function<bool(xbase::Table&)> helper;
  bool holdFile;  // the other workstation holds the file lock, else record 1
  MessageKind kind;
  const char* caption;
  const char* text;
  bool suspends;
};

const Case kCases[] = {
    {"AddRecNS", [](xbase::Table& t) { return pel2dll::AddRecNS(t); }, true, MessageKind::kWarning, "Warning.....",
     "Unable to Add Record - File : CLIENTS is Already in Use", false},
    {"AddRecS", [](xbase::Table& t) { return pel2dll::AddRecS(t); }, true, MessageKind::kWarning, "Warning.....",
     "Unable to Add Record - File : CLIENTS is Already in Use", true},
    {"RecLockNS", [](xbase::Table& t) { return pel2dll::RecLockNS(t); }, false, MessageKind::kWarning, "Warning.....",
     "Unable to Lock Record - File : CLIENTS: Record In Use", false},
    {"RecLockS", [](xbase::Table& t) { return pel2dll::RecLockS(t); }, false, MessageKind::kWarning, "Warning.....",
     "Unable to Lock Record - File : CLIENTS: Record In Use", true},
    {"FileLockNS", [](xbase::Table& t) { return pel2dll::FileLockNS(t); }, false, MessageKind::kInfo, "F.Y.I.....",
     "Unable to Lock File - File : CLIENTS is Already in Use - Please Try Again", false},
    {"FileLockS", [](xbase::Table& t) { return pel2dll::FileLockS(t); }, false, MessageKind::kInfo, "F.Y.I.....",
     "Unable to Lock File - File : CLIENTS is Already in Use - Please Try Again", true},
};

TEST(InteractiveRecordHelpers, ContentionShowsOneBoxAfterTwentyTries) {
  for (const Case& c : kCases) {
    TempFolder folder;
    std::string path = MakeClients(folder);
    xbase::Table mine, holder;
    Open(mine, path);
    Open(holder, path);
    ASSERT_TRUE(mine.goTo(1));
    if (c.holdFile) {
      ASSERT_TRUE(holder.lockFile());
    } else {
      ASSERT_TRUE(holder.goTo(1) && holder.lockRecord());
    }
    CaptureSink sink;
    PauseWatch watch;
    EXPECT_FALSE(c.helper(mine)) << c.name;
    EXPECT_EQ(watch.pauses() + 1, kTwentyTries) << c.name;
    ASSERT_EQ(sink.boxes.size(), 1u) << c.name;
    EXPECT_EQ(sink.boxes[0].kind, c.kind) << c.name;
    EXPECT_EQ(sink.boxes[0].caption, c.caption) << c.name;
    EXPECT_EQ(sink.boxes[0].text, c.text) << c.name;
    EXPECT_FALSE(mine.notificationSuspended()) << c.name;
    EXPECT_TRUE(mine.lockedRecords().empty() && !mine.fileLocked()) << c.name;

    holder.unlock();
    sink.boxes.clear();
    EXPECT_TRUE(c.helper(mine)) << c.name;
    EXPECT_TRUE(sink.boxes.empty()) << c.name;
    EXPECT_EQ(mine.notificationSuspended(), c.suspends) << c.name;
    EXPECT_TRUE(pel2dll::DbRelease(mine, xbase::kNotifyFileChange)) << c.name;
    EXPECT_TRUE(mine.lockedRecords().empty() && !mine.fileLocked()) << c.name;
    EXPECT_FALSE(mine.notificationSuspended()) << c.name;
  }
}

TEST(InteractiveRecordHelpers, FailedCommitWarnsOnceAndReleases) {
  TempFolder folder;
  std::string path = MakeClients(folder);
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipefd[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    CaptureSink sink;
    xbase::Table t;
    if (!t.open(path).ok() || !t.goTo(1) || !pel2dll::RecLockS(t)) ::_exit(10);
    struct rlimit limit = {64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(11);
    if (!t.fieldPut("NOTES", runtime::Value(std::string(256 * 1024, 'x')))) ::_exit(12);
    if (pel2dll::DbRelease(t)) ::_exit(13);
    if (t.notificationSuspended()) ::_exit(14);
    xbase::Table other;
    if (!other.open(path).ok() || !other.goTo(1) || !other.lockRecord()) ::_exit(15);
    if (sink.boxes.size() != 1 || sink.boxes[0].kind != MessageKind::kWarning) ::_exit(16);
    std::string text = sink.boxes[0].text;
    if (::write(pipefd[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(17);
    ::_exit(0);
  }
  ::close(pipefd[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "13 reported success, 14 still suspended, 15 still locked, 16 boxes";
  EXPECT_EQ(text.rfind("CLIENTS - Commit Failed : File error:", 0), 0u) << text;
}

TEST(MessageHelpers, BoxesGoToTheInstalledSinkElseToTheLog) {
  {
    CaptureSink sink;
    EXPECT_EQ(pel2dll::WarningMessage(""), 1) << "the button pressed";
    EXPECT_EQ(pel2dll::InfoMessage("note"), 1);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].caption, "Warning.....");
    EXPECT_EQ(sink.boxes[0].text, "") << "an empty text still shows a box";
    EXPECT_EQ(sink.boxes[1].kind, MessageKind::kInfo);
    EXPECT_TRUE(pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Sure?", "Delete", "Cancel"));
  }
  TempFolder folder;
  LogCapture log(folder);
  pel2dll::WarningMessage("No window here");
  EXPECT_FALSE(pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Sure?", "Delete", "Cancel"))
      << "without a window nothing is confirmed";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warning..... No window here", "Delete Record(s) Sure? - Cancel"}));
}

}  // namespace record_helpers_test
