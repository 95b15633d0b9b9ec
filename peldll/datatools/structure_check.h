#pragma once
// The structure integrity check of the re-index facility: each chosen
// table's file is made to agree with its table description. A missing file
// is created with the described structure; a file whose fields differ (name,
// type, width or decimals, in order) is rebuilt with the described fields
// and every record copied into it, deleted ones with their mark.
//
// The rebuild never touches the table until its new copy is whole: the new
// DBF (with its memo file and index) is written under a temporary name of
// its own beside the table (never one that exists already), while the old
// file stays open exclusively so no workstation can open it. A small swap
// note is written next, then the new files are renamed over the old ones
// and the note removed. A run killed before the note leaves the old table
// as it was (the temporary files stay; nothing deletes them); one killed
// after it is finished by the next check of that table (FinishAlignment),
// which renames the rest into place. No Qt.
#include <functional>
#include <string>
#include <vector>

#include "peldll/tables/reindex_run.h"
#include "peldll/tables/table_desc.h"
#include "platform/runtime/value.h"
#include "platform/status/status.h"
#include "platform/xbase/schema.h"

namespace peldll {

// v as a field of to's type takes it: numbers from text by value, text from
// numbers, dates and logics by their text, and so on; nil stays nil.
runtime::Value ConvertToField(const runtime::Value& v, const xbase::FieldSpec& to);

// Whether two field lists agree: same count, and each position the same
// name and type letter (any letter case), width and decimals.
bool AEqual(const std::vector<xbase::FieldSpec>& a, const std::vector<xbase::FieldSpec>& b);

struct TableCheck {
  bool good = true;
  bool created = false;  // the file was missing
  bool aligned = false;  // the file was rebuilt
  std::vector<std::string> warnings;
};

// Checks one table file against desc and aligns it. false (with the reason
// in warnings) leaves the file as it was.
TableCheck DataBaseCheck(const std::string& file, const TableDesc* desc);

// Rebuilds file with spec's fields (and tags), keeping every record.
// REQUIRES: nobody else has the table open (it is opened exclusively).
platform::Status ChangeDBStructure(const std::string& file, const xbase::TableSpec& spec,
                                   std::vector<std::string>* warnings = nullptr);

// Finishes a rebuild that was cut short after its swap note: the new files
// that are still under their temporary names are renamed into place. Ok when
// there was nothing to finish.
platform::Status FinishAlignment(const std::string& file);

struct StructureOutcome {
  bool good = true;
  int done = 0;
  std::vector<std::string> warnings;
  std::string currentFile, currentTag;
};

// The check over the chosen rows in order; it stops at the first table
// that fails. step: (position 1.., count, CURRENTFILE, CURRENTTAG).
StructureOutcome CheckStructures(const std::vector<ReIndexTable>& tables, const ReIndexStep& step = {});

// Stages of a rebuild a test can stop at (a kill -9 there): records copied,
// swap note written, memo file in place, index file in place.
enum class AlignStage { kCopied, kNoted, kMemoSwapped, kIndexSwapped };
void SetAlignStageHook(std::function<void(AlignStage)> hook);

}  // namespace peldll
