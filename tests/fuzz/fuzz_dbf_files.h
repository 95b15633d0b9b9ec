#pragma once
// What the DBF and FPT fuzz targets share: a scratch folder for the files
// the engine opens, and a walk that reads every record and field of a table.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/xbase/table.h"

namespace xbase::fuzz {

// A folder removed when the process ends.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glass-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Replaces path's contents with bytes.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

inline std::string ReadFile(const std::string& path) {
  std::string out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

// Reads every field of the current row, the way a grid does.
inline void ReadRow(Table& t) {
  for (int pos = 1; pos <= t.fieldCount(); ++pos) {
    (void)t.fieldGet(pos);
    (void)t.fieldBytes(pos);
  }
  (void)t.deleted();
  (void)t.recNo();
}

// Walks an open table in natural order: forwards over at most cap records,
// backwards from the bottom, and to the records at and past both ends.
// Aborts when a walk over a table of at most cap records does not end.
inline void WalkTable(Table& t, uint32_t cap) {
  for (int pos = 1; pos <= t.fieldCount(); ++pos) {
    // A well-formed name (damaged headers may hold others) is found again.
    const std::string& name = t.field(pos).name;
    const bool wellFormed = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (wellFormed && t.fieldPos(name) == 0) std::abort();
  }
  (void)t.fieldGet(0);
  (void)t.fieldGet(t.fieldCount() + 1);
  const uint32_t count = t.recCount();
  uint32_t steps = 0;
  for (bool ok = t.goTop(); ok && !t.eof() && steps <= cap; ok = t.skip(1), ++steps) ReadRow(t);
  if (count <= cap && steps > count) std::abort();
  t.goBottom();
  ReadRow(t);
  for (int i = 0; i < 3 && !t.bof(); ++i) {
    t.skip(-1);
    ReadRow(t);
  }
  for (uint32_t r : {0u, 1u, count, count + 1, 0xFFFFFFFFu}) {
    t.goTo(r);
    ReadRow(t);
  }
  t.goTo(count + 1);
  if (!t.eof()) std::abort();
}

}  // namespace xbase::fuzz
