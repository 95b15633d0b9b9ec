#include "helpers/pelweb/nonce_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/peer_envelope.h"

namespace pelweb {

namespace {

int64_t Span(int64_t t) { return t >= 0 ? t / kPeerClockWindow : (t - kPeerClockWindow + 1) / kPeerClockWindow; }

std::string SpanName(int64_t span) { return "t" + std::to_string(span); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The spans' folders whose every stamp is older than now less the window;
// the folder holds a handful of spans, so this reads a handful of names.
void DropOld(const std::string& folder, int64_t now) {
  const int64_t oldest = Span(now - kPeerClockWindow);
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    char* end = nullptr;
    const long long span = name.size() > 1 && name[0] == 't' ? std::strtoll(name.c_str() + 1, &end, 10) : 0;
    std::error_code rm;
    if (end == nullptr || *end != '\0') {
      // A nonce kept flat by an earlier version: its time is its file's.
      struct stat st {};
      if (it->is_regular_file(rm) && ::stat(it->path().c_str(), &st) == 0 && st.st_mtime < now - 2 * kPeerClockWindow)
        std::filesystem::remove(it->path(), rm);
      continue;
    }
    if (span < oldest) std::filesystem::remove_all(it->path(), rm);
  }
}

}  // namespace

bool TakeNonce(const std::string& folder, const std::string& peer, const std::string& nonce, int64_t at, int64_t now,
               std::string& error) {
  const std::string name = peer + "-" + Lower(nonce);
  const int64_t span = Span(at);
  // The same nonce under a neighbouring stamp is the same request again.
  for (const int64_t near : {span - 1, span + 1}) {
    if (::access((folder + "/" + SpanName(near) + "/" + name).c_str(), F_OK) == 0) {
      error = "Replayed Request";
      return false;
    }
  }
  // Flat files an earlier version kept stay valid until they age out.
  if (::access((folder + "/" + name).c_str(), F_OK) == 0) {
    error = "Replayed Request";
    return false;
  }
  // Taken through the output door, as a commit is: beside a read that
  // failed the request is not taken, and the same request may come again.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    error = "Request Nonce Not Recorded - " + refused;
    return false;
  }
  const std::string here = folder + "/" + SpanName(span);
  std::error_code ec;
  std::filesystem::create_directories(here, ec);
  ::chmod(folder.c_str(), 0770);
  ::chmod(here.c_str(), 0770);
  const int fd = ::open((here + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
  if (fd < 0) {
    error = errno == EEXIST ? "Replayed Request" : "Request Nonce Not Recorded";
    return false;
  }
  ::close(fd);
  DropOld(folder, now);
  return true;
}

}  // namespace pelweb
