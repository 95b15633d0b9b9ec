#include "didodevo/stock/universal_conversion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::stock {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeys[] = {"PRODUCTREF", "SERVICEREF", "ITEMCODE"};
// The masters and settings, never converted as dependents.
constexpr const char* kExcluded[] = {"STOCK.DBF", "SERVICE.DBF", "PRODUCT2.DBF", "GCP.DBF", "GLASS.DBF", "CGSTOCK.DBF"};

std::string Upper(std::string s) { return runtime::Upper(s); }

bool Excluded(const std::string& name) {
  return std::find(std::begin(kExcluded), std::end(kExcluded), Upper(name)) != std::end(kExcluded);
}

double Number(xbase::Table& t, const char* field) {
  if (t.fieldPos(field) == 0) return 0;
  const runtime::Value v = t.fieldGet(field);
  return v.isNumber() ? v.number() : 0;
}

std::string Code(double code) { return runtime::AllTrim(runtime::Str(code, 10)); }

// The path of a file of the folder whatever its letter case.
std::string InFolder(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (Upper(e.path().filename().string()) == Upper(name)) return e.path().string();
  }
  return (fs::path(folder) / name).string();
}

// Copies each table's DBF with its CDX and FPT (any letter case) into
// backup; false with the file that failed.
bool BackUp(const std::vector<std::string>& tables, const fs::path& backup, std::string* failed) {
  std::error_code ec;
  fs::create_directories(backup, ec);
  for (const std::string& table : tables) {
    const fs::path dbf(table);
    const std::string stem = Upper(dbf.stem().string());
    bool copied = false;
    for (const auto& e : fs::directory_iterator(dbf.parent_path(), ec)) {
      const std::string ext = Upper(e.path().extension().string());
      if (Upper(e.path().stem().string()) != stem || (ext != ".DBF" && ext != ".CDX" && ext != ".FPT")) continue;
      if (!fs::copy_file(e.path(), backup / e.path().filename(), fs::copy_options::overwrite_existing, ec)) {
        *failed = e.path().filename().string();
        return false;
      }
      copied = copied || ext == ".DBF";
    }
    if (!copied) {
      *failed = dbf.filename().string();
      return false;
    }
  }
  return true;
}

// One master's map: old key -> new key, every record checked.
std::string MasterMap(const std::string& folder, const char* file, const char* key, const char* what,
                      const std::function<double(xbase::Table&)>& newCode, std::map<double, double>& map) {
  xbase::Table t;
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  if (!t.open(InFolder(folder, file), readOnly).ok()) return {};  // no master: nothing of it to convert
  std::set<double> olds, news;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    if (!t.goTo(r) || t.deleted()) continue;
    const double old = Number(t, key);
    if (old == 0) continue;
    const double now = newCode(t);
    if (!olds.insert(old).second) return std::string(what) + " " + Code(old) + " Is Held By More Than One Record";
    if (!news.insert(now).second) {
      return "Universal Code " + Code(now) + " Would Be Given To More Than One " + what;
    }
    if (now != old) map[old] = now;
  }
  return {};
}

// The journal: the maps, then one "done" line per finished file.
struct Journal {
  CodeMaps maps;
  std::set<std::string> done;  // upper-case file names
};

bool ReadJournal(const std::string& path, Journal& j) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "done") {
      std::string name;
      std::getline(words >> std::ws, name);
      j.done.insert(Upper(name));
    } else {
      double old = 0, now = 0;
      if (!(words >> old >> now)) continue;
      auto& map = kind == "P" ? j.maps.stock : kind == "S" ? j.maps.service : j.maps.size;
      map[old] = now;
    }
  }
  return true;
}

bool Append(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::app);
  out << text << '\n';
  out.flush();
  return static_cast<bool>(out);
}

bool WriteMaps(const std::string& path, const CodeMaps& m) {
  std::ofstream out(path, std::ios::trunc);
  const std::pair<const char*, const std::map<double, double>*> maps[] = {
      {"P", &m.stock}, {"S", &m.service}, {"I", &m.size}};
  for (const auto& [kind, map] : maps) {
    for (const auto& [old, now] : *map) out << kind << ' ' << Code(old) << ' ' << Code(now) << '\n';
  }
  out.flush();
  return static_cast<bool>(out);
}

