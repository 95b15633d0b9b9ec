// The nonces peers' requests bring: each taken once, within its window and
// across the spans it is kept in, by one of several processes at once; and
// gone once its stamp can no longer pass the clock check, by the request's
// own clock rather than the files' times.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/pelweb/peer_envelope.h"
#include "platform/xbase/read_failure.h"
#include "tests/support/temp_folder.h"

namespace nonce_store_test {

const std::string kKey = "glazier key of sixteen or more";

pelweb::PeerSettings Settings() {
  pelweb::PeerSettings s;
  pelweb::PeerGrant g;
  g.id = "glazier7";
  g.key = kKey;
  g.clients = {7};
  g.actions = {"*"};
  s.peers.push_back(g);
  return s;
}

std::string Nonce(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%032x", n);
  return text;
}

// What a request stamped at with nonce n gets when it arrives at now.
std::string Open(const std::string& folder, int n, int64_t at, int64_t now) {
  const pelweb::OpenedRequest r = pelweb::OpenPeerRequest(
      pelweb::SealPeerRequestAt("glazier7", kKey, "x", at, Nonce(n)).body, Settings(), folder, now);
  return r.ok ? "ok" : r.error;
}

size_t FilesUnder(const std::string& folder) {
  size_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    n += it->is_regular_file() ? 1 : 0;
  return n;
}

TEST(NonceStore, AReplayIsRefusedWhereverInItsWindowItComes) {
  glass_testing::TempFolder folder;
  const std::string nonces = folder.file("nonces");
  const int64_t w = pelweb::kPeerClockWindow;
  // Stamps at the edges of the spans the store keeps nonces by, each
  // replayed at the first and last moment its clock check still passes.
  struct Case {
    int64_t at;
    int64_t replayedAt;
  };
  const int64_t base = 1900000000 - 1900000000 % w;
  const std::vector<Case> cases{{base, base + w},         {base - 1, base + w - 1}, {base + w - 1, base},
                                {base + 1, base - w + 1}, {base + 7, base + 7},     {base, base - w}};
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    EXPECT_EQ(Open(nonces, n, c.at, c.at), "ok") << "stamp " << c.at;
    EXPECT_EQ(Open(nonces, n, c.at, c.replayedAt), "Replayed Request") << "stamp " << c.at << " at " << c.replayedAt;
  }
  // The same nonce under a neighbouring stamp is not a fresh request either.
  EXPECT_EQ(Open(nonces, 1, base + 30, base + 30), "Replayed Request");
}

TEST(NonceStore, NoncesPastTheirWindowAreDroppedByTheRequestsClock) {
  glass_testing::TempFolder folder;
  const std::string nonces = folder.file("nonces");
  const int64_t w = pelweb::kPeerClockWindow;
  const int64_t now = std::time(nullptr) + 10 * w;  // a clock of its own, not the files' times
  for (int n = 1; n <= 200; ++n) ASSERT_EQ(Open(nonces, n, now, now), "ok");
  EXPECT_EQ(FilesUnder(nonces), 200u);
  // Still within the window of the first batch: all kept.
  ASSERT_EQ(Open(nonces, 1000, now + w, now + w), "ok");
  EXPECT_EQ(FilesUnder(nonces), 201u);
  // Past it: the old ones can no longer pass the clock check, and go.
  ASSERT_EQ(Open(nonces, 1001, now + 3 * w, now + 3 * w), "ok");
  EXPECT_EQ(FilesUnder(nonces), 1u);
  EXPECT_EQ(Open(nonces, 1001, now + 3 * w, now + 3 * w), "Replayed Request");
}

TEST(NonceStore, OfSeveralProcessesBringingOneNonceOneTakesIt) {
  glass_testing::TempFolder folder;
  const std::string nonces = folder.file("nonces");
  const int64_t now = std::time(nullptr);
  for (int round = 1; round <= 5; ++round) {
    std::vector<pid_t> children;
    for (int p = 0; p < 6; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) _exit(Open(nonces, round, now, now) == "ok" ? 0 : 1);
      children.push_back(pid);
    }
    int took = 0;
    for (const pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      took += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    EXPECT_EQ(took, 1) << "round " << round;
  }
}

// A request opened beside a read of its command that failed is not taken
// (its nonce goes through the output door, as a commit does): it is refused
// saying so, nothing is kept of it, and the same request sent again once the
// read succeeds is taken, once.
TEST(NonceStore, ARequestBesideAFailedReadIsNotTakenAndMayComeAgain) {
  glass_testing::TempFolder folder;
  const std::string nonces = folder.file("nonces");
  const int64_t now = 1767225600;
  {
    const xbase::CommandStart request;
    xbase::NoteReadFailure({"CONTACT", "/", xbase::Status(xbase::Code::kLocked, "held"), true});
    EXPECT_EQ(Open(nonces, 1, now, now).rfind("Request Nonce Not Recorded - ", 0), 0u);
    EXPECT_EQ(FilesUnder(nonces), 0u);
  }
  const xbase::CommandStart again;
  EXPECT_EQ(Open(nonces, 1, now, now), "ok");
  EXPECT_EQ(Open(nonces, 1, now, now), "Replayed Request");
}

}  // namespace nonce_store_test
