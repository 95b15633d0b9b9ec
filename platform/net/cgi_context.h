#pragma once
// net::CgiContext: one HTTP request as a CGI program receives it from the web
// server, and the one response it writes back.
//
// The request is read once, at construction: its method, its form parameters
// (from the query string, then from a urlencoded POST body, in that order),
// and the raw body as the server sent it. The response is a header text and
// a body collected by write(); send() puts both on the program's output once.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// What a CGI program is handed: the server's variables and the body.
struct CgiRequest {
  std::string method;       // REQUEST_METHOD, upper case ("GET", "POST")
  std::string queryString;  // QUERY_STRING, still urlencoded
  std::string contentType;  // CONTENT_TYPE
  std::string scriptPath;   // SCRIPT_FILENAME: the program's file on the server
  std::string scriptName;   // SCRIPT_NAME: the program's address, e.g. "/glass/Brandlow.exe"
  std::string remoteAddr;   // REMOTE_ADDR: the caller's address
  bool https = false;       // HTTPS is set and not "off": the request came over TLS
  std::string cookies;      // HTTP_COOKIE: the Cookie header's text
  std::string body;         // the request body, every byte as sent
  bool tooLarge = false;    // CONTENT_LENGTH passed the limit: the body is cut to it
};

// Caps on the form a request may carry: parameters past maxParameters are
// dropped, longer names and values cut (at a character's start, never
// inside a UTF-8 sequence). The defaults cap nothing.
struct FormLimits {
  std::size_t maxParameters = static_cast<std::size_t>(-1);
  std::size_t maxName = static_cast<std::size_t>(-1);
  std::size_t maxValue = static_cast<std::size_t>(-1);
};

// The largest body a request may carry; a longer one is cut to this size.
inline constexpr std::size_t kMaxCgiBody = 16u << 20;

// Reads the CGI/1.1 variables from the environment and CONTENT_LENGTH bytes
// (at most maxBody) of the body from `in`. A missing variable reads as empty.
CgiRequest ReadCgiRequest(std::istream& in, std::size_t maxBody = kMaxCgiBody);

// Decodes one urlencoded component: "+" is a blank, "%XX" the byte XX; a "%"
// not followed by two hex digits stays as it is.
std::string UrlDecode(std::string_view text);
// Splits "a=1&b=2" into decoded pairs in order; a part without "=" is a
// name with an empty value; empty parts are skipped.
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text);
// The same under limits (counted together with the pairs already in out).
void ParseUrlEncoded(std::string_view text, const FormLimits& limits,
                     std::vector<std::pair<std::string, std::string>>& out);

class CgiContext {
 public:
  using Parameter = std::pair<std::string, std::string>;

  explicit CgiContext(CgiRequest request, const FormLimits& limits = {});
  virtual ~CgiContext() = default;

  const std::string& method() const { return request_.method; }
  const std::string& scriptPath() const { return request_.scriptPath; }
  const CgiRequest& request() const { return request_; }
  // Every form parameter in request order (query string first, then the
  // body when it is urlencoded). Names repeat when the form repeats them.
  const std::vector<Parameter>& parameters() const { return parameters_; }
  // The value of the first parameter of exactly that name; empty when absent.
  std::string parameterValue(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // The body as received, or as last replaced.
  const std::string& rawData() const { return request_.body; }
  void setRawData(std::string body) { request_.body = std::move(body); }

  // The response header, ending with the blank line that closes it.
  // Default: "Content-Type: text/html; charset=utf-8" CR LF CR LF.
  const std::string& header() const { return header_; }
  // Replaces the header; a text not ending with CR LF CR LF gets the ending.
  void setHeader(std::string_view header);
  // Appends to the response body.
  void write(std::string_view text) { response_.append(text); }
  const std::string& response() const { return response_; }
  // Writes the header and the body to out.
  void send(std::ostream& out) const;

 private:
  CgiRequest request_;
  std::vector<Parameter> parameters_;
  std::string header_;
  std::string response_;
};

}  // namespace net
