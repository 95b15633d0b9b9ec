// Requests to a partner's web engine over a recording transport.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "helpers/pel3dll/log_file.h"
#include "peldll/app/web_engine_request.h"
#include "platform/runtime/crypt.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

// Partner() swaps the real transport for a recorder, WebEngineRequest then runs in full around it,
// and the tests look at the returned text and at the request left in sent.
class WebEngine : public ::testing::Test {
 protected:
  // The transport and the cipher key outlive a test, and the transport installed by Partner()
  // points into this fixture, so both are put back before the fixture goes.
  void TearDown() override {
    peldll::SetWebTransport({});
    peldll::WebCipherKey(peldll::kDefaultWebCipherKey);
  }
  // The partner: deciphers what it gets and answers with reply (enciphered
  // unless plain).
  void Partner(peldll::WebReply reply, bool encipher = true) {
    // The key is read when a request arrives, not when Partner() is called, so a test may change
    // it in between.
    peldll::SetWebTransport([this, reply, encipher](const net::HttpRequest& r) {
      sent = r;
      peldll::WebReply out = reply;
      if (encipher && out.ok) out.body = runtime::CryptSeal(out.body, peldll::WebCipherKey());
      return out;
    });
  }
  net::HttpRequest sent;
};

TEST_F(WebEngine, PostsTheEncipheredRequestAndDeciphersTheReply) {
  Partner({true, net::HttpStep::kNone, 200, "application/octet-stream", "<GHeader><E>G001=OK</E></GHeader>"});
  // The length is given because a plain C string would end at the zero byte, after 29 characters;
  // these 33 carry the zero byte and three characters more.
  std::string request("<GAct><E>G000=TEST</E></GAct>\0tail", 33);
  EXPECT_EQ(peldll::WebEngineRequest(request, "/cgi-bin/portal", 8080, "supplier.example"),
            "<GHeader><E>G001=OK</E></GHeader>");
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.host, "supplier.example");
  EXPECT_EQ(sent.port, 8080);
  EXPECT_EQ(sent.path, "/cgi-bin/portal");
  EXPECT_FALSE(sent.https);
  EXPECT_EQ(sent.headers, "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\n\r\n\r\n");
  EXPECT_GT(sent.body.size(), request.size()) << "a zero byte does not end the body";
  EXPECT_EQ(runtime::CryptOpen(sent.body, "Brosk Tally Hinge").text, request);
}

// The scheme in front of the host decides, in either letter case, and not the port: 8443 with
// HTTPS is still https. The scheme and a trailing path are stripped from the host.
TEST_F(WebEngine, AnHttpsPartnerIsReachedOverHttps) {
  Partner({true, net::HttpStep::kNone, 200, "", "x"});
  peldll::WebEngineRequest("r", "/p", 443, "https://head.example/portal");
  EXPECT_TRUE(sent.https);
  EXPECT_EQ(sent.host, "head.example");
  peldll::WebEngineRequest("r", "/p", 8443, "HTTPS://head.example");
  EXPECT_TRUE(sent.https);
  peldll::WebEngineRequest("r", "/p", 80, "http://plain.example");
  EXPECT_FALSE(sent.https);
  EXPECT_EQ(sent.host, "plain.example");
}

struct ReplyCase {
  const char* name;
  long status;
  const char* type;
  const char* body;
  bool kept;  // returned as received, not deciphered
};

