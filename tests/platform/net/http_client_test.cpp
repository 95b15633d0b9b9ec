#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/net/smtp_client.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/thread_command.h"
#include "tests/platform/net/lighttpd_server.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-net-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
    std::filesystem::create_directory(path_ + "/www");
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string www() const { return path_ + "/www"; }

 private:
  std::string path_;
};

// Echoes the method, the content type, the Accept header and the body.
constexpr const char* kEcho =
    "printf 'Content-Type: application/octet-stream\\r\\n\\r\\n'\n"
    "printf '%s|%s|%s|' \"$REQUEST_METHOD\" \"$CONTENT_TYPE\" \"$HTTP_ACCEPT\"\n"
    "cat\n";

TEST(HttpClient, PostsHeaderAndWholeBodyAndReadsTheAnswer) {
  TempFolder folder;
  std::ofstream(folder.www() + "/echo.sh") << kEcho;
  std::ofstream(folder.www() + "/plain.html") << "<!DOCTYPE html><p>page</p>";
  net_testing::LighttpdServer server(folder.www(), folder.path());
  ASSERT_TRUE(server.started()) << server.errors();

  net::HttpRequest post;
  post.host = "127.0.0.1";
  post.port = server.port();
  post.path = "echo.sh";
  post.headers = "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\n\r\n\r\n";
  post.body = std::string("cipher\0text\xff", 12);
  net::HttpResponse r = net::HttpSend(post);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "POST|application/x-www-form-urlencoded|*/*|" + post.body) << "every byte, NUL included";

  net::HttpRequest get;
  get.method = "GET";
  get.host = "127.0.0.1";
  get.port = server.port();
  get.path = "/plain.html";
  r = net::HttpSend(get);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "<!DOCTYPE html><p>page</p>");
  EXPECT_EQ(r.contentType, "text/html") << "the reply's type decides whether it is a page";

  get.path = "/missing.html";
  r = net::HttpSend(get);
  EXPECT_TRUE(r.ok) << "an error page is an answer";
  EXPECT_EQ(r.status, 404);

  get.https = true;
  get.path = "/plain.html";
  r = net::HttpSend(get);
  EXPECT_FALSE(r.ok) << "TLS to a plain server fails at the handshake";
  EXPECT_EQ(r.failedAt, net::HttpStep::kConnect);
}

// Test servers started at once, as tests run side by side: each is given a
// port no other can take, from the moment it is given until the server
// stops (another taker is refused it even before the server answers on
// it), and each answers its own page, never another's.
TEST(TestServers, EachServesOnAPortNoOtherCanTake) {
  {
    const net_testing::HeldPort held;
    ASSERT_GT(held.port(), 0);
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(held.port()));
    EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "the given port is taken already";
    ::close(other);
  }
  constexpr int kServers = 12;
  std::vector<std::unique_ptr<TempFolder>> folders(kServers);
  std::vector<std::unique_ptr<net_testing::LighttpdServer>> servers(kServers);
  std::vector<std::thread> starting;
  for (int i = 0; i < kServers; ++i) {
    folders[i] = std::make_unique<TempFolder>();
    std::ofstream(folders[i]->www() + "/who.html") << "server " << i;
    starting.emplace_back(
        [&, i] { servers[i] = std::make_unique<net_testing::LighttpdServer>(folders[i]->www(), folders[i]->path()); });
  }
  for (std::thread& t : starting) t.join();
  for (int i = 0; i < kServers; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(servers[i]->started()) << servers[i]->errors();
    net::HttpRequest r;
    r.host = "127.0.0.1";
    r.port = servers[i]->port();
    r.path = "/who.html";
    const net::HttpResponse answer = net::HttpSend(r);
    EXPECT_EQ(answer.body, "server " + std::to_string(i)) << answer.error;
  }
}

