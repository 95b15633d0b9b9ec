#include "tools/setup/data_folder_setup.h"

#include <fcntl.h>
#include <grp.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/cipher_key.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/tables/folder_tables.h"
#include "peldll/tables/table_check.h"
#include "peldll/tables/table_make.h"
#include "peldll/tables/table_survey.h"
#include "platform/os/file_spec.h"
#include "platform/os/plain_file.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/table.h"
#include "tools/setup/first_code_tables.h"
#include "platform/xbase/read_failure.h"

namespace setup {

namespace fs = std::filesystem;
using xbase::Code;
using xbase::Status;

namespace {

constexpr const char* kSubFolders[] = {"reports", "layouts", "temp", "attachments"};

Status MakeFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const char* sub : kSubFolders) {
    if (!ec) fs::create_directories(folder + sub, ec);
  }
  if (ec) return Status(Code::kIo, "Cannot Create Folder " + folder + " : " + ec.message());
  return Status::Ok();
}

std::string TablePath(const std::string& folder, const peldll::RegisteredTable& entry) {
  return folder + entry.description().Spec().file;
}

Status GiveFirstRecord(const std::string& path, const peldll::RegisteredTable& entry) {
  if (!entry.firstRecord) return Status::Ok();
  xbase::Table table;
  Status status = table.open(path);
  if (!status.ok()) return status;
  status = didodevo::AddSettingsRecord(table, entry.firstRecord());
  table.close();
  return status;
}

// Made aside and moved in whole, as the program's own makings are: a run
// stopped at any write leaves no file, or an empty one the next run makes
// again, never a table short of its header.
Status CreateTable(const std::string& folder, const peldll::RegisteredTable& entry) {
  std::string path = TablePath(folder, entry);
  Status status = peldll::MakeTableWhole(path, entry.description().Spec(), peldll::TableMaking::kData);
  return status.ok() ? GiveFirstRecord(path, entry) : status;
}

// A table file that holds nothing at all: a making stopped before its first
// write (an earlier version made tables in place). It held no rows.
bool EmptyFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

// The tables of the data folder, as the subsystems register them.
std::vector<peldll::RegisteredTable> DataTables() { return didodevo::ProgramTables().InFolder(peldll::Folder::Data); }

// The folder's own list of the tables it must have: every one but those
// that may be missing until their first use.
Status WriteTableList(const std::string& folder) {
  std::vector<std::string> files;
  for (const peldll::RegisteredTable& entry : DataTables())
    if (!entry.description().firstUse) files.push_back(entry.description().Spec().file);
  return peldll::WriteFolderTables(folder, files);
}

}  // namespace

std::string FolderPath(const std::string& folder) {
  std::error_code ec;
  std::string path = fs::absolute(fs::path(folder), ec).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string SettingsFileIn(const std::string& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() >= 4 && runtime::SameName(std::string_view(name).substr(0, 4), "gcp.")) return name;
  }
  return {};
}

Status MakeDataFolder(const std::string& folder) {
  // A run of the tool: what a step before it read does not stand against it.
  const xbase::CommandStart run;
  std::string settings = SettingsFileIn(folder);
  if (!settings.empty()) {
    return Status(Code::kExists, folder + " already holds a data folder (" + settings + "); nothing was changed");
  }
  for (const peldll::RegisteredTable& entry : DataTables()) {
    std::string existing = os::FindFileNoCase(TablePath(folder, entry));
    if (!existing.empty()) return Status(Code::kExists, existing + " is there already; nothing was changed");
  }
  Status status = MakeFolders(folder);
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (status.ok()) status = CreateTable(folder, entry);
  }
  if (status.ok()) status = WriteFirstCodeTables(folder);
  if (status.ok()) status = WriteTableList(folder);
  return status;
}

