#pragma once
// A table described as data: its columns and its index tags. The engine
// creates a table and its CDX from this, checks an existing file against it
// and re-indexes from it; the table classes declare theirs once.
#include <string>
#include <vector>

namespace xbase {

struct FieldSpec {
  std::string name;  // up to 10 characters, stored upper case
  char type = 'C';   // C N D L M
  int length = 0;    // C 1..254, N 1..30, D 8, L 1, M 10 (4 in 0x30 tables)
  int decimals = 0;  // N only
};

struct TagSpec {
  std::string name;       // up to 10 characters
  std::string key;        // key expression text
  std::string condition;  // FOR expression text; empty for none
  bool descending = false;
  bool unique = false;
};

// One index file of a table; an empty file name means the structural CDX
// (the table's base name with ".cdx").
struct IndexSpec {
  std::string file;
  std::vector<TagSpec> tags;
};

struct TableSpec {
  std::string file;  // file name, e.g. "Loanbook.dbf"
  std::vector<FieldSpec> fields;
  std::vector<IndexSpec> indexes;
};

}  // namespace xbase
