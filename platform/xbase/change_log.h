#pragma once
// The rows a table's writers changed, named for its readers: a ring of
// record numbers beside the DBF ("CLIENTS.dbf" -> "CLIENTS.chg") with a
// sequence number counting every entry ever written. A writer notes a
// record before writing it; a reader that sees the table changed reads the
// entries since the sequence it last saw and re-reads only those rows. A
// reader that fell further behind than the ring holds, or a change with no
// entry (another engine's write), makes it read everything again.
#include <cstdint>
#include <string>
#include <vector>

namespace xbase {

class ChangeLog {
 public:
  static constexpr uint32_t kCapacity = 65536;

  ChangeLog() = default;
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;
  ~ChangeLog();

  // The ring's file for a DBF path.
  static std::string PathFor(const std::string& dbfPath);

  // Binds the log to the table at dbfPath (the file opened when first used).
  void bind(const std::string& dbfPath);
  void close();

  // Notes that record r is about to be written. A log that cannot be made
  // or written notes nothing: readers then read everything again, as they
  // do for another engine's writes.
  void note(uint32_t r);

  // The sequence now; false when there is no log to read.
  bool sequence(uint64_t* seq);
  // The records noted in [from, to), deduplicated; false when the ring no
  // longer holds all of them (or the log cannot be read).
  bool since(uint64_t from, uint64_t* to, std::vector<uint32_t>* rows);

 private:
  bool openFile(bool create);

  std::string path_;
  int fd_ = -1;
  unsigned char* map_ = nullptr;  // the whole file, where mapped writes are coherent
  bool triedCreate_ = false;
};

}  // namespace xbase
