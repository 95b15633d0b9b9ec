#include "platform/xbase/dbf_header.h"

#include <ctime>
#include <set>

#include "platform/runtime/strfuncs.h"

namespace xbase {

namespace {

uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
void PutLe16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool KnownVersion(uint8_t v) {
  switch (v) {
    case 0x02:
    case 0x03:
    case 0x83:
    case 0xF5:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x8B:
    case 0x8E:
    case 0x43:
    case 0x63:
    case 0xCB:
    case 0xFB:
      return true;
    default:
      return false;
  }
}

Status Corrupt(const std::string& file, const std::string& what) {
  return Status(Code::kCorrupt, "\"" + file + "\": " + what);
}

// Width limits by type; 0 where any width the descriptor can hold goes.
bool WidthFits(char type, int length, int decimals, bool vfp) {
  switch (type) {
    case 'C':
      return length >= 1 && length <= 254;
    case 'N':
    case 'F':
      return length >= 1 && length <= 30 && decimals >= 0 && (decimals == 0 || decimals <= length - 2);
    case 'D':
      return length == 8;
    case 'L':
      return length == 1;
    case 'M':
      return length == (vfp ? 4 : 10);
    default:
      return false;
  }
}

}  // namespace

bool DbfHeader::hasMemoField() const {
  for (const FieldSpec& f : fields)
    if (f.type == 'M' || f.type == 'G' || f.type == 'P') return true;
  return false;
}

Status ParseDbfHeader(std::string_view bytes, uint64_t fileSize, const std::string& file, DbfHeader* out,
                      size_t* needed) {
  *needed = 0;
  if (fileSize < 32 || bytes.size() < 32) return Corrupt(file, "file too short for a table header");
  DbfHeader h;
  h.version = static_cast<uint8_t>(bytes[0]);
  if (!KnownVersion(h.version)) return Corrupt(file, "not a table (version byte " + std::to_string(h.version) + ")");
  h.year = static_cast<uint8_t>(bytes[1]);
  h.month = static_cast<uint8_t>(bytes[2]);
  h.day = static_cast<uint8_t>(bytes[3]);
  h.recordCount = Le32(bytes, 4);
  h.headerLength = Le16(bytes, 8);
  h.recordLength = Le16(bytes, 10);
  h.flags = static_cast<uint8_t>(bytes[28]);
  h.codePage = static_cast<uint8_t>(bytes[29]);
  if (h.headerLength < 32 + 1 + 1)
    return Corrupt(file, "header length " + std::to_string(h.headerLength) + " too small");
  if (h.headerLength > fileSize) return Corrupt(file, "header longer than the file");
  if (h.recordLength < 2) return Corrupt(file, "record length " + std::to_string(h.recordLength) + " too small");
  if (bytes.size() < h.headerLength) {
    *needed = h.headerLength;
    return Status::Ok();
  }
  size_t at = 32;
  uint32_t offset = 1;
  std::set<std::string> names;
  for (;;) {
    if (at >= h.headerLength) return Corrupt(file, "field list not terminated inside the header");
    if (bytes[at] == 0x0D) break;
    if (at + 32 > h.headerLength) return Corrupt(file, "field descriptor past the end of the header");
    if (h.fields.size() >= static_cast<size_t>(kMaxFields)) return Corrupt(file, "more than 255 fields");
    FieldSpec f;
    std::string_view raw = bytes.substr(at, 11);
    size_t nul = raw.find('\0');
    f.name = runtime::Trim(raw.substr(0, nul == std::string_view::npos ? 11 : nul));
    f.type = static_cast<char>(bytes[at + 11]);
    f.length = static_cast<uint8_t>(bytes[at + 16]);
    f.decimals = static_cast<uint8_t>(bytes[at + 17]);
    if (f.name.empty()) return Corrupt(file, "field " + std::to_string(h.fields.size() + 1) + " has no name");
    if (f.length == 0) return Corrupt(file, "field " + f.name + " has width 0");
    if (f.type == 'F') f.type = 'N';
    if (!names.insert(runtime::Upper(f.name)).second) return Corrupt(file, "field " + f.name + " appears twice");
    h.offsets.push_back(offset);
    offset += static_cast<uint32_t>(f.length);
    h.fields.push_back(std::move(f));
    at += 32;
  }
  if (h.fields.empty()) return Corrupt(file, "no fields");
  if (offset > h.recordLength) return Corrupt(file, "fields longer than the record length");
  *out = std::move(h);
  return Status::Ok();
}

Status LayoutDbfHeader(const std::vector<FieldSpec>& fields, uint8_t version, uint8_t codePage, DbfHeader* out) {
  DbfHeader h;
  h.version = version;
  h.codePage = codePage;
  const bool vfp = h.isVfp();
  if (fields.empty()) return Status(Code::kInvalidArgument, "a table needs at least one field");
  if (fields.size() > static_cast<size_t>(kMaxFields)) return Status(Code::kInvalidArgument, "more than 255 fields");
  std::set<std::string> names;
  uint32_t offset = 1;
  for (const FieldSpec& in : fields) {
    FieldSpec f = in;
    f.name = runtime::Upper(f.name);
    f.type = static_cast<char>(runtime::Upper(std::string(1, f.type))[0]);
    if (f.name.empty() || f.name.size() > 10)
      return Status(Code::kInvalidArgument, "field name \"" + in.name + "\" must have 1 to 10 characters");
    for (char c : f.name) {
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        return Status(Code::kInvalidArgument,
                      "field name \"" + in.name + "\" has a character other than letters, digits and _");
    }
    if (!names.insert(f.name).second) return Status(Code::kInvalidArgument, "field " + f.name + " appears twice");
    // Fixed widths follow the type, so a description may leave them 0.
    if (f.type == 'M') f.length = vfp ? 4 : 10;
    if (f.type == 'D' && f.length == 0) f.length = 8;
    if (f.type == 'L' && f.length == 0) f.length = 1;
    // A float field is a numeric one to every engine that reads it back, so
    // it is written as N and keeps its decimals.
    if (f.type == 'F') f.type = 'N';
    if (f.type != 'N') f.decimals = 0;
    if (!WidthFits(f.type, f.length, f.decimals, vfp))
      return Status(Code::kInvalidArgument, "field " + f.name + ": width " + std::to_string(f.length) + "," +
                                                std::to_string(f.decimals) + " does not suit type " +
                                                std::string(1, f.type));
    h.offsets.push_back(offset);
    offset += static_cast<uint32_t>(f.length);
    h.fields.push_back(f);
  }
  if (offset > 65535) return Status(Code::kInvalidArgument, "record longer than 65,535 bytes");
  h.recordLength = static_cast<uint16_t>(offset);
  const size_t headerLength = 32 + 32 * h.fields.size() + (vfp ? 1 + kVfpBacklinkSize : 2);
  h.headerLength = static_cast<uint16_t>(headerLength);
  if (h.hasMemoField() && vfp) h.flags |= kFlagMemo;
  *out = std::move(h);
  return Status::Ok();
}

std::string BuildDbfHeader(const DbfHeader& h) {
  std::string b(h.headerLength, '\0');
  b[0] = static_cast<char>(h.version);
  uint8_t yy = h.year, mm = h.month, dd = h.day;
  if (yy == 0 && mm <= 1 && dd <= 1) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    yy = static_cast<uint8_t>(tm.tm_year % 256);
    mm = static_cast<uint8_t>(tm.tm_mon + 1);
    dd = static_cast<uint8_t>(tm.tm_mday);
  }
  b[1] = static_cast<char>(yy);
  b[2] = static_cast<char>(mm);
  b[3] = static_cast<char>(dd);
  PutLe32(b, 4, h.recordCount);
  PutLe16(b, 8, h.headerLength);
  PutLe16(b, 10, h.recordLength);
  b[28] = static_cast<char>(h.flags);
  b[29] = static_cast<char>(h.codePage);
  size_t at = 32;
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const FieldSpec& f = h.fields[i];
    for (size_t k = 0; k < f.name.size() && k < 10; ++k) b[at + k] = f.name[k];
    b[at + 11] = f.type;
    if (h.isVfp()) PutLe32(b, at + 12, h.offsets[i]);
    b[at + 16] = static_cast<char>(f.length);
    b[at + 17] = static_cast<char>(f.decimals);
    at += 32;
  }
  b[at] = 0x0D;
  return b;
}

}  // namespace xbase
