// The table engine at 100,000 and 1,000,000 rows, opened shared as the
// workstations open it, with two tags (a character and a numeric key):
// append, seek on each tag, a full walk through an order, key number at
// random positions, the memory a process needs to open and walk it, a
// list's filter in name order (its first page, then its last page), a whole
// walk of a filter nearly every row passes, and 10,000 replaces of an
// indexed field. Each prints its wall and CPU time; under load the wall
// time of the lock-bound writes varies a lot, so compare medians of
// --benchmark_repetitions.
//
// Each size's table is built once per run in a temporary folder and reused
// by every benchmark of that size (the append benchmark appends to a copy).
// With XBASE_BENCH_DIR set, the tables are kept in that folder and reused by
// later runs (handy when profiling one benchmark at a time).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/bench_index_counter.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/change_log.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Value;

constexpr int kSamples = 4096;

xbase::TableSpec BenchSpec(bool tags) {
  xbase::TableSpec s;
  s.fields = {
      {"NAME", 'C', 20, 0}, {"CODE", 'N', 10, 0}, {"AMOUNT", 'N', 12, 2}, {"DAT", 'D', 8, 0}, {"CITY", 'C', 30, 0}};
  if (tags) s.indexes.push_back({"", {{"NAME", "NAME", "", false, false}, {"CODE", "CODE", "", false, false}}});
  return s;
}

// Row i's values: names in no particular order with some duplicates, codes
// distinct and scattered.
std::string NameOf(uint32_t i) {
  static const char* const kParts[] = {"GLAS", "BERG", "MANN", "VITR", "HOLM", "STEIN", "FELD", "KRAN"};
  uint32_t h = i * 2654435761u;
  std::string name = std::string(kParts[h % 8]) + kParts[(h >> 3) % 8];
  return name + std::to_string(h % 1000003);
}
double CodeOf(uint32_t i) { return static_cast<double>((static_cast<uint64_t>(i) * 2654435761u) % 4294967291u); }

class Folder {
 public:
  Folder() {
    if (const char* kept = std::getenv("XBASE_BENCH_DIR")) {
      path_ = kept;
      keep_ = true;
      std::error_code ec;
      fs::create_directories(path_, ec);
      return;
    }
    std::string tmpl = (fs::temp_directory_path() / "glass-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    if (!keep_) fs::remove_all(path_, ec);
  }
  bool kept() const { return keep_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool keep_ = false;
};

Folder& Temp() {
  static Folder folder;
  return folder;
}

void Fail(benchmark::State& state, const std::string& what, const xbase::Status& s) {
  state.SkipWithError((what + ": " + s.message()).c_str());
}

// The table of rows records, built (once) by appends without tags, then its
// two tags created in bulk; "" when that failed.
const std::string& TableOf(int rows) {
  static std::map<int, std::string> built;
  auto it = built.find(rows);
  if (it != built.end()) return it->second;
  std::string path = Temp().file("rows" + std::to_string(rows) + ".dbf");
  std::error_code ec;
  if (Temp().kept() && fs::exists(path, ec) && fs::exists(fs::path(path).replace_extension(".cdx"), ec)) {
    return built.emplace(rows, path).first->second;
  }
  xbase::Table t;
  bool ok = xbase::Table::Create(path, BenchSpec(false)).ok();
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  ok = ok && t.open(path, exclusive).ok();
  for (uint32_t i = 1; ok && i <= static_cast<uint32_t>(rows); ++i) {
    ok = t.append() && t.fieldPut("NAME", NameOf(i)) && t.fieldPut("CODE", CodeOf(i)) &&
         t.fieldPut("AMOUNT", (i % 100000) / 100.0) && t.fieldPut("DAT", runtime::Date(2451545 + i % 9000)) &&
         t.fieldPut("CITY", "Lausanne");
  }
  const xbase::TableSpec tagged = BenchSpec(true);
  for (const xbase::TagSpec& tag : tagged.indexes[0].tags) ok = ok && t.createOrder(tag).ok();
  if (!ok) std::fprintf(stderr, "building %d rows failed: %s\n", rows, t.status().message().c_str());
  t.close();
  return built.emplace(rows, ok ? path : std::string()).first->second;
}

// Opens the size's table shared, or skips the benchmark.
bool OpenShared(benchmark::State& state, xbase::Table& t, std::string path = {}) {
  if (path.empty()) path = TableOf(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("the table could not be built");
    return false;
  }
  const xbase::Status s = t.open(path);
  if (!s.ok()) {
    Fail(state, "open", s);
    return false;
  }
  return true;
}

std::vector<uint32_t> RandomRecnos(int rows, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> out(kSamples);
  for (uint32_t& r : out) r = 1 + rng() % static_cast<uint32_t>(rows);
  return out;
}

// The table source and its index copied over copy; the first failure.
std::error_code CopyTable(const std::string& source, const std::string& copy) {
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx"})
    if (!ec)
      fs::copy_file(fs::path(source).replace_extension(ext), fs::path(copy).replace_extension(ext),
                    fs::copy_options::overwrite_existing, ec);
  return ec;
}

void BM_Append(benchmark::State& state) {
  const std::string& source = TableOf(static_cast<int>(state.range(0)));
  const std::string copy = Temp().file("append.dbf");
  const std::error_code ec = CopyTable(source, copy);
  xbase::Table t;
  if (ec || !OpenShared(state, t, copy)) return;
  uint32_t i = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    ++i;
    if (!t.append() || !t.fieldPut("NAME", NameOf(i)) || !t.fieldPut("CODE", CodeOf(i)) || !t.commit().ok()) {
      Fail(state, "append", t.status());
      break;
    }
  }
  t.unlock();
}

// Pack of a copy opened exclusive, one row in ten deleted (the first, the
// eleventh, ...): the kept rows move down and both tags are built again.
void BM_Pack(benchmark::State& state) {
  const std::string& source = TableOf(static_cast<int>(state.range(0)));
  const std::string copy = Temp().file("pack.dbf");
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  for (auto _ : state) {
    state.PauseTiming();
    xbase::Table t;
    bool ok = !CopyTable(source, copy) && t.open(copy, exclusive).ok();
    for (uint32_t r = 1; ok && r <= t.recCount(); r += 10) ok = t.goTo(r) && t.deleteRecord();
    ok = ok && t.commit().ok();
    state.ResumeTiming();
    if (!ok || !t.pack().ok()) {
      Fail(state, "pack", t.status());
      break;
    }
  }
}

// An opening read-write and shared with the structural index, and its
// close: what every operation that opens a table pays.
void BM_OpenShared(benchmark::State& state) {
  const std::string& path = TableOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xbase::Table t;
    const xbase::Status s = t.open(path);
    if (!s.ok()) return Fail(state, "open", s);
  }
}