Status RepairDataFolder(const std::string& folder, RepairReport* report) {
  // A run of the tool: what a step before it read does not stand against it.
  const xbase::CommandStart run;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Status(Code::kNotFound, "No Data Folder " + folder);
  Status status = MakeFolders(folder);
  // A change left half made is put back, or its journal set aside, before
  // any table is mended: such a journal refuses writes to its tables.
  if (status.ok()) {
    xbase::JournalRepair journals = xbase::RepairJournals(folder);
    for (std::string& line : journals.done) report->done.push_back(std::move(line));
    for (std::string& line : journals.notDone) report->notDone.push_back(std::move(line));
  }
  // A pack stopped part way is finished before any table is mended: an
  // opening refuses a table whose stopped pack it cannot play as it is.
  if (status.ok()) RepairStoppedPacks(folder, report);
  if (status.ok()) RepairMemos(folder, report);
  std::vector<std::string> made;
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (!status.ok()) break;
    std::string existing = os::FindFileNoCase(TablePath(folder, entry));
    if (existing.empty() || EmptyFile(existing)) {
      status = CreateTable(folder, entry);
      if (status.ok()) report->done.push_back(entry.description().Spec().file + " Made");
      made.push_back(entry.description().Spec().file);
      continue;
    }
    std::span<const peldll::ColumnRow> rows;
    if (entry.firstRecord) rows = entry.firstRecord();
    const size_t left = report->notDone.size();
    RepairTable(existing, entry.description(), rows, report);
    if (report->notDone.size() != left || !entry.firstRecord) continue;
    // A settings table: its record, when it has none at all.
    xbase::Table table;
    Status s = table.open(existing);
    if (s.ok() && didodevo::CheckSettingsRecord(table).code() == Code::kNotFound) {
      s = didodevo::AddSettingsRecord(table, rows);
      if (s.ok()) report->done.push_back(os::SplitPath(existing).name + " Given Its Settings Record");
    }
    if (!s.ok()) report->notDone.push_back(s.message());
  }
  if (status.ok()) {
    RepairIndexWalks(folder, report);
    RepairCounters(folder, report, made);
    if (const Status listed = WriteTableList(folder); !listed.ok()) report->notDone.push_back(listed.message());
  }
  for (const std::string& where : {os::WithSeparator(folder), os::WithSeparator(folder) + "reports/"})
    for (const std::string& left : peldll::LeftMakings(where)) {
      fs::remove_all(left, ec);
      if (!ec) report->done.push_back("The Folder " + left + " A Stopped Making Left Removed");
    }
  return status;
}

namespace {

// The folder's list of the tables it must have against the program's own:
// missing or naming fewer, it is written again by --repair.
std::vector<Status> TableListFaults(const std::string& folder) {
  const std::string path = os::FindFileNoCase(os::WithSeparator(folder) + peldll::kFolderTablesFile);
  if (path.empty())
    return {Status(Code::kNotFound, os::WithSeparator(folder) + peldll::kFolderTablesFile +
                                        " Is Missing - The Folder's Tables Are Judged By The Program's Own List")};
  std::vector<Status> faults;
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (entry.description().firstUse) continue;
    const std::string file = entry.description().Spec().file;
    if (!peldll::FolderMustHave(folder, file))
      faults.push_back(Status(Code::kCorrupt, path + " Does Not Name " + file));
  }
  return faults;
}

// A table whose description has tags, its index file gone: --repair builds
// it again, and until then every opening of the table fails.
std::vector<Status> MissingIndexFaults(const std::string& folder) {
  std::vector<Status> faults;
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (entry.description().indexes.empty()) continue;
    const std::string table = os::FindFileNoCase(TablePath(folder, entry));
    if (table.empty()) continue;
    const std::string index = fs::path(table).replace_extension(".cdx").string();
    if (os::FindFileNoCase(index).empty())
      faults.push_back(Status(Code::kNotFound, index + " Is Missing - --repair Builds It Again"));
  }
  return faults;
}

}  // namespace

std::vector<Status> CheckDataFolder(const std::string& folder) {
  std::vector<Status> faults = peldll::CheckTables(didodevo::ProgramTables(), folder);
  for (std::vector<Status> more : {TableListFaults(folder), MissingIndexFaults(folder)})
    faults.insert(faults.end(), more.begin(), more.end());
  for (std::vector<Status> more : {StoppedPacks(folder), RowsPastCount(folder), WalkIndexes(folder), MemoFaults(folder),
                                   CheckCounters(folder), WorkTableFaults(folder), StoppedMakings(folder)})
    faults.insert(faults.end(), more.begin(), more.end());
  return faults;
}

Status PathsFileRefusal(const std::string& iniPath) {
  // The file is written beside and renamed over its target, which must be
  // a plain file when there is one (as found whatever its letters' case).
  const std::string found = os::FindFileNoCase(iniPath);
  if (!os::WritableAsFile(iniPath) || (!found.empty() && !os::WritableAsFile(found)))
    return Status(Code::kIo, os::kNotAFile + iniPath);
  // A link is written through to its file: not one another user made,
  // which could lead this tool, run as root, to a file not its own.
  struct stat link {};
  const std::string& named = found.empty() ? iniPath : found;
  if (::lstat(named.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != ::geteuid() && link.st_uid != 0)
    return Status(Code::kIo, os::kNotAFile + iniPath + " (a link of another user)");
  return Status::Ok();
}

Status WritePathsFile(const std::string& iniPath, const std::string& folder) {
  // A folder beneath the paths file is named from it (the programs take a
  // relative folder beside it): a copy of the whole works on itself. One
  // elsewhere stays as it is.
  const std::string iniFolder = FolderPath(os::SplitPath(iniPath).folder.empty() ? "." : os::SplitPath(iniPath).folder);
  const std::string absolute = FolderPath(folder);
  std::string named = folder;
  // A link is read by its own name and its file's: named in full.
  std::error_code ec;
  const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(iniPath, ec));
  if (!link && absolute.compare(0, iniFolder.size(), iniFolder) == 0) {
    named = absolute.substr(iniFolder.size());
    if (named.empty()) named = "./";
  }
  pel3dll::PathsList paths;
  paths.dictionary = named;
  paths.data = named;
  paths.reportData = named + "reports/";
  paths.reportDefinitions = named + "layouts/";
  paths.temp = named + "temp/";
  paths.attachments = named + "attachments/";
  if (Status refused = PathsFileRefusal(iniPath); !refused.ok()) return refused;
  return pel3dll::PathsPut(iniPath, paths, true);
}

