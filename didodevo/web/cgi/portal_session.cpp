#include "didodevo/web/cgi/portal_session.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace didodevo::web {

namespace {
namespace fs = std::filesystem;

std::string Hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// File names are hashes, so neither an id nor an address names a file.
std::string KeyName(std::string_view key) {
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, 0);
  return Hex(h, sizeof h);
}

bool IsId(std::string_view id) {
  if (id.size() != 64) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Written aside and renamed, so a reader never sees half a file.
bool WriteWhole(const std::string& path, const std::string& text) {
  std::string aside = path + ".new" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(aside, path, ec);
  if (ec) fs::remove(aside, ec);
  return !ec;
}

std::string SessionText(const LogonSession& s) {
  std::ostringstream out;
  out.precision(0);
  out << std::fixed << s.contactRef << "\n" << s.clientRef << "\n" << s.created << "\n" << s.seen << "\n";
  return out.str();
}

// One key's failures, read and written under an exclusive lock of its file.
class FailureFile {
 public:
  explicit FailureFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) return;
    char buf[64] = {0};
    ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    if (n > 0) std::sscanf(buf, "%d %lld", &count, &last);
  }
  ~FailureFile() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  bool ok() const { return fd_ >= 0; }
  void save() {
    if (fd_ < 0) return;
    std::string text = std::to_string(count) + " " + std::to_string(last) + "\n";
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, text.data(), text.size(), 0);
  }
  int count = 0;
  long long last = 0;

 private:
  int fd_ = -1;
};
}  // namespace

SessionStore::SessionStore(std::string dataFolder) : root_(std::move(dataFolder)) {
  if (!root_.empty() && root_.back() != '/') root_.push_back('/');
  root_ += "portal/";
}

std::string SessionStore::Path(std::string_view folder, std::string_view key) const {
  std::string dir = root_ + std::string(folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir + "/" + KeyName(key);
}

void SessionStore::Sweep(std::time_t now, int idleSeconds) {
  std::error_code ec;
  const auto limit = fs::file_time_type::clock::now() - std::chrono::seconds(idleSeconds);
  (void)now;
  for (const char* folder : {"sessions", "posted"}) {
    for (const auto& entry : fs::directory_iterator(root_ + folder, ec)) {
      std::error_code e;
      if (entry.is_regular_file(e) && entry.last_write_time(e) < limit) fs::remove(entry.path(), e);
    }
  }
}

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);  // lets the next taker in
}

bool PagePost::done() const {
  char c = 0;
  return fd_ >= 0 && ::pread(fd_, &c, 1, 0) == 1 && c == '1';
}

void PagePost::markDone() {
  if (fd_ >= 0) (void)!::pwrite(fd_, "1\n", 2, 0);
}

PagePost SessionStore::TakePagePost(std::string_view key) {
  const int fd = ::open(Path("posted", key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  if (fd < 0) return PagePost();
  if (::flock(fd, LOCK_EX) != 0) {
    ::close(fd);
    return PagePost();
  }
  return PagePost(fd);
}

std::optional<LogonSession> SessionStore::Open(double contactRef, double clientRef, std::time_t now) {
  if (sodium_init() < 0) return std::nullopt;
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  LogonSession s;
  s.id = Hex(raw, sizeof raw);
  s.contactRef = contactRef;
  s.clientRef = clientRef;
  s.created = now;
  s.seen = now;
  if (!WriteWhole(Path("sessions", s.id), SessionText(s))) return std::nullopt;
  return s;
}

std::optional<LogonSession> SessionStore::Find(std::string_view id, std::time_t now, int idleSeconds) {
  if (!IsId(id)) return std::nullopt;
  std::string path = Path("sessions", id);
  std::ifstream in(path);
  LogonSession s;
  long long created = 0, seen = 0;
  if (!(in >> s.contactRef >> s.clientRef >> created >> seen)) return std::nullopt;
  in.close();
  s.id = std::string(id);
  s.created = static_cast<std::time_t>(created);
  s.seen = static_cast<std::time_t>(seen);
  if (now - s.seen > idleSeconds || now < s.created) {
    std::error_code ec;
    fs::remove(path, ec);
    return std::nullopt;
  }
  s.seen = now;
  (void)WriteWhole(path, SessionText(s));
  return s;
}

void SessionStore::Revoke(std::string_view id) {
  if (!IsId(id)) return;
  std::error_code ec;
  fs::remove(Path("sessions", id), ec);
}

bool SessionStore::LockedOut(std::string_view key, std::time_t now) {
  FailureFile f(Path("logon", key));
  return f.ok() && f.count >= kLogonAttempts && now - f.last < kLockMinutes * 60;
}

int SessionStore::CountFailure(std::string_view key, std::time_t now) {
  FailureFile f(Path("logon", key));
  if (!f.ok()) return 0;
  // Failures further apart than the lock-out start the count again.
  if (now - f.last >= kLockMinutes * 60) f.count = 0;
  ++f.count;
  f.last = now;
  f.save();
  return f.count;
}

void SessionStore::ClearFailures(std::string_view key) {
  std::error_code ec;
  fs::remove(Path("logon", key), ec);
}

LogonWait SessionStore::TakeLogonWait(std::string_view key, std::chrono::steady_clock::time_point until) {
  const int fd = ::open(Path("logon", "wait:" + std::string(key)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  if (fd < 0) return LogonWait();
  // Tried again every few milliseconds: flock has no wait with a bound.
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LogonWait(fd);
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::close(fd);
  return LogonWait();
}

std::string SessionFromCookie(std::string_view cookies) { return CookieValue(cookies, kSessionCookie); }

std::string CookieValue(std::string_view cookies, std::string_view name) {
  size_t start = 0;
  while (start < cookies.size()) {
    size_t end = cookies.find(';', start);
    if (end == std::string_view::npos) end = cookies.size();
    std::string_view part = cookies.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
    start = end + 1;
  }
  return {};
}

}  // namespace didodevo::web
