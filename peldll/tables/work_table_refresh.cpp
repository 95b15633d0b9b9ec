#include "peldll/tables/work_table_refresh.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {

constexpr char kAsideSuffix[] = ".refresh";
constexpr char kOldSuffix[] = ".replaced";

// The local calendar day of a file's modification time, as yyyymmdd.
long FileDay(const std::string& path) {
  std::error_code ec;
  fs::file_time_type t = fs::last_write_time(path, ec);
  if (ec) return 0;
  auto sys = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(t));
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return (tm.tm_year + 1900L) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

bool InUse(const std::string& table) {
  xbase::Table probe;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  exclusive.structuralIndex = false;
  return probe.open(table, exclusive).code() == xbase::Code::kLocked;
}

// path with its ".dbf" (any case) replaced by ext; empty when it has none.
std::string Sibling(const std::string& path, const char* ext) {
  const std::string upper = runtime::Upper(path);
  const size_t dot = upper.rfind(".DBF");
  if (dot == std::string::npos || dot + 4 != path.size()) return {};
  const bool lower = path.compare(dot, 4, ".dbf") == 0;
  return path.substr(0, dot) + (lower ? runtime::Lower(ext) : runtime::Upper(ext));
}

std::string Existing(const std::string& path) {
  std::string found = os::FindFileNoCase(path);
  return found.empty() ? path : found;
}

struct Move {
  std::string source;    // the template's file
  std::string final;     // where it goes
  std::string aside;     // the copy written beside it
  bool written = false;  // the aside copy is ours to remove
  bool hadOld = false;
  bool replaced = false;
};

// Puts back the old files of the moves done so far, newest first.
void RollBack(std::vector<Move>& moves) {
  std::error_code ec;
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    if (it->replaced) fs::remove(it->final, ec);
    if (it->hadOld) fs::rename(it->final + kOldSuffix, it->final, ec);
    if (it->written && !it->replaced) fs::remove(it->aside, ec);
  }
}

}  // namespace

WorkTableRefresh RefreshWorkTableFiles(const std::string& templ, const std::string& target, std::string& error) {
  const std::string source = os::FindFileNoCase(templ);
  if (source.empty()) return WorkTableRefresh::kCurrent;
  const std::string table = Existing(target);
  std::error_code ec;
  if (fs::exists(table, ec)) {
    if (FileDay(table) > FileDay(source)) return WorkTableRefresh::kCurrent;
    if (InUse(table)) return WorkTableRefresh::kInUse;
  }

  std::vector<Move> moves{{source, table, table + kAsideSuffix}};
  for (const char* ext : {".FPT", ".CDX"}) {
    const std::string from = os::FindFileNoCase(Sibling(source, ext));
    const std::string to = Sibling(table, ext);
    if (from.empty() || to.empty()) continue;
    const std::string final = Existing(to);
    moves.push_back({from, final, final + kAsideSuffix});
  }
  auto fail = [&](const Move& m) {
    error = fs::path(m.source).filename().string() + " : " + ec.message();
    RollBack(moves);
    return WorkTableRefresh::kFailed;
  };

  for (Move& m : moves) {
    if (!fs::copy_file(m.source, m.aside, fs::copy_options::overwrite_existing, ec)) {
      if (!ec) ec = std::make_error_code(std::errc::io_error);
      std::error_code kept;
      if (fs::is_regular_file(m.aside, kept)) fs::remove(m.aside, kept);  // a copy cut short is no one's
      return fail(m);
    }
    m.written = true;
  }
  for (Move& m : moves) {
    if (fs::exists(m.final, ec)) {
      fs::rename(m.final, m.final + kOldSuffix, ec);
      if (ec) return fail(m);
      m.hadOld = true;
    }
    fs::rename(m.aside, m.final, ec);
    if (ec) return fail(m);
    m.replaced = true;
  }
  for (const Move& m : moves) {
    if (m.hadOld) fs::remove_all(m.final + kOldSuffix, ec);
  }
  return WorkTableRefresh::kRefreshed;
}

}  // namespace peldll
