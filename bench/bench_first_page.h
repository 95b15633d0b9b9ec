#pragma once
// What a user of a report window waits for: from Process to the grid's
// first page painted with rows, beside the whole run (Process to the
// totals in). Warm runs start with the folder's pages read into the page
// cache; cold runs with them out of it (written back, then dropped with
// posix_fadvise), as after a reboot or on a folder no one read today.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "platform/grid/grid_table_view.h"

namespace benchfirstpage {

// QT_QPA_PLATFORM=offscreen unless set otherwise.
inline QApplication& App(const char* program) {
  static int argc = 1;
  static std::string name = program;
  static char* argv[] = {name.data(), nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Every file under folder written back and its pages dropped from the cache.
inline void DropPages(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Every file under folder read once, so that its pages are in the cache
// (what a warm run starts from, whatever else the machine read meanwhile).
inline void ReadPages(const std::string& folder) {
  std::error_code ec;
  std::vector<char> buffer(1 << 20);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
}

// Marks the first paint of the grid's rows (its data view's viewport)
// that shows one.
class FirstPaint final : public QObject {
 public:
  FirstPaint(peldll::ReportCentre& window, std::chrono::steady_clock::time_point began)
      : window_(window), began_(began) {
    window_.oBBROWSER1->tableView()->viewport()->installEventFilter(this);
  }
  ~FirstPaint() override {
    if (window_.oBBROWSER1) window_.oBBROWSER1->tableView()->viewport()->removeEventFilter(this);
  }
  // Seconds from the start to that paint; negative before it.
  double seconds() const { return seconds_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && seconds_ < 0 && window_.oBBROWSER1->firstVisibleRecno() != 0)
      seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    return QObject::eventFilter(watched, event);
  }

 private:
  peldll::ReportCentre& window_;
  std::chrono::steady_clock::time_point began_;
  double seconds_ = -1;
};

// What the process has read so far: the bytes its reads asked of files
// (the page cache's or the disk's) and those that came from the disk.
struct BytesRead {
  uint64_t asked = 0, disk = 0;
};
inline BytesRead ReadSoFar() {
  BytesRead b;
  std::ifstream in("/proc/self/io");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("rchar:", 0) == 0) b.asked = std::strtoull(line.c_str() + 6, nullptr, 10);
    if (line.rfind("read_bytes:", 0) == 0) b.disk = std::strtoull(line.c_str() + 11, nullptr, 10);
  }
  return b;
}

// The peak resident memory since the last ResetPeak, in MB (the kernel's
// high-water mark, set back to the present size by ResetPeak).
inline void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}
inline double PeakMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// A sequential pass of files of folder, each read from start to end in
// blocks of a mebibyte: what reading a run's tables once costs at the same
// moment. Seconds; *bytes the bytes read.
inline double SequentialPass(const std::string& folder, const std::vector<std::string>& files, uint64_t* bytes) {
  std::vector<char> buffer(1 << 20);
  *bytes = 0;
  const auto began = std::chrono::steady_clock::now();
  for (const std::string& name : files) {
    const int fd = ::open((folder + name).c_str(), O_RDONLY);
    if (fd < 0) continue;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) *bytes += static_cast<uint64_t>(got);
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

struct Timing {
  double firstPage = 0;  // seconds to the first page painted with rows
  double whole = 0;      // seconds to the end of the run, its rows and totals shown
  size_t rows = 0;
};

// Shows window (1366x768, as a user's screen), runs process (its Process
// button) and waits for the paints that follow. The window is closed after.
inline Timing Time(peldll::ReportCentre& window, const std::function<void()>& process) {
  window.resize(1366, 700);
  window.show();
  QApplication::processEvents();
  Timing t;
  const auto began = std::chrono::steady_clock::now();
  {
    FirstPaint first(window, began);
    process();
    t.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (int i = 0; i < 3 && first.seconds() < 0; ++i) {
      window.oBBROWSER1->tableView()->viewport()->update();
      QApplication::processEvents();
    }
    t.firstPage = first.seconds();
  }
  t.rows = window.Table() ? window.Table()->recCount() : 0;
  window.hide();
  return t;
}

// A report window from Process to its first page painted with rows
// (first_page_s) and to its whole run shown with its totals (run_s); warm
// (Arg 0: the folder's pages read into the cache first) or cold (Arg 1:
// dropped from it first). criteria sets the window's choices. Beside them
// the run's peak resident memory (peak_MB), what it read (read_MB asked of
// its files, disk_MB from the disk) and, when tables (file names in the
// folder) are given, a sequential pass of them warm or cold as the run
// (pass_s, pass_MB): a slow run shows whether it reads or computes too much.
template <class Window, class Criteria>
void FirstPageOf(benchmark::State& state, const std::string& folder, Criteria criteria,
                 const std::vector<std::string>& tables = {}) {
  Timing t;
  BytesRead read;
  double peak = 0;
  const bool cold = state.range(0) == 1;
  auto prepare = [&] {
    if (cold)
      DropPages(folder);
    else
      ReadPages(folder);
  };
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    Window w;
    criteria(w);
    ResetPeak();
    const BytesRead before = ReadSoFar();
    state.ResumeTiming();
    t = Time(w, [&w] { w.ProcessButton(); });
    state.PauseTiming();
    const BytesRead after = ReadSoFar();
    read = {after.asked - before.asked, after.disk - before.disk};
    peak = PeakMb();
    state.ResumeTiming();
  }
  state.counters["first_page_s"] = t.firstPage;
  state.counters["run_s"] = t.whole;
  state.counters["rows"] = static_cast<double>(t.rows);
  state.counters["peak_MB"] = peak;
  state.counters["read_MB"] = static_cast<double>(read.asked) / 1e6;
  state.counters["disk_MB"] = static_cast<double>(read.disk) / 1e6;
  if (!tables.empty()) {
    prepare();
    uint64_t bytes = 0;
    state.counters["pass_s"] = SequentialPass(folder, tables, &bytes);
    state.counters["pass_MB"] = static_cast<double>(bytes) / 1e6;
  }
  if (t.rows > 0 && t.firstPage < 0) state.SkipWithError("no page with rows was painted");
}

// Cold and warm, a month and a year; a year's tags alone.
inline void PeriodArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"cold", "year", "walk_only"});
  for (int year : {0, 1})
    for (int cold : {0, 1}) b->Args({cold, year, 0});
  for (int cold : {0, 1}) b->Args({cold, 1, 1});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace benchfirstpage