// An opening as a command makes it: shared, its order selected (the tag's
// first use), one seek, and the close. afterAChange: each after a bare
// touch of the index (its times moved, nothing in it changed): a change no
// writer of this program made, like a copy put over the file in place, so
// the chosen tag is counted once for it.
void OpenSelectSeek(benchmark::State& state, bool afterAChange) {
  const std::string& path = TableOf(static_cast<int>(state.range(0)));
  const std::string cdx = fs::path(path).replace_extension(".cdx").string();
  const std::vector<uint32_t> recnos = RandomRecnos(static_cast<int>(state.range(0)), 3);
  size_t next = 0, missed = 0;
  for (auto _ : state) {
    if (afterAChange) {
      state.PauseTiming();
      (void)::utimensat(AT_FDCWD, cdx.c_str(), nullptr, 0);
      state.ResumeTiming();
    }
    xbase::Table t;
    const xbase::Status s = t.open(path);
    if (!s.ok()) return Fail(state, "open", s);
    if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
    missed += !t.seek(Value(NameOf(recnos[next])));
    next = (next + 1) % recnos.size();
  }
  if (missed) state.SkipWithError("a seek of a present key failed");
}
void BM_OpenSelectSeek(benchmark::State& state) { OpenSelectSeek(state, false); }
void BM_OpenSelectSeekAfterAChange(benchmark::State& state) { OpenSelectSeek(state, true); }

// The table of rows records as years of use leave its index: the tags there
// from the first row, each row's keys added as it was appended, then one
// row in seven given another name (its NAME key moved) and one in eleven
// deleted; "" when that failed.
const std::string& GrownTableOf(int rows) {
  static std::map<int, std::string> built;
  auto it = built.find(rows);
  if (it != built.end()) return it->second;
  std::string path = Temp().file("grown" + std::to_string(rows) + ".dbf");
  std::error_code ec;
  if (Temp().kept() && fs::exists(path, ec) && fs::exists(fs::path(path).replace_extension(".cdx"), ec))
    return built.emplace(rows, path).first->second;
  xbase::Table t;
  bool ok = xbase::Table::Create(path, BenchSpec(true)).ok();
  ok = ok && t.open(path, {.shared = false}).ok();
  for (uint32_t i = 1; ok && i <= static_cast<uint32_t>(rows); ++i)
    ok = t.append() && t.fieldPut("NAME", NameOf(i)) && t.fieldPut("CODE", CodeOf(i)) && t.commit().ok();
  for (uint32_t r = 7; ok && r <= static_cast<uint32_t>(rows); r += 7)
    ok = t.goTo(r) && t.fieldPut("NAME", NameOf(static_cast<uint32_t>(rows) + r)) && t.commit().ok();
  for (uint32_t r = 11; ok && r <= static_cast<uint32_t>(rows); r += 11)
    ok = t.goTo(r) && t.deleteRecord() && t.commit().ok();
  if (!ok) std::fprintf(stderr, "growing %d rows failed: %s\n", rows, t.status().message().c_str());
  t.close();
  return built.emplace(rows, ok ? path : std::string()).first->second;
}

// Record r's first byte written again as it stands, the DBF alone.
bool RewriteRowAlone(const std::string& path, uint32_t r) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char header[12] = {};
  bool ok = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  const off_t at = (header[8] | header[9] << 8) + off_t{r - 1} * (header[10] | header[11] << 8);
  char flag = 0;
  ok = ok && ::pread(fd, &flag, 1, at) == 1 && ::pwrite(fd, &flag, 1, at) == 1;
  ::close(fd);
  return ok;
}

