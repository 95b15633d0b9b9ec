// Linked into every test program: with GLASS_STEP_SWEEP set, the one case
// the program runs writes what it does, step by step, for the failed-read
// sweep (tests/support/step_sweep.py) to compare with other runs of it.
//
// Each line of GLASS_STEP_OUT is one event, ending with how many failures
// the process had told its commands by then (xbase::FailuresTold):
//   open FILE K          the K-th shared opening of table FILE in the case
//   tags FILE CDX:TAG... its tags, at its first opening (TAG/for: a tag with
//                        a FOR condition, /unique: a UNIQUE one, /few:
//                        fewer than two entries in its first leaf)
//   commit FILE:REC:HEX… a change's commit: its records as they now stand
//   shown HASH           a report's window at the end of its run
//   inject FILE K        the variant made at FILE's K-th opening (absent:
//                        then "must" or "may", whether the folder's list of
//                        its tables named it)
//   unmade FILE K        the variant could not be made there
//   failed               a check of the case itself failed
//   end PASSED           the case ended (1: its own checks passed)
// GLASS_STEP_SWEEP=record only writes. GLASS_STEP_SWEEP=variant also makes
// one failure at the K-th shared opening of GLASS_STEP_TABLE: with
// GLASS_STEP_DAMAGE=hold the opening is refused as though another
// workstation held the table; with absent the table's files are moved out
// of its folder just before it; otherwise tag GLASS_STEP_TAG of index file
// GLASS_STEP_CDX is damaged that way (tests/support/damaged_index.h) just
// before the opening. With unlisted the table is moved out as with absent
// and the folder's list removed: "must" then says whether the table is one
// the program's own descriptions (GLASS_STEP_LIST, as the setup tool
// writes them) say the data folder must have, the folder being the data
// folder; the folder is first given, empty, the other tables of that list it
// lacks (copied from the setup tool's new folder beside GLASS_STEP_LIST).
// For absent, a folder without its own list of the tables it must have (a
// test's folder, made table by table) is given one as the setup tool would
// write it: the tables of GLASS_STEP_LIST (the list the setup tool wrote
// for a new folder) that the folder holds, from its first opening in the
// case on, so that the list stands before the opening the variant is made
// at. The shared fixture folders are left alone.
// Only the process that read the variables takes part: they are taken out
// of its environment, so programs it starts run plainly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/folder_tables.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/fnv_hash.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/damaged_index.h"
#include "tests/support/test_paths.h"

namespace {

std::string TakeEnv(const char* name) {
  const char* v = std::getenv(name);
  std::string s = v != nullptr ? v : "";
  ::unsetenv(name);
  return s;
}

struct Sweep {
  std::string mode, out, table, damage, tag, cdx;
  unsigned opening = 0;
  pid_t pid = 0;
  std::set<std::string> mustHave;  // absent: the setup tool's list, stems in capitals
  std::string setupFolder;         // the new folder the setup tool made that list in

  std::mutex mutex;
  std::FILE* file = nullptr;
  std::map<std::string, unsigned> openings;             // shared openings so far, by file name in capitals
  std::map<std::string, std::set<std::string>> listed;  // the lists written, by folder: their stems
  bool injected = false;

  void Write(const std::string& line) {
    if (file == nullptr) return;
    std::fprintf(file, "%s %llu\n", line.c_str(), static_cast<unsigned long long>(xbase::FailuresTold()));
    std::fflush(file);
  }
  bool Ours() const { return ::getpid() == pid; }
};

Sweep& TheSweep() {
  static Sweep s;
  return s;
}

thread_local bool t_inside = false;  // the watch's own openings

// Names as the line keeps them: no blanks.
std::string Word(std::string s) {
  for (char& c : s)
    if (c == ' ' || c == '\n') c = '_';
  return s.empty() ? "-" : s;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A row's bytes in hexadecimal: a word of the line whatever they hold.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex.empty() ? "-" : hex;
}

// A record as it stands in the file, read past the engine (nothing of the
// command's state is touched): its fields' bytes in hexadecimal, the
// deletion flag first, a dot between fields, so that runs compare field by
// field.
std::string StoredRecord(const std::string& path, uint32_t rec) {
  std::ifstream in(path, std::ios::binary);
  std::string head(32, '\0');
  if (!in.read(head.data(), 32)) return "-";
  const uint32_t header = xbase::cdx::Le16(Bytes(head) + 8), length = xbase::cdx::Le16(Bytes(head) + 10);
  if (rec == 0 || length == 0 || header < 33) return "-";
  std::string fields(header - 32, '\0');
  if (!in.read(fields.data(), static_cast<std::streamsize>(fields.size()))) return "-";
  std::string row(length, '\0');
  in.seekg(static_cast<std::streamoff>(header) + static_cast<std::streamoff>(rec - 1) * length);
  if (!in.read(row.data(), length)) return "-";
  std::string out = Hex(row.substr(0, 1));
  size_t at = 1;
  for (size_t f = 0; f + 32 <= fields.size() && fields[f] != '\x0d' && at < row.size(); f += 32) {
    const size_t width = static_cast<unsigned char>(fields[f + 16]);
    out += "." + Hex(row.substr(at, width));
    at += width;
  }
  return out;
}

uint32_t StoredCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  if (!in.read(head.data(), 8)) return 0;
  return xbase::cdx::Le32(Bytes(head) + 4);
}

