#pragma once
// The universal stock conversion: every data file that names a stock item
// (PRODUCTREF), a service (SERVICEREF) or a stock size (ITEMCODE) has that
// code replaced by the master's universal code (CORVANREF), and then the
// masters' own keys are replaced. CORVANREF always holds the universal
// code; it is read, never written.
//
// A run converts all or nothing as far as a data folder allows:
//  - every new code is checked first: no two stock items, services or
//    sizes may end with one code (nor share an old one);
//  - every data file holding a code must be chosen, and every one (the
//    masters too) is opened exclusively before the first write, so a file
//    another workstation holds stops the run with nothing changed;
//  - the codes and each finished file are written to a journal in the data
//    folder ("Universal.cvt") before and as the run goes, so a run cut
//    short is finished by the next one with the same codes, converting
//    only the files not yet done (never a code twice); the masters are
//    re-keyed last (a size's stock item with them), and the journal goes
//    when everything is done;
//  - before the first write every file the run rewrites (the masters too)
//    is copied, with its index and memo files, into the folder
//    "Universal.bak" of the data folder ("Universal.bak.2" and on when an
//    earlier run's copies are there: those are never overwritten).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace didodevo::stock {

inline constexpr const char* kConversionJournal = "Universal.cvt";
inline constexpr const char* kConversionBackup = "Universal.bak";

struct ConversionFile {
  std::string title;  // the file name, or "Excluded"
  std::string path;   // empty for an excluded file
};

// The data folder's tables in name order: each DBF holding one of the key
// fields; the masters and the settings tables are listed as "Excluded".
std::vector<ConversionFile> ConversionFiles(const std::string& folder);

// Old code -> new code of each master; an entry only where they differ.
struct CodeMaps {
  std::map<double, double> stock, service, size;
};
// From the masters of the folder: the stock item's CORVANREF (a template,
// type 6, or an item without one keeps its code), the service's and the
// size's CORVANREF (without one: kept). Empty text when the codes are
// sound; else why not.
std::string BuildCodeMaps(const std::string& folder, CodeMaps& maps);

struct ConversionOutcome {
  bool good = false;
  int converted = 0;                  // dependent files converted by this run
  std::vector<std::string> warnings;  // the system's texts, in order
  std::string status, status2;        // the two status lines after the run
  std::string backup;                 // the folder of the copies this run took; empty: none
};

// Converts the chosen files (chosen[i] for files[i]); progress gets each
// file's title before it is converted.
ConversionOutcome ConvertToUniversal(const std::string& folder, const std::vector<ConversionFile>& files,
                                     const std::vector<bool>& chosen,
                                     const std::function<void(const std::string&)>& progress = {});

}  // namespace didodevo::stock