// The opening as a command makes it (shared, NAME chosen, one seek, the
// close), each after a change of the table made elsewhere: by another
// workstation of this program (a replace of NAME by another table object,
// as another process's would be: noted in the table's change log, nothing
// checked), or by another program (checked once, for that change: 1, the
// index's counter moved; 2, a row written in the DBF alone, as a program
// that keeps no index writes it, here its bytes as they were). Arg 0: rows;
// arg 1: 0 own, 1 or 2 another program's; arg 2: 1 on the grown index.
// "counts": the tags checked an opening.
void BM_OpenAfterAnotherWritersChange(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int64_t foreign = state.range(1);
  const std::string& path = state.range(2) != 0 ? GrownTableOf(rows) : TableOf(rows);
  if (path.empty()) return state.SkipWithError("the table could not be built");
  const std::string cdx = fs::path(path).replace_extension(".cdx").string();
  std::vector<uint32_t> recnos;
  for (uint32_t r : RandomRecnos(rows, 3))
    if (r % 7 != 0 && r != 2) recnos.push_back(r);
  xbase::Table writer;
  if (!OpenShared(state, writer, path)) return;
  size_t next = 0, missed = 0;
  uint64_t counts = 0;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    bool changed = false;
    if (foreign == 1) {
      changed = benchfolder::BumpIndexCounter(cdx);
    } else if (foreign == 2) {
      changed = RewriteRowAlone(path, 2);
    } else {
      flip = !flip;
      changed = writer.lockRecord(2) && writer.goTo(2) && writer.fieldPut("NAME", flip ? "ZZ CHANGED" : NameOf(2)) &&
                writer.commit().ok() && writer.unlock();
    }
    const uint64_t before = xbase::TagCountsTaken();
    state.ResumeTiming();
    if (!changed) return Fail(state, "change", writer.status());
    xbase::Table t;
    const xbase::Status s = t.open(path);
    if (!s.ok()) return Fail(state, "open", s);
    if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
    missed += !t.seek(Value(NameOf(recnos[next])));
    next = (next + 1) % recnos.size();
    counts += xbase::TagCountsTaken() - before;
  }
  // The table is shared with the other benchmarks: its row as it was.
  if (flip && !(writer.lockRecord(2) && writer.goTo(2) && writer.fieldPut("NAME", NameOf(2)) && writer.commit().ok() &&
                writer.unlock()))
    return Fail(state, "change back", writer.status());
  if (missed) state.SkipWithError("a seek of a present key failed");
  state.counters["counts"] = benchmark::Counter(static_cast<double>(counts), benchmark::Counter::kAvgIterations);
}

// The opening as a command makes it (shared, NAME chosen, one seek, the
// close), 20 ms apart, after one change by another program (the index's
// counter moved, before the first), while a writer of ours (another workstation: its own
// thread and table object) replaces NAME beside it every arg 1 ms (-1:
// none). The check runs once for that change however busy our writer is:
// "checks" the tags checked over the run, "writes" our writer's replaces.
void BM_OpenBesideOurWriterAfterAChange(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int64_t every = state.range(1);
  const std::string& path = TableOf(rows);
  if (path.empty()) return state.SkipWithError("the table could not be built");
  std::vector<uint32_t> recnos;
  for (uint32_t r : RandomRecnos(rows, 3))
    if (r % 7 != 0 && r != 2) recnos.push_back(r);
  if (!benchfolder::BumpIndexCounter(fs::path(path).replace_extension(".cdx").string()))
    return state.SkipWithError("the index could not be changed");
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> writes{0};
  std::thread writer;
  if (every >= 0)
    writer = std::thread([&] {
      xbase::Table w;
      if (!w.open(path).ok()) return;
      for (bool flip = false; !stop.load(); flip = !flip) {
        if (w.lockRecord(2) && w.goTo(2) && w.fieldPut("NAME", flip ? "ZZ CHANGED" : NameOf(2)) && w.commit().ok())
          ++writes;
        (void)w.unlock();
        if (every > 0) std::this_thread::sleep_for(std::chrono::milliseconds(every));
      }
      if (w.lockRecord(2) && w.goTo(2) && w.fieldPut("NAME", NameOf(2))) (void)w.commit();
      (void)w.unlock();
    });
  const uint64_t before = xbase::TagCountsTaken();
  size_t next = 0, missed = 0;
  for (auto _ : state) {
    // Openings 20 ms apart, as workstations open the table while ours writes.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.ResumeTiming();
    xbase::Table t;
    const xbase::Status s = t.open(path);
    if (!s.ok()) {
      Fail(state, "open", s);
      break;
    }
    if (!t.setOrder("NAME")) {
      Fail(state, "order", t.status());
      break;
    }
    missed += !t.seek(Value(NameOf(recnos[next])));
    next = (next + 1) % recnos.size();
  }
  stop = true;
  if (writer.joinable()) writer.join();
  if (missed) state.SkipWithError("a seek of a present key failed");
  state.counters["checks"] = static_cast<double>(xbase::TagCountsTaken() - before);
  state.counters["writes"] = static_cast<double>(writes.load());
}