Status WriteWebSettings(const std::string& folder) {
  const std::string path = folder + pel3dll::kWebSettingsFile;
  if (!os::FindFileNoCase(path).empty()) return Status(Code::kExists, path + " is there already; its key was kept");
  if (sodium_init() < 0) return Status(Code::kFailed, "No Source Of Random Numbers For The Web Cipher Key");
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  static const char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  sodium_memzero(bytes, sizeof bytes);
  // Made 0600 from the start: the key is never readable by others, not even briefly.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Status(Code::kIo, "Cannot Create " + path + " : " + std::strerror(errno));
  const std::string text =
      "# The key of the web traffic and the order exchange files: give the same line to every\n"
      "# workstation and partner that exchanges files with this installation, and to no one else.\n"
      "WebCipherKey=" +
      key + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return Status(Code::kIo, "Cannot Write " + path);
  return Status::Ok();
}

Status ProtectDataFolder(const std::string& folder, const std::string& group) {
  gid_t gid = static_cast<gid_t>(-1);
  if (!group.empty()) {
    const struct group* g = ::getgrnam(group.c_str());
    if (g == nullptr) return Status(Code::kNotFound, "No Group " + group);
    gid = g->gr_gid;
  }
  auto protect = [&](const std::string& path, mode_t mode) -> Status {
    if (gid != static_cast<gid_t>(-1) && ::lchown(path.c_str(), static_cast<uid_t>(-1), gid) != 0)
      return Status(Code::kIo, "Cannot Give " + path + " To Group " + group + " : " + std::strerror(errno));
    if (::chmod(path.c_str(), mode) != 0)
      return Status(Code::kIo, "Cannot Protect " + path + " : " + std::strerror(errno));
    return Status::Ok();
  };
  // Set-group-id folders: what the programs make in them later takes the
  // folder's group, whoever's program makes it.
  Status status = protect(folder, 02770);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; status.ok() && !ec && it != end; it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    status = protect(it->path().string(), it->is_directory(ec) ? 02770 : 0660);
  }
  if (status.ok() && ec) return Status(Code::kIo, "Cannot Walk " + folder + " : " + ec.message());
  return status;
}

// --- counters and index walks

