#pragma once
// Whole reads and writes at an offset, retried on EINTR and short counts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/xbase/status.h"

namespace xbase {

// Reads up to n bytes at offset into buf; *got receives how many (less at end of file).
Status PreadSome(int fd, void* buf, size_t n, uint64_t offset, size_t* got, const std::string& file);
// Reads exactly n bytes; kCorrupt when the file ends first.
Status PreadExact(int fd, void* buf, size_t n, uint64_t offset, const std::string& file);
Status PwriteAll(int fd, const void* buf, size_t n, uint64_t offset, const std::string& file);
Status FileSize(int fd, uint64_t* size, const std::string& file);
Status Truncate(int fd, uint64_t size, const std::string& file);
// kIo when the file open on fd is no longer linked in any folder (it, or
// its folder, was removed while open): what is written there is lost.
// *removed (when given) tells that case from a failed examination.
Status CheckLinked(int fd, const std::string& file, bool* removed = nullptr);
// "<what> \"<file>\": <strerror(errno)>".
Status IoError(const char* what, const std::string& file);
// Takes a lock that every holder keeps only across a few small writes (memo
// block allocation): retried for at most about two seconds, then kLocked.
Status LockBriefly(int fd, uint64_t offset, const std::string& file);

}  // namespace xbase
