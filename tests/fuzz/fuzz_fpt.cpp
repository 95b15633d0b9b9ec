// Any bytes as the FPT of two valid tables (FoxPro with 10-digit memo
// pointers, Visual FoxPro with binary ones) whose records point at blocks in
// and past the header, at the first blocks and far past any end: every memo
// reads or fails with a message, nothing crashes; and a memo written into
// the file, when the write succeeds, reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_dbf_files.h"

namespace {

// The blocks the records point at. The seeds (tests/fuzz/corpus/fuzz_fpt)
// hold memos at 8, 9, 11, 12, 16 and 17 with 64-byte blocks, and at 16 and
// 17 with 32-byte blocks.
constexpr uint64_t kPointers[] = {0, 8, 9, 11, 12, 16, 17, 10, 40, 1, 7, 65535, 0x7FFFFFFF, 0xFFFFFFFF, 9999999999};

struct MemoTable {
  std::string dbf, fpt;
  std::string bytes;  // the DBF as built, restored before every input
};

uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// A table of ID N(4) and NOTES M, one record per pointer (the last one a
// pointer that is not a number), its memo pointers written into the bytes.
MemoTable Build(const xbase::fuzz::Scratch& dir, const char* name, uint8_t version) {
  MemoTable out{dir.file(std::string(name) + ".dbf"), dir.file(std::string(name) + ".fpt"), {}};
  xbase::TableSpec spec;
  spec.fields = {{"ID", 'N', 4, 0}, {"NOTES", 'M', version == 0x30 ? 4 : 10, 0}};
  xbase::CreateOptions co;
  co.version = version;
  if (!xbase::Table::Create(out.dbf, spec, co).ok()) std::abort();
  {
    xbase::Table t;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    if (!t.open(out.dbf, exclusive).ok()) std::abort();
    for (size_t i = 0; i <= std::size(kPointers); ++i) {
      if (!t.append() || !t.fieldPut("ID", static_cast<double>(i + 1))) std::abort();
    }
  }
  out.bytes = xbase::fuzz::ReadFile(out.dbf);
  const uint32_t header = Le16(out.bytes, 8), record = Le16(out.bytes, 10);
  for (size_t i = 0; i <= std::size(kPointers); ++i) {
    char* field = out.bytes.data() + header + i * record + 5;  // after the deleted flag and ID
    if (version == 0x30) {
      const uint32_t p = i < std::size(kPointers) ? static_cast<uint32_t>(kPointers[i]) : 0x80000000u;
      for (int b = 0; b < 4; ++b) field[b] = static_cast<char>(p >> (8 * b));
    } else {
      char digits[11];
      if (i < std::size(kPointers)) {
        std::snprintf(digits, sizeof digits, "%10llu", static_cast<unsigned long long>(kPointers[i]));
      } else {
        std::snprintf(digits, sizeof digits, "%10s", "12ab");
      }
      std::copy(digits, digits + 10, field);
    }
  }
  return out;
}

struct Files {
  xbase::fuzz::Scratch dir;
  std::vector<MemoTable> tables = {Build(dir, "fox", 0xF5), Build(dir, "vfp", 0x30)};
  Files() { xbase::SetDeletedHidden(false); }
};

void ReadEveryMemo(xbase::Table& t) {
  const int notes = t.fieldPos("NOTES");
  for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) {
    const runtime::Value v = t.fieldGet(notes);
    if (v.isNil() && t.status().message().empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const MemoTable& table : files.tables) {
    xbase::fuzz::WriteFile(table.dbf, table.bytes);
    xbase::fuzz::WriteFile(table.fpt, input);
    // Every memo read, then one written over the memo at block 8 (its old
    // blocks reused or not).
    xbase::Table t;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    if (!t.open(table.dbf, exclusive).ok()) continue;
    ReadEveryMemo(t);
    const std::string memo = "written\r\n" + std::string(150, 'w');
    if (t.goTo(2) && t.fieldPut("NOTES", memo) && t.commit().ok()) {
      t.goTo(1);
      if (!t.goTo(2) || t.fieldGet("NOTES").text() != memo) std::abort();
    }
  }
  return 0;
}
