/*
 * Measures a table file from its size and header, reading only the first 64 KiB at most and the
 * bytes after the last whole record. Each failed step returns its own status, and the caller's
 * survey is written only once every step has succeeded.
 */
#include "peldll/tables/table_survey.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

namespace peldll {

xbase::Status SurveyTable(const std::string& path, TableSurvey* out) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return xbase::Status(xbase::Code::kIo, "Cannot read " + path + ": " + ec.message());
  std::ifstream in(path, std::ios::binary);
  if (!in) return xbase::Status(xbase::Code::kIo, "Cannot read " + path);
  // The header is at most 64 KiB; the records need not be read.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, 65536)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(in.gcount()) != bytes.size()) return xbase::Status(xbase::Code::kIo, "Cannot read " + path);
  TableSurvey s;
  s.fileSize = size;
  size_t needed = 0;
  xbase::Status st = xbase::ParseDbfHeader(bytes, size, path, &s.header, &needed);
  if (st.ok() && needed > bytes.size()) st = xbase::Status(xbase::Code::kCorrupt, "\"" + path + "\": header cut short");
  if (!st.ok()) return st;
  const uint64_t body = size - s.header.headerLength;
  const uint64_t length = s.header.recordLength;
  // Division rounds down to whole records: with a 97-byte header, 10-byte records and a 125-byte
  // file, body is 28, held is 2 and the last 8 bytes, from offset 117, become the rest.
  s.held = static_cast<uint32_t>(body / length);
  const uint64_t restAt = s.header.headerLength + uint64_t{s.held} * length;
  std::string rest(static_cast<size_t>(size - restAt), '\0');
  in.clear();
  in.seekg(static_cast<std::streamoff>(restAt));
  in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
  if (static_cast<size_t>(in.gcount()) != rest.size()) return xbase::Status(xbase::Code::kIo, "Cannot read " + path);
  // A lone end-of-file byte is the normal end of a table; kept, it would make tornLast() true
  // whenever the header states one record more than the file holds.
  if (rest.size() == 1 && rest[0] == xbase::kEofByte) rest.clear();
  s.partial = std::move(rest);
  *out = std::move(s);
  return xbase::Status::Ok();
}

}  // namespace peldll
