#pragma once
// The process-wide libcurl start-up shared by the HTTP and SMTP clients, and
// a handle that cleans up after itself.
#include <curl/curl.h>

#include <memory>

namespace net {

// curl_global_init once per process; true when libcurl is usable.
bool CurlReady();

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlList = std::unique_ptr<curl_slist, SlistDeleter>;

// Appends text to the list; false when libcurl runs out of memory.
bool Append(CurlList& list, const char* text);

}  // namespace net
