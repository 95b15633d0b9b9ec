#pragma once
// The DBF file header and field descriptors: parsing with every bound
// checked, and building the bytes of a new header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

inline constexpr uint8_t kFlagStructuralCdx = 0x01;  // header byte 28
inline constexpr uint8_t kFlagMemo = 0x02;           // header byte 28, Visual FoxPro
inline constexpr int kMaxFields = 255;
inline constexpr int kVfpBacklinkSize = 263;
inline constexpr char kRecordLive = ' ';
inline constexpr char kRecordDeleted = '*';
inline constexpr char kEofByte = 0x1A;

struct DbfHeader {
  uint8_t version = 0x03;
  uint8_t year = 0, month = 1, day = 1;  // last update, year since 1900
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t flags = 0;     // byte 28
  uint8_t codePage = 0;  // byte 29
  std::vector<FieldSpec> fields;
  std::vector<uint32_t> offsets;  // each field's offset in the record (the deleted flag is at 0)

  bool isVfp() const { return version == 0x30 || version == 0x31 || version == 0x32; }
  bool hasMemoField() const;
  // Width of an M field's pointer: 4 binary bytes in Visual FoxPro tables, else 10 digits.
  int memoPointerWidth() const { return isVfp() ? 4 : 10; }
};

// Parses a header from the first bytes of a file (bytes holds at least
// min(file size, 32) bytes; more when the caller has them). On kOk with
// *needed > bytes.size(), call again with that many bytes. fileSize bounds
// the header. file names the file in messages.
Status ParseDbfHeader(std::string_view bytes, uint64_t fileSize, const std::string& file, DbfHeader* out,
                      size_t* needed);

// Lays out a header for fields (offsets, record and header lengths) and
// checks the field descriptions: names (1..10 characters of letters, digits
// and '_', unique), types and widths.
Status LayoutDbfHeader(const std::vector<FieldSpec>& fields, uint8_t version, uint8_t codePage, DbfHeader* out);

// The header's bytes (headerLength of them), with today's date unless the
// header carries one.
std::string BuildDbfHeader(const DbfHeader& h);

}  // namespace xbase
