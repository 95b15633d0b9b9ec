#pragma once
// One description per table class: its file, columns with their formats,
// index files with their tags, and its defaults. Everything else about a
// table's layout is derived from it: the field description and index list
// the class publishes, the structure the engine creates a file and its CDX
// from, and the empty templates of work tables.
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/column_formats.h"
#include "platform/xbase/schema.h"

namespace peldll {

struct ColumnDesc {
  std::string_view name;  // field name in the file
  char type = 'C';        // as stored in the file
  int width = 0;
  int decimals = 0;
  ColumnFormat format;      // bound to the column when the table opens
  std::string_view symbol;  // empty: the name; otherwise also an alias
};

// A column stored exactly as its format describes it.
constexpr ColumnDesc Col(std::string_view name, const ColumnFormat& format) {
  return ColumnDesc{name, format.type, format.width, format.decimals, format, {}};
}
// A column whose stored type, width or decimals differ from its format's
// (a column declared 12 wide on Numeric2 keeps a 2-wide format).
constexpr ColumnDesc Col(std::string_view name, char type, int width, int decimals, const ColumnFormat& format) {
  return ColumnDesc{name, type, width, decimals, format, {}};
}

// One order (tag) of an index file.
struct OrderDesc {
  std::string_view tag;
  std::string_view key;
  std::string_view condition;  // empty: none
  bool ascending = true;
  // One record a key (TAG_UNIQUE in a .def): the re-index, the setup tool
  // and a rebuilt index keep the tag unique.
  bool unique = false;
};

// One index file. Every framework table names its production index: the
// CDX with the table's base name, whatever the letter case or extension
// the name is given in ("Tables", "PCODE.CDX").
struct IndexDesc {
  std::string_view file;
  std::string_view folder;  // empty in every table: beside the table
  std::vector<OrderDesc> orders;
};

enum class Folder { Data, Report };

struct TableDesc {
  std::string_view className;  // the table label: name, caption and help context
  std::string_view file;       // default cName, as the class spells it
  Folder folder = Folder::Data;
  bool shared = true;  // default lSharedMode
  int order = 1;       // default nOrder; 0 selects none
  std::vector<ColumnDesc> columns;
  std::vector<IndexDesc> indexes;
  // A table of the users, their security, the counters or the settings:
  // the data tools change it only for a user who administers users.
  bool administered = false;
  // The columns holding a password's hash or a protected secret: the data
  // tools never show, read out or write them.
  std::vector<std::string_view> sealed = {};
  // A table of the data folder that may be missing until its first use
  // makes it (one a later version added, made by the command that first
  // needs it), and those of the framework's own tables whose absence the
  // framework answers itself. Not the report restrictions, whose absence
  // would grant every report, nor the display settings, without which the
  // start-up runs on its reduced menu, nor the suppliers, a business table.
  // The setup tool puts every other table of the data folder on the
  // folder's own list (folder_tables.h): missing, its opening fails, named,
  // and is never read as empty.
  bool firstUse = false;

  // The table label: name = caption = help context = the class name.
  Label label() const { return Label{className, className, "", className}; }
  // The structure the engine creates, checks and re-indexes from. File
  // name: `file` with the extension ".dbf"; tags of every index file go into
  // the table's production CDX.
  xbase::TableSpec Spec() const;
  // Position (1-based) of the column of that name or symbol, 0 when absent.
  int ColumnPos(std::string_view name) const;
};

// The published shapes. FieldDesc: one element per column {symbol, name,
// a new column format}; IndexList: one element per index file {file name,
// folder, orders {tag, true, ascending, key, condition}}.
struct FieldDescEntry {
  std::string symbol;
  std::string name;
  ColumnFormat format;
};
struct IndexOrderEntry {
  std::string tag;
  bool flag = true;
  bool ascending = true;
  std::string key;
  std::string condition;
};
struct IndexListEntry {
  std::string file;
  std::string folder;
  std::vector<IndexOrderEntry> orders;
};

std::vector<FieldDescEntry> MakeFieldDesc(const TableDesc& desc);
std::vector<IndexListEntry> MakeIndexList(const TableDesc& desc);

}  // namespace peldll
