// The portal gate's rules: its settings, the share of one address, the
// silent connection, the PROXY line and the descriptors a connection takes.
#include "didodevo/web/cgi/gate/gate_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_paths.h"

namespace {

using didodevo::web::gate::AddressCounts;

// Each case is judged whole: a single bad line refuses settings that are otherwise complete, and a
// refusal must come with a reason.
TEST(PortalGateRules, SettingsAreReadOrRefusedWhole) {
  const std::string ports = "gate.port = 8443\ngate.server-port = 8444\n";
  const std::string limits = "gate.max-connections = 256\ngate.max-per-address = 16\ngate.max-silent = 5\n";
  struct Case {
    const char* rule;
    std::string text;
    bool read;
    int perAddress;
  };
  // Case text is appended to valid lines, so a refused case has one thing wrong. A repeated key
  // takes its last value: 16 from limits, then 256, reads as 256. In refused rows perAddress is
  // only a filler, since it is compared only when settings were read.
  const Case cases[] = {
      {"every line", ports + limits + "# a comment\n\n", true, 16},
      {"a later line holds", ports + limits + "gate.max-per-address = 256\n", true, 256},
      {"comments after a value", ports + limits + "gate.max-per-address = 4 # the tests'\n", true, 4},
      {"a limit unset", ports + "gate.max-connections = 256\ngate.max-silent = 5\n", false, 0},
      {"a limit of 0", ports + limits + "gate.max-silent = 0\n", false, 0},
      {"not a number", ports + limits + "gate.max-per-address = many\n", false, 0},
      {"a negative number", ports + limits + "gate.max-per-address = -1\n", false, 0},
      {"an unknown key", ports + limits + "gate.max-per-adress = 4\n", false, 0},
      {"a port out of range", "gate.port = 70000\ngate.server-port = 8444\n" + limits, false, 0},
      {"no port", limits, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::string why;
    const auto s = didodevo::web::gate::ParseSettings(c.text, &why);
    ASSERT_EQ(s.has_value(), c.read) << why;
    if (s) {
      EXPECT_EQ(s->maxPerAddress, c.perAddress);
      // No case sets a bind address, so this is the value the parser supplies by itself.
      EXPECT_EQ(s->bind, "127.0.0.1");
      EXPECT_EQ(s->port, 8443);
      EXPECT_EQ(s->serverPort, 8444);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

// The gate serves as many connections as lighttpd takes, and one address
// holds a small share of them.
TEST(PortalGateRules, ServedSettingsAgreeWithTheServer) {
  std::ifstream in(std::string(GLASS_SOURCE_DIR) + "/scripts/portal.sh");
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string gate = "gate.port = 1\ngate.server-port = 2\n";
  int server = 0;
  // Starts at the first newline, so the script's first line is never looked at. On a last line
  // without a newline the inner find gives npos and substr stops at the end of the text.
  for (size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1)) {
    const std::string line = script.substr(at + 1, script.find('\n', at + 1) - at - 1);
    if (line.rfind("gate.max-", 0) == 0) gate += line + "\n";
    // 25 is the length of the prefix, so stoi starts at the number itself. Should no line match,
    // server stays 0 and the comparison below fails.
    if (line.rfind("server.max-connections = ", 0) == 0) server = std::stoi(line.substr(25));
  }
  std::string why;
  const auto s = didodevo::web::gate::ParseSettings(gate, &why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(s->maxConnections, server);
  // At least eight addresses at their full share are needed to fill the gate: with 256
  // connections, a share may be at most 32.
  EXPECT_LE(s->maxPerAddress * 8, s->maxConnections);
  EXPECT_LE(s->maxSilent, 10);
}

TEST(PortalGateRules, AnAddressIsAdmittedUpToItsShare) {
  struct Case {
    int held, share;
    bool admitted;
  };
  // The count held excludes the connection being asked about: 15 of 16 admits the sixteenth, 16 of
  // 16 refuses. A count already past the share, as 40, is refused too.
  const Case cases[] = {{0, 16, true}, {15, 16, true}, {16, 16, false}, {40, 16, false}, {0, 1, true}, {1, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(didodevo::web::gate::Admit(c.held, c.share), c.admitted) << c.held << "/" << c.share;

  AddressCounts counts;
  counts.add("127.0.0.1");
  counts.add("127.0.0.1");
  counts.add("::1");
  EXPECT_EQ(counts.held("127.0.0.1"), 2);
  EXPECT_EQ(counts.held("127.0.0.2"), 0);
  counts.remove("127.0.0.1");
  counts.remove("127.0.0.1");
  counts.remove("127.0.0.1");  // one too many is no harm
  EXPECT_EQ(counts.held("127.0.0.1"), 0);
  EXPECT_EQ(counts.addresses(), 1u) << "an address holding nothing is forgotten";
}

TEST(PortalGateRules, OnlyASilentConnectionIsDroppedAndOnlyAfterItsBound) {
  struct Case {
    bool sentAny;
    double seconds;
    bool dropped;
  };
  // The bound itself counts as reached: 4.9 s stays, 5.0 s is dropped. Once anything was sent, no
  // length of time matters.
  const Case cases[] = {{false, 0.0, false}, {false, 4.9, false}, {false, 5.0, true},
                        {false, 60.0, true}, {true, 5.0, false},  {true, 600.0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(didodevo::web::gate::DropSilent(c.sentAny, c.seconds, 5), c.dropped) << c.sentAny << " " << c.seconds;
}

TEST(PortalGateRules, TheProxyLineNamesTheClient) {
  struct Case {
    std::string client;
    int clientPort;
    std::string local;
    int localPort;
    std::string line;
  };
  // The line puts both addresses before both ports, unlike the arguments, which pair them. An
  // empty result means no valid line can be made: a space in an address would add a field, and
  // ports must lie in 1 to 65535.
  const Case cases[] = {
      {"192.0.2.7", 50123, "127.0.0.1", 8443, "PROXY TCP4 192.0.2.7 127.0.0.1 50123 8443\r\n"},
      {"2001:db8::7", 4000, "::1", 443, "PROXY TCP6 2001:db8::7 ::1 4000 443\r\n"},
      {"192.0.2.7", 4000, "::1", 443, ""},  // families mixed
      {"192.0.2.7 x", 4000, "127.0.0.1", 443, ""},
      {"", 4000, "127.0.0.1", 443, ""},
      {"192.0.2.7", 0, "127.0.0.1", 443, ""},
      {"192.0.2.7", 4000, "127.0.0.1", 65536, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(didodevo::web::gate::ProxyHeader(c.client, c.clientPort, c.local, c.localPort), c.line) << c.client;
}

TEST(PortalGateRules, EachConnectionTakesTwoDescriptors) {
  struct Case {
    int wanted;
    long fdLimit;
    int most;
  };
  // With 256 descriptors, 120 connections use 240 and leave 16 over. A limit of 16 or less gives
  // 0, never a negative number, and a large limit never raises the result above what was wanted.
  const Case cases[] = {{256, 1024, 256}, {256, 256, 120}, {256, 16, 0}, {256, 0, 0}, {256, 1048576, 256}};
  for (const Case& c : cases) EXPECT_EQ(didodevo::web::gate::MostConnections(c.wanted, c.fdLimit), c.most) << c.fdLimit;
}

TEST(PortalGateRules, TheRefusalLineNamesTheAddressAndItsCountOnly) {
  // The whole line is compared, so any added detail, such as a port, fails here.
  EXPECT_EQ(didodevo::web::gate::RefusalLine("192.0.2.7", 16, 16),
            "gate: refused a connection from 192.0.2.7: it holds 16 of its 16");
}

}  // namespace
