/*
 * Keeps a global price run's position as plain text: a "change" line, a "rows" line, then
 * "writing" and "written" lines as rows go by. The expected order is a RunTurn, OfferToFinish or a
 * new RunProgress, Start, then per row Skip, Writing, the table write and Written, with Finished
 * at the end. Stopped rebuilds the same state from the file, so it and the methods that write the
 * lines must agree on their form. The change itself travels as bare numbers, matched to fields by
 * position alone.
 */
#include "didodevo/pricing/windows/run_progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/reports/work_table_guard.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

std::string PathOf(const std::string& run) { return pel3dll::SetDataPath() + run + ".progress"; }

// Skip compares a stored value with the row's by exact equality, so the text must give back the
// identical double; a fixed number of decimals would make an untouched row look changed. The
// longest such text is 24 characters, so 40 is enough.
std::string Number(double v) {
  char text[40];
  const auto r = std::to_chars(text, text + sizeof text, v);  // shortest text that reads back the same
  return std::string(text, r.ptr);
}

// The whole word must be a number: "12.5" reads, while "12.5x" and an empty word are refused.
bool ReadNumber(const std::string& text, double* v) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// As ReadNumber, for record numbers: a sign, a decimal point or a value beyond 32 bits is refused.
bool ReadRec(const std::string& text, uint32_t* v) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Writes text at the end of the file (a fresh file: in its place); synced:
// waits until it is on disk. A line handed to the system outlives the
// program being killed; waiting for the disk on every row would make a run
// of many thousand rows take hours, so only the start waits.
bool AppendSynced(const std::string& path, const std::string& text, bool fresh, bool synced = false) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : O_APPEND), 0664);
  if (fd < 0) return false;
  size_t at = 0;
  // write may take fewer bytes than it is given, so the loop goes on from where the last call
  // ended.
  while (at < text.size()) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    at += static_cast<size_t>(n);
  }
  // A failed fsync still goes on to the close, so the descriptor is released either way; both must
  // succeed for true.
  const bool onDisk = !synced || ::fsync(fd) == 0;
  return ::close(fd) == 0 && onDisk;
}

}  // namespace

RunTurn::RunTurn(const std::string& kind)
    : guard_(std::make_unique<peldll::WorkTableGuard>(os::WithSeparator(runtime::AllTrim(pel3dll::SetDataPath())),
                                                      kind)) {}

// Defined here because the header only declares WorkTableGuard, and unique_ptr needs the complete
// type to delete it.
RunTurn::~RunTurn() = default;

bool RunTurn::held() const { return guard_->held(); }

std::string RunInUseText(const std::string& what) {
  return "The " + what + " Is Running On Another Workstation - Try Again When It Has Finished";
}

bool TurnHeldOrSay(const RunTurn& turn, const std::string& what) {
  if (turn.held()) return true;
  pel2dll::InfoMessage(RunInUseText(what));
  return false;
}

// path_ is built from run_, not from the moved-from parameter; this relies on run_ being declared
// before path_ in the class.
RunProgress::RunProgress(const RunTurn& turn, std::string run, std::vector<double> change)
    : turn_(&turn), run_(std::move(run)), path_(PathOf(run_)), change_(std::move(change)) {}

std::optional<RunProgress> RunProgress::Stopped(const RunTurn& turn, const std::string& run) {
  if (!turn.held()) return std::nullopt;
  std::ifstream in(PathOf(run));
  if (!in) return std::nullopt;
  RunProgress p(turn, run, {});
  // With resumed_ set, Start leaves the file and the rows as read; with started_ set, Writing and
  // Written add to the existing record.
  p.resumed_ = true;
  p.started_ = true;
  std::string line;
  bool haveChange = false, haveRows = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, word;
    words >> kind;
    // The lines count only in their order: the first "change", then the first "rows", then the row
    // lines. A number that does not read in either of the first two rejects the whole record,
    // since the run could not be finished faithfully from it.
    if (kind == "change" && !haveChange) {
      haveChange = true;
      double v = 0;
      while (words >> word) {
        if (!ReadNumber(word, &v)) return std::nullopt;
        p.change_.push_back(v);
      }
    } else if (kind == "rows" && haveChange && !haveRows) {
      haveRows = true;
      uint32_t rec = 0;
      while (words >> word) {
        if (!ReadRec(word, &rec)) return std::nullopt;
        p.rows_.push_back(rec);
      }
    } else if ((kind == "writing" || kind == "written") && haveRows) {
      uint32_t rec = 0;
      if (!(words >> word) || !ReadRec(word, &rec)) break;  // a last line cut short by the stop
      if (kind == "written") {
        // A written row leaves writing_, so that writing_ ends up holding just the rows in doubt.
        // After "writing 12 COST=10.5 ;" row 12 is in doubt with COST 10.5; a following "written
        // 12" settles it.
        p.written_.insert(rec);
        p.writing_.erase(rec);
        continue;
      }
      RowValues before;
      bool whole = false;
      while (words >> word) {
        if (word == ";") {
          whole = true;
          break;
        }
        // Each word is column=value, split at the first equals sign. A word that does not read
        // ends the loop with whole still false, so the row is not taken as in doubt.
        const size_t eq = word.find('=');
        double v = 0;
        if (eq == std::string::npos || !ReadNumber(word.substr(eq + 1), &v)) break;
        before.emplace_back(word.substr(0, eq), v);
      }
      // A line cut short: its row was not written yet (the line comes first).
      if (whole) p.writing_[rec] = std::move(before);
    }
  }
  // Without a rows line there is nothing to finish, so the record counts as none.
  if (!haveRows) return std::nullopt;
  return p;
}

