#include "helpers/pel3dll/settings_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "helpers/pel3dll/paths.h"

namespace pel3dll {

namespace {

constexpr char kFileName[] = "SETTINGS.MRK";
constexpr uint64_t kUnread = ~uint64_t{0};

std::string MarkPath() { return CreateFilePath(SetDataPath(), kFileName); }

uint64_t Decode(const unsigned char* b) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

void Encode(uint64_t v, unsigned char* b) {
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool LockMark(int fd, short type) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 8;
  while (fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The reader's file, kept open for the folder it was opened in.
struct Reader {
  std::mutex mutex;
  std::string folder, path;
  int fd = -1;
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

Reader& TheReader() {
  static Reader reader;
  return reader;
}

}  // namespace

uint64_t SettingsMark() {
  Reader& r = TheReader();
  std::lock_guard<std::mutex> hold(r.mutex);
  const std::string folder = SetDataPath();
  if (folder != r.folder) {
    r.close();
    r.folder = folder;
    r.path = MarkPath();
  }
  const std::string& path = r.path;
  // Made empty (mark 0) when nobody has moved it yet, so that the file is
  // kept open and the first move is read from it; a folder that cannot be
  // written is looked in again at each look.
  if (r.fd < 0) r.fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (r.fd < 0 && (errno == EACCES || errno == EROFS)) r.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (r.fd < 0) return errno == ENOENT ? 0 : kUnread;
  unsigned char b[8];
  const ssize_t got = ::pread(r.fd, b, sizeof b, 0);
  if (got == 0) return 0;
  if (got != static_cast<ssize_t>(sizeof b)) return kUnread;
  return Decode(b);
}

bool MoveSettingsMark() {
  const std::string path = MarkPath();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = LockMark(fd, F_WRLCK);
  if (ok) {
    unsigned char b[8] = {};
    const ssize_t got = ::pread(fd, b, sizeof b, 0);
    uint64_t v = got == static_cast<ssize_t>(sizeof b) ? Decode(b) : 0;
    // Never back to 0 nor to the unread mark.
    if (++v == kUnread) v = 1;
    Encode(v, b);
    ok = ::pwrite(fd, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b);
    (void)LockMark(fd, F_UNLCK);
  }
  ::close(fd);
  return ok;
}

std::string SettingsMarkFile() { return MarkPath(); }

namespace {
std::atomic<bool> g_followed{false};
}

void NoteSettingsMarkFollowed() { g_followed = true; }

bool TakeSettingsMarkFollowed() { return g_followed.exchange(false); }

}  // namespace pel3dll
