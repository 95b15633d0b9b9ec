#pragma once
// The optimiser export run: the items of one optimiser job written as the
// input file of the job's optimiser, then the written items without a
// cutting batch booked into a new production batch, the job stamped with
// the day and, in the deleting variant, removed.
//
// The file is composed in memory, written to a temporary file beside it and
// only then given its name, which fails when a file of that name exists: a
// file is never overwritten, and of two workstations exporting one job at
// once one writes the file and makes the batch, the other is told the file
// exists and changes nothing. The batch, the counter, the job and the items
// change together in one change, or not at all.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/documents/optimiser_layouts.h"

namespace didodevo::documents {

// The folder for optimiser files joined with a file name as paths: the
// folder, mapped as every stored path is (os::MapPath: "Q:\OPT\" is
// "/OPT/"), must be an absolute path with no "." or ".." part, the name a
// plain file name. False with the reason otherwise.
bool OptimiserFilePath(const std::string& folder, const std::string& name, std::string& path, std::string& why);

enum class FileOutcome { kWritten, kExists, kCreateFailed, kWriteFailed, kCloseFailed };
// Writes the pieces, one after the other as they are, to a new file at
// path; error is the system's error number of a failure.
FileOutcome WriteNewFile(const std::string& path, const std::vector<std::string>& pieces, int& error);

struct ExportOutcome {
  bool written = false;              // the file was written
  std::string path;                  // the file written, or that would have been
  std::int64_t batch = 0;            // the new cutting batch; 0 when none was made
  std::vector<std::int64_t> booked;  // item references put into the batch
};

// The run for job number jobNumber, as the job items window calls it; the
// texts the user is told go through the message helpers. settings gives
// the company and user names and the day; the flags are read from the
// settings tables. advance is asked before each item (false: cancel).
ExportOutcome SENDOPTIMISE(int jobNumber, bool deleteJob, OptimiserSettings settings,
                           const std::function<bool()>& advance = {});

// The Bavelloni material code of a stock: the first 8 characters of its
// name, the thickness rounded to 2 digits, "-", the reference in 4.
std::string SETMATERIALCODE(const std::string& product, double thick, int productRef);
// The same, sought by stock reference; " " when the stock is not there.
std::string SETMATERIALCODE(int productRef);

}  // namespace didodevo::documents