TEST(HttpClient, FailuresNameTheirStep) {
  struct Case {
    const char* rule;
    net::HttpRequest request;
    net::HttpStep step;
  };
  net::HttpRequest closed;
  closed.host = "127.0.0.1";
  closed.port = net_testing::FreePort();
  net::HttpRequest badHost = closed;
  badHost.host = "evil.example/@x";
  net::HttpRequest badHeader = closed;
  badHeader.headers = std::string("X-A: 1\nX-B: 2\r\n");
  net::HttpRequest badMethod = closed;
  badMethod.method = "DELETE";
  const Case cases[] = {
      {"nothing listens", closed, net::HttpStep::kConnect},
      {"a host that is no host", badHost, net::HttpStep::kRequest},
      {"a header line with a bare line feed", badHeader, net::HttpStep::kRequest},
      {"an unsupported method", badMethod, net::HttpStep::kRequest},
  };
  for (const Case& c : cases) {
    net::HttpResponse r = net::HttpSend(c.request);
    EXPECT_FALSE(r.ok) << c.rule;
    EXPECT_EQ(r.failedAt, c.step) << c.rule << ": " << r.error;
  }
}

// What a command gathered beside a read that failed may be short: no
// request and no mail leaves while the failure stands, whoever sends it;
// the next command's do.
TEST(HttpClient, NothingLeavesBesideAReadThatFailed) {
  net::HttpRequest closed;
  closed.host = "127.0.0.1";
  closed.port = net_testing::FreePort();
  net::MailMessage message;
  message.from = "office@example.com";
  message.to = {"client@example.com"};
  net::SmtpClient mail(message);
  mail.remoteHost = "127.0.0.1";
  mail.remotePort = closed.port;
  {
    const xbase::CommandStart command;
    xbase::NoteReadFailure({"PAYMENT", "/", xbase::Status(xbase::Code::kLocked, "held"), true});
    const net::HttpResponse r = net::HttpSend(closed);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedAt, net::HttpStep::kRequest) << "refused before connecting: " << r.error;
    EXPECT_EQ(r.error, "Not Sent - PAYMENT Could Not Be Read");
    EXPECT_FALSE(mail.SendMail());
    EXPECT_EQ(mail.replyText(), "Not Sent - PAYMENT Could Not Be Read");
  }
  const xbase::CommandStart next;
  EXPECT_EQ(net::HttpSend(closed).failedAt, net::HttpStep::kConnect) << "tried: nothing listens";
  EXPECT_FALSE(mail.SendMail());
  EXPECT_NE(mail.replyText(), "Not Sent - PAYMENT Could Not Be Read");
}

// A worker thread that sends what its command gathered (a supplier's price
// request) asks the door for that command, not for whatever the program's
// thread runs meanwhile: a failed read of a later command there (a timer's
// tick) refuses nothing of the worker's, one of the command that began the
// work refuses it, and what the worker notes stays its own.
TEST(HttpClient, AWorkersSendIsItsOwnCommands) {
  net::HttpRequest closed;
  closed.host = "127.0.0.1";
  closed.port = net_testing::FreePort();
  const xbase::ReadFailure held{"PAYMENT", "/", xbase::Status(xbase::Code::kLocked, "held"), true};
  const auto send = [&](std::optional<xbase::ReadFailure> standing, bool noteOwn) {
    net::HttpResponse r;
    std::thread worker([&] {
      const xbase::ThreadCommand own(standing);
      r = net::HttpSend(closed);
      if (noteOwn) xbase::NoteReadFailure({"STOCK", "/", xbase::Status(xbase::Code::kIo, "bad"), false});
    });
    worker.join();
    return r;
  };
  {
    const xbase::CommandStart window;
    xbase::NoteReadFailure(held);
    EXPECT_EQ(send(std::nullopt, true).failedAt, net::HttpStep::kConnect) << "tried: nothing listens";
    const std::optional<xbase::ReadFailure> still = xbase::CommandReadFailure();
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->table, "PAYMENT") << "the worker's own failure stays its own";
  }
  const xbase::CommandStart next;
  const net::HttpResponse refused = send(held, false);
  EXPECT_EQ(refused.error, "Not Sent - PAYMENT Could Not Be Read") << "gathered beside its command's failed read";
  EXPECT_FALSE(xbase::CommandReadFailure().has_value());
}

}  // namespace