void RunProgress::Forget(const RunTurn& turn, const std::string& run) {
  if (!turn.held()) return;
  // The error code overload keeps a record that is missing or cannot be removed from throwing.
  std::error_code ec;
  std::filesystem::remove(PathOf(run), ec);
}

bool RunProgress::Append(const std::string& line) { return AppendSynced(path_, line + "\n", false); }

bool RunProgress::Start(const std::vector<uint32_t>& rows) {
  if (!turn_->held()) return false;
  // A resumed run must not reach the write below: it would truncate the file and lose which rows
  // are already written.
  if (resumed_) return true;
  rows_ = rows;
  // Change numbers 5 and 0 over rows 3 and 7 give "change 5 0" and "rows 3 7". Both lines go out
  // together and synced, before the first row may be touched.
  std::string text = "change";
  for (double v : change_) text += " " + Number(v);
  text += "\nrows";
  for (uint32_t r : rows_) text += " " + std::to_string(r);
  text += "\n";
  started_ = AppendSynced(path_, text, true, true);
  return started_;
}

bool RunProgress::Skip(uint32_t rec, xbase::DataServer& row) const {
  if (written_.count(rec) != 0) return true;
  const auto it = writing_.find(rec);
  if (it == writing_.end()) return false;
  // One differing column is enough to leave the row alone. With COST=10.5 recorded, a row now
  // holding 11.55 is skipped, and one still holding 10.5 is taken again.
  for (const auto& [column, value] : it->second) {
    if (NumberIn(row, column) != value) return true;
  }
  return false;
}

bool RunProgress::Writing(uint32_t rec, const RowValues& before) {
  // Before a successful Start there is no record to add to, and false keeps the caller from
  // changing the row.
  if (!started_) return false;
  std::string line = "writing " + std::to_string(rec);
  for (const auto& [column, value] : before) line += " " + column + "=" + Number(value);
  // The closing mark tells a whole line from one the stop cut short.
  return Append(line + " ;");
}

void RunProgress::Written(uint32_t rec) {
  written_.insert(rec);
  writing_.erase(rec);
  // A failure here is not reported, as the row is already changed. Its "writing" line stays in the
  // record, and Skip then decides by comparing the values.
  if (started_) (void)Append("written " + std::to_string(rec));
}

void RunProgress::Finished() {
  Forget(*turn_, run_);
  // Appending creates a missing file, so a late Writing or Written would bring the removed record
  // back if started_ stayed true.
  started_ = false;
}

namespace {

// Reads numbers in the order they were written; false when they run out.
class Numbers {
 public:
  explicit Numbers(const std::vector<double>& v) : v_(v) {}
  bool next(double* out) {
    if (at_ >= v_.size()) return false;
    *out = v_[at_++];
    return true;
  }
  // Flags are stored as 0 or 1; any value other than 0 reads as true.
  bool next(bool* out) {
    double d = 0;
    if (!next(&d)) return false;
    *out = d != 0;
    return true;
  }
  template <size_t N>
  bool next(std::array<double, N>* out) {
    for (double& d : *out) {
      if (!next(&d)) return false;
    }
    return true;
  }
  // Readers ask this last, so that a list with numbers left over is refused as well as one too
  // short.
  bool end() const { return at_ == v_.size(); }

 private:
  // A reference, not a copy: the vector must outlive the reader.
  const std::vector<double>& v_;
  size_t at_ = 0;
};

template <size_t N>
void Put(std::vector<double>& out, const std::array<double, N>& a) {
  out.insert(out.end(), a.begin(), a.end());
}

}  // namespace