// The log of a test, in a folder of its own.
struct LogCapture {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("webengine-" + std::to_string(::getpid()) + ".log");
  LogCapture() {
    std::filesystem::remove(file);
    pel3dll::SetLogFilePath(file.string());
  }
  ~LogCapture() {
    pel3dll::SetLogFilePath({});
    std::filesystem::remove(file);
  }
  std::string text() const {
    // A log never written has no file, and the failed open reads as an empty text.
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

class Replies : public WebEngine, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(Replies, WebPagesComeBackAsTheyCame) {
  const ReplyCase& c = GetParam();
  Partner({true, net::HttpStep::kNone, c.status, c.type, c.body}, false);
  std::string reply = peldll::WebEngineRequest("r", "/p", 80, "h");
  if (c.kept) {
    EXPECT_EQ(reply, c.body);
  } else {
    EXPECT_EQ(reply, "Failed") << "a reply that is neither a page nor sealed is refused";
  }
}

// At status 200 a page needs both the html type and a body that looks like one: <!x lacks the type
// and abc the look, so both are refused. The 404 is kept with neither. The first field becomes the
// test's name, which must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, Replies,
    ::testing::Values(ReplyCase{"HtmlPage", 200, "text/html; charset=utf-8", "<!DOCTYPE html><html></html>", true},
                      ReplyCase{"ServerErrorPage", 500, "text/html", "<html>Internal Error</html>", true},
                      ReplyCase{"NotFound", 404, "", "missing", true},
                      ReplyCase{"EncipheredThatLooksLikeAPage", 200, "application/octet-stream", "<!x", false},
                      ReplyCase{"HtmlTypeButNoPage", 200, "text/html", "abc", false},
                      ReplyCase{"EmptyReply", 200, "text/html", "", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(WebEngine, FailuresComeBackAsTexts) {
  struct Case {
    net::HttpStep step;
    const char* text;
  };
  // The step that failed picks the text. A failed send gives the same Failed as a refused reply,
  // so callers cannot tell the two apart by the text.
  for (const Case& c : {Case{net::HttpStep::kConnect, "Connection Failed"},
                        Case{net::HttpStep::kRequest, "Request Failed"}, Case{net::HttpStep::kSend, "Failed"}}) {
    Partner({false, c.step, 0, "", ""});
    EXPECT_EQ(peldll::WebEngineRequest("r", "/p", 80, "h"), c.text);
  }
}

// Partner() is not called, so this relies on earlier tests having cleared their transport in
// TearDown.
TEST_F(WebEngine, AnUnreachableHostFailsToConnect) {
  // The real client: nothing listens on this port.
  EXPECT_EQ(peldll::WebEngineRequest("r", "/p", 9, "127.0.0.1"), "Connection Failed");
}

// With an argument WebCipherKey sets the key, without one it returns it. The same key seals the
// request and opens the reply, which is why both checks after the change succeed.
TEST_F(WebEngine, TheKeyIsOneSetting) {
  EXPECT_EQ(peldll::WebCipherKey(), "Brosk Tally Hinge");
  peldll::WebCipherKey("Another Key Text!");
  Partner({true, net::HttpStep::kNone, 200, "", "reply"});
  EXPECT_EQ(peldll::WebEngineRequest("r", "/p", 80, "h"), "reply");
  EXPECT_EQ(runtime::CryptOpen(sent.body, "Another Key Text!").text, "r");
}

TEST_F(WebEngine, EachRequestIsSealedWithItsOwnNonce) {
  Partner({true, net::HttpStep::kNone, 200, "", "reply"});
  peldll::WebEngineRequest("<GAct><E>G000=SAME</E></GAct>", "/p", 80, "h");
  // The next request overwrites sent, hence the copy.
  const std::string first = sent.body;
  peldll::WebEngineRequest("<GAct><E>G000=SAME</E></GAct>", "/p", 80, "h");
  EXPECT_NE(sent.body, first) << "one keystream per key lets one known text read every request";
}

TEST_F(WebEngine, AnAlteredOrForeignReplyIsRefused) {
  LogCapture log;
  struct Case {
    const char* name;
    std::string body;
  };
  std::string altered = runtime::CryptSeal("<GHeader><E>G001=OK</E></GHeader>", "Brosk Tally Hinge");
  // Flips one bit near the end, which leaves the length as it was, so only the seal's own check
  // can notice.
  altered[altered.size() - 3] ^= 0x01;
  const Case cases[] = {
      {"one byte changed", altered},
      {"another key", runtime::CryptSeal("<GHeader><E>G001=OK</E></GHeader>", "Another Key Text!")},
      {"cut short", runtime::CryptSeal("<GHeader><E>G001=OK</E></GHeader>", "Brosk Tally Hinge").substr(0, 30)},
  };
  for (const Case& c : cases) {
    // Passed on unsealed: Partner() would otherwise seal the damaged body again, and that outer
    // seal would open.
    Partner({true, net::HttpStep::kNone, 200, "application/octet-stream", c.body}, false);
    EXPECT_EQ(peldll::WebEngineRequest("r", "/p", 80, "partner.example"), "Failed") << c.name;
  }
  EXPECT_NE(log.text().find("Web Engine Reply Refused : partner.example: "), std::string::npos) << log.text();
}

TEST_F(WebEngine, TheDesktopReadsTheWebProgramsKeySetting) {
  LogCapture log;
  const std::filesystem::path ini =
      std::filesystem::temp_directory_path() / ("webkey-" + std::to_string(::getpid()) + ".ini");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. Its CRLF endings must not end up in the key.
  std::ofstream(ini) << "# web settings\r\nWebStateSecret=0123456789abcdefXYZ\r\nWebCipherKey=Branch Own Key 42\r\n";
  // Readable by others, its key is refused and the refusal logged.
  ::chmod(ini.c_str(), 0644);
  EXPECT_FALSE(pel3dll::ReadCipherKeySetting(ini.string()).has_value());
  EXPECT_EQ(log.text(), "Web Settings " + ini.string() + pel3dll::kWebSettingsOpenText + "\n");
  std::filesystem::remove(log.file);
  ::chmod(ini.c_str(), 0640);
  EXPECT_EQ(peldll::LoadWebCipherKey(ini.string()), "") << "no warning for a key of one's own";
  EXPECT_EQ(peldll::WebCipherKey(), "Branch Own Key 42");
  EXPECT_EQ(log.text(), "");

  // Without the line the built-in key stays, and it is warned about once.
  peldll::WebCipherKey(peldll::kDefaultWebCipherKey);
  // Rewriting keeps the file's mode of 0640, so this load is not refused for its permissions.
  std::ofstream(ini) << "WebStateSecret=0123456789abcdefXYZ\n";
  // The warning is given once per process, so this expects that nothing earlier in the run has
  // already used it up.
  EXPECT_EQ(peldll::LoadWebCipherKey(ini.string()), pel3dll::kDefaultCipherKeyWarning);
  EXPECT_EQ(peldll::WebCipherKey(), "Brosk Tally Hinge");
  EXPECT_EQ(peldll::LoadWebCipherKey(ini.string()), "") << "once per start";
  EXPECT_EQ(peldll::LoadWebCipherKey((ini.string() + ".missing")), "");
  EXPECT_EQ(log.text(), std::string(pel3dll::kDefaultCipherKeyWarning) + "\n");
  // The refusal of a file others may read is given back for the box.
  std::ofstream(ini) << "WebCipherKey=Branch Own Key 42\n";
  ::chmod(ini.c_str(), 0644);
  // Starts filled to show that each load sets it: to the refusal text first, then to empty once
  // the mode is 0640.
  std::string refused = "stale";
  peldll::LoadWebCipherKey(ini.string(), &refused);
  EXPECT_EQ(refused, "Web Settings " + ini.string() + pel3dll::kWebSettingsOpenText);
  EXPECT_EQ(peldll::WebCipherKey(), "Brosk Tally Hinge") << "its key is not taken";
  ::chmod(ini.c_str(), 0640);
  peldll::LoadWebCipherKey(ini.string(), &refused);
  EXPECT_EQ(refused, "");
  std::filesystem::remove(ini);
}

TEST(Trap, ShowsItsTextOrTheDefault) {
  apptest::RecordingSink sink;
  pel2dll::SetMessageSink(&sink);
  EXPECT_TRUE(peldll::Trap(""));
  EXPECT_TRUE(peldll::TrapN({runtime::Value(1.0), runtime::Value("a")}));
  // The sink is a local, so it is taken out before the ASSERT below, which could leave the test
  // early.
  pel2dll::SetMessageSink(nullptr);
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].caption, "Trap");
  EXPECT_EQ(sink.boxes[0].text, "Got 'ere!!");
  EXPECT_NE(sink.boxes[1].text.find(" : a"), std::string::npos);
}

}  // namespace