namespace audit {

struct Numbered {
  const char* file;
  const char* column;
};

// Each counter and the tables whose numbers it gives out.
struct CounterUse {
  const char* settings;  // GCP.DBF or GLASS.DBF
  const char* counter;
  std::vector<Numbered> tables;
};

const std::vector<CounterUse>& Counters() {
  static const std::vector<CounterUse> uses = {
      // The items' own tables, and every table keyed on an item's number:
      // a change set aside may have left such a row without its item, and
      // its number must not be given to the next item.
      {"GCP.DBF",
       "DELREF",
       {{"DELIVERY.DBF", "DELREF"},
        {"QDELIV.DBF", "DELREF"},
        {"JOBITEM.DBF", "DELREF"},
        {"ITEMS.DBF", "DELREF"},
        {"CONSTRUC.DBF", "DELREF"},
        {"DELSERV.DBF", "DELREF"},
        {"DELSERVQ.DBF", "DELREF"},
        {"DELSERVJ.DBF", "DELREF"},
        {"DELSERVS.DBF", "DELREF"},
        {"PRODITEM.DBF", "DELREF"},
        {"SLOTS.DBF", "DELREF"},
        {"RACKSLOT.DBF", "DELREF"},
        {"SCANNED.DBF", "DELREF"},
        {"CLIHIST.DBF", "DELREF"},
        {"REBATCH.DBF", "DELREF"},
        {"REBATCH.DBF", "DELREFRB"}}},
      {"GCP.DBF", "CLIENTREF", {{"CLIENT.DBF", "CLIENTREF"}}},
      {"GCP.DBF", "CONTACTREF", {{"CONTACT.DBF", "CONTACTREF"}}},
      {"GCP.DBF", "PRODUCTREF", {{"STOCK.DBF", "PRODUCTREF"}, {"CGSTOCK.DBF", "PRODUCTREF"}}},
      {"GCP.DBF", "SERVICEREF", {{"SERVICE.DBF", "SERVICEREF"}}},
      {"GCP.DBF", "STATIONREF", {{"STATION.DBF", "STATIONREF"}}},
      {"GLASS.DBF", "INVOICE", {{"INVOICE.DBF", "ORDER"}}},
      {"GLASS.DBF", "QINVOICE", {{"QINVOICE.DBF", "ORDER"}}},
      {"GLASS.DBF", "JOBNUM", {{"JOB.DBF", "JOBREF"}}},
      {"GLASS.DBF", "PAYREF", {{"PAYMENT.DBF", "PAYREF"}}},
      {"GLASS.DBF", "RUNREF", {{"RUNSHT.DBF", "RUNREF"}}},
  };
  return uses;
}

std::string Name(const std::string& path) { return os::SplitPath(path).name; }

// The tables of the items (order, quote and contract items, purchase order
// lines, a made-up product's parts), and the service lines, which belong to
// one item each: a service line under a number no item holds is what a
// change set aside left half made.
const std::vector<Numbered>& ItemTables() {
  static const std::vector<Numbered> items = {{"DELIVERY.DBF", "DELREF"},
                                              {"QDELIV.DBF", "DELREF"},
                                              {"JOBITEM.DBF", "DELREF"},
                                              {"ITEMS.DBF", "DELREF"},
                                              {"CONSTRUC.DBF", "DELREF"}};
  return items;
}
const std::vector<Numbered>& ServiceLineTables() {
  static const std::vector<Numbered> lines = {
      {"DELSERV.DBF", "DELREF"}, {"DELSERVQ.DBF", "DELREF"}, {"DELSERVJ.DBF", "DELREF"}, {"DELSERVS.DBF", "DELREF"}};
  return lines;
}

// Service lines whose item no item table holds: by table, each number with
// its records.
struct Orphans {
  std::string path;
  std::map<int64_t, std::vector<uint32_t>> byItem;
};

// The tables (file names in capitals) a run of the repair made because
// they were missing: empty now, they say nothing of the rows lost with them.
using MadeEmpty = std::set<std::string>;

// Why the table at path (empty: not found) was not read whole, empty when
// every row was: each live row is given to each. A table held by another
// workstation, damaged or missing holds no answer, never "nothing": the
// reads go through the engine's own door for failed reads.
std::string ReadLiveRows(const std::string& path, const std::string& file, const MadeEmpty& made,
                         const std::function<void(xbase::Table&)>& each) {
  if (path.empty()) return file + " Is Missing From The Data Folder";
  if (made.count(runtime::Upper(Name(path))) != 0) return Name(path) + " Was Missing And Was Made Empty";
  const xbase::ReadsAside aside;
  xbase::Table t;
  const Status opened = t.open(path, {.shared = true, .readOnly = true, .structuralIndex = false});
  if (!opened.ok()) return Name(path) + " Could Not Be Read (" + opened.message() + ")";
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    if (!t.deleted()) each(t);
  if (const std::optional<xbase::ReadFailure> failed = xbase::CommandReadFailure())
    return Name(path) + " Could Not Be Read (" + failed->why.message() + ")";
  if (xbase::IsFailedRead(t.status())) return Name(path) + " Could Not Be Read (" + t.status().message() + ")";
  return {};
}

// The service lines of no item, and a line for each table that could not
// be read and what was therefore not checked: while an item table is
// unread, a line whose item the others do not hold is not taken for a line
// of no item.
struct OrphanAudit {
  std::vector<Orphans> orphans;
  std::vector<std::string> notChecked;
};

OrphanAudit OrphanedServiceLines(const std::string& folder, const MadeEmpty& made) {
  OrphanAudit audit;
  std::set<int64_t> items;
  std::vector<std::string> unread;
  for (const Numbered& n : ItemTables()) {
    const std::string path = os::FindFileNoCase(folder + n.file);
    const std::string why = ReadLiveRows(path, n.file, made, [&](xbase::Table& t) {
      if (const int pos = t.fieldPos(n.column); pos != 0) items.insert(static_cast<int64_t>(t.fieldGet(pos).number()));
    });
    if (!why.empty()) unread.push_back(why);
  }
  for (const Numbered& n : ServiceLineTables()) {
    const std::string path = os::FindFileNoCase(folder + n.file);
    if (path.empty() || made.count(runtime::Upper(Name(path))) != 0) continue;  // no lines to check
    Orphans o{path, {}};
    size_t records = 0;
    const std::string why = ReadLiveRows(path, n.file, made, [&](xbase::Table& t) {
      const int pos = t.fieldPos(n.column);
      const int64_t item = pos == 0 ? 0 : static_cast<int64_t>(t.fieldGet(pos).number());
      if (item != 0 && items.count(item) == 0) {
        o.byItem[item].push_back(t.recNo());
        ++records;
      }
    });
    const std::string head = "The Service Lines Of " + Name(path) + " Were Not Checked Against Their Items";
    if (!why.empty()) {
      audit.notChecked.push_back(head + ": " + why);
    } else if (!o.byItem.empty() && !unread.empty()) {
      for (const std::string& u : unread)
        audit.notChecked.push_back(head + " (" + std::to_string(records) + (records == 1 ? " Record" : " Records") +
                                   " Whose Item The Others Do Not Hold): " + u);
    } else if (!o.byItem.empty()) {
      audit.orphans.push_back(std::move(o));
    }
  }
  return audit;
}

std::string OrphanText(const std::string& path, int64_t item, size_t records) {
  return Name(path) + " Holds Item Number " + std::to_string(item) + ", Which No Item Holds (" +
         std::to_string(records) + (records == 1 ? " Record)" : " Records)");
}

// The largest number of the column among the live records (0 when the
// table or the column is not there) in *largest; why the table was not
// read, empty when it was. A counter only ever moves up: a table missing
// holds no number it could be behind.
std::string Largest(const std::string& folder, const Numbered& n, const MadeEmpty& made, int64_t* largest,
                    std::string* file) {
  const std::string path = os::FindFileNoCase(folder + n.file);
  *largest = 0;
  *file = path.empty() ? std::string(n.file) : Name(path);
  if (path.empty() || made.count(runtime::Upper(Name(path))) != 0) return {};
  return ReadLiveRows(path, n.file, made, [&](xbase::Table& t) {
    if (const int pos = t.fieldPos(n.column); pos != 0)
      *largest = std::max(*largest, static_cast<int64_t>(t.fieldGet(pos).number()));
  });
}

struct Behind {
  std::string settingsPath, counter, holder;
  int64_t value = 0, largest = 0;
};

// The counters behind their numbers; in *notChecked, one line for each
// table a counter could not be compared with, as it was not read.
std::vector<Behind> CountersBehind(const std::string& folder, const MadeEmpty& made,
                                   std::vector<std::string>* notChecked) {
  std::vector<Behind> out;
  std::set<std::string> unread;
  for (const CounterUse& use : Counters()) {
    const std::string path = os::FindFileNoCase(folder + use.settings);
    if (path.empty()) continue;
    const xbase::ReadsAside aside;
    xbase::Table settings;
    Status read = settings.open(path, {.shared = true, .readOnly = true, .structuralIndex = false});
    const int pos = read.ok() ? settings.fieldPos(use.counter) : 0;
    const bool there = read.ok() && settings.goTop() && !settings.eof();
    if (read.ok() && xbase::IsFailedRead(settings.status())) read = settings.status();
    if (!read.ok()) {
      // Its counters are not taken for counters of nothing to compare.
      if (unread.insert(path).second)
        notChecked->push_back("The Counters Of " + Name(path) + " Were Not Checked: " + Name(path) +
                              " Could Not Be Read (" + read.message() + ")");
      continue;
    }
    if (pos == 0 || !there) continue;
    Behind b{path, use.counter, {}, static_cast<int64_t>(settings.fieldGet(pos).number()), 0};
    for (const Numbered& n : use.tables) {
      std::string file;
      int64_t largest = 0;
      if (const std::string why = Largest(folder, n, made, &largest, &file); !why.empty()) {
        notChecked->push_back(Name(path) + " " + use.counter + " Was Not Checked Against " + file + ": " + why);
        continue;
      }
      if (largest > b.largest) {
        b.largest = largest;
        b.holder = file;
      }
    }
    if (b.largest > b.value) out.push_back(b);
  }
  return out;
}

// Why the order does not walk the table, empty when it does.
std::string WalkFault(xbase::Table& t, int order, int64_t visible) {
  const xbase::TagSpec& tag = t.orderInfo(order).tag;
  if (!t.setOrder(order)) return "does not open";
  std::set<uint32_t> seen;
  const uint32_t count = t.recCount();
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    const uint32_t rec = t.recNo();
    // A row the order gave whose key its entry does not give (a program
    // that wrote the rows alone): the engine's words name the row.
    if (xbase::IsFailedRead(t.status())) return "is damaged (" + t.status().message() + ")";
    if (rec < 1 || rec > count) return "leads to record " + std::to_string(rec) + " of " + std::to_string(count);
    if (!seen.insert(rec).second) return "reaches record " + std::to_string(rec) + " twice";
  }
  // An order without a condition holds every record the table shows.
  if (runtime::AllTrim(tag.condition).empty() && static_cast<int64_t>(seen.size()) != visible)
    return "holds " + std::to_string(seen.size()) + " of " + std::to_string(visible) + " records";
  return {};
}

