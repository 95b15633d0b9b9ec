#include "peldll/tables/table_make.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {

// Smallest whole memo (its header block) and compound index (its header
// and the root of its tag list).
constexpr std::uintmax_t kMemoHeader = 512;
constexpr std::uintmax_t kIndexHeader = 1024;

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// The file beside table with its extension replaced by ext, any letter
// case; empty when there is none.
std::string Beside(const std::string& table, const char* ext) {
  return os::FindFileNoCase(fs::path(table).replace_extension(ext).string());
}

bool HeldOpen(const std::string& table) {
  xbase::Table probe;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  exclusive.structuralIndex = false;
  return probe.open(table, exclusive).code() == xbase::Code::kLocked;
}

// The reason of an engine status, without the file it names (the made-aside
// name means nothing to the user).
std::string Reason(const xbase::Status& s) {
  const std::string& m = s.message();
  const size_t colon = m.rfind(": ");
  return colon == std::string::npos ? m : m.substr(colon + 2);
}

// Moves from onto to; to must not exist when noReplace (false when it
// does). Falls back to a plain rename where the file system cannot refuse.
bool MoveIn(const fs::path& from, const fs::path& to, bool noReplace, std::error_code& ec) {
  ec.clear();
#ifdef RENAME_NOREPLACE
  if (noReplace) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
      ec = std::error_code(errno, std::generic_category());
      return false;
    }
    if (fs::exists(to)) {
      ec = std::make_error_code(std::errc::file_exists);
      return false;
    }
  }
#endif
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace

bool TableWhole(const std::string& path) {
  const std::string table = os::FindFileNoCase(path);
  if (table.empty()) return false;
  const std::uintmax_t size = SizeOf(table);
  std::ifstream in(table, std::ios::binary);
  std::string bytes(static_cast<size_t>(std::min<std::uintmax_t>(size, 65535)), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  xbase::DbfHeader h;
  size_t needed = 0;
  if (!xbase::ParseDbfHeader(bytes, size, table, &h, &needed).ok()) return false;
  if (needed > bytes.size()) return false;
  if (size < h.headerLength + static_cast<std::uintmax_t>(h.recordCount) * h.recordLength) return false;
  if (h.hasMemoField()) {
    const std::string memo = Beside(table, h.version == 0x83 ? ".dbt" : ".fpt");
    if (memo.empty() || SizeOf(memo) < kMemoHeader) return false;
  }
  const std::string index = Beside(table, ".cdx");
  return index.empty() || SizeOf(index) >= kIndexHeader;
}

xbase::Status MakeTableWhole(const std::string& path, const xbase::TableSpec& spec, TableMaking making) {
  const std::string found = os::FindFileNoCase(path);
  const std::string table = found.empty() ? path : found;
  if (!found.empty() && (TableWhole(table) || (making == TableMaking::kData && SizeOf(table) > 0) || HeldOpen(table)))
    return xbase::Status::Ok();
  const fs::path final(table);
  const fs::path folder = final.parent_path();
  const auto failed = [&](const std::string& reason) {
    return xbase::Status(xbase::Code::kIo, "Cannot Make The Table " + table + ": " + reason);
  };
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return failed("its folder does not exist");

  const fs::path aside = folder / ("." + final.filename().string() + "-making-" + std::to_string(::getpid()));
  fs::remove_all(aside, ec);
  if (!fs::create_directory(aside, ec)) return failed(ec.message());
  const fs::path made = aside / final.filename();
  xbase::Status s = xbase::Table::Create(made.string(), spec);
  std::string reason = s.ok() ? "" : Reason(s);
  if (s.ok() && !TableWhole(made.string())) reason = std::strerror(ENOSPC);

  // The memo and index first, then the table: an opener never meets the
  // table without the files it needs. A table made meanwhile elsewhere is
  // kept and ours dropped.
  std::vector<fs::path> movedIn;
  if (reason.empty()) {
    for (const auto& e : fs::directory_iterator(aside, ec)) {
      if (e.path() == made) continue;
      const fs::path to = folder / e.path().filename();
      if (!MoveIn(e.path(), to, false, ec)) {
        reason = ec.message();
        break;
      }
      movedIn.push_back(to);
    }
  }
  if (reason.empty() && !MoveIn(made, final, found.empty(), ec) && ec != std::errc::file_exists) reason = ec.message();
  if (!reason.empty()) {
    for (const fs::path& p : movedIn) fs::remove(p, ec);
    if (!found.empty() && making == TableMaking::kWork) {  // not whole and held by no one: its files go with it
      for (const char* ext : {".fpt", ".dbt", ".cdx"})
        if (const std::string file = Beside(table, ext); !file.empty()) fs::remove(file, ec);
      fs::remove(final, ec);
    }
  }
  fs::remove_all(aside, ec);
  return reason.empty() ? xbase::Status::Ok() : failed(reason);
}

}  // namespace peldll