namespace fs = std::filesystem;

std::string Stem(const fs::path& file) { return runtime::Upper(file.stem().string()); }

bool InFixtureCache(const fs::path& folder) {
  std::error_code ec;
  const std::string cache = fs::weakly_canonical(GLASS_FIXTURE_CACHE_DIR, ec).string();
  const std::string here = fs::weakly_canonical(folder, ec).string();
  return !cache.empty() && here.compare(0, cache.size(), cache) == 0;
}

// What the folder's list of the tables it must have named as an opening
// began.
struct Listed {
  std::set<std::string> stems;
  bool ours = false;  // the sweep wrote it
};

// The folder's list, as the setup tool writes it (one file name a line),
// kept up with the tables the folder holds; none written where the folder
// has a list of its own. What it named before this call.
Listed KeepFolderList(Sweep& s, const fs::path& folder) {
  const std::string list = os::FindFileNoCase((folder / peldll::kFolderTablesFile).string());
  const auto ours = s.listed.find(folder.string());
  Listed before;
  if (!list.empty() && ours == s.listed.end()) {
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
      if (!runtime::AllTrim(line).empty()) before.stems.insert(Stem(runtime::AllTrim(line)));
    return before;
  }
  before.ours = true;
  if (ours != s.listed.end()) before.stems = ours->second;
  if (InFixtureCache(folder)) return before;
  std::set<std::string> now = before.stems;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (runtime::Upper(e.path().extension().string()) == ".DBF" && s.mustHave.count(Stem(e.path())) != 0)
      now.insert(Stem(e.path()));
  if (now != before.stems || ours == s.listed.end()) {
    std::ofstream f(folder / peldll::kFolderTablesFile, std::ios::trunc);
    for (const std::string& stem : now) f << stem << ".DBF\n";
    s.listed[folder.string()] = now;
  }
  return before;
}

// Moves the table's files (table, index, memo) out of its folder.
bool MoveOut(const Sweep& s, const fs::path& table) {
  const fs::path aside = s.out + ".aside";
  std::error_code ec;
  fs::create_directories(aside, ec);
  bool moved = false;
  for (const auto& e : fs::directory_iterator(table.parent_path(), ec)) {
    const std::string ext = runtime::Upper(e.path().extension().string());
    if (Stem(e.path()) != Stem(table) || (ext != ".DBF" && ext != ".CDX" && ext != ".FPT" && ext != ".DBT")) continue;
    const fs::path to = aside / e.path().filename();
    std::error_code moving;
    fs::rename(e.path(), to, moving);
    if (moving) {
      // Another file system: copied, then removed.
      moving.clear();
      fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, moving);
      if (!moving) fs::remove(e.path(), moving);
    }
    moved = moved || (!moving && runtime::Upper(e.path().extension().string()) == ".DBF");
  }
  return moved;
}