// The tables of the data folder with an index, each with its faults; in
// *notWalked (when given), one line for each that another holds.
std::vector<std::pair<std::string, std::vector<std::string>>> IndexFaults(
    const std::string& folder, std::vector<std::string>* notWalked = nullptr) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
    const xbase::TableSpec spec = entry.description().Spec();
    if (spec.indexes.empty()) continue;
    const std::string path = os::FindFileNoCase(folder + spec.file);
    if (path.empty()) continue;
    xbase::Table t;
    const Status opened = t.open(path, {.shared = true, .readOnly = true, .structuralIndex = true});
    if (!opened.ok()) {
      // A table in use exclusively is not looked at, and said; one whose
      // index does not open is damaged.
      if (opened.code() == Code::kLocked && notWalked)
        notWalked->push_back("The Index Of " + Name(path) + " Was Not Walked: " + Name(path) + " Could Not Be Read (" +
                             opened.message() + ")");
      else if (opened.code() != Code::kLocked && opened.code() != Code::kNotFound)
        out.emplace_back(path, std::vector<std::string>{Name(path) + " Does Not Open (" + opened.message() + ")"});
      continue;
    }
    int64_t visible = 0;
    (void)t.setOrder(0);
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) ++visible;
    std::vector<std::string> faults;
    // An index made as a separate one (or one the header does not name):
    // other programs refuse the table or leave the index out.
    if (const Status kind = t.checkIndexKind(); !kind.ok())
      faults.push_back("The Index Of " + Name(path) + " Is Not Made As Its Structural Index (" + kind.message() + ")");
    for (int i = 1; i <= t.orderCount(); ++i) {
      std::string why = WalkFault(t, i, visible);
      // The engine's own check: a leaf chain that loops or skips, a wrong
      // back link, a root past the end, keys the records do not give.
      if (why.empty())
        if (const Status checked = t.checkOrder(i); !checked.ok()) why = "is damaged (" + checked.message() + ")";
      if (!why.empty()) faults.push_back("The Order " + t.orderInfo(i).tag.name + " Of " + Name(path) + " " + why);
    }
    if (!faults.empty()) out.emplace_back(path, faults);
  }
  return out;
}

}  // namespace audit

