#include "didodevo/web/cgi/portal_session.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/pel_http.h"
#include "platform/runtime/strfuncs.h"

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
  out << std::fixed << s.contactRef << "\n"
      << s.clientRef << "\n"
      << s.created << "\n"
      << s.seen << "\n"
      << s.stamp << "\n";
  return out.str();
}

bool IsStamp(std::string_view stamp) { return IsId(stamp); }

// The file at path, made when missing and locked exclusively: waited for
// (wait), else only when free at once. -1 when not had. A file the sweep
// removed while this one waited for it is opened again, so two takers never
// lock two files of one name.
int OpenLocked(const std::string& path, bool wait) {
  for (int tries = 0; tries < 8; ++tries) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd < 0) return -1;
    if (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  return -1;
}

// The numbers a file of "portal/logon/" holds: a failure file two (the
// count and the last failure's time), a place one (when its pause ends).
int ReadNumbers(int fd, long long& first, long long& second) {
  char buf[64] = {0};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  return n > 0 ? std::sscanf(buf, "%lld %lld", &first, &second) : 0;
}

void WriteText(int fd, const std::string& text) {
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

// One key's failures, read and written under an exclusive lock of its file.
class FailureFile {
 public:
  explicit FailureFile(const std::string& path) {
    fd_ = OpenLocked(path, true);
    if (fd_ < 0) return;
    long long counted = 0;
    if (ReadNumbers(fd_, counted, last) == 2) count = static_cast<int>(counted);
  }
  ~FailureFile() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  bool ok() const { return fd_ >= 0; }
  void save() {
    if (fd_ < 0) return;
    WriteText(fd_, std::to_string(count) + " " + std::to_string(last) + "\n");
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

bool SessionStore::Refused() {
  const std::string refused = pel3dll::OutputRefused();
  if (refused.empty()) return false;
  if (!refusalLogged_) pel3dll::LogMessage("Portal: the session store left as it was - " + refused);
  refusalLogged_ = true;
  return true;
}

std::string SessionStore::Path(std::string_view folder, std::string_view key) const {
  std::string dir = root_ + std::string(folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir + "/" + KeyName(key);
}

void SessionStore::Sweep(std::time_t now, int idleSeconds) {
  if (Refused()) return;
  std::error_code ec;
  const auto clockNow = fs::file_time_type::clock::now();
  // A mark is taken at its page's first post, after the page was made: one
  // older than a page's life guards a page that can no longer be posted.
  const auto idle = clockNow - std::chrono::seconds(idleSeconds);
  const auto pageGone = clockNow - std::chrono::seconds(static_cast<long long>(pelweb::kPageLifetime) + 60);
  for (const auto& [folder, limit] : {std::pair{"sessions", idle}, std::pair{"posted", pageGone}}) {
    for (const auto& entry : fs::directory_iterator(root_ + folder, ec)) {
      std::error_code e;
      if (entry.is_regular_file(e) && entry.last_write_time(e) < limit) fs::remove(entry.path(), e);
    }
  }
  SweepLogons(now);
}

void SessionStore::SweepLogons(std::time_t now) {
  // At most once a minute: the folder holds a file per address and user id
  // tried lately, and every refused log-on asks.
  if (Refused()) return;
  const std::string folder = root_ + "logon";
  {
    const int fd = OpenLocked(root_ + "logon.swept", false);
    if (fd < 0) return;
    HeldFile mark(fd);
    long long last = 0, unused = 0;
    if (ReadNumbers(fd, last, unused) >= 1 && now >= last && now - last < 60) return;
    WriteText(fd, std::to_string(now) + "\n");
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code e;
    if (!entry.is_regular_file(e)) continue;
    const std::string path = entry.path().string();
    // One being written aside, or its writer killed: gone with its age.
    if (path.find(".new") != std::string::npos) continue;
    // A file in use is passed over; one taken here is removed under the
    // lock, and a taker that waited for it opens a new one.
    const int fd = OpenLocked(path, false);
    if (fd < 0) continue;
    HeldFile held(fd);
    long long first = 0, second = 0;
    const int numbers = ReadNumbers(fd, first, second);
    const bool needed = numbers == 2 ? now - second < kLockMinutes * 60 : numbers == 1 && first > now * 1000LL;
    if (!needed) fs::remove(path, e);
  }
}

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);  // lets the next taker in
}

long long LogonWait::busyUntilMs() const {
  long long ms = 0, unused = 0;
  return fd_ >= 0 && ReadNumbers(fd_, ms, unused) >= 1 ? ms : 0;
}

void LogonWait::setBusyUntilMs(long long ms) {
  if (fd_ >= 0 && pel3dll::OutputRefused().empty()) WriteText(fd_, std::to_string(ms) + "\n");
}

namespace {
// A mark's text: done (0 or 1), the order and the record it saved to and
// the digest of what that post sent ("-" for none), in a line of fixed
// length, so marking it done overwrites room it has. An older mark's line
// is shorter and carries no digest.
constexpr size_t kMarkLength = 120;
constexpr size_t kSentLength = 64;

bool WriteMark(int fd, int done, int64_t order, uint32_t record, const std::string& sent) {
  char text[kMarkLength + 1];
  std::snprintf(text, sizeof text, "%d %lld %lu %s", done, static_cast<long long>(order),
                static_cast<unsigned long>(record), sent.empty() ? "-" : sent.substr(0, kSentLength).c_str());
  std::string line(text);
  line.resize(kMarkLength - 1, ' ');
  line.push_back('\n');
  return ::pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
}

struct Mark {
  int done = 0;
  long long order = 0;
  unsigned long record = 0;
  std::string sent;
};

Mark ReadMark(int fd) {
  Mark m;
  char buf[kMarkLength + 1] = {0};
  char sent[kSentLength + 1] = {0};
  if (fd >= 0 && ::pread(fd, buf, kMarkLength, 0) > 0 &&
      std::sscanf(buf, "%d %lld %lu %64s", &m.done, &m.order, &m.record, sent) == 4 && std::string_view(sent) != "-")
    m.sent = sent;
  return m;
}
}  // namespace

bool PagePost::done() const { return ReadMark(fd_).done == 1; }

int64_t PagePost::order() const { return ReadMark(fd_).order; }

uint32_t PagePost::record() const { return static_cast<uint32_t>(ReadMark(fd_).record); }

bool PagePost::sentAgain(const std::string& sent) const { return !sent.empty() && ReadMark(fd_).sent == sent; }

bool PagePost::markDone(int64_t order, uint32_t record, const std::string& sent) {
  if (fd_ < 0) return false;
  if (WriteMark(fd_, 1, order, record, sent)) return true;
  pel3dll::LogMessage(std::string("Portal: the mark of a page's post cannot be written - ") + std::strerror(errno));
  return false;
}

PagePost SessionStore::TakePagePost(std::string_view key) {
  const std::string path = Path("posted", key);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  if (fd < 0) {
    pel3dll::LogMessage(std::string("Portal: the mark of a page's post cannot be made - ") + std::strerror(errno));
    return PagePost();
  }
  if (::flock(fd, LOCK_EX) != 0) {
    ::close(fd);
    return PagePost();
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < kMarkLength) {
    // New (or an older mark's short line): its room taken now, before
    // anything is saved under it.
    const Mark was = ReadMark(fd);
    if (!WriteMark(fd, was.done, was.order, static_cast<uint32_t>(was.record), was.sent)) {
      pel3dll::LogMessage(std::string("Portal: the mark of a page's post cannot be written - ") + std::strerror(errno));
      std::error_code ec;
      fs::remove(path, ec);
      ::close(fd);
      return PagePost();
    }
  }
  return PagePost(fd);
}

std::string LogonStamp(std::string_view userId, std::string_view storedPassword) {
  if (sodium_init() < 0) return {};
  const std::string text = runtime::Upper(runtime::AllTrim(userId)) + "\n" + runtime::AllTrim(storedPassword);
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
  return Hex(h, sizeof h);
}

std::optional<LogonSession> SessionStore::Open(double contactRef, double clientRef, std::string_view stamp,
                                               std::time_t now) {
  if (Refused() || sodium_init() < 0 || !IsStamp(stamp)) return std::nullopt;
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  LogonSession s;
  s.id = Hex(raw, sizeof raw);
  s.contactRef = contactRef;
  s.clientRef = clientRef;
  s.stamp = std::string(stamp);
  s.created = now;
  s.seen = now;
  if (!WriteWhole(Path("sessions", s.id), SessionText(s))) return std::nullopt;
  return s;
}

std::optional<LogonSession> SessionStore::Find(std::string_view id, std::time_t now, int idleSeconds, int lifeSeconds,
                                               SessionGone* gone) {
  if (gone != nullptr) *gone = SessionGone::kNone;
  if (!IsId(id)) return std::nullopt;
  std::string path = Path("sessions", id);
  std::ifstream in(path);
  LogonSession s;
  long long created = 0, seen = 0;
  if (!(in >> s.contactRef >> s.clientRef >> created >> seen)) return std::nullopt;
  // A session kept before sessions held their log-on's stamp cannot show
  // it was made under the log-on that stands: it ends.
  const bool stamped = static_cast<bool>(in >> s.stamp) && IsStamp(s.stamp);
  in.close();
  s.id = std::string(id);
  s.created = static_cast<std::time_t>(created);
  s.seen = static_cast<std::time_t>(seen);
  const bool timedOut = now - s.seen > idleSeconds || now - s.created > lifeSeconds;
  if (!stamped || timedOut || now < s.created) {
    std::error_code ec;
    if (!Refused()) fs::remove(path, ec);
    if (gone != nullptr && stamped && timedOut) *gone = SessionGone::kTimedOut;
    return std::nullopt;
  }
  if (!Refused()) {
    s.seen = now;
    (void)WriteWhole(path, SessionText(s));
  }
  return s;
}

bool SessionStore::Revoke(std::string_view id) {
  if (!IsId(id)) return true;
  if (Refused()) return false;
  std::error_code ec;
  fs::remove(Path("sessions", id), ec);
  return true;
}

bool SessionStore::LogOff(std::string_view id) {
  if (!IsId(id)) return true;
  std::error_code ec;
  fs::remove(Path("sessions", id), ec);
  return !ec;
}

bool SessionStore::LockedOut(std::string_view key, std::time_t now) {
  FailureFile f(Path("logon", key));
  return f.ok() && f.count >= kLogonAttempts && now - f.last < kLockMinutes * 60;
}

int SessionStore::CountFailure(std::string_view key, std::time_t now) {
  if (Refused()) return kNotCounted;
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
  if (Refused()) return;
  std::error_code ec;
  fs::remove(Path("logon", key), ec);
}

LogonWait SessionStore::TakeLogonWait(std::string_view key, std::chrono::steady_clock::time_point until) {
  const std::string path = Path("logon", "wait:" + std::string(key));
  // Tried again every few milliseconds: flock has no wait with a bound.
  for (;;) {
    const int fd = OpenLocked(path, false);
    if (fd >= 0) return LogonWait(fd);
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return LogonWait();
}

std::string SessionMark(std::string_view id) {
  unsigned char h[16];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(id.data()), id.size(), nullptr, 0);
  return Hex(h, sizeof h);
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