void Seek(benchmark::State& state, const char* tag, Value (*keyOf)(uint32_t)) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  if (!t.setOrder(std::string_view(tag))) return Fail(state, "order", t.status());
  std::vector<Value> keys;
  for (uint32_t r : RandomRecnos(static_cast<int>(state.range(0)), 1)) keys.push_back(keyOf(r));
  size_t next = 0, missed = 0;
  for (auto _ : state) {
    missed += !t.seek(keys[next]);
    next = (next + 1) % keys.size();
  }
  if (missed) state.SkipWithError("a seek of a present key failed");
}

void BM_SeekName(benchmark::State& state) {
  Seek(state, "NAME", [](uint32_t r) { return Value(NameOf(r)); });
}
// The bare seek cold: the table and its index file written out and dropped
// from the page cache, then opened, as after a restart ("open_ms", the
// opening and its order's choice), and dropped again; each round times 100
// seeks at random ("seek_us": one seek, its pages read from the disk) and
// then the close, which checks the rows no read has checked ("closed_us":
// the seeks and the close, a seek).
void BM_SeekNameCold(benchmark::State& state) {
  const std::string path = TableOf(static_cast<int>(state.range(0)));
  auto drop = [](const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  };
  constexpr int kSeeks = 100;
  double seconds = 0, closed = 0, opened = 0;
  size_t missed = 0;
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Value> keys;
    for (uint32_t r : RandomRecnos(static_cast<int>(state.range(0)), ++seed)) {
      keys.push_back(Value(NameOf(r)));
      if (keys.size() == kSeeks) break;
    }
    drop(path);
    drop(path.substr(0, path.size() - 4) + ".cdx");
    xbase::Table t;
    const auto opening = std::chrono::steady_clock::now();
    if (!OpenShared(state, t, path)) return;
    if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
    opened += std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
    // Dropped again: the seeks meet a cold index whatever the opening read.
    drop(path);
    drop(path.substr(0, path.size() - 4) + ".cdx");
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    for (const Value& key : keys) missed += !t.seek(key);
    const auto sought = std::chrono::steady_clock::now();
    // The close checks the rows no read has checked yet.
    t.close();
    const auto ended = std::chrono::steady_clock::now();
    seconds += std::chrono::duration<double>(sought - began).count();
    closed += std::chrono::duration<double>(ended - began).count();
  }
  if (missed) state.SkipWithError("a seek of a present key failed");
  state.counters["seek_us"] = seconds * 1e6 / static_cast<double>(state.iterations() * kSeeks);
  // The seeks and the table's close, a seek.
  state.counters["closed_us"] = closed * 1e6 / static_cast<double>(state.iterations() * kSeeks);
  // The cold opening and its order's choice, a round (untimed above).
  state.counters["open_ms"] = opened * 1e3 / static_cast<double>(state.iterations());
}
// The seek as the program makes it: deleted rows hidden, and the row found
// read (a field of it).
void BM_SeekNameReading(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  t.setDeletedHidden(true);
  if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
  std::vector<Value> keys;
  for (uint32_t r : RandomRecnos(static_cast<int>(state.range(0)), 1)) keys.push_back(Value(NameOf(r)));
  size_t next = 0, missed = 0;
  for (auto _ : state) {
    missed += !t.seek(keys[next]) || !t.fieldGet("CODE").isNumber();
    next = (next + 1) % keys.size();
  }
  if (missed) state.SkipWithError("a seek of a present key failed");
}
void BM_SeekCode(benchmark::State& state) {
  Seek(state, "CODE", [](uint32_t r) { return Value(CodeOf(r)); });
}

// One iteration walks the whole order; "per_row" is the time of one skip.
void BM_SkipName(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) ++rows;
  }
  if (rows != state.range(0)) state.SkipWithError("the walk did not see every row");
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The walk as the program makes it: deleted rows hidden (each row read by
// the move) and a field read from each; "per_row" is one skip and its read.
void BM_SkipNameReading(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  t.setDeletedHidden(true);
  if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
  int64_t rows = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    rows = 0;
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) {
      bytes += t.fieldGet("CODE").isNumber();
      ++rows;
    }
  }
  benchmark::DoNotOptimize(bytes);
  if (rows != state.range(0)) state.SkipWithError("the walk did not see every row");
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A grid row's position: go to a record, read its key number.
void BM_KeyNo(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
  const std::vector<uint32_t> recnos = RandomRecnos(static_cast<int>(state.range(0)), 2);
  size_t next = 0;
  for (auto _ : state) {
    t.goTo(recnos[next]);
    benchmark::DoNotOptimize(t.keyNo());
    next = (next + 1) % recnos.size();
  }
}

// BM_KeyNo's positioning alone, to tell the two apart.
void BM_GoTo(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
  const std::vector<uint32_t> recnos = RandomRecnos(static_cast<int>(state.range(0)), 2);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.goTo(recnos[next]));
    next = (next + 1) % recnos.size();
  }
}

