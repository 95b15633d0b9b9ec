/*
 * Holds a one-byte lock on a marker file for as long as the object lives.
 */
#include "peldll/reports/work_table_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/file_lock.h"

namespace peldll {

WorkTableGuard::WorkTableGuard(const std::string& fileName)
    : WorkTableGuard(os::WithSeparator(runtime::AllTrim(pel3dll::SetRepPath())), fileName) {}

WorkTableGuard::WorkTableGuard(const std::string& folder, const std::string& fileName) {
  std::string base = runtime::Upper(fileName);
  // "Repsales.dbf" becomes "REPSALES.USE", so spellings that differ only in case share one lock.
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  const std::string path = folder + base + ".USE";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  if (!xbase::TryLockRange(fd, 0, 1, true)) {
    ::close(fd);
    return;
  }
  // Set only once the lock is held, so held() and the destructor can go by it alone.
  fd_ = fd;
}

WorkTableGuard::~WorkTableGuard() {
  if (fd_ < 0) return;
  // The marker file itself stays in the folder; only the lock goes.
  xbase::UnlockRange(fd_, 0, 1);
  ::close(fd_);
}

}  // namespace peldll
