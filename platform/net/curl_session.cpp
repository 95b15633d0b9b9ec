#include "platform/net/curl_session.h"

#include <mutex>

namespace net {

bool CurlReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

bool Append(CurlList& list, const char* text) {
  curl_slist* grown = curl_slist_append(list.get(), text);
  if (grown == nullptr) return false;
  list.release();
  list.reset(grown);
  return true;
}

}  // namespace net