// Field of /proc/self/status in KiB ("VmRSS", "VmHWM").
double StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size());
  }
  return 0;
}

// Resets the peak resident size to the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Growth of the resident memory over opening the table, walking both orders
// and seeking (table still open), and the peak over the same.
void BM_MemoryOpenWalk(benchmark::State& state) {
  if (TableOf(static_cast<int>(state.range(0))).empty()) return state.SkipWithError("no table");
  double grown = 0, peak = 0;
  for (auto _ : state) {
    ResetPeak();
    const double before = StatusKiB("VmRSS");
    xbase::Table t;
    if (!OpenShared(state, t)) return;
    for (const char* tag : {"NAME", "CODE"}) {
      t.setOrder(std::string_view(tag));
      for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) {
      }
    }
    for (uint32_t r : RandomRecnos(static_cast<int>(state.range(0)), 3)) t.seek(Value(CodeOf(r)));
    grown = (StatusKiB("VmRSS") - before) / 1024;
    peak = (StatusKiB("VmHWM") - before) / 1024;
  }
  state.counters["rss_growth_MiB"] = grown;
  state.counters["peak_growth_MiB"] = peak;
}

// The grid's in-memory table taking a long report's rows one by one, as a
// run hands them over: eleven columns (four texts, most repeating, an order
// number a few rows long), the time of the whole fill and the memory it
// holds at the end and at its peak.
void BM_MemTableAppendRows(benchmark::State& state) {
  const auto rows = static_cast<uint32_t>(state.range(0));
  std::vector<Value> services, products, clients;
  for (int i = 0; i < 24; ++i) services.emplace_back("SERVICE " + NameOf(static_cast<uint32_t>(i)) + " EDGEWORK");
  for (int i = 0; i < 400; ++i) products.emplace_back("6.38MM LAMINATED CLEAR " + NameOf(static_cast<uint32_t>(i)));
  for (int i = 0; i < 3000; ++i) clients.emplace_back("CLIENT " + NameOf(static_cast<uint32_t>(i) + 7));
  double grown = 0, peak = 0;
  for (auto _ : state) {
    ResetPeak();
    const double before = StatusKiB("VmRSS");
    xbase::MemTable t({{"SERVICE", 'C', 100, 0},
                       {"SCHEDDATE", 'D', 8, 0},
                       {"THICKMM", 'N', 5, 2},
                       {"PRODUCT", 'C', 60, 0},
                       {"QUANTITY", 'N', 4, 0},
                       {"ORDER", 'C', 8, 0},
                       {"REFERENCE", 'N', 8, 0},
                       {"CLIENT", 'C', 40, 0},
                       {"VALUE", 'N', 12, 2},
                       {"PRINTED", 'D', 8, 0},
                       {"INVOICED", 'D', 8, 0}});
    const runtime::Date day = runtime::Date::FromYmd(2026, 1, 5);
    for (uint32_t i = 0; i < rows; ++i) {
      const uint32_t order = i / 5;
      const std::vector<Value> row = {services[i % services.size()],
                                      Value(runtime::Date(day.julian() + static_cast<int32_t>(order % 300))),
                                      6.38,
                                      products[(order * 7) % products.size()],
                                      Value(static_cast<double>(i % 9 + 1)),
                                      Value(std::to_string(100000 + order)),
                                      Value(static_cast<double>(i)),
                                      clients[(order * 13) % clients.size()],
                                      Value(static_cast<double>(i % 1000) * 1.25),
                                      Value(day),
                                      Value(runtime::Date())};
      if (!t.appendRow(row)) return state.SkipWithError(t.status().message().c_str());
    }
    grown = (StatusKiB("VmRSS") - before) / 1024;
    peak = (StatusKiB("VmHWM") - before) / 1024;
    benchmark::DoNotOptimize(t.recCount());
  }
  state.counters["rss_growth_MiB"] = grown;
  state.counters["peak_growth_MiB"] = peak;
}

// Appends as the workstations save: two tags and a memo on every tenth row,
// into a table of its own (shared, or opened exclusively).
void AppendWithMemos(benchmark::State& state, bool shared) {
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 10, 0}, {"NOTES", 'M', 10, 0}};
  spec.indexes.push_back({"", {{"NAME", "NAME", "", false, false}, {"CODE", "STR(CODE, 10)", "", false, false}}});
  const std::string path = Temp().file(shared ? "memo_shared.dbf" : "memo_exclusive.dbf");
  xbase::CreateOptions overwrite;
  overwrite.overwrite = true;
  xbase::Status s = xbase::Table::Create(path, spec, overwrite);
  if (!s.ok()) return Fail(state, "create", s);
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = shared;
  s = t.open(path, o);
  if (!s.ok()) return Fail(state, "open", s);
  uint32_t i = 0;
  for (auto _ : state) {
    ++i;
    if (!t.append() || !t.fieldPut("NAME", NameOf(i)) || !t.fieldPut("CODE", CodeOf(i) / 10) ||
        (i % 10 == 0 && !t.fieldPut("NOTES", "a note of row " + std::to_string(i))) || !t.commit().ok()) {
      Fail(state, "append", t.status());
      break;
    }
  }
  t.unlock();
}
void BM_AppendShared(benchmark::State& state) { AppendWithMemos(state, true); }
void BM_AppendExclusive(benchmark::State& state) { AppendWithMemos(state, false); }

