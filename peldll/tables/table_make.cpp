#include "peldll/tables/table_make.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {

// Smallest whole memo (its header block) and compound index (its header
// and the root of its tag list).
constexpr std::uintmax_t kMemoHeader = 512;
constexpr std::uintmax_t kIndexHeader = 1024;

std::function<void(const std::string&)>& MoveHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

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

}  // namespace

bool IndexWhole(const std::string& index) {
  std::unique_ptr<xbase::CdxFile> f;
  xbase::CdxOptions readOnly;
  readOnly.readOnly = true;
  if (!xbase::CdxFile::Open(index, readOnly, &f).ok()) return false;
  for (size_t i = 0; i < f->tagCount(); ++i) {
    xbase::CdxCursor c(f.get(), i);
    if (!c.First().ok() || !c.Last().ok()) return false;
  }
  return true;
}

namespace {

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
  if (MoveHook()) MoveHook()(to.string());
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

// One making at a time in a folder: the folder itself locked (flock, which
// the system drops when its holder ends, killed or not), waited for up to
// kTurnWait. Where the folder cannot be locked (a file system without
// flock) the moves' refusal to replace keeps a making from taking another's.
constexpr auto kTurnWait = std::chrono::seconds(20);

class MakingTurn {
 public:
  explicit MakingTurn(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + kTurnWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        unsupported_ = true;
        return;
      }
      if (std::chrono::steady_clock::now() >= until) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    held_ = true;
  }
  ~MakingTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  MakingTurn(const MakingTurn&) = delete;
  MakingTurn& operator=(const MakingTurn&) = delete;
  bool held() const { return held_; }
  bool waitedInVain() const { return fd_ >= 0 && !held_ && !unsupported_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool unsupported_ = false;
};

// A making's own folder, held (flock) by its maker while it works, so that
// one whose maker is gone is known even across workstations; where it
// cannot be locked, by its process number on this machine.
bool MakerGone(const fs::path& aside) {
  const int fd = ::open(aside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const int rc = ::flock(fd, LOCK_EX | LOCK_NB);
  const int why = errno;
  ::close(fd);
  if (rc == 0) return true;
  if (why == EWOULDBLOCK) return false;
  const std::string name = aside.filename().string();
  const size_t dash = name.rfind('-');
  const long pid = dash == std::string::npos ? 0 : std::strtol(name.c_str() + dash + 1, nullptr, 10);
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

constexpr const char* kMakingMark = "-making-";

}  // namespace

void SetMakingMoveHook(std::function<void(const std::string&)> hook) { MoveHook() = std::move(hook); }

std::vector<std::string> LeftMakings(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 2 || name[0] != '.' || name.find(kMakingMark) == std::string::npos) continue;
    if (e.is_directory(ec) && MakerGone(e.path())) out.push_back(e.path().string());
  }
  return out;
}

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
  return index.empty() || (SizeOf(index) >= kIndexHeader && IndexWhole(index));
}

xbase::Status MakeTableWhole(const std::string& path, const xbase::TableSpec& spec, TableMaking making) {
  std::string found = os::FindFileNoCase(path);
  const auto standing = [&](const std::string& t) {
    return TableWhole(t) || (making == TableMaking::kData && SizeOf(t) > 0) || HeldOpen(t);
  };
  if (!found.empty() && standing(found)) return xbase::Status::Ok();
  const fs::path folder = fs::path(found.empty() ? path : found).parent_path();
  const auto failed = [&](const std::string& reason) {
    return xbase::Status(xbase::Code::kIo, "Cannot Make The Table " + (found.empty() ? path : found) + ": " + reason);
  };
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return failed("its folder does not exist");

  // Another workstation may be making it this moment: after its turn the
  // table is looked at again, and one it made is kept as it stands.
  const MakingTurn turn(folder);
  if (turn.waitedInVain()) return failed("another workstation is making it");
  found = os::FindFileNoCase(path);
  if (!found.empty() && standing(found)) return xbase::Status::Ok();
  const std::string table = found.empty() ? path : found;
  const fs::path final(table);
  for (const std::string& left : LeftMakings(folder.string())) fs::remove_all(left, ec);
  if (found.empty() && turn.held()) {
    // No table: a memo or index of that name is what a making stopped
    // between its moves left (no making of the folder is at work now).
    for (const char* ext : {".fpt", ".dbt", ".cdx"})
      if (const std::string file = Beside(table, ext); !file.empty()) fs::remove(file, ec);
  }

  const fs::path aside = folder / ("." + final.filename().string() + kMakingMark + std::to_string(::getpid()));
  fs::remove_all(aside, ec);
  if (!fs::create_directory(aside, ec)) return failed(ec.message());
  // Held while the making works, so that the next making knows it stopped.
  const int asideFd = ::open(aside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (asideFd >= 0) (void)::flock(asideFd, LOCK_EX | LOCK_NB);
  const fs::path made = aside / final.filename();
  xbase::Status s = xbase::Table::Create(made.string(), spec);
  std::string reason = s.ok() ? "" : Reason(s);
  if (s.ok() && !TableWhole(made.string())) reason = std::strerror(ENOSPC);

  // The memo and index first, then the table: an opener never meets the
  // table without the files it needs. Where there was no table, none of
  // them replaces a file, so a making that loses the race to another (one
  // the turn did not hold back) takes nothing of the winner's: ours is
  // dropped. Over a table that is not whole, its memo and index go with it.
  std::vector<fs::path> movedIn;
  bool lost = false;
  if (reason.empty()) {
    for (const auto& e : fs::directory_iterator(aside, ec)) {
      if (e.path() == made) continue;
      const fs::path to = folder / e.path().filename();
      if (!MoveIn(e.path(), to, found.empty(), ec)) {
        lost = ec == std::errc::file_exists;
        reason = ec.message();
        break;
      }
      movedIn.push_back(to);
    }
  }
  if (reason.empty() && !MoveIn(made, final, found.empty(), ec)) {
    lost = ec == std::errc::file_exists;
    reason = ec.message();
  }
  if (!reason.empty()) {
    for (const fs::path& p : movedIn) fs::remove(p, ec);
    if (!found.empty() && making == TableMaking::kWork) {  // not whole and held by no one: its files go with it
      for (const char* ext : {".fpt", ".dbt", ".cdx"})
        if (const std::string file = Beside(table, ext); !file.empty()) fs::remove(file, ec);
      fs::remove(final, ec);
    }
  }
  fs::remove_all(aside, ec);
  if (asideFd >= 0) ::close(asideFd);
  if (lost) return xbase::Status::Ok();  // the winner's table is the one opened
  return reason.empty() ? xbase::Status::Ok() : failed(reason);
}

}  // namespace peldll