// A case's folder made table by table lacks tables every real folder has:
// judged by the program's descriptions, each would fail at its next
// opening and stand for the moved table's absence. They are put in empty,
// as the setup tool makes them, so that the moved table is the one missing.
void PutInTheRest(const Sweep& s, const fs::path& folder, const std::string& moved) {
  std::error_code ec;
  for (const std::string& stem : s.mustHave) {
    if (stem == moved || !os::FindFileNoCase((folder / (stem + ".DBF")).string()).empty()) continue;
    std::string table;
    for (const auto& e : fs::directory_iterator(s.setupFolder, ec)) {
      const std::string ext = runtime::Upper(e.path().extension().string());
      if (Stem(e.path()) != stem || (ext != ".DBF" && ext != ".CDX" && ext != ".FPT" && ext != ".DBT")) continue;
      fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing, ec);
      if (ext == ".DBF") table = (folder / e.path().filename()).string();
    }
    if (table.empty()) continue;
    // The setup tool's settings tables hold a record: empty, as the case had none.
    xbase::Table t;
    if (t.open(table, {.shared = false}).ok()) (void)t.zap();
  }
}

xbase::Status Watch(const std::string& path, bool shared) {
  Sweep& s = TheSweep();
  // The checks a test runs after each commit read aside from the case: their
  // openings are not the case's.
  if (t_inside || !s.Ours() || pel3dll::ObservingCommits()) return xbase::Status::Ok();
  Listed listedBefore;
  if (s.mode == "variant" && s.damage == "absent") {
    std::lock_guard<std::mutex> lock(s.mutex);
    listedBefore = KeepFolderList(s, fs::path(path).parent_path());
  }
  if (!shared) return xbase::Status::Ok();
  const std::string name = runtime::Upper(std::filesystem::path(path).filename().string());
  std::string tags;
  unsigned k = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    k = ++s.openings[name];
  }
  if (k == 1) {
    t_inside = true;
    {
      const xbase::ReadsAside aside;
      xbase::Table t;
      if (t.open(path, {.readOnly = true}).ok())
        for (int i = 1; i <= t.orderCount(); ++i) {
          const xbase::OrderInfo& o = t.orderInfo(i);
          tags += " " + Word(std::filesystem::path(o.file).filename().string()) + ":" + Word(o.tag.name);
          if (!runtime::AllTrim(o.tag.condition).empty()) tags += "/for";
          if (o.tag.unique) tags += "/unique";
          // Too few entries in its first leaf for a damage of two of them.
          glass_testing::TagBytes bytes;
          xbase::cdx::Node leaf;
          if (!glass_testing::ReadTag(o.file, o.tag.name, &bytes, &leaf) || leaf.count() < 2) tags += "/few";
        }
    }
    t_inside = false;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  s.Write("open " + Word(name) + " " + std::to_string(k));
  if (k == 1) s.Write("tags " + Word(name) + tags);
  if (s.mode != "variant" || s.injected || name != s.table || k != s.opening) return xbase::Status::Ok();
  s.injected = true;
  if (s.damage == "hold") {
    s.Write("inject " + Word(name) + " " + std::to_string(k));
    return xbase::Status(xbase::Code::kLocked, "\"" + path + "\" is open exclusively elsewhere");
  }
  if (s.damage == "absent") {
    // A table of the setup tool's list that the folder's list did not name
    // yet (made since its last opening) would be judged by the list as the
    // opening began: not this variant.
    const bool must = listedBefore.stems.count(Stem(path)) != 0;
    const bool late = !must && listedBefore.ours && s.mustHave.count(Stem(path)) != 0;
    if (late || InFixtureCache(fs::path(path).parent_path()) || !MoveOut(s, path)) {
      s.Write("unmade " + Word(name) + " " + std::to_string(k));
      return xbase::Status::Ok();
    }
    s.Write("inject " + Word(name) + " " + std::to_string(k) + (must ? " must" : " may"));
    return xbase::Status::Ok();
  }
  if (s.damage == "unlisted") {
    // The folder without its list (one made before it, or by another
    // program): a table the program's own descriptions say the data folder
    // must have is judged as one on the list.
    const fs::path folder = fs::path(path).parent_path();
    if (InFixtureCache(folder)) {
      s.Write("unmade " + Word(name) + " " + std::to_string(k));
      return xbase::Status::Ok();
    }
    std::error_code ec;
    if (const std::string list = os::FindFileNoCase((folder / peldll::kFolderTablesFile).string()); !list.empty())
      fs::remove(list, ec);
    const std::string data = pel3dll::SetDataPath();
    const bool inData =
        !runtime::AllTrim(data).empty() && fs::weakly_canonical(folder, ec) == fs::weakly_canonical(fs::path(data), ec);
    // A program that links no descriptions of its tables judges by the list
    // alone, so a table it lacks reads as empty there.
    const bool must = inData && s.mustHave.count(Stem(path)) != 0 && peldll::ProgramTablesGiven();
    // Judged as every program judges a folder, not as the cases' own folders are.
    peldll::JudgeByProgramTables(true);
    if (inData && peldll::ProgramTablesGiven()) {
      t_inside = true;
      PutInTheRest(s, folder, Stem(path));
      t_inside = false;
    }
    if (!MoveOut(s, path)) {
      s.Write("unmade " + Word(name) + " " + std::to_string(k));
      return xbase::Status::Ok();
    }
    s.Write("inject " + Word(name) + " " + std::to_string(k) + (must ? " must" : " may"));
    return xbase::Status::Ok();
  }
  static const std::map<std::string, glass_testing::TagDamage> kWays = {
      {"root", glass_testing::TagDamage::kRootPastTheEnd},     {"order", glass_testing::TagDamage::kKeysOutOfOrder},
      {"past", glass_testing::TagDamage::kRecordPastTheTable}, {"count", glass_testing::TagDamage::kKeyCountLowered},
      {"swap", glass_testing::TagDamage::kRecordsSwapped},     {"short", glass_testing::TagDamage::kEntryTakenOut}};
  const auto way = kWays.find(s.damage);
  const std::string cdx = (std::filesystem::path(path).parent_path() / s.cdx).string();
  if (way == kWays.end() || !glass_testing::DamageTag(cdx, s.tag, way->second, StoredCount(path))) {
    s.Write("unmade " + Word(name) + " " + std::to_string(k));
    return xbase::Status::Ok();
  }
  s.Write("inject " + Word(name) + " " + std::to_string(k));
  return xbase::Status::Ok();
}

