/*
 * Rolls back purchase order receipts that an older version left half done, from the journal files
 * it wrote in the data folder. FinishOlderReceiptJournals gathers the journals, passes over those
 * whose receipt may still be running and gives the rest to RollBack. RollBack replays each line
 * against the receipt's tables in a single change, with Decode reading the stored values. A
 * journal is removed once its change is committed; otherwise it stays and the reason is returned
 * and logged.
 */
#include "didodevo/purchasing/older_receipt_journals.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "poreceipt-";
constexpr const char* kSuffix = ".jnl";
// No receipt runs this long: a file older than this is left over.
constexpr auto kRunning = std::chrono::minutes(10);

// A value as the older version wrote it: its type letter, then the value
// (text with "%<code>;" for a line break, a tab or a "%").
std::optional<runtime::Value> Decode(const std::string& w) {
  // The letter is required but the text may be empty: "C" gives an empty text, while "N" alone is
  // refused below. "N12.5" gives 12.5 and "Ca%37;b" gives "a%b", 37 being the code of the percent
  // sign.
  if (w.empty()) return std::nullopt;
  const std::string rest = w.substr(1);
  switch (w[0]) {
    case 'N': {
      char* end = nullptr;
      const double n = std::strtod(rest.c_str(), &end);
      // The whole word must be a number; "N12x" is refused rather than read as 12.
      if (rest.empty() || *end != '\0') return std::nullopt;
      return runtime::Value(n);
    }
    case 'D':
      return runtime::Value(runtime::STOD(rest));
    case 'L':
      return runtime::Value(rest == "T");
    case 'C': {
      std::string text;
      for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
          text += rest[i];
          continue;
        }
        const size_t end = rest.find(';', i);
        if (end == std::string::npos) return std::nullopt;
        text += static_cast<char>(std::atoi(rest.substr(i + 1, end - i - 1).c_str()));
        // Leaves i on the semicolon, which the loop's own step then passes.
        i = end;
      }
      return runtime::Value(text);
    }
    default:
      return std::nullopt;
  }
}

// The receipt's tables by the names the journal gives them.
struct Tables {
  PITEMS items;
  STOCKSIZE sizes;
  STOCK stock;
  STORE store;
  STOCKLVL level;
  PORECEIPT prices;
  peldll::TableObject* Of(const std::string& name) {
    if (name == "items") return &items;
    if (name == "sizes") return &sizes;
    if (name == "stock") return &stock;
    if (name == "store") return &store;
    if (name == "level") return &level;
    if (name == "prices") return &prices;
    return nullptr;
  }
};

// Puts back what the journal names, in one change; empty when done, else
// why not (nothing then changed).
std::string RollBack(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "Unreadable";
  // Declared before the change, so the tables outlive it: C++ destroys the change first, on the
  // early returns too.
  Tables t;
  pel3dll::ScopedChange change(nullptr);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted as well, so the number told matches the line in the file.
    ++number;
    if (runtime::AllTrim(line).empty()) continue;
    const std::string where = "Line " + std::to_string(number);
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    peldll::TableObject* table = t.Of(name);
    if (table == nullptr || (kind != "R" && kind != "A")) return where + " Not Understood";
    if (!table->isOpen()) return "Table Not Found - " + name;
    // An "R" line names a record and then pairs of field and old value to put back. An "A" line
    // names the record count before the receipt, a field and the key its added rows carry.
    if (kind == "R") {
      uint32_t rec = 0;
      if (!(words >> rec) || rec == 0 || rec > table->recCount()) return where + " Names No Record";
      // The record is locked before its fields are written; a lock that is refused ends the whole
      // rollback uncommitted.
      if (change.lock(*table, rec, pel3dll::Rank::kHeader) == 0) return change.failure().message();
      std::string field, word;
      while (words >> field >> word) {
        const std::optional<runtime::Value> v = Decode(word);
        if (!v || table->fieldPos(field) == 0) return where + " Not Understood";
        if (!change.put(*table, rec, field, *v)) return change.failure().message();
      }
    } else {
      uint32_t before = 0;
      std::string field, word;
      if (!(words >> before >> field >> word)) return where + " Not Understood";
      const std::optional<runtime::Value> key = Decode(word);
      if (!key || !key->isNumber() || table->fieldPos(field) == 0) return where + " Not Understood";
      // Only rows past the old count can be the receipt's. With a count of 40 and 43 records now,
      // rows 41 to 43 are looked at, and those with another key, perhaps added by someone else
      // since, are kept.
      for (uint32_t rec = before + 1; rec <= table->recCount(); ++rec) {
        if (!table->goTo(rec) || table->deleted()) continue;
        const runtime::Value v = table->fieldGet(field);
        if (!v.isNumber() || v.number() != key->number()) continue;
        if (change.lock(*table, rec, pel3dll::Rank::kDetail) == 0 || !change.deleteRecord(*table, rec))
          return change.failure().message();
      }
    }
  }
  // The only commit, reached when each line was understood and applied, so a journal is rolled
  // back whole or not at all.
  if (!change.commit()) return change.failure().message();
  return {};
}

