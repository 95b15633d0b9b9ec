#pragma once
// Byte-range and whole-file locks as other xBase engines take them on Linux.
// Byte ranges use open-file-description locks, so two objects on one file
// in one process exclude each other like two workstations; share modes use
// whole-file flock. Nothing here waits: every call tries once.
#include <cstdint>

namespace xbase {

// Locks [start, start+length) on fd; false when another holder conflicts.
bool TryLockRange(int fd, uint64_t start, uint64_t length, bool exclusive);
// Releases [start, start+length); harmless when not held.
void UnlockRange(int fd, uint64_t start, uint64_t length);
// Share-mode emulation on the whole file: shared for a shared open, exclusive
// for an exclusive one. False when the other mode is held by someone.
bool TryShareMode(int fd, bool exclusive);

// The FoxPro lock offsets.
inline constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFEull;  // append / header, one byte
inline constexpr uint64_t kFileLockStart = 0x77FFFFFFull;     // whole-file lock region
inline constexpr uint64_t kFileLockLength = 0x07FFFFFFull;
inline constexpr uint64_t RecordLockOffset(uint32_t recno) { return kHeaderLockOffset - recno; }
inline constexpr uint64_t kIndexLockOffset = 0x7FFFFFFEull;  // CDX, one byte

}  // namespace xbase