// A table of rows records whose CODE tag is unique (NAME beside it).
const std::string& UniqueTableOf(int rows) {
  static std::map<int, std::string> built;
  auto it = built.find(rows);
  if (it != built.end()) return it->second;
  const std::string path = Temp().file("unique" + std::to_string(rows) + ".dbf");
  xbase::TableSpec spec = BenchSpec(false);
  xbase::CreateOptions overwrite;
  overwrite.overwrite = true;
  bool ok = xbase::Table::Create(path, spec, overwrite).ok();
  xbase::Table t;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  ok = ok && t.open(path, exclusive).ok();
  for (uint32_t i = 1; ok && i <= static_cast<uint32_t>(rows); ++i)
    ok = t.append() && t.fieldPut("NAME", NameOf(i)) && t.fieldPut("CODE", CodeOf(i));
  ok = ok && t.createOrder({"NAME", "NAME", "", false, false}).ok() &&
       t.createOrder({"CODE", "CODE", "", false, true}).ok();
  t.close();
  return built.emplace(rows, ok ? path : std::string()).first->second;
}

// Key changes in the unique tag, shared: each record gives its key up (its
// next holder, if any, must take it) and takes a new one.
void BM_UniqueKeyChange(benchmark::State& state) {
  const std::string& path = UniqueTableOf(static_cast<int>(state.range(0)));
  xbase::Table t;
  if (path.empty() || !OpenShared(state, t, path)) return;
  const std::vector<uint32_t> recnos = RandomRecnos(static_cast<int>(state.range(0)), 4);
  size_t next = 0;
  double code = 5e9;
  for (auto _ : state) {
    const uint32_t r = recnos[next];
    next = (next + 1) % recnos.size();
    if (!t.lockRecord(r) || !t.goTo(r) || !t.fieldPut("CODE", code++) || !t.commit().ok() || !t.unlock()) {
      Fail(state, "change", t.status());
      break;
    }
  }
}

// 20,000 key changes on both tags of a copy of the table: the first 20,000
// records of the NAME order move to the end of both orders (as records age
// into a new period). How much the index file grows: the leaves emptied at
// the start of NAME are freed, and taken again at the end when freed pages
// are reused.
void BM_IndexGrowth(benchmark::State& state) {
  const std::string& source = TableOf(static_cast<int>(state.range(0)));
  const std::string copy = Temp().file("growth.dbf");
  double growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::error_code ec = CopyTable(source, copy);
    const double before = static_cast<double>(fs::file_size(fs::path(copy).replace_extension(".cdx")));
    xbase::Table t;
    if (ec || !OpenShared(state, t, copy)) return;
    std::vector<uint32_t> first;
    t.setOrder("NAME");
    for (bool ok = t.goTop(); ok && !t.eof() && first.size() < 20000; ok = t.skip(1)) first.push_back(t.recNo());
    t.setOrder(0);
    state.ResumeTiming();
    for (uint32_t k = 0; k < first.size(); ++k) {
      const uint32_t r = first[k];
      char name[24];
      std::snprintf(name, sizeof name, "ZZ%010u", k);
      if (!t.lockRecord(r) || !t.goTo(r) || !t.fieldPut("NAME", std::string(name)) || !t.fieldPut("CODE", 5e9 + k) ||
          !t.commit().ok() || !t.unlock())
        return Fail(state, "change", t.status());
    }
    t.close();
    growth = 100.0 * (static_cast<double>(fs::file_size(fs::path(copy).replace_extension(".cdx"))) - before) / before;
  }
  state.counters["cdx_growth_pct"] = growth;
  state.counters["cdx_MiB"] = static_cast<double>(fs::file_size(fs::path(copy).replace_extension(".cdx"))) / (1 << 20);
}

// The path a benchmark opens a copy by: as made (absolute), or relative to
// the working folder when relative is set, as a program started in its
// data folder names its tables.
std::string OpenedBy(const std::string& path, bool relative) {
  if (!relative) return path;
  std::error_code ec;
  const fs::path rel = fs::relative(path, fs::current_path(ec), ec);
  return ec || rel.empty() ? path : rel.string();
}