std::vector<Status> CheckCounters(const std::string& folder) {
  std::vector<Status> out;
  const audit::OrphanAudit lines = audit::OrphanedServiceLines(folder, {});
  for (const std::string& line : lines.notChecked) out.push_back(Status(Code::kFailed, line));
  for (const audit::Orphans& o : lines.orphans)
    for (const auto& [item, recs] : o.byItem)
      out.push_back(Status(Code::kCorrupt, audit::OrphanText(o.path, item, recs.size())));
  std::vector<std::string> notChecked;
  for (const audit::Behind& b : audit::CountersBehind(folder, {}, &notChecked))
    out.push_back(Status(Code::kCorrupt, audit::Name(b.settingsPath) + " " + b.counter + " Is " +
                                             std::to_string(b.value) + " But " + b.holder + " Holds " +
                                             std::to_string(b.largest)));
  for (const std::string& line : notChecked) out.push_back(Status(Code::kFailed, line));
  return out;
}

void RepairCounters(const std::string& folder, RepairReport* report, const std::vector<std::string>& madeEmpty) {
  audit::MadeEmpty made;
  for (const std::string& file : madeEmpty) made.insert(runtime::Upper(file));
  // A counter is only ever moved up, to a number a table holds: one not
  // compared with a table that was not read is moved as far as the others
  // say, and said.
  std::vector<std::string> notChecked;
  for (const audit::Behind& b : audit::CountersBehind(folder, made, &notChecked)) {
    xbase::Table settings;
    Status s = settings.open(b.settingsPath, {.shared = false, .readOnly = false, .structuralIndex = false});
    if (s.ok() && settings.goTop() && !settings.eof()) {
      if (!settings.fieldPut(b.counter, runtime::Value(static_cast<double>(b.largest)))) s = settings.status();
      if (s.ok()) s = settings.commit();
    }
    if (!s.ok()) {
      report->notDone.push_back(audit::Name(b.settingsPath) + " " + b.counter + " Is Behind " + b.holder +
                                " And Was Not Moved (" + s.message() + ")");
      continue;
    }
    report->done.push_back(audit::Name(b.settingsPath) + " " + b.counter + " Moved From " + std::to_string(b.value) +
                           " To " + std::to_string(b.largest) + ", The Largest Number " + b.holder + " Holds");
  }
  for (const std::string& line : notChecked) report->notDone.push_back(line);
  // With the counter past their numbers, the service lines of no item are
  // marked deleted (a recall brings one back until the table is packed);
  // none on the strength of an item table that was not read.
  const audit::OrphanAudit lines = audit::OrphanedServiceLines(folder, made);
  for (const std::string& line : lines.notChecked) report->notDone.push_back(line + " - Nothing Was Deleted");
  for (const audit::Orphans& o : lines.orphans) {
    xbase::Table t;
    Status s = t.open(o.path, {.shared = false, .readOnly = false, .structuralIndex = true});
    for (const auto& [item, recs] : o.byItem) {
      for (uint32_t rec : recs) {
        if (!s.ok()) break;
        if (!t.goTo(rec) || !t.deleteRecord()) s = t.status();
      }
      if (s.ok()) s = t.commit();
      const std::string what = audit::OrphanText(o.path, item, recs.size());
      if (!s.ok()) {
        report->notDone.push_back(what + " And Was Not Deleted (" + s.message() + ")");
        continue;
      }
      report->done.push_back(what + ": Deleted");
    }
  }
}