void Committed(const std::vector<pel3dll::CommittedRecord>& records) {
  Sweep& s = TheSweep();
  if (!s.Ours()) return;
  std::string line = "commit";
  for (const pel3dll::CommittedRecord& r : records)
    line += " " + Word(runtime::Upper(std::filesystem::path(r.path).filename().string())) + ":" +
            std::to_string(r.rec) + ":" + StoredRecord(r.path, r.rec);
  std::lock_guard<std::mutex> lock(s.mutex);
  s.Write(line);
}

void Shown(const std::string& text) {
  Sweep& s = TheSweep();
  if (!s.Ours()) return;
  std::lock_guard<std::mutex> lock(s.mutex);
  s.Write("shown " + std::to_string(xbase::Fnv1a64(text)));
}

class CaseEvents : public ::testing::EmptyTestEventListener {
  // Set as the cases begin, when every library's own statics are made.
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    xbase::SetOpenWatch(Watch);
    pel3dll::SetCommitWatch(Committed);
    pel3dll::SetResultWatch(Shown);
  }
  void OnTestStart(const ::testing::TestInfo&) override {
    Sweep& s = TheSweep();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.openings.clear();
    s.injected = false;
  }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    Sweep& s = TheSweep();
    if (!result.failed() || !s.Ours()) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Write("failed");
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    Sweep& s = TheSweep();
    if (!s.Ours()) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Write(std::string("end ") + (info.result()->Passed() ? "1" : "0"));
  }
};

const bool kStepSweep = [] {
  Sweep& s = TheSweep();
  s.mode = TakeEnv("GLASS_STEP_SWEEP");
  s.out = TakeEnv("GLASS_STEP_OUT");
  s.table = runtime::Upper(TakeEnv("GLASS_STEP_TABLE"));
  s.opening = static_cast<unsigned>(std::strtoul(TakeEnv("GLASS_STEP_OPENING").c_str(), nullptr, 10));
  s.damage = TakeEnv("GLASS_STEP_DAMAGE");
  s.tag = TakeEnv("GLASS_STEP_TAG");
  s.cdx = TakeEnv("GLASS_STEP_CDX");
  if (const std::string list = TakeEnv("GLASS_STEP_LIST"); !list.empty()) {
    s.setupFolder = fs::path(list).parent_path().string();
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
      if (!runtime::AllTrim(line).empty()) s.mustHave.insert(Stem(runtime::AllTrim(line)));
  }
  if (s.mode.empty() || s.out.empty()) return false;
  s.pid = ::getpid();
  s.file = std::fopen(s.out.c_str(), "a");
  if (s.file == nullptr) return false;
  ::testing::UnitTest::GetInstance()->listeners().Append(new CaseEvents);
  return true;
}();

}  // namespace