// Replaces of the indexed NAME field, shared, on a copy of the table: one
// iteration is 10,000 of them at random records, each locked, changed,
// committed and let go ("per_replace" is one's time); the copy opened by a
// relative path when state.range(1) is 1. About one record in fifty lies
// across a page boundary, and its rewrite is noted in the journal folder.
void BM_ReplaceIndexed(benchmark::State& state) {
  const std::string& source = TableOf(static_cast<int>(state.range(0)));
  const std::string copy = OpenedBy(Temp().file("replace.dbf"), state.range(1) != 0);
  constexpr int kReplaces = 10000;
  std::mt19937 rng(5);
  std::vector<uint32_t> recnos(kReplaces);
  for (uint32_t& r : recnos) r = 1 + rng() % static_cast<uint32_t>(state.range(0));
  uint32_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::error_code ec = CopyTable(source, copy);
    xbase::Table t;
    if (ec || !OpenShared(state, t, copy)) return;
    state.ResumeTiming();
    for (const uint32_t r : recnos) {
      if (!t.lockRecord(r) || !t.goTo(r) || !t.fieldPut("NAME", NameOf(r + 7919 * ++k)) || !t.commit().ok() ||
          !t.unlock())
        return Fail(state, "replace", t.status());
    }
    state.PauseTiming();
    t.close();
    state.ResumeTiming();
  }
  state.counters["per_replace"] =
      benchmark::Counter(kReplaces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same replaces in a list that shows each row's place in NAME order, as
// a browse's scroll bar does: the key number after each commit, so the tag's
// key counts are kept by every edit rather than left unbuilt. Arg 0: rows;
// arg 1: 1 on the index grown by use.
void BM_ReplaceIndexedInAList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& source = state.range(1) != 0 ? GrownTableOf(rows) : TableOf(rows);
  if (source.empty()) return state.SkipWithError("the table could not be built");
  const std::string copy = Temp().file("replace-list.dbf");
  constexpr int kReplaces = 10000;
  std::mt19937 rng(5);
  std::vector<uint32_t> recnos(kReplaces);
  for (uint32_t& r : recnos) r = 1 + rng() % static_cast<uint32_t>(rows);
  uint32_t k = 0;
  uint64_t places = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::error_code ec = CopyTable(source, copy);
    xbase::Table t;
    if (ec || !OpenShared(state, t, copy)) return;
    if (!t.setOrder("NAME")) return Fail(state, "order", t.status());
    places += t.keyNo();
    state.ResumeTiming();
    for (const uint32_t r : recnos) {
      if (!t.lockRecord(r) || !t.goTo(r) || !t.fieldPut("NAME", NameOf(r + 7919 * ++k)) || !t.commit().ok())
        return Fail(state, "replace", t.status());
      places += t.keyNo();
      if (!t.unlock()) return Fail(state, "unlock", t.status());
    }
    state.PauseTiming();
    t.close();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(places);
  state.counters["per_replace"] =
      benchmark::Counter(kReplaces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A record lock and its release, shared, in a data folder whose journal
// folder is there (as in any folder a change has been journalled in) and
// quiet: the lock looks for a stopped workstation's change first.
void BM_LockInAJournalledFolder(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  std::error_code ec;
  fs::create_directories(xbase::JournalFolderOf(fs::path(t.path()).parent_path().string()), ec);
  const std::vector<uint32_t> recnos = RandomRecnos(static_cast<int>(state.range(0)), 6);
  size_t next = 0;
  for (auto _ : state) {
    const uint32_t r = recnos[next];
    next = (next + 1) % recnos.size();
    if (!t.lockRecord(r) || !t.unlock()) return Fail(state, "lock", t.status());
  }
}

// A record lock and its release, shared, after the process rewrote a
// record that lies across a page boundary (its note left in the journal
// folder for the next such rewrite), on a copy opened by its absolute path
// or (state.range(1) is 1) by one relative to the working folder: the lock
// still looks at the folder for a stopped workstation's change, and takes
// the process's own note for nothing.
void BM_LockAfterACrossingRewrite(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string made = Temp().file("crossing.dbf");
  if (CopyTable(TableOf(rows), made)) return state.SkipWithError("the copy failed");
  xbase::Table t;
  if (!OpenShared(state, t, OpenedBy(made, state.range(1) != 0))) return;
  uint32_t crossing = 1;
  while (crossing < t.recCount() && !t.recordCrossesPage(crossing)) ++crossing;
  if (!t.lockRecord(crossing) || !t.goTo(crossing) || !t.fieldPut("NAME", std::string("CROSSING")) ||
      !t.commit().ok() || !t.unlock())
    return Fail(state, "rewrite", t.status());
  // Long enough for the note to go back to its spare name and the folder
  // to be found quiet again.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  const std::vector<uint32_t> recnos = RandomRecnos(rows, 6);
  size_t next = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (!t.lockRecord(recnos[next]) || !t.unlock()) return Fail(state, "lock", t.status());
    next = (next + 1) % recnos.size();
  }
  for (auto _ : state) {
    const uint32_t r = recnos[next];
    next = (next + 1) % recnos.size();
    if (!t.lockRecord(r) || !t.unlock()) return Fail(state, "lock", t.status());
  }
}

// The note a shared writer makes in the table's change ring before every
// record write, alone: a ring many processes note in at once.
void BM_ChangeLogNote(benchmark::State& state) {
  xbase::ChangeLog log;
  log.bind(Temp().file("noted.dbf"));
  uint32_t r = 1;
  log.note(r);  // makes the ring
  for (auto _ : state) log.note(++r);
}

// A whole walk, in record order, of a filter nearly every row passes (nine
// in ten), reading two fields of each row as a grid or a report would.
void BM_FilterWalkManyPass(benchmark::State& state) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  // Amounts run up to a hundredth of the rows (at most 1,000): the top nine
  // tenths pass ("AMOUNT >= 100" at 100,000 rows).
  const long top = std::min<long>(state.range(0), 100000) / 100;
  const std::string condition = "AMOUNT >= " + std::to_string(top / 10) + " .AND. CITY = \"Laus\"";
  int64_t rows = 0;
  for (auto _ : state) {
    const xbase::Status s = t.setFilter(condition);
    if (!s.ok()) return Fail(state, "filter", s);
    rows = 0;
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) {
      benchmark::DoNotOptimize(t.fieldGet(1));
      benchmark::DoNotOptimize(t.fieldGet(3));
      ++rows;
    }
  }
  t.clearFilter();
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A list's page: 20 rows read from the current one on, as a grid reads them.
int ReadPage(xbase::Table& t) {
  int rows = 0;
  for (; rows < 20 && !t.eof(); ++rows) {
    benchmark::DoNotOptimize(t.fieldGet(1));
    benchmark::DoNotOptimize(t.fieldGet(3));
    t.skip(1);
  }
  return rows;
}

