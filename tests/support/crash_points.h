#pragma once
// Crashes and refused writes at every write point of an operation: a child
// process killed at its Nth write (record, index page or memo), or the Nth
// write (and, when asked, every one after it) refused in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/temp_folder.h"

namespace glass_testing {

enum class ChildEnd { kKilled, kFinished, kFailed };

// Forks a child that runs body with a write hook killing it at its nth
// write. kFinished when body returned true before that write, kFailed when
// it returned false (or the child ended otherwise).
inline ChildEnd RunKilledAt(int nth, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto count = std::make_shared<int>(0);
    xbase::SetWriteHook([count, nth](xbase::WriteKind, const std::string&) {
      if (++*count == nth) ::raise(SIGKILL);
      return xbase::Status::Ok();
    });
    const bool ok = body();
    ::_exit(ok ? 0 : 3);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return ChildEnd::kFailed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::kFinished : ChildEnd::kFailed;
}

// Refuses the nth write of this process from now on (onward: that write and
// every later one) with an I/O failure, until destroyed.
class RefusedWrites {
 public:
  RefusedWrites(int nth, bool onward) : count_(std::make_shared<int>(0)) {
    auto count = count_;
    xbase::SetWriteHook([count, nth, onward](xbase::WriteKind, const std::string& file) {
      ++*count;
      if (*count == nth || (onward && *count > nth))
        return xbase::Status(xbase::Code::kIo, "Cannot write \"" + file + "\": refused by the test");
      return xbase::Status::Ok();
    });
  }
  ~RefusedWrites() { xbase::SetWriteHook({}); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
  // Writes tried so far (the refused ones included).
  int tried() const { return *count_; }

 private:
  std::shared_ptr<int> count_;
};

// The journals left in a data folder.
inline int JournalsIn(const std::string& dataFolder) {
  std::error_code ec;
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(xbase::JournalFolderOf(dataFolder), ec)) {
    (void)e;
    ++n;
  }
  return n;
}

// Empty when every tag of the table at dbfPath walks as it does after a
// re-index of a copy (deleted rows as the process shows them); else which
// tag differs.
inline std::string TagsAgainstReindex(const std::string& dbfPath) {
  auto walk = [](xbase::Table& t, int order) {
    std::vector<uint32_t> out;
    if (!t.setOrder(order)) return out;
    const uint32_t limit = t.recCount() + 1;
    for (bool ok = t.goTop(); ok && !t.eof() && out.size() <= limit; ok = t.skip(1)) out.push_back(t.recNo());
    return out;
  };
  std::vector<std::vector<uint32_t>> walks;
  std::vector<std::string> names;
  {
    xbase::Table t;
    if (!t.open(dbfPath).ok()) return "cannot open " + dbfPath;
    for (int o = 1; o <= t.orderCount(); ++o) {
      names.push_back(t.orderInfo(o).tag.name);
      walks.push_back(walk(t, o));
    }
  }
  if (walks.empty()) return {};
  TempFolder scratch;
  const std::filesystem::path dbf(dbfPath);
  const std::string stem = runtime::Upper(dbf.stem().string());
  for (const auto& e : std::filesystem::directory_iterator(dbf.parent_path())) {
    if (runtime::Upper(e.path().stem().string()) != stem) continue;
    const std::string ext = runtime::Lower(e.path().extension().string());
    if (ext == ".dbf" || ext == ".fpt" || ext == ".cdx" || ext == ".dbt")
      std::filesystem::copy_file(e.path(), scratch.file("copy" + ext));
  }
  xbase::Table copy;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  if (!copy.open(scratch.file("copy.dbf"), exclusive).ok() || !copy.reindex().ok()) return "cannot re-index a copy";
  std::string fault;
  for (int o = 1; o <= copy.orderCount() && o <= static_cast<int>(walks.size()); ++o)
    if (walk(copy, o) != walks[static_cast<size_t>(o - 1)])
      fault += "tag " + names[static_cast<size_t>(o - 1)] + " of " + dbf.filename().string() + " differs; ";
  return fault;
}

// Every live record of every table in folder, as its bytes, table by table:
// two states are the same when nothing a change could write differs.
inline std::string FolderState(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (runtime::Lower(e.path().extension().string()) == ".dbf") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  std::string out;
  // Every record read, deleted ones too, whatever the process hides.
  struct Shown {
    bool was = xbase::DeletedHidden();
    Shown() { xbase::SetDeletedHidden(false); }
    ~Shown() { xbase::SetDeletedHidden(was); }
  } shown;
  for (const std::string& f : files) {
    xbase::Table t;
    if (!t.open(f).ok()) return "cannot open " + f;
    out += std::filesystem::path(f).filename().string() + "\n";
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      if (!t.goTo(r)) return "cannot read " + f;
      const std::string bytes = t.recordBytes();
      if (!bytes.empty() && bytes[0] != '*') out += bytes + "\n";
    }
  }
  return out;
}

// TagsAgainstReindex of every table in folder.
inline std::string FolderTagFaults(const std::string& folder) {
  std::string fault;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (runtime::Lower(e.path().extension().string()) == ".dbf") fault += TagsAgainstReindex(e.path().string());
  return fault;
}

}  // namespace glass_testing
