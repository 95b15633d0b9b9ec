#include "platform/net/http_client.h"

#include <string_view>

#include "platform/net/curl_session.h"
#include "platform/net/unread_refusal.h"

namespace net {

namespace {
size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The body as it comes, refused past its limit (a short count stops libcurl).
struct Body {
  std::string* text;
  size_t limit;
  bool tooLarge = false;
};
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
  Body& b = *static_cast<Body*>(target);
  const size_t n = size * count;
  if (b.limit != 0 && b.text->size() + n > b.limit) {
    b.tooLarge = true;
    return 0;
  }
  b.text->append(data, n);
  return n;
}

// Why a certificate was refused: the verification result of the chain, or
// libcurl's own host-name check when the chain itself was sound.
CertificateProblem CertificateOf(CURL* c, const char* error) {
  long verify = 0;
  (void)curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify);
  const std::string text = error ? error : "";
  // X509_V_ERR_CERT_NOT_YET_VALID 9, X509_V_ERR_CERT_HAS_EXPIRED 10.
  if (verify == 9 || verify == 10 || text.find("expired") != std::string::npos) return CertificateProblem::kExpired;
  // X509_V_ERR_HOSTNAME_MISMATCH 62, or libcurl's check.
  if (verify == 62 || text.find("subject name") != std::string::npos ||
      text.find("does not match") != std::string::npos)
    return CertificateProblem::kWrongHost;
  return CertificateProblem::kUntrusted;
}

HttpStep StepOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return HttpStep::kConnect;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT:
      return HttpStep::kRequest;
    default:
      return HttpStep::kSend;
  }
}

bool SafeText(std::string_view s) {
  for (char c : s) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

HttpResponse Failure(HttpStep step, std::string error) {
  HttpResponse r;
  r.failedAt = step;
  r.error = std::move(error);
  return r;
}
}  // namespace

HttpResponse HttpSend(const HttpRequest& request) {
  if (std::string refused = UnreadRefusal(); !refused.empty()) return Failure(HttpStep::kRequest, std::move(refused));
  if (!CurlReady()) return Failure(HttpStep::kRequest, "libcurl could not start");
  if (request.host.empty() || !SafeText(request.host) || !SafeText(request.path) ||
      request.host.find_first_of("/@?# ") != std::string::npos || request.port <= 0 || request.port > 65535) {
    return Failure(HttpStep::kRequest, "invalid host, port or path");
  }
  std::string path = request.path;
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  std::string host = request.host;
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";  // IPv6 literal
  std::string url =
      std::string(request.https ? "https://" : "http://") + host + ":" + std::to_string(request.port) + path;

  CurlList headers;
  size_t start = 0;
  while (start < request.headers.size()) {
    size_t end = request.headers.find("\r\n", start);
    if (end == std::string::npos) end = request.headers.size();
    std::string line = request.headers.substr(start, end - start);
    if (!line.empty()) {
      if (!SafeText(line) || !Append(headers, line.c_str())) return Failure(HttpStep::kRequest, "invalid header line");
    }
    start = end + 2;
  }

  CurlHandle curl(curl_easy_init());
  if (!curl) return Failure(HttpStep::kRequest, "libcurl could not make a handle");
  CURL* c = curl.get();
  char error[CURL_ERROR_SIZE] = {0};
  HttpResponse r;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
  if (request.timeoutMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  const std::string from = "host!" + request.localAddress;
  if (!request.localAddress.empty()) curl_easy_setopt(c, CURLOPT_INTERFACE, from.c_str());
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
  } else if (request.method != "GET") {
    return Failure(HttpStep::kRequest, "unsupported method " + request.method);
  }
  Body body{&r.body, request.maxBody};
  if (request.maxBody != 0) curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBody));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);

  CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    HttpResponse f = Failure(StepOf(code), error[0] ? std::string(error) : curl_easy_strerror(code));
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      f.failedAt = HttpStep::kSend;
      f.tooLarge = true;
    }
    if (code == CURLE_PEER_FAILED_VERIFICATION) f.certificate = CertificateOf(c, error);
    f.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    return f;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  char* type = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  r.ok = true;
  return r;
}

}  // namespace net