// Rewrites the key fields of every record of an open table but `own` (a
// master's own key, re-keyed by Rekey).
bool Rewrite(xbase::Table& t, const CodeMaps& maps, const std::string& own = {}) {
  const std::pair<const char*, const std::map<double, double>*> keys[] = {
      {"PRODUCTREF", &maps.stock}, {"SERVICEREF", &maps.service}, {"ITEMCODE", &maps.size}};
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    if (!t.goTo(r)) return false;
    bool changed = false;
    for (const auto& [field, map] : keys) {
      if (t.fieldPos(field) == 0 || own == field) continue;
      const auto it = map->find(Number(t, field));
      if (it == map->end()) continue;
      if (!t.fieldPut(field, runtime::Value(it->second))) return false;
      changed = true;
    }
    if (changed && !t.commit().ok()) return false;
  }
  return true;
}

// The master's key := CORVANREF where it has one (a template keeps its own).
bool Rekey(xbase::Table& t, const char* key, bool stock) {
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    if (!t.goTo(r)) return false;
    const double universal = Number(t, "CORVANREF");
    if (universal == 0 || (stock && Number(t, "TYPE") == 6) || Number(t, key) == universal) continue;
    if (!t.fieldPut(key, runtime::Value(universal)) || !t.commit().ok()) return false;
  }
  return true;
}

ConversionOutcome Failed(ConversionOutcome out, std::string warning) {
  out.good = false;
  out.warnings.push_back(std::move(warning));
  out.status = "Converting : Failed";
  out.status2 = "System Unsafe To Use";
  return out;
}

}  // namespace

std::vector<ConversionFile> ConversionFiles(const std::string& folder) {
  std::vector<ConversionFile> files;
  std::error_code ec;
  std::vector<fs::path> dbfs;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.is_regular_file() && Upper(e.path().extension().string()) == ".DBF") dbfs.push_back(e.path());
  }
  std::sort(dbfs.begin(), dbfs.end(),
            [](const fs::path& a, const fs::path& b) { return Upper(a.filename()) < Upper(b.filename()); });
  for (const fs::path& p : dbfs) {
    const std::string name = p.filename().string();
    if (Excluded(name)) {
      files.push_back({"Excluded", {}});
      continue;
    }
    xbase::Table t;
    xbase::OpenOptions readOnly;
    readOnly.readOnly = true;
    if (!t.open(p.string(), readOnly).ok()) {
      // Unreadable now: listed, so that the run refuses it rather than
      // leaving it out.
      files.push_back({name, p.string()});
      continue;
    }
    const bool holds = std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return t.fieldPos(k); });
    if (holds) files.push_back({name, p.string()});
  }
  return files;
}

std::string BuildCodeMaps(const std::string& folder, CodeMaps& maps) {
  maps = {};
  std::string refusal = MasterMap(
      folder, "STOCK.DBF", "PRODUCTREF", "Stock Item",
      [](xbase::Table& t) {
        const double universal = Number(t, "CORVANREF");
        return (Number(t, "TYPE") == 6 || universal == 0) ? Number(t, "PRODUCTREF") : universal;
      },
      maps.stock);
  if (!refusal.empty()) return refusal;
  refusal = MasterMap(
      folder, "SERVICE.DBF", "SERVICEREF", "Service",
      [](xbase::Table& t) {
        const double universal = Number(t, "CORVANREF");
        return universal == 0 ? Number(t, "SERVICEREF") : universal;
      },
      maps.service);
  if (!refusal.empty()) return refusal;
  return MasterMap(
      folder, "PRODUCT2.DBF", "ITEMCODE", "Stock Size",
      [](xbase::Table& t) {
        const double universal = Number(t, "CORVANREF");
        return universal == 0 ? Number(t, "ITEMCODE") : universal;
      },
      maps.size);
}

