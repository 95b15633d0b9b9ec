// The page engine behind a real web server: lighttpd runs the page program
// as a CGI program on 127.0.0.1, and the test asks for pages over HTTP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "../helpers_fixture.h"
#include "platform/net/cgi_context.h"
#include "platform/net/http_client.h"
#include "tests/platform/net/lighttpd_server.h"
#include "tests/support/test_paths.h"

namespace {

using helpers_testing::ReadFile;
using helpers_testing::TempFolder;

constexpr const char* kTemplate =
    "<html><body>\r\n"
    "<p>{status}</p><p>{signed}</p>\r\n"
    "<table>\r\n"
    "{MACRO_RECORD}<tr><td>{n}</td><td>{item}</td></tr>{/MACRO}\r\n"
    "</table>\r\n"
    "<form method=\"post\" action=\"page.cgi\"><input type=\"hidden\" name=\"pelstuff\" value={variables}>"
    "<input type=\"text\" name=\"customer\" value={customer}></form>\r\n"
    "</body></html>\r\n";

class PortalSite {
 public:
  PortalSite() {
    std::string www = folder_.path() + "/www";
    std::filesystem::create_directory(www);
    std::filesystem::copy_file(CGI_PAGE_PROGRAM, www + "/page.cgi");
    ::chmod((www + "/page.cgi").c_str(), 0755);
    folder_.write("www/page.html", kTemplate);
    folder_.write("www/web.ini", "WebStateSecret=test secret of the portal site\n");
    ::chmod((www + "/web.ini").c_str(), 0640);
    server_ = std::make_unique<net_testing::LighttpdServer>(www, folder_.path());
  }
  bool started() const { return server_->started(); }
  std::string errors() const { return server_->errors() + ReadFile(folder_.path() + "/www/page.log"); }

  net::HttpResponse get(const std::string& query) const {
    net::HttpRequest r;
    r.method = "GET";
    r.host = "127.0.0.1";
    r.port = server_->port();
    r.path = "/page.cgi?" + query;
    return net::HttpSend(r);
  }
  net::HttpResponse post(const std::string& form) const {
    net::HttpRequest r;
    r.host = "127.0.0.1";
    r.port = server_->port();
    r.path = "/page.cgi";
    r.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    r.body = form;
    return net::HttpSend(r);
  }

 private:
  TempFolder folder_;
  std::unique_ptr<net_testing::LighttpdServer> server_;
};

std::string UrlEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// The hidden state as the browser would post it back: the attribute's
// character references undone.
std::string PostedState(const std::string& page) {
  std::smatch m;
  if (!std::regex_search(page, m, std::regex("name=\"pelstuff\" value=\"([^\"]*)\""))) return {};
  std::string v = m[1];
  for (auto [ref, c] : {std::pair{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    v = std::regex_replace(v, std::regex(ref), c);
  }
  return v;
}

TEST(CgiPageEngine, FillsTheTemplateAndEscapesHostileValues) {
  PortalSite site;
  ASSERT_TRUE(site.started()) << site.errors();
  const std::string hostile = "<script>alert('x')</script>";
  net::HttpResponse r =
      site.get("item=Float+6mm&item=" + UrlEncode(hostile) + "&customer=" + UrlEncode("\"><script>x</script>"));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.status, 200) << r.body << site.errors();
  const std::string& page = r.body;
  EXPECT_NE(page.find("<tr><td>1</td><td>Float 6mm</td></tr><tr><td>2</td><td>&lt;script&gt;alert(&#39;x&#39;)"
                      "&lt;/script&gt;</td></tr>\r\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<script"), std::string::npos) << "no value became markup";
  EXPECT_NE(page.find("value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""), std::string::npos) << page;
  EXPECT_NE(page.find("<p>Please log on</p><p>unsigned</p>"), std::string::npos) << "no state: the page has expired";
  EXPECT_EQ(page.find("MACRO"), std::string::npos);
}

TEST(CgiPageEngine, SignedStateComesBackAndForgedStateIsRefused) {
  PortalSite site;
  ASSERT_TRUE(site.started()) << site.errors();
  net::HttpResponse first = site.get("customer=Smith%7C%26+Sons");
  ASSERT_TRUE(first.ok && first.status == 200) << first.body << site.errors();
  std::string state = PostedState(first.body);
  ASSERT_FALSE(state.empty()) << first.body;

  net::HttpResponse next = site.post("pelstuff=" + UrlEncode(state) + "&item=Mirror");
  ASSERT_TRUE(next.ok && next.status == 200) << next.body;
  EXPECT_NE(next.body.find("<p>Welcome back Smith|&amp; Sons</p><p>signed</p>"), std::string::npos) << next.body;
  EXPECT_NE(next.body.find("<td>Mirror</td>"), std::string::npos);

  std::string forged = state;
  size_t at = forged.find("Smith");
  ASSERT_NE(at, std::string::npos);
  forged.replace(at, 5, "Jones");
  net::HttpResponse attack = site.post("pelstuff=" + UrlEncode(forged));
  ASSERT_TRUE(attack.ok && attack.status == 200) << attack.body;
  EXPECT_NE(attack.body.find("<p>Please log on</p><p>unsigned</p>"), std::string::npos) << attack.body;
  EXPECT_EQ(attack.body.find("Jones"), std::string::npos);
}

}  // namespace
