#include "platform/net/cgi_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

TEST(UrlEncoding, DecodesComponentsAndPairs) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  const Case cases[] = {
      {"a+b", "a b"}, {"%3Cb%3E", "<b>"}, {"100%", "100%"}, {"%zz", "%zz"}, {"%e2%82%ac", "\xe2\x82\xac"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(net::UrlDecode(c.text), c.decoded) << c.text;
  EXPECT_EQ(net::UrlDecode("%00x"), std::string("\0x", 2));

  auto pairs = net::ParseUrlEncoded("a=1&&b=x%26y&flag&c=&a=2");
  std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "1"}, {"b", "x&y"}, {"flag", ""}, {"c", ""}, {"a", "2"}};
  EXPECT_EQ(pairs, expected);
}

TEST(CgiContext, ParametersFromQueryAndFormBody) {
  net::CgiRequest r;
  r.method = "POST";
  r.queryString = "page=orders&G089.x=3";
  r.contentType = "application/x-www-form-urlencoded; charset=UTF-8";
  r.body = "customer=Smith+%26+Sons&page=second";
  net::CgiContext cgi(r);
  EXPECT_EQ(cgi.method(), "POST");
  ASSERT_EQ(cgi.parameters().size(), 4u);
  EXPECT_EQ(cgi.parameterValue("page"), "orders") << "the first of a repeated name";
  EXPECT_EQ(cgi.parameterValue("customer"), "Smith & Sons");
  EXPECT_EQ(cgi.parameterValue("Customer"), "") << "names match exactly";
  EXPECT_TRUE(cgi.hasParameter("G089.x"));
  EXPECT_EQ(cgi.rawData(), r.body) << "the raw body stays";
}

TEST(CgiContext, OtherBodiesAreRawDataOnly) {
  net::CgiRequest r;
  r.method = "POST";
  r.contentType = "application/octet-stream";
  r.body = std::string("a=1\0b", 5);
  net::CgiContext cgi(r);
  EXPECT_TRUE(cgi.parameters().empty());
  EXPECT_EQ(cgi.rawData().size(), 5u);
  cgi.setRawData("replaced");
  EXPECT_EQ(cgi.rawData(), "replaced");

  net::CgiRequest get;
  get.method = "GET";
  get.contentType = "application/x-www-form-urlencoded";
  get.body = "x=1";
  EXPECT_TRUE(net::CgiContext(get).parameters().empty()) << "a GET body carries no form";
}

TEST(CgiContext, ResponseIsHeaderThenBody) {
  net::CgiContext cgi(net::CgiRequest{});
  cgi.write("<p>one</p>");
  cgi.write("<p>two</p>");
  std::ostringstream out;
  cgi.send(out);
  EXPECT_EQ(out.str(), "Content-Type: text/html; charset=utf-8\r\n\r\n<p>one</p><p>two</p>");
  cgi.setHeader("Content-Type: application/octet-stream\r\n");
  EXPECT_EQ(cgi.header(), "Content-Type: application/octet-stream\r\n\r\n");
  cgi.setHeader("Status: 404 Not Found\r\nContent-Type: text/plain\r\n\r\n");
  EXPECT_EQ(cgi.header(), "Status: 404 Not Found\r\nContent-Type: text/plain\r\n\r\n");
}

TEST(CgiContext, ReadsTheRequestFromEnvironmentAndInput) {
  ::setenv("REQUEST_METHOD", "post", 1);
  ::setenv("QUERY_STRING", "a=1", 1);
  ::setenv("CONTENT_TYPE", "application/x-www-form-urlencoded", 1);
  ::setenv("CONTENT_LENGTH", "7", 1);
  ::setenv("SCRIPT_FILENAME", "/srv/www/page.cgi", 1);
  std::istringstream in("b=2&c=3 and more than the length");
  net::CgiRequest r = net::ReadCgiRequest(in);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "b=2&c=3");
  EXPECT_EQ(r.scriptPath, "/srv/www/page.cgi");
  net::CgiContext cgi(r);
  EXPECT_EQ(cgi.parameterValue("c"), "3");

  ::setenv("CONTENT_LENGTH", "999999999999", 1);
  std::istringstream big("short");
  const net::CgiRequest cut = net::ReadCgiRequest(big, 3);
  EXPECT_EQ(cut.body, "sho") << "never more than the limit";
  EXPECT_TRUE(cut.tooLarge) << "and said so";
  EXPECT_FALSE(r.tooLarge);
  ::setenv("CONTENT_LENGTH", "12abc", 1);
  std::istringstream bad("hello");
  EXPECT_EQ(net::ReadCgiRequest(bad).body, "") << "a malformed length reads nothing";
  for (const char* v : {"REQUEST_METHOD", "QUERY_STRING", "CONTENT_TYPE", "CONTENT_LENGTH", "SCRIPT_FILENAME"}) {
    ::unsetenv(v);
  }
}

TEST(CgiContext, ReadsTheCallerAndTheTransport) {
  struct Case {
    const char* https;  // nullptr: unset
    bool tls;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"off", false}, Case{"OFF", false}, Case{"on", true}}) {
    if (c.https) {
      ::setenv("HTTPS", c.https, 1);
    } else {
      ::unsetenv("HTTPS");
    }
    ::setenv("SCRIPT_NAME", "/glass/Brandlow.exe", 1);
    ::setenv("REMOTE_ADDR", "10.1.2.3", 1);
    ::setenv("HTTP_COOKIE", "a=1; s=2", 1);
    std::istringstream in;
    net::CgiRequest r = net::ReadCgiRequest(in);
    EXPECT_EQ(r.https, c.tls) << (c.https ? c.https : "unset");
    EXPECT_EQ(r.scriptName, "/glass/Brandlow.exe");
    EXPECT_EQ(r.remoteAddr, "10.1.2.3");
    EXPECT_EQ(r.cookies, "a=1; s=2");
  }
  for (const char* v : {"HTTPS", "SCRIPT_NAME", "REMOTE_ADDR", "HTTP_COOKIE"}) ::unsetenv(v);
}

TEST(CgiContext, FormLimitsCapCountNamesAndValues) {
  net::CgiRequest r;
  r.method = "POST";
  r.queryString = "a=1&a=2";
  r.contentType = "application/x-www-form-urlencoded";
  // "\xc3\xa9" is one character: a cut never splits it.
  r.body = "longname=abcd%C3%A9f&b=3&c=4";
  net::FormLimits limits;
  limits.maxParameters = 4;
  limits.maxName = 4;
  limits.maxValue = 5;
  net::CgiContext cgi(r, limits);
  ASSERT_EQ(cgi.parameters().size(), 4u) << "the fifth field is dropped";
  EXPECT_EQ(cgi.parameters()[0], (std::pair<std::string, std::string>("a", "1"))) << "order and repeats kept";
  EXPECT_EQ(cgi.parameters()[1], (std::pair<std::string, std::string>("a", "2")));
  EXPECT_EQ(cgi.parameters()[2].first, "long");
  EXPECT_EQ(cgi.parameters()[2].second, "abcd") << "cut before the two-byte character";
  EXPECT_EQ(cgi.parameters()[3].second, "3");
  EXPECT_EQ(cgi.rawData(), r.body) << "the raw body stays whole";
  EXPECT_EQ(net::CgiContext(r).parameters().size(), 5u) << "no limits by default";
}

}  // namespace