ConversionOutcome ConvertToUniversal(const std::string& folder, const std::vector<ConversionFile>& files,
                                     const std::vector<bool>& chosen,
                                     const std::function<void(const std::string&)>& progress) {
  ConversionOutcome out;
  const std::string journalPath = (fs::path(folder) / kConversionJournal).string();
  Journal journal;
  const bool resumed = ReadJournal(journalPath, journal);
  if (!resumed) {
    const std::string refusal = BuildCodeMaps(folder, journal.maps);
    if (!refusal.empty()) {
      out.warnings.push_back(refusal);
      out.status = "Converting : Not Started";
      out.status2 = "No File Was Changed";
      return out;
    }
  }
  // Every file holding a code takes part: one left out would keep codes
  // no master carries once the masters are re-keyed.
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].path.empty() || (i < chosen.size() && chosen[i])) continue;
    if (journal.done.count(Upper(files[i].title))) continue;
    out.warnings.push_back("Every File Holding Stock, Service Or Size Codes Must Be Selected - Not Selected : " +
                           files[i].title);
    out.status = "Converting : Not Started";
    out.status2 = "No File Was Changed";
    return out;
  }
  // Every file open for this run alone before the first write.
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  std::vector<std::pair<const ConversionFile*, std::unique_ptr<xbase::Table>>> open;
  for (const ConversionFile& f : files) {
    if (f.path.empty() || journal.done.count(Upper(f.title))) continue;
    auto t = std::make_unique<xbase::Table>();
    if (!t->open(f.path, exclusive).ok()) {
      out.warnings.push_back("Cannot Open Selected File");
      out.warnings.push_back("Converting : " + f.title + " - Nothing Was Changed");
      out.status = "Converting : Not Started";
      out.status2 = "No File Was Changed";
      return out;
    }
    open.emplace_back(&f, std::move(t));
  }
  const std::pair<const char*, const char*> masterFiles[] = {
      {"STOCK.DBF", "PRODUCTREF"}, {"SERVICE.DBF", "SERVICEREF"}, {"PRODUCT2.DBF", "ITEMCODE"}};
  std::vector<std::pair<const char*, std::unique_ptr<xbase::Table>>> masters;
  for (const auto& [file, key] : masterFiles) {
    const std::string path = InFolder(folder, file);
    if (!fs::exists(path)) continue;
    auto t = std::make_unique<xbase::Table>();
    if (!t->open(path, exclusive).ok()) {
      out.warnings.push_back("Cannot Open Selected File");
      out.warnings.push_back(std::string("Converting : ") + file + " - Nothing Was Changed");
      out.status = "Converting : Not Started";
      out.status2 = "No File Was Changed";
      return out;
    }
    masters.emplace_back(key, std::move(t));
  }
  // A copy of every file the run rewrites, taken before the first write (a
  // resumed run's files were copied by the run that began it).
  if (!resumed) {
    std::vector<std::string> rewritten;
    for (const auto& [file, table] : open) rewritten.push_back(file->path);
    for (const auto& [file, key] : masterFiles) {
      if (fs::exists(InFolder(folder, file))) rewritten.push_back(InFolder(folder, file));
    }
    // A folder of its own: an earlier run's copies are never overwritten.
    fs::path backup = fs::path(folder) / kConversionBackup;
    for (int n = 2; fs::exists(backup); ++n)
      backup = fs::path(folder) / (std::string(kConversionBackup) + "." + std::to_string(n));
    std::string failed;
    if (!BackUp(rewritten, backup, &failed)) {
      out.warnings.push_back("Cannot Back Up " + failed + " - Nothing Was Changed");
      out.status = "Converting : Not Started";
      out.status2 = "No File Was Changed";
      return out;
    }
    out.backup = backup.string();
  }
  if (!resumed && !WriteMaps(journalPath, journal.maps)) {
    out.warnings.push_back("Cannot Write " + std::string(kConversionJournal) + " - Nothing Was Changed");
    out.status = "Converting : Not Started";
    out.status2 = "No File Was Changed";
    return out;
  }
  for (auto& [file, table] : open) {
    if (progress) progress(file->title);
    if (!Rewrite(*table, journal.maps) || !Append(journalPath, "done " + file->title)) {
      return Failed(std::move(out), "Converting : Data is Unsafe to Use!  Exit the Program and Re-Try");
    }
    table->close();
    ++out.converted;
  }
  // A master naming another master's records (a size its stock item)
  // follows it; then its own key.
  for (auto& [key, table] : masters) {
    if (!Rewrite(*table, journal.maps, key) || !Rekey(*table, key, std::string(key) == "PRODUCTREF")) {
      return Failed(std::move(out), "Converting : Data is Unsafe to Use!  Exit the Program and Re-Try");
    }
    table->close();
  }
  // Done: the next run builds its codes from the re-keyed masters.
  std::error_code ec;
  fs::remove(journalPath, ec);
  out.good = true;
  out.status = "Converting : Completed";
  out.status2 = "System Ready For Use";
  return out;
}

}  // namespace didodevo::stock
