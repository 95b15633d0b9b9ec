#pragma once
// Crashes and refused writes at every write point of an operation: a child
// process killed at its Nth write (record, index page or memo), or the Nth
// write (and, when asked, every one after it) refused in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/fork_ready.h"
#include "tests/support/temp_folder.h"

namespace glass_testing {

enum class ChildEnd { kKilled, kFinished, kFailed };

// Every how many write points the kill and refusal tables try
// (GLASS_KILL_STRIDE, 1 when unset: every point). The sanitizer run, whose
// children take many times as long, sets it; each point tried then stands
// for that many in the counts the tests judge.
inline int KillStride() {
  const char* text = std::getenv("GLASS_KILL_STRIDE");
  const int stride = text ? std::atoi(text) : 1;
  return stride > 1 ? stride : 1;
}

// The points of 1..last (or of given, when not empty) that a run with
// KillStride() tries: the first, every stride-th after it, and the last.
inline std::vector<int> StridedPoints(std::vector<int> given, int last) {
  if (given.empty())
    for (int nth = 1; nth <= last; ++nth) given.push_back(nth);
  const size_t stride = static_cast<size_t>(KillStride());
  if (stride == 1) return given;
  std::vector<int> out;
  for (size_t i = 0; i < given.size(); i += stride) out.push_back(given[i]);
  if (!given.empty() && out.back() != given.back()) out.push_back(given.back());
  return out;
}

// Forks a child that runs body with a write hook killing it at its nth
// write. kFinished when body returned true before that write, kFailed when
// it returned false (or the child ended otherwise).
inline ChildEnd RunKilledAt(int nth, const std::function<bool()>& body) {
  ForkReady();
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

// The journals left in a data folder: a file a committed change left for
// its process's next change counts only while its header is not zeros.
inline int JournalsIn(const std::string& dataFolder) {
  std::error_code ec;
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(xbase::JournalFolderOf(dataFolder), ec)) {
    // A spare note (kept between rewrites across a page) names nothing, nor
    // does one whose header is zeros.
    if (e.path().extension() == ".tear-spare") continue;
    if (e.path().extension() == ".idle" || e.path().extension() == ".tear") {
      std::ifstream in(e.path(), std::ios::binary);
      std::string head(12, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      if (head.find_first_not_of('\0') == std::string::npos) continue;
    }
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
// two states are the same when nothing a change could write differs. A
// table named in leftOut (its file name, "GCP.dbf") is left out: the item
// counter, whose number is taken apart from the change and left unused
// when the change is refused.
inline std::string FolderState(const std::string& folder, const std::string& leftOut = {}) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (runtime::Lower(e.path().extension().string()) == ".dbf" &&
        runtime::Lower(e.path().filename().string()) != runtime::Lower(leftOut))
      files.push_back(e.path().string());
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

// FolderState with every time of day ("hh:mm:ss") left out: a state that
// two runs of an operation stamping the time both leave.
inline std::string FolderStateTimeless(const std::string& folder, const std::string& leftOut = {}) {
  static const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
  return std::regex_replace(FolderState(folder, leftOut), time, "--:--:--");
}

// TagsAgainstReindex of every table in folder.
inline std::string FolderTagFaults(const std::string& folder) {
  std::string fault;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (runtime::Lower(e.path().extension().string()) == ".dbf") fault += TagsAgainstReindex(e.path().string());
  return fault;
}

// Every file of a data folder kept aside, to be put back as it was (the
// same files, written in place so the locks of open objects still hold).
class FolderSnapshot {
 public:
  explicit FolderSnapshot(std::string folder) : folder_(std::move(folder)) {
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.is_regular_file()) {
        names_.push_back(e.path().filename().string());
        std::filesystem::copy_file(e.path(), kept_.file(names_.back()));
      }
  }
  // Also removes the files made since.
  void restore() const {
    std::vector<std::filesystem::path> made;
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.is_regular_file() && std::find(names_.begin(), names_.end(), e.path().filename().string()) == names_.end())
        made.push_back(e.path());
    for (const auto& p : made) std::filesystem::remove(p);
    for (const std::string& n : names_)
      std::filesystem::copy_file(kept_.file(n), folder_ + "/" + n, std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::string folder_;
  std::vector<std::string> names_;
  TempFolder kept_;
};

// One operation killed at each of its writes in turn.
struct KillTable {
  std::string folder;                    // the data folder
  std::function<bool()> op;              // run in each child
  std::function<void(int nth)> recover;  // after a kill; empty: RecoverJournals, nothing kept
  std::function<void()> check;           // after each kill's recovery: the operation's sums
  // A state (FolderState) after which the loop ends, as when a kill past
  // the change's commit (in what the operation writes after it) leaves the
  // operation made. Empty: only a child that finishes ends it.
  std::function<bool(const std::string& state)> made;
  // The records compared (empty: FolderState of the folder); one that stamps
  // the time of day leaves that out.
  std::function<std::string()> state;
  int limit = 3000;
  // The writes to kill at, in turn, in place of every write from the first:
  // a long run sampled (each child starts on what the last recovery left).
  std::vector<int> points;
  std::string stateNow() const { return state ? state() : FolderState(folder); }
};

struct KillRun {
  int killed = 0;                // kills, each tried point counting KillStride() times
  bool finished = false;         // a child ran the operation through
  std::string before, after;     // FolderState before the first kill and at the end
  std::set<std::string> states;  // after each kill's recovery
  // True when every kill left the folder as before or as after.
  bool wholeEachTime() const {
    for (const std::string& s : states)
      if (s != before && s != after) return false;
    return true;
  }
};

// Kills a child running t.op at its 1st, 2nd, ... write (the strided
// points) until one runs it through; after each kill, recovers and checks:
// no journal left, every tag as a re-index makes it, t.check.
inline KillRun KillAtEveryWrite(const KillTable& t) {
  KillRun run;
  run.before = t.stateNow();
  const std::vector<int> points = StridedPoints(t.points, t.limit - 1);
  for (const int nth : points) {
    SCOPED_TRACE("killed at write " + std::to_string(nth));
    const ChildEnd end = RunKilledAt(nth, t.op);
    EXPECT_NE(end, ChildEnd::kFailed);
    if (end == ChildEnd::kFailed) break;
    if (end == ChildEnd::kFinished) {
      run.finished = true;
      break;
    }
    run.killed += KillStride();
    if (t.recover) {
      t.recover(nth);
    } else {
      const xbase::RecoveryReport report = xbase::RecoverJournals(t.folder);
      EXPECT_TRUE(report.kept.empty()) << report.kept.front();
    }
    EXPECT_EQ(JournalsIn(t.folder), 0);
    const std::string state = t.stateNow();
    run.states.insert(state);
    if (t.check) t.check();
    EXPECT_EQ(FolderTagFaults(t.folder), "");
    if (t.made && t.made(state)) {
      run.finished = true;
      break;
    }
  }
  run.after = t.stateNow();
  EXPECT_EQ(FolderTagFaults(t.folder), "");
  return run;
}

// One operation with its Nth write refused, for each N.
struct RefusalTable {
  std::string folder;
  std::function<bool()> op;                        // run in each child
  std::function<std::vector<std::string>()> told;  // what the child's process has told so far
  std::function<void()> recover;                   // the next opening of the folder
  std::function<void()> check;                     // the operation's sums, after each try
  std::function<std::string()> state;              // as KillTable::state
  // States besides the clean run's that a made operation may leave: a
  // refused write after its change's commit (a history line, which is
  // logged and not written) leaves what a kill there leaves.
  std::set<std::string> alsoMade;
  std::string stateNow() const { return state ? state() : FolderState(folder); }
};

struct RefusalRun {
  int writes = 0;  // the operation's writes when none is refused
  // As KillRun::killed, each try counts KillStride() times.
  int refused = 0;  // tries the refusal ended (restored and told)
  int kept = 0;     // tries whose restore failed too and kept the journal
  std::string before, after;
};

namespace refusal_detail {
struct Try {
  bool done = false;
  int writes = 0;
  std::vector<std::string> told;
};
// Runs op in a child with the nth write (and, onward, every later one)
// refused; nth 0 refuses nothing.
inline Try RunRefused(const RefusalTable& t, int nth, bool onward) {
  TempFolder out;
  const std::string file = out.file("told");
  ForkReady();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const size_t already = t.told().size();
    bool done = false;
    int writes = 0;
    {
      RefusedWrites refused(nth, onward);
      done = t.op();
      writes = refused.tried();
    }
    const std::vector<std::string> told = t.told();
    std::ofstream f(file, std::ios::binary);
    f << (done ? 1 : 0) << ' ' << writes << '\n';
    for (size_t i = already; i < told.size(); ++i) {
      std::string line = told[i];
      std::replace(line.begin(), line.end(), '\n', ' ');
      f << line << '\n';
    }
    f.close();
    ::_exit(0);
  }
  int status = 0;
  Try r;
  EXPECT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream f(file, std::ios::binary);
  int done = 0;
  f >> done >> r.writes;
  r.done = done == 1;
  std::string line;
  std::getline(f, line);
  while (std::getline(f, line)) r.told.push_back(line);
  return r;
}
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + l + "] ";
  return out;
}
}  // namespace refusal_detail

// For each write N of t.op (counted on a run that refuses none; the strided
// points, the last write always among them): first the
// Nth write alone refused, then every write from the Nth on. Either the
// operation is made as without a refusal (a write the engine does without),
// telling what it tells then, or it is restored (as before, no journal) and
// told once; when the restore itself failed, the message names the journal
// that stays, and the next opening of the folder restores it. The folder is
// put back between tries.
inline RefusalRun RefuseEveryWrite(const RefusalTable& t) {
  RefusalRun run;
  const FolderSnapshot snapshot(t.folder);
  run.before = t.stateNow();
  const refusal_detail::Try clean = refusal_detail::RunRefused(t, 0, false);
  EXPECT_TRUE(clean.done) << refusal_detail::Joined(clean.told);
  run.writes = clean.writes;
  run.after = t.stateNow();
  snapshot.restore();
  for (const int nth : StridedPoints({}, run.writes)) {
    for (const bool onward : {false, true}) {
      SCOPED_TRACE("write " + std::to_string(nth) + (onward ? " and every later one" : "") + " refused");
      const refusal_detail::Try r = refusal_detail::RunRefused(t, nth, onward);
      const std::string told = refusal_detail::Joined(r.told);
      if (r.done) {
        EXPECT_EQ(r.told, clean.told);
        const std::string state = t.stateNow();
        if (!t.alsoMade.count(state)) {
          EXPECT_EQ(state, run.after);
        }
      } else {
        run.refused += KillStride();
        EXPECT_EQ(r.told.size(), 1u) << "told once: " << told;
        const bool kept = !r.told.empty() && r.told[0].find("could not all be put back") != std::string::npos;
        EXPECT_EQ(JournalsIn(t.folder), kept ? 1 : 0) << told;
        if (kept) {
          run.kept += KillStride();
          EXPECT_NE(r.told[0].find(".jnl"), std::string::npos) << "the journal is named: " << told;
          t.recover();
        }
        EXPECT_EQ(JournalsIn(t.folder), 0) << told;
        EXPECT_EQ(t.stateNow(), run.before) << told;
      }
      if (t.check) t.check();
      EXPECT_EQ(FolderTagFaults(t.folder), "") << told;
      snapshot.restore();
    }
  }
  return run;
}

}  // namespace glass_testing
