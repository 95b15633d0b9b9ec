// The program's timers: each tick of a CommandTimer and each Later runs as
// a command of its own, so a failed read of one is never held against the
// next, nor against the command it happens to run beside.
#include "platform/gui/command_timer.h"

#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/read_failure.h"
#include "tests/platform/gui/gui_script.h"

namespace {

void Note(const char* table) {
  xbase::NoteReadFailure({table, "/", xbase::Status(xbase::Code::kLocked, "held"), true});
}
std::string Standing() {
  const std::optional<xbase::ReadFailure> f = xbase::CommandReadFailure();
  return f ? f->table : std::string();
}

class CommandTimers : public ::testing::Test {
 protected:
  guitest::AppGuard qt_;
};

TEST_F(CommandTimers, EachTickBeginsClearAndLeavesNothingStanding) {
  gui::CommandTimer timer;
  std::vector<std::string> seen;
  QObject::connect(&timer, &QTimer::timeout, [&seen] {
    seen.push_back(Standing());
    Note("CLIENT");  // the first tick's read fails, and every one's after it
  });
  timer.start(5);
  ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.size() >= 3; }, 5000));
  timer.stop();
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", ""})) << "no tick sees an earlier tick's failure";
  EXPECT_EQ(Standing(), "");
}

TEST_F(CommandTimers, ALaterRunsApartFromTheCommandThatAskedIt) {
  std::optional<std::string> seen;
  {
    const xbase::CommandStart user;
    Note("INVOICE");
    gui::Later(QCoreApplication::instance(), [&seen] {
      seen = Standing();
      Note("STOCK");
    });
    // The user's command waits (a dialog's loop): the call runs inside it.
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.has_value(); }, 5000));
    EXPECT_EQ(*seen, "") << "the call begins clear";
    EXPECT_EQ(Standing(), "INVOICE") << "the waiting command keeps what it read, and only that";
  }
  bool ran = false;
  {
    auto* context = new QObject;
    gui::Later(context, [&ran] { ran = true; });
    delete context;
  }
  QTest::qWait(20);
  EXPECT_FALSE(ran) << "its context gone, it does not run";
}

}  // namespace
