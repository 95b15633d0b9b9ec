#pragma once
// Byte-range and whole-file locks as other xBase engines take them on Linux.
// Byte ranges use open-file-description locks, so two objects on one file
// in one process exclude each other like two workstations; share modes use
// whole-file flock. Only WaitLockRange waits; every other call tries once.
#include <chrono>
#include <cstdint>

namespace xbase {

// Locks [start, start+length) on fd; false when another holder conflicts.
bool TryLockRange(int fd, uint64_t start, uint64_t length, bool exclusive);
// The same, waiting while another holder has it, until the lock is had or
// until passes: the kernel hands a range let go to a waiter at once, so the
// waiters are served as it frees and none loses its turn to a later try.
bool WaitLockRange(int fd, uint64_t start, uint64_t length, bool exclusive,
                   std::chrono::steady_clock::time_point until);
// Whether a lock of another open file conflicts with an exclusive one on
// [start, start+length); takes nothing.
bool RangeHeldElsewhere(int fd, uint64_t start, uint64_t length);
// Releases [start, start+length); harmless when not held.
void UnlockRange(int fd, uint64_t start, uint64_t length);
// Share-mode emulation on the whole file: shared for a shared open, exclusive
// for an exclusive one. False when the other mode is held by someone.
bool TryShareMode(int fd, bool exclusive);

// How long Table::lockRecord waits in turn, in this thread, while another
// holds the record (0, the default: it tries once). Set for a scope; the
// wait before is back at its end.
class RecordLockWait {
 public:
  explicit RecordLockWait(std::chrono::milliseconds wait);
  ~RecordLockWait();
  RecordLockWait(const RecordLockWait&) = delete;
  RecordLockWait& operator=(const RecordLockWait&) = delete;
  static std::chrono::milliseconds current();

 private:
  std::chrono::milliseconds before_;
};

// The FoxPro lock offsets.
inline constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFEull;  // append / header, one byte
inline constexpr uint64_t kFileLockStart = 0x77FFFFFFull;     // whole-file lock region
inline constexpr uint64_t kFileLockLength = 0x07FFFFFFull;
inline constexpr uint64_t RecordLockOffset(uint32_t recno) { return kHeaderLockOffset - recno; }
// The file lock's first byte, which only record 0x07FFFFFF's lock shares (no
// table of ours comes near that many rows): held elsewhere, the file is
// locked, where any byte of the region may be a record's lock.
inline constexpr uint64_t kFileLockProbe = kFileLockStart;
// The gate a record's waiters queue at (this engine's own, past every lock
// byte other engines take, so a file lock never covers it).
inline constexpr uint64_t RecordGateOffset(uint32_t recno) { return 0x80000000ull + recno; }
inline constexpr uint64_t kIndexLockOffset = 0x7FFFFFFEull;  // CDX, one byte

}  // namespace xbase