std::vector<Status> RowsPastCount(const std::string& folder) {
  std::vector<Status> out;
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
    const std::string path = os::FindFileNoCase(folder + entry.description().Spec().file);
    peldll::TableSurvey survey;
    if (path.empty() || !peldll::SurveyTable(path, &survey).ok()) continue;
    // Records counted but not there read as damaged to every reader.
    if (survey.countsMissing())
      out.push_back(Status(Code::kCorrupt, audit::Name(path) + ": Its Header Counts " +
                                               std::to_string(survey.stated()) + " Records But The File Holds " +
                                               std::to_string(survey.held) +
                                               " - Restore It From A Backup Or Have Its Header Mended"));
    if (survey.held <= survey.stated()) continue;
    xbase::Table t;
    // The deleted blank rows our own stopped appends leave are no fault.
    if (!t.open(path, {.shared = true, .readOnly = true, .structuralIndex = false}).ok() || t.checkRowsPastCount().ok())
      continue;
    out.push_back(Status(Code::kCorrupt, audit::Name(path) + " Holds " + std::to_string(survey.held - survey.stated()) +
                                             " Records Past The " + std::to_string(survey.stated()) +
                                             " Its Header Counts (Records " + std::to_string(survey.stated() + 1) +
                                             " To " + std::to_string(survey.held) +
                                             "): Nothing Reads Them - glass-setup --repair Takes Them Back"));
  }
  return out;
}

std::vector<Status> MemoFaults(const std::string& folder) {
  std::vector<Status> out;
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
    const xbase::TableSpec spec = entry.description().Spec();
    if (std::none_of(spec.fields.begin(), spec.fields.end(), [](const xbase::FieldSpec& f) { return f.type == 'M'; }))
      continue;
    const std::string path = os::FindFileNoCase(folder + spec.file);
    xbase::Table t;
    if (path.empty() || !t.open(path, {.shared = true, .readOnly = true, .structuralIndex = false}).ok()) continue;
    // A memo past the end reads as empty: the text is lost to every reader.
    if (const Status s = t.checkMemos(); !s.ok())
      out.push_back(Status(Code::kCorrupt, "The Memos Of " + audit::Name(path) + " Are Damaged (" + s.message() + ")"));
  }
  return out;
}

std::vector<Status> WorkTableFaults(const std::string& folder) {
  std::vector<Status> out;
  const std::string reports = os::WithSeparator(folder) + "reports/";
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Report)) {
    // A work table not made yet is made on its first print.
    const std::string path = os::FindFileNoCase(reports + std::string(entry.description().file));
    if (path.empty() || peldll::TableWhole(path)) continue;
    const std::string index = os::FindFileNoCase(fs::path(path).replace_extension(".cdx").string());
    if (!index.empty() && !peldll::IndexWhole(index))
      out.push_back(Status(Code::kCorrupt, "The Index " + index + " Of The Work Table " + path +
                                               " Is Cut Short: Its Next Print Makes It Again"));
    else
      out.push_back(
          Status(Code::kCorrupt, "The Work Table " + path + " Is Empty Or Cut Short: Its Next Print Makes It Again"));
  }
  return out;
}

std::vector<Status> StoppedMakings(const std::string& folder) {
  std::vector<Status> out;
  for (const std::string& where : {os::WithSeparator(folder), os::WithSeparator(folder) + "reports/"})
    for (const std::string& left : peldll::LeftMakings(where))
      out.push_back(Status(Code::kCorrupt, "The Folder " + left +
                                               " Was Left By A Making Of A Table That Was Stopped: The Next Making Or "
                                               "--repair Removes It"));
  return out;
}

void RepairMemos(const std::string& folder, RepairReport* report) {
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
    const xbase::TableSpec spec = entry.description().Spec();
    if (std::none_of(spec.fields.begin(), spec.fields.end(), [](const xbase::FieldSpec& f) { return f.type == 'M'; }))
      continue;
    const std::string path = os::FindFileNoCase(folder + spec.file);
    if (path.empty()) continue;
    {
      xbase::Table peek;
      if (!peek.open(path, {.shared = true, .readOnly = true, .structuralIndex = false}).ok() || peek.checkMemos().ok())
        continue;
    }
    const std::string head = "The Memos Of " + audit::Name(path);
    xbase::Table t;
    Status s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = false});
    if (!s.ok()) {
      report->notDone.push_back(head + " Are Damaged And Were Not Mended (" + s.message() +
                                ") - Close The Program On Every Workstation And Repair Again");
      continue;
    }
    // The files as they were stay beside the mended ones: a copy of the memo
    // file from before it was cut may still give back the lost texts.
    const std::string memo = t.memoPath();
    std::error_code ec;
    for (const std::string& file : {path, memo})
      if (!ec && !file.empty()) fs::copy_file(file, file + ".before-repair", fs::copy_options::overwrite_existing, ec);
    if (ec) {
      report->notDone.push_back(head +
                                " Are Damaged And Were Not Mended (Its Files Could Not Be Kept: " + ec.message() + ")");
      continue;
    }
    bool ended = false;
    s = t.mendMemoEnd(&ended);
    // Each pointer past the end (deleted records too) is cleared: its text
    // is not in the file, and every reader would take it for empty.
    std::vector<std::string> lost;
    const bool hidden = xbase::DeletedHidden();
    xbase::SetDeletedHidden(false);
    const std::vector<xbase::FieldSpec> fields = t.fields();
    for (uint32_t r = 1; s.ok() && r <= t.recCount(); ++r) {
      for (size_t i = 0; s.ok() && i < fields.size(); ++i) {
        if (fields[i].type != 'M') continue;
        if (!t.goTo(r)) {
          s = t.status();
          break;
        }
        (void)t.fieldGet(static_cast<int>(i) + 1);
        if (t.status().ok()) continue;
        lost.push_back("Record " + std::to_string(r) + "'s " + fields[i].name);
        if (!t.goTo(r) || !t.fieldPut(static_cast<int>(i) + 1, runtime::Value(std::string()))) s = t.status();
        if (s.ok()) s = t.commit();
      }
    }
    xbase::SetDeletedHidden(hidden);
    if (s.ok()) s = t.checkMemos();
    if (!s.ok()) {
      report->notDone.push_back(head + " Are Damaged And Could Not Be Mended (" + s.message() +
                                ") - Restore Them From A Backup (The Files As They Were Are Kept As .before-repair)");
      continue;
    }
    std::string what;
    if (ended) what = "The Next Free Block Set To The End Of The File";
    if (!lost.empty()) {
      std::string names;
      for (const std::string& l : lost) names += (names.empty() ? "" : ", ") + l;
      what +=
          (what.empty() ? "" : "; ") + std::string("The Texts That Lay Past Its End Are Lost And Cleared: ") + names;
    }
    report->done.push_back(head + " Mended: " + what + " (The Files As They Were Are Kept As .before-repair)");
  }
}

