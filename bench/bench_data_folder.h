#pragma once
// A data folder of the business tables for a benchmark: made once in the
// temporary folder, filled by the benchmark, the data path set to it and
// removed when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "bench/bench_folder.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace benchfolder {

// Opened for this process alone; index: with its structural index.
inline bool OpenExclusive(xbase::Table& t, const std::string& path, bool index) {
  xbase::OpenOptions o;
  o.shared = false;
  o.structuralIndex = index;
  return t.open(path, o).ok();
}

// Each of tables made empty in folder.
inline bool CreateTables(const std::string& folder, std::initializer_list<const peldll::TableDesc*> tables) {
  for (const peldll::TableDesc* d : tables)
    if (!xbase::Table::Create(folder + d->Spec().file, d->Spec()).ok()) return false;
  return true;
}

// count rows appended to the table at path, row(t, i) filling the i-th
// (from 1): written without the index, which is then built once, as a
// million rows are written fastest.
template <class Row>
bool AppendUnindexed(const std::string& path, int count, Row row) {
  {
    xbase::Table t;
    bool ok = OpenExclusive(t, path, false);
    for (int i = 1; ok && i <= count; ++i) ok = t.append() && row(t, i);
    if (!ok || !t.commit().ok()) return false;
  }
  xbase::Table indexed;
  return OpenExclusive(indexed, path, true) && indexed.reindex().ok();
}

// The folder (ending in "/") made under prefix and filled by fill(folder),
// once for the process; the time taken printed as "<what> made in …", the
// fill's writes sent to the disk so that no timed change pays for them.
// Empty when it could not be made or filled.
template <class Fill>
std::string MakeDataFolder(const char* prefix, const std::string& what, Fill fill) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  const std::string path = mkdtemp(pattern.data()) ? RemoveAtExit(pattern + "/") : std::string();
  const auto start = std::chrono::steady_clock::now();
  if (path.empty() || !fill(path)) return std::string();
  ::sync();
  std::printf("%s made in %.1f s\n", what.c_str(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  pel3dll::SetDataPath(path);
  return path;
}

}  // namespace benchfolder
