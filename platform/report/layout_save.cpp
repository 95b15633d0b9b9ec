// A designer's save over the layout file it read: refused when the file no
// longer holds what was read, so one workstation's save never overwrites
// another's unseen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/report/layout_json.h"
#include "platform/report/save_file.h"
#include "platform/xbase/file_lock.h"

namespace report {

namespace {

// A save holds the lock for the time of one small write; a holder longer
// than this is told rather than waited for.
constexpr std::chrono::seconds kSaveWait{2};

// The layout file as it stands at path, opened and locked whole: a file a
// save put in place while this one waited is locked in its turn, so the
// lock held is always the one on the file the path names.
class HeldFile {
 public:
  enum class Outcome { kHeld, kMissing, kBusy, kFailed };

  ~HeldFile() {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
  }

  Outcome take(const std::string& path, std::chrono::steady_clock::time_point until) {
    for (;;) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) {
        error_ = errno;
        return error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
      }
      if (!xbase::WaitLockRange(fd, 0, 0, true, until)) {
        ::close(fd);
        return Outcome::kBusy;
      }
      struct stat held {
      }, named{};
      if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        fd_ = fd;
        return Outcome::kHeld;
      }
      ::close(fd);
      if (std::chrono::steady_clock::now() >= until) return Outcome::kBusy;
    }
  }

  // The file's bytes; false when they could not all be read.
  bool read(std::string* out) {
    out->clear();
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error_ = errno;
        return false;
      }
      if (n == 0) return true;
      out->append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }

  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace

std::string LayoutDigest(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

Status SaveLayoutOver(const Layout& layout, const std::string& path, LayoutStamp* stamp) {
  const std::string name = "Layout \"" + LayoutName(path) + "\"";
  const std::string kept = " (the changes made here are still in the designer)";
  HeldFile file;
  switch (file.take(path, std::chrono::steady_clock::now() + kSaveWait)) {
    case HeldFile::Outcome::kHeld:
      break;
    case HeldFile::Outcome::kMissing:
      return Status::Error(name + " was removed on another workstation since it was opened here: not saved" + kept);
    case HeldFile::Outcome::kBusy:
      return Status::Error(name + " is being saved on another workstation: not saved, try again" + kept);
    case HeldFile::Outcome::kFailed:
      return Status::Error(name + " cannot be saved: " + std::strerror(file.error()));
  }
  std::string now;
  if (!file.read(&now)) return Status::Error(name + " cannot be saved: " + std::strerror(file.error()));
  if (LayoutDigest(now) != stamp->digest) {
    return Status::Error(name +
                         " was changed on another workstation since it was opened here: not saved, so as not to "
                         "overwrite those changes" +
                         kept);
  }
  const std::string json = LayoutToJson(layout);
  if (const QString why = SaveWhole(path, json); !why.isEmpty())
    return Status::Error(name + " cannot be saved: " + why.toStdString());
  stamp->digest = LayoutDigest(json);
  return Status::Ok();
}

}  // namespace report