namespace audit {

// The tables of the data folder beside which a pack's note stands: one a
// pack stopped part way left, or one set aside unplayed.
std::vector<std::pair<std::string, std::string>> StoppedPackNotes(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
    const std::string path = os::FindFileNoCase(folder + entry.description().Spec().file);
    if (path.empty()) continue;
    std::error_code ec;
    for (const char* suffix : {".pack", ".pack.aside"})
      if (fs::exists(path + suffix, ec)) {
        out.emplace_back(path, path + suffix);
        break;
      }
  }
  return out;
}

}  // namespace audit

std::vector<Status> StoppedPacks(const std::string& folder) {
  std::vector<Status> out;
  for (const auto& [path, note] : audit::StoppedPackNotes(folder))
    out.push_back(Status(Code::kCorrupt, "A Pack Of " + audit::Name(path) + " Was Stopped Part Way: Its Note " +
                                             fs::path(note).filename().string() +
                                             " Stands Beside It - glass-setup --repair Finishes It"));
  return out;
}

void RepairStoppedPacks(const std::string& folder, RepairReport* report) {
  for (const auto& [path, note] : audit::StoppedPackNotes(folder)) {
    std::error_code ec;
    // A note set aside unplayed (rows may stand twice) is played too.
    if (note != path + ".pack") fs::rename(note, path + ".pack", ec);
    Status s = ec ? Status(Code::kIo, "Cannot rename " + note + " : " + ec.message()) : Status::Ok();
    if (s.ok()) {
      xbase::Table t;
      s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = false, .playStoppedPack = true});
    }
    if (s.ok()) {
      // The tags follow the rows as they now stand.
      xbase::Table t;
      s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = true});
      if (s.ok()) s = t.reindex();
    }
    if (!s.ok()) {
      // The table is left openable, as the other program left it, its note
      // set aside: every row it holds is kept, though a moved row may
      // stand twice.
      const bool aside =
          fs::exists(path + ".pack", ec) && !ec && (fs::rename(path + ".pack", path + ".pack.aside", ec), !ec);
      report->notDone.push_back("A Pack Of " + audit::Name(path) + " Stopped Part Way Was Not Finished (" +
                                s.message() + ")" +
                                (aside ? " - The Table Is Left As It Stands, Every Row Kept, Its Note Set Aside As " +
                                             audit::Name(path) + ".pack.aside: Look For Rows That Stand Twice"
                                       : ""));
      continue;
    }
    report->done.push_back("A Pack Of " + audit::Name(path) + " Stopped Part Way: Finished From Its Note");
  }
}

std::vector<Status> WalkIndexes(const std::string& folder) {
  std::vector<Status> out;
  std::vector<std::string> notWalked;
  for (const auto& [path, faults] : audit::IndexFaults(folder, &notWalked))
    for (const std::string& why : faults) out.push_back(Status(Code::kCorrupt, why));
  for (const std::string& line : notWalked) out.push_back(Status(Code::kFailed, line));
  return out;
}

void RepairIndexWalks(const std::string& folder, RepairReport* report) {
  for (const auto& [path, faults] : audit::IndexFaults(folder)) {
    xbase::Table t;
    Status s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = true});
    if (s.ok()) s = t.markIndexKind();
    if (s.ok()) s = t.reindex();
    if (!s.ok()) {
      report->notDone.push_back(faults.front() + " And Its Index Was Not Built Again (" + s.message() + ")");
      continue;
    }
    report->done.push_back(audit::Name(path) + " Index Built Again: " + faults.front());
  }
}

}  // namespace setup
