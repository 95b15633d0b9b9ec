#pragma once
// FileClaim: one workstation's hold on a file that several may pick up
// (an order exchange file in a shared import folder). The file is opened
// once, read from that open file, and held by an exclusive lock on it that
// the system drops when the holder ends, also when it is killed, so no
// claim outlives its process. A second claim of the same file, from this
// process or another, is refused while the first is held.
#include <sys/types.h>

#include <string>

namespace os {

class FileClaim {
 public:
  enum class Outcome {
    kClaimed,  // held: read() gives its bytes
    kHeld,     // another claim holds it
    kGone,     // no such regular file (or it was removed while being claimed)
    kUnreadable,
  };

  // Claims path: a regular file, not a link. REQUIRES: the caller checked
  // that path names a file inside its folder.
  explicit FileClaim(const std::string& path);
  ~FileClaim();
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;

  Outcome outcome() const { return outcome_; }
  // The file's size in bytes when claimed.
  off_t size() const { return size_; }
  // Reads the whole claimed file into bytes, refusing one larger than
  // limit. False when it cannot be read or is too large.
  bool read(std::string& bytes, off_t limit) const;

 private:
  int fd_ = -1;
  off_t size_ = 0;
  Outcome outcome_ = Outcome::kUnreadable;
};

}  // namespace os
