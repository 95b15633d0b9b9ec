#pragma once
// The data file catalogue: every data file of an edition with the table
// class that opens it, for the file maintenance tools (re-index, pack,
// structure alignment) and the stock conversion.
#include <cstdint>
#include <string>
#include <vector>

#include "peldll/tables/reindex_run.h"

namespace didodevo {

struct DataFileRow {
  std::string title;     // as the re-index window lists it
  std::string baseName;  // file name without folder and extension, as stored ("INvoice")
  std::string folder;    // the data folder, or the report data folder for work tables
  std::string tableClass;
  std::string keyField;  // empty: the table has none
  int reserved = 0;
};

// The catalogue of the edition (2048 the selection edition, else the full
// one), with the folders as they are now: a later change of folder does not
// reach rows already built. Full edition 70 rows, selection edition 11.
std::vector<DataFileRow> FilesArray(uint32_t applicationId, const std::string& dataFolder,
                                    const std::string& reportFolder);
// FILESARRAY: the running edition's catalogue on the current folders.
std::vector<DataFileRow> FILESARRAY();
// The rows as the re-index facility takes them: the table file as folder +
// base name + ".dbf", and the description of the row's table class when the
// program has it (else the file's own orders are rebuilt).
std::vector<peldll::ReIndexTable> ReIndexCatalogue(const std::vector<DataFileRow>& rows);

}  // namespace didodevo
