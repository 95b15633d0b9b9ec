#pragma once
// net::HttpSend: one HTTP or HTTPS request, synchronously, on libcurl.
//
// HTTPS checks the server's certificate and host name (against the system's
// certificate store, or caFile when given); no redirect is followed and no
// protocol other than HTTP and HTTPS is ever used. An answer with an error
// status (404, 500) is still an answer: its body comes back with ok true.
// With maxBody the answer is read as it comes and refused (tooLarge) once
// it would pass that many bytes, never held whole first.
#include <cstddef>
#include <string>

namespace net {

struct HttpRequest {
  std::string method = "POST";  // "GET" or "POST"
  std::string host;             // name or address
  int port = 80;
  std::string path = "/";  // with its query string; "/" is added in front when missing
  bool https = false;
  // Header lines, each ended by CR LF; empty lines are skipped, so a text
  // with a trailing blank line is taken as it stands.
  std::string headers;
  std::string body;          // sent whole, NUL bytes included
  long timeoutMs = 0;        // 0: libcurl's defaults
  std::string caFile;        // certificates to trust instead of the system's
  size_t maxBody = 0;        // the largest answer body taken; 0: no limit
  std::string localAddress;  // the address to connect from; empty: the system's choice
};

// Why the server's certificate was refused.
enum class CertificateProblem {
  kNone,
  kUntrusted,  // not signed by a trusted authority (self-signed, unknown issuer)
  kWrongHost,  // made out to another host name
  kExpired,    // out of its dates (expired, or not valid yet)
};

// The step of the exchange that failed.
enum class HttpStep {
  kNone,
  kConnect,  // name lookup, connection, TLS handshake or certificate
  kRequest,  // the request could not be formed (bad host, path or header)
  kSend,     // sending, or receiving the answer
};

struct HttpResponse {
  bool ok = false;
  HttpStep failedAt = HttpStep::kNone;
  long status = 0;          // the HTTP status when an answer came
  std::string body;         // the whole answer body
  std::string contentType;  // the Content-Type header; empty when none came
  std::string headers;      // the answer's header lines as they came, each ended by CR LF
  std::string error;        // why it failed; empty when ok
  bool tooLarge = false;    // the answer passed maxBody (failedAt kSend)
  bool timedOut = false;    // timeoutMs passed before the answer was whole
  CertificateProblem certificate = CertificateProblem::kNone;  // with failedAt kConnect
};

// Refused at once (failedAt kRequest, nothing sent) while a read of the
// command running stands failed (UnreadRefusal).
HttpResponse HttpSend(const HttpRequest& request);

}  // namespace net