// The order here is the record's format and StockEntriesOf must read in the same one. Swapping two
// fields in only one of them would keep the count right and put amounts into the wrong entries
// unnoticed.
std::vector<double> ChangeNumbers(const GlobalStockEntries& e) {
  std::vector<double> out = {e.purchaseDollar,        e.purchasePercent,      double(e.adjustCutting),
                             double(e.adjustWastage), double(e.adjustMargin), double(e.adjustStock),
                             double(e.adjustTough),   double(e.adjustTrade),  double(e.keepUnitPrices)};
  Put(out, e.processDollar);
  Put(out, e.processPercent);
  Put(out, e.manufDollar);
  Put(out, e.manufPercent);
  for (const auto& k : e.dollar) Put(out, k);
  for (const auto& k : e.percent) Put(out, k);
  return out;
}

std::optional<GlobalStockEntries> StockEntriesOf(const std::vector<double>& numbers) {
  GlobalStockEntries e;
  Numbers n(numbers);
  // The chain stops at the first number missing, and ok carries that through the two loops below.
  bool ok = n.next(&e.purchaseDollar) && n.next(&e.purchasePercent) && n.next(&e.adjustCutting) &&
            n.next(&e.adjustWastage) && n.next(&e.adjustMargin) && n.next(&e.adjustStock) && n.next(&e.adjustTough) &&
            n.next(&e.adjustTrade) && n.next(&e.keepUnitPrices) && n.next(&e.processDollar) &&
            n.next(&e.processPercent) && n.next(&e.manufDollar) && n.next(&e.manufPercent);
  for (auto& k : e.dollar) ok = ok && n.next(&k);
  for (auto& k : e.percent) ok = ok && n.next(&k);
  if (!ok || !n.end()) return std::nullopt;
  return e;
}

std::vector<double> ChangeNumbers(const ServicePriceChange& c) {
  std::vector<double> out;
  Put(out, c.percent);
  out.push_back(c.roundUp ? 1 : 0);
  return out;
}

std::optional<ServicePriceChange> ServiceChangeOf(const std::vector<double>& numbers) {
  ServicePriceChange c;
  Numbers n(numbers);
  if (!n.next(&c.percent) || !n.next(&c.roundUp) || !n.end()) return std::nullopt;
  return c;
}

std::vector<double> ChangeNumbers(const SpecialStockChange& c) {
  std::vector<double> out;
  Put(out, c.percent);
  Put(out, c.dollar);
  out.push_back(c.roundCode);
  return out;
}

std::optional<SpecialStockChange> SpecialStockChangeOf(const std::vector<double>& numbers) {
  SpecialStockChange c;
  Numbers n(numbers);
  double code = 0;
  if (!n.next(&c.percent) || !n.next(&c.dollar) || !n.next(&code) || !n.end()) return std::nullopt;
  // The code was stored as a double like the rest, which holds an int exactly, so the cast gives
  // back the same code.
  c.roundCode = static_cast<int>(code);
  return c;
}

std::string StockRunName(int stockType) { return "GLOBSTOCK" + std::to_string(stockType); }

// Client 0 stands for every client and adds no suffix. Table number 1 gives "GLOBSPECIAL1", and
// with client 1234 "GLOBSPECIAL1C1234"; Str pads to ten places, hence the trim.
std::string SpecialRunName(SpecialTable table, double client) {
  const std::string name = "GLOBSPECIAL" + std::to_string(static_cast<int>(table));
  return client == 0 ? name : name + "C" + runtime::AllTrim(runtime::Str(client, 10, 0));
}

// An empty result means a new run may start, whether there was no record, it did not read, or the
// user declined. A record that does not read raises no question and is overwritten by the new
// run's Start.
std::optional<RunProgress> OfferToFinish(const RunTurn& turn, const std::string& run, const std::string& what) {
  std::optional<RunProgress> stopped = RunProgress::Stopped(turn, run);
  if (!stopped) return std::nullopt;
  // The count covers rows with a "written" line; a row in doubt is not in it.
  const std::string text = "The Last " + what + " Was Stopped Before Its End (" + std::to_string(stopped->written()) +
                           " Of " + std::to_string(stopped->rows().size()) +
                           " Records Changed).  Finish It Now With Its Own Changes?  (No: The Rest Stays Unchanged)";
  if (pel2dll::CurrentMessageSink().AskDecision(pel2dll::kInfoCaption, text, "Finish", "No")) return stopped;
  RunProgress::Forget(turn, run);
  return std::nullopt;
}

}  // namespace didodevo::pricing
