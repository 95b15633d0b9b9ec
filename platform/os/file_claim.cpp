/*
 * Opens a path once, checks that the open file is a regular one, takes an exclusive lock without
 * waiting, and then confirms that the path still names that same file. The constructor leaves its
 * result in outcome_; read() works only after kClaimed and goes through the descriptor, not the
 * path. The destructor closes the descriptor, which drops the lock.
 */
#include "platform/os/file_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os {

FileClaim::FileClaim(const std::string& path) {
  // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the S_ISREG test below then
  // turns the pipe away.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    outcome_ = errno == ENOENT ? Outcome::kGone : Outcome::kUnreadable;
    return;
  }
  struct stat held {};
  if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
    outcome_ = Outcome::kGone;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    outcome_ = errno == EWOULDBLOCK ? Outcome::kHeld : Outcome::kUnreadable;
    return;
  }
  // The holder before may have finished with the file and removed it (or
  // another file took its name) between our open and our lock.
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0 || now.st_dev != held.st_dev || now.st_ino != held.st_ino) {
    outcome_ = Outcome::kGone;
    return;
  }
  size_ = held.st_size;
  outcome_ = Outcome::kClaimed;
}

FileClaim::~FileClaim() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileClaim::read(std::string& bytes, off_t limit) const {
  bytes.clear();
  if (outcome_ != Outcome::kClaimed) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size > limit) return false;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 means the file shrank after fstat, so the read fails instead of returning a
    // padded tail.
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace os
