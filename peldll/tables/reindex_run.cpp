#include "peldll/tables/reindex_run.h"

#include <filesystem>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace {

// The structural index beside the table: its base name with ".cdx", found
// in any letter case; the name as formed when there is none.
std::string IndexFileOf(const std::string& dbf) {
  const std::string formed = dbf.substr(0, dbf.rfind('.')) + ".CDX";
  const std::string found = os::FindFileNoCase(formed);
  return found.empty() ? formed : found;
}

// A tag that could not be made. The table is held exclusively here, so only
// a lock refused means users still in it; any other cause (a full disk) is
// said with the index file, and whether the old index stayed as it was.
std::string TagFailure(const xbase::Status& why, const std::string& title, const std::string& index, bool oldKept) {
  if (why.code() == xbase::Code::kLocked)
    return "Cannot Proceed With Selected File - Probably Users Still In The System";
  return "Cannot Proceed With Selected File - " + title + " (" + std::filesystem::path(index).filename().string() +
         ") : " + runtime::AllTrim(why.message()) + (oldKept ? " - Its Old Index Is Kept As It Was" : "");
}

}  // namespace

ReIndexOutcome ReIndexTables(const std::vector<ReIndexTable>& tables, bool pack, const ReIndexStep& step) {
  ReIndexOutcome out;
  const std::string prefix = pack ? "Packing : " : "Re-Indexing : ";
  auto warn = [&out](const std::string& text) { out.warnings.push_back(text); };
  const int count = static_cast<int>(tables.size());
  for (int n = 1; n <= count && out.good; ++n) {
    const ReIndexTable& row = tables[static_cast<size_t>(n - 1)];
    const std::string shown = prefix + row.title;
    if (step) step(n, count, shown, std::string());
    const std::string found = os::FindFileNoCase(row.file);
    const std::string title = runtime::AllTrim(row.title);
    if (found.empty()) {
      const std::string name = std::filesystem::path(row.file).filename().string();
      warn("Cannot Open Selected File - " + title + " (" + name + ") Is Not In The Data Folder");
      out.good = false;
      break;
    }
    const std::string& dbf = found;
    // Exclusive before anything is touched: the index of a table in use
    // elsewhere is never removed under its users.
    xbase::Table t;
    const xbase::Status opened =
        t.open(dbf, {.shared = false, .readOnly = false, .structuralIndex = row.desc == nullptr});
    if (!opened.ok()) {
      warn(opened.code() == xbase::Code::kLocked
               ? "Cannot Open Selected File - " + title +
                     " Is Open On Another Workstation Or In Another Window; Close It There And Try Again"
               : "Cannot Open Selected File - " + title + " (" + opened.message() + ")");
      out.good = false;
      break;
    }
    if (pack) {
      if (!t.pack().ok()) {
        warn(runtime::AllTrim(shown) + " Failed");
        out.good = false;
      }
    }
    if (out.good && row.desc == nullptr) {
      if (const xbase::Status built = t.reindex(); !built.ok()) {
        warn(TagFailure(built, title, IndexFileOf(dbf), false));
        out.good = false;
      }
    } else if (out.good) {
      // The orders are built into a file of their own beside the table and
      // replace the old index only when every one is made: a run that fails
      // or is killed halfway leaves the old index as it was. The file is
      // made as the table's structural index, which it becomes.
      const std::string cdx = IndexFileOf(dbf);
      std::error_code ec;
      const bool hadIndex = std::filesystem::exists(cdx, ec);
      std::string fresh;
      if (hadIndex) {
        const std::string base = dbf.substr(0, dbf.rfind('.'));
        for (int k = 1; fresh.empty(); ++k) {
          const std::string candidate = base + "-idx" + std::to_string(k) + ".cdx";
          if (!std::filesystem::exists(candidate, ec)) fresh = candidate;
        }
      }
      for (const xbase::IndexSpec& index : row.desc->Spec().indexes) {
        for (xbase::TagSpec tag : index.tags) {
          t.setOrder(0);
          if (step) step(n, count, shown, tag.name);
          if (const xbase::Status made = t.createOrder(tag, fresh, true); !made.ok()) {
            warn(TagFailure(made, title, IndexFileOf(dbf), hadIndex));
            out.good = false;
            break;
          }
        }
        if (!out.good) break;
      }
      // Renamed while the table is still held: an opening between would
      // take the file aside for one a stopped run left.
      if (hadIndex && !fresh.empty()) {
        if (out.good && std::filesystem::exists(fresh, ec)) {
          std::filesystem::rename(fresh, cdx, ec);
          if (ec) {
            warn("Cannot replace " + cdx + " : " + ec.message());
            out.good = false;
          }
        } else if (out.good) {
          // A description without orders: the old index goes.
          if (!std::filesystem::remove(cdx, ec) && ec) warn("Cannot delete " + cdx + " : " + ec.message());
        } else {
          std::filesystem::remove(fresh, ec);
        }
      }
    }
    t.close();
    if (out.good) ++out.done;
  }
  if (out.good) {
    out.currentFile = prefix + "Completed";
    out.currentTag = "System Ready For Use";
  } else {
    out.currentFile = prefix + "Failed";
    out.currentTag = "System Unsafe To Use";
    warn(prefix + "Data is Unsafe to Use!  Exit the Program and Re-Try");
  }
  return out;
}

}  // namespace peldll
