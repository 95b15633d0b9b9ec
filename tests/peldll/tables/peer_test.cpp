// Tables made from the framework tables' descriptions are read by other
// xBase readers: the DBF by python3-dbf, the CDX tags by index_dump.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "peldll/tables/diction.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/loan_book.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "table_fixture.h"
#include "tests/support/peer_readers.h"

namespace peldll {
namespace {

using glass_testing::CommandOutput;

// The description is held by reference, so it must outlive the case.
struct PeerCase {
  const TableDesc& desc;
  const char* textField;  // filled with "Bravo" and "alpha"
  const char* tag;        // a tag keyed on that text (stored upper case)
};

TEST(PeerReaders, ReadWhatTheDescriptionsMake) {
  const PeerCase cases[] = {
      {Tables::Description(), "TITLE", "Title"},       {Post_Code::Description(), "SUBURB", "PCODE"},
      {Reports::Description(), "TITLE", "title"},      {Letter::Description(), "LETTERNAME", "LSTNAME"},
      {LoanBook::Description(), "LOANNAME", "LBNAME"}, {Supplier::Description(), "SUPPNAME", "SNAME"},
  };
  testing::TableFolders f;
  std::string paths;
  for (const PeerCase& c : cases) {
    // The paths are gathered into one blank-separated list, so a single call of the DBF reader
    // covers all the tables.
    std::string path = f.Create(c.desc);
    paths += " " + path;
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok());
    // "Bravo" goes in first, and in byte order 'B' also sorts before 'a'. ALPHA therefore comes
    // first in the dump only if the tag is really sorted and its keys are in upper case.
    for (const char* v : {"Bravo", "alpha"}) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(c.textField, std::string(v)));
    }
    // The rows must be committed and the table closed before programs outside this process read
    // the files.
    ASSERT_TRUE(t.commit().ok());
    t.close();
  }
  std::string read = glass_testing::PeerCheck(paths);
  for (const PeerCase& c : cases) {
    std::string names;
    for (const ColumnDesc& col : c.desc.columns) names += (names.empty() ? "" : ",") + std::string(col.name);
    // The line expected from the reader is the file name, the column names joined by commas and
    // the record count, which is 2.
    std::string line = GetcNameRule(c.desc.file) + " " + names + " 2\n";
    EXPECT_NE(read.find(line), std::string::npos) << c.desc.className << ":\n" << read;

    std::string cdx = f.data + runtime::StrTran(GetcNameRule(c.desc.file), ".dbf", ".cdx");
    std::string dump = CommandOutput("index_dump --type=char " + cdx + " " + runtime::Upper(c.tag) + " 2>&1");
    size_t alpha = dump.find("ALPHA");
    size_t bravo = dump.find("BRAVO");
    // Both positions are tested against npos first. As npos is the largest size_t, a missing BRAVO
    // would otherwise satisfy alpha < bravo.
    EXPECT_TRUE(alpha != std::string::npos && bravo != std::string::npos && alpha < bravo)
        << c.desc.className << " tag " << c.tag << ":\n"
        << dump;
  }
}

}  // namespace
}  // namespace peldll