// A filter set on the list in name order: the time to its first page
// ("first_page_ms", the benchmark's own time) and then, as Ctrl+End does, to
// its last page ("last_page_ms": the last row, 19 rows back, the page).
void Filtered(benchmark::State& state, const char* condition, int order) {
  xbase::Table t;
  if (!OpenShared(state, t)) return;
  if (!t.setOrder(order)) return Fail(state, "order", t.status());
  double last = 0;
  int shown = 0;
  for (auto _ : state) {
    // Set again each time: nothing is remembered from the last.
    const xbase::Status s = t.setFilter(condition);
    if (!s.ok()) return Fail(state, "filter", s);
    t.goTop();
    shown = ReadPage(t);
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    t.goBottom();
    t.skip(-19);
    ReadPage(t);
    last += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  t.clearFilter();
  state.counters["last_page_ms"] = last / static_cast<double>(state.iterations());
  state.counters["page_rows"] = shown;
}

// About one row in a thousand passes (99 in 100,000).
void BM_FilterFewRowsPass(benchmark::State& state) { Filtered(state, "AMOUNT > 999", 1); }
// No row passes.
void BM_FilterNoRowPasses(benchmark::State& state) { Filtered(state, "AMOUNT > 5000", 1); }
// The filter fixes a range of the CODE tag's keys (about 100 rows).
void BM_FilterByIndex(benchmark::State& state) { Filtered(state, "CODE >= 1000000000 .AND. CODE <= 1000400000", 1); }
// A list's "Contains" on the name: no tag serves it, every row's name is
// looked through (about one in a hundred passes).
void BM_FilterContains(benchmark::State& state) { Filtered(state, "\"00123\" $ UPPER(NAME)", 1); }

BENCHMARK(BM_FilterFewRowsPass)->Arg(benchfolder::Size(1000000, 4000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNoRowPasses)->Arg(benchfolder::Size(1000000, 4000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterByIndex)->Arg(benchfolder::Size(1000000, 4000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterContains)->Arg(benchfolder::Size(1000000, 4000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWalkManyPass)->Arg(benchfolder::Size(100000, 4000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceIndexed)
    ->Args({benchfolder::Size(100000, 4000), 0})
    ->Args({benchfolder::Size(100000, 4000), 1})
    ->ArgNames({"rows", "relative"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceIndexedInAList)
    ->Args({benchfolder::Size(100000, 2000), 0})
    ->Args({benchfolder::Size(100000, 2000), 1})
    ->Args({benchfolder::Size(1000000, 4000), 0})
    ->Args({benchfolder::Size(1000000, 4000), 1})
    ->ArgNames({"rows", "grown"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeLogNote)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LockInAJournalledFolder)->Arg(benchfolder::Size(100000, 2000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockAfterACrossingRewrite)
    ->Args({benchfolder::Size(100000, 2000), 0})
    ->Args({benchfolder::Size(100000, 2000), 1})
    ->ArgNames({"rows", "relative"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendShared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendExclusive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniqueKeyChange)->Arg(benchfolder::Size(110000, 2000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexGrowth)->Arg(benchfolder::Size(100000, 2000))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pack)->Arg(benchfolder::Size(100000, 2000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShared)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSelectSeek)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSelectSeekAfterAChange)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAfterAnotherWritersChange)
    ->ArgsProduct({{benchfolder::Size(100000, 2000), benchfolder::Size(1000000, 4000)}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"rows", "foreign", "grown"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenBesideOurWriterAfterAChange)
    ->ArgsProduct({{benchfolder::Size(100000, 2000), benchfolder::Size(1000000, 4000)}, {-1, 100, 10, 0}})
    ->ArgNames({"rows", "every_ms"})
    ->Iterations(12)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekName)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekNameCold)->Arg(benchfolder::Size(1000000, 4000))->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekNameReading)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekCode)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipName)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkipNameReading)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyNo)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoTo)
    ->Arg(benchfolder::Size(100000, 2000))
    ->Arg(benchfolder::Size(1000000, 4000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemTableAppendRows)->Arg(benchfolder::Size(976426, 5000))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOpenWalk)->Arg(benchfolder::Size(1000000, 4000))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