std::string HostName() {
  // Zero-filled and read one byte short, so the name is terminated even when it is cut off.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "host";
  std::string host;
  // A dash becomes "_" too: "pc-1" gives "pc_1", so the dash MayBeRunning adds after the host
  // marks where the process number begins.
  for (const char* c = name; *c; ++c) host += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
  return host.empty() ? "host" : host;
}

// Whether the receipt of the file may still be running.
bool MayBeRunning(const fs::path& file, const std::string& name) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return false;
  // Age decides first, for any machine: past ten minutes the process number is not looked at, so a
  // number since reused by another program does not hold the file back.
  if (fs::file_time_type::clock::now() - written > kRunning) return false;
  const std::string own = kPrefix + HostName() + "-";
  if (name.rfind(own, 0) != 0) return true;  // another machine's, still young
  const long pid = std::atol(name.c_str() + own.size());
  // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does, under
  // another user. The test for a positive number comes first because kill takes 0 and negative
  // numbers as process groups.
  return pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the folders themselves, not their spelling, so a relative path or a link to the same
  // folder matches. An empty name is the current folder, and an error counts as not the same.
  return fs::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
}

}  // namespace

std::vector<std::string> FinishOlderReceiptJournals(const std::string& folder) {
  std::vector<std::string> kept;
  // The receipt's tables open in the data folder: another folder's files
  // wait for the opening of that folder as the data folder.
  if (folder.empty() || !SameFolder(folder, pel3dll::SetDataPath())) return kept;
  std::error_code ec;
  // Gathered before any is handled, because files are removed below and the directory should not
  // change while it is being read.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The prefix has 10 characters and the suffix 4, so a name needs at least 15: something must
    // stand between the two.
    if (name.size() > std::string(kPrefix).size() + 4 && name.rfind(kPrefix, 0) == 0 &&
        name.compare(name.size() - 4, 4, kSuffix) == 0)
      files.push_back(entry.path());
  }
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // A receipt that may be running is not reported as kept; its file is looked at again on a
    // later call.
    if (MayBeRunning(file, name)) continue;
    const std::string why = RollBack(file.string());
    if (why.empty()) {
      // Removed only after the commit, so a failed rollback still has its journal for another try.
      fs::remove(file, ec);
      pel3dll::LogMessage("A receipt an older version left unfinished was rolled back: " + file.string());
    } else {
      kept.push_back("Receipt Journal Of An Older Version Not Finished - " + file.string() + " - " + why);
      pel3dll::LogMessage(kept.back());
    }
  }
  return kept;
}

void FinishOlderReceiptJournalsOnOpening() { peldll::SetFolderFinisher("poreceipt", FinishOlderReceiptJournals); }

}  // namespace didodevo::purchasing
