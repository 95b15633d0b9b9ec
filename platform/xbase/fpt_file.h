#pragma once
// Memo files: FoxPro FPT (0xF5 and Visual FoxPro tables) and dBase III DBT
// (0x83 tables). A memo is addressed by its first block number; 0 is the
// empty memo. Blocks are allocated at the file's end under a short
// allocation lock (one byte at offset 0, as the other FoxPro engines take
// it), so several writers never hand out the same block.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/status.h"

namespace xbase {

class MemoFile {
 public:
  enum class Kind { kFpt, kDbt };

  MemoFile() = default;
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;
  ~MemoFile() { close(); }

  // Writes an empty memo file (FPT: a 512-byte header and the block size;
  // DBT: one 512-byte header block). Fails with kExists unless overwrite.
  static Status Create(const std::string& path, Kind kind, uint16_t blockSize = 64, bool overwrite = false);

  // Opens path and takes the share mode (flock) the table holds on its DBF;
  // kNotFound when no file has that name.
  Status open(const std::string& path, Kind kind, bool readOnly, bool exclusive);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // The memo at block (its data bytes as stored). Block 0 gives "". A block
  // or a length past the end of the file gives kCorrupt.
  Status read(uint32_t block, std::string* out);
  // Writes data as a text memo in new blocks at the end (oldBlock's blocks
  // are never written: the committed record may still point at them); the
  // same text as oldBlock holds keeps oldBlock. *block gets the new pointer
  // (0 for ""). A next-free pointer past the end of the file is kCorrupt,
  // with nothing written.
  Status write(uint32_t oldBlock, std::string_view data, uint32_t* block);

  // kCorrupt when the header's next free block lies past the end of the
  // file (a file cut short: the memos there are lost, and the next write
  // is refused).
  Status checkEnd();
  // A file cut short mended: the header's next free block set to the
  // file's end when it lies past it (*mended then true). The memos that lay
  // past the end are lost either way. REQUIRES: exclusive use.
  Status endAtFile(bool* mended);

  // Truncates to an empty memo file (zap, pack). REQUIRES: exclusive use.
  Status clear();

  // True when this object wrote the file since it was opened or since
  // flushed() last said it is on the disk: a sync of a table that wrote no
  // memo leaves the memo file alone.
  bool written() const { return written_; }
  void flushed() { written_ = false; }

 private:
  Status refreshSize();
  // Reads the block size from the header when not yet known (kCorrupt
  // when the header cannot be read).
  Status knowBlockSize();
  // Takes blocks at the end under the allocation lock and writes data (the
  // whole blocks) into them before the header moves on; empty data: the
  // file is only extended.
  Status allocate(uint32_t blocks, uint32_t* first, std::string_view data);
  // The header's next-free pointer (bytes 0..3), through a shared mapping of
  // the first page where the file system keeps mappings coherent and
  // rewrites in place (mapped at the first look), with pread and pwrite elsewhere.
  void mapHead();
  Status readNext(unsigned char out[4]);
  Status writeNext(const unsigned char in[4]);

  int fd_ = -1;
  Kind kind_ = Kind::kFpt;
  bool readOnly_ = true;
  bool exclusive_ = false;   // nobody else has the file: no allocation lock
  uint32_t blockSize_ = 64;  // 0: not yet read (see knowBlockSize)
  uint64_t size_ = 0;
  uint32_t knownNext_ = 0;  // exclusive use: the next free block as last written here (0: read it)
  bool written_ = false;
  unsigned char* head_ = nullptr;  // the first page, mapped (the header never shrinks below 4 bytes)
  bool headTried_ = false;         // mapHead ran since the opening
  std::string path_;
};

}  // namespace xbase
