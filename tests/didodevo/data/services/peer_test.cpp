// Every service and price table made from its description is read by the
// other xBase readers: python3-dbf reads its fields and rows, and Perl's
// XBase::Index lists its tags and walks each in the order our engine does.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/cservice.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/support/peer_readers.h"
#include "tests/support/test_paths.h"

namespace didodevo {
namespace peer_test {

using glass_testing::CommandOutput;
using glass_testing::OutputLines;

using testing::AddRow;
using testing::Cells;
using testing::DataFolder;

std::string Script(const char* name) { return std::string(GLASS_SOURCE_DIR) + "/tests/platform/xbase/" + name; }

// One table, the rows to put in it, and what the outside index reader must be told about its tags.
struct PeerCase {
  const peldll::TableDesc& desc;
  // A function, not an open table, because Cases() builds every case before the test has created
  // any of the files.
  std::function<std::unique_ptr<peldll::TableObject>()> open;
  std::vector<std::vector<std::pair<const char*, runtime::Value>>> rows;
  // Names are in upper case to match the tags after runtime::Upper. A numeric tag left out of this
  // list would be walked as a text one.
  std::vector<std::string> numericTags;  // tags keyed on a number
};

template <class T>
std::function<std::unique_ptr<peldll::TableObject>()> Opener() {
  return [] { return std::make_unique<T>(); };
}

std::vector<PeerCase> Cases() {
  using R = std::vector<std::pair<const char*, runtime::Value>>;
  // Clients 100 and 12 would sort the wrong way round as unpadded text. The CLISERV keys "    12
  // 7", "    12  70" and "   100   7" walk records 3, 2, 1.
  const std::vector<R> specials = {
      {{"CLIENTREF", 100}, {"SERVICEREF", 7}, {"TYPE", "polish"}, {"AN11", -1}, {"TOUGH15", 12.5}},
      {{"CLIENTREF", 12}, {"SERVICEREF", 70}, {"TYPE", "Arris"}, {"LAM13", 0.5}},
      {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"TYPE", "bevel"}, {"COMMENTS", "first line"}},
  };
  // PRPRODUC puts the product first: product 7 for client 12, product 7 for client 100, then
  // product 70, so the walk is records 3, 1, 2.
  const std::vector<R> prices = {
      {{"CLIENTREF", 100}, {"PRODUCTREF", 7}, {"PRODUCT", "Float"}, {"CASES", 12.5}, {"LABEL10", "Ten"}},
      {{"CLIENTREF", 12}, {"PRODUCTREF", 70}, {"PRODUCT", "Clear"}, {"THICK", 6}, {"MIN9", 4}},
      {{"CLIENTREF", 12}, {"PRODUCTREF", 7}, {"PRODUCT", "bronze"}, {"IGUTOUGH", 99.99}},
  };
  // SERVICE needs at least one row with a STATIONREF and one with a CORVANREF, since the tags on
  // them leave out empty values and the test refuses an empty walk.
  return {
      {SERVICE::Description(),
       Opener<SERVICE>(),
       {{{"SERVICEREF", 30}, {"TYPE", "polish"}, {"STATIONREF", 5}, {"AN95", 7.25}, {"MINPRICE12", 3}},
        {{"SERVICEREF", 10}, {"TYPE", "Arris"}, {"CORVANREF", 9}, {"SERVALOW", true}},
        {{"SERVICEREF", 20}, {"TYPE", "bevel"}, {"STATIONREF", 12}, {"CORVANREF", 3}}},
       {"SERVREF", "CORVANREF"}},
      {SPECIALSERVICE::Description(), Opener<SPECIALSERVICE>(), specials, {"SERVICEREF"}},
      {CLISERVP::Description(), Opener<CLISERVP>(), specials, {}},
      {SPECIALPRICE::Description(), Opener<SPECIALPRICE>(), prices, {"PRCLIREF", "PREF"}},
      {PRICEPEN::Description(), Opener<PRICEPEN>(), prices, {"PRCLIREF", "PREF"}},
      {CLIENTSERVICE::Description(),
       Opener<CLIENTSERVICE>(),
       {{{"SERVICEREF", 3}, {"CLIENTREF", 100}, {"SERVICENAM", "polish"}, {"REFERENCE", "A"}},
        {{"SERVICEREF", 1}, {"CLIENTREF", 12}, {"SERVICENAM", "Arris"}, {"REFERENCE", "z"}},
        {{"SERVICEREF", 2}, {"CLIENTREF", 12}, {"SERVICENAM", "bevel"}, {"REFERENCE", "b"}}},
       {}},
  };
}

TEST(ServicePeers, ReadTheTablesAndWalkEveryTagInOurOrder) {
  DataFolder folder;
  for (const PeerCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.desc.className));
    folder.Create(c.desc);
    // This table stays open while the outside readers run, so they see only what has reached the
    // files by then.
    std::unique_ptr<peldll::TableObject> t = c.open();
    ASSERT_TRUE(t->isOpen());
    for (const auto& row : c.rows) {
      ASSERT_TRUE(peldll::AppendRow(t->table()));
      for (const auto& [column, value] : row) ASSERT_TRUE(t->fieldPut(column, value)) << column;
      ASSERT_TRUE(peldll::Release(t->table()));
    }
    const std::string dbf = t->table().path();

    // python3-dbf: the fields in our order with our types and widths, and every row.
    std::vector<std::string> dump =
        OutputLines(CommandOutput("/usr/bin/python3 " + Script("interop_dbf_dump.py") + " dump " + dbf + " 2>&1"));
    // One line names the fields and each row adds one more. On a mismatch the script is run again
    // to show its output, error text included.
    ASSERT_EQ(dump.size(), 1 + c.rows.size())
        << CommandOutput("/usr/bin/python3 " + Script("interop_dbf_dump.py") + " dump " + dbf + " 2>&1");
    std::string fields = "fields";
    for (const peldll::ColumnDesc& col : c.desc.columns) {
      // The dump gives width and decimals for C and N columns only; columns of other types are
      // compared by name and type.
      fields += "\t" + std::string(col.name) + ":" + col.type;
      if (col.type == 'C' || col.type == 'N')
        fields += ":" + std::to_string(col.width) + ":" + std::to_string(col.decimals);
    }
    EXPECT_EQ(dump[0], fields);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      // Splitting starts with one empty cell and opens another at each tab, so empty cells are
      // kept, even at the end of a line, and the count below holds.
      std::vector<std::string> cells(1);
      for (char ch : dump[1 + r]) {
        if (ch == '\t')
          cells.emplace_back();
        else
          cells.back() += ch;
      }
      // Two cells stand before the first column, so column position 1 is cells[2], and a table of
      // 4 columns gives 6 cells.
      ASSERT_EQ(cells.size(), 2 + c.desc.columns.size());
      // Only the columns that the case filled are compared.
      for (const auto& [column, value] : c.rows[r]) {
        const std::string got = cells[1 + c.desc.ColumnPos(column)];
        // Text is expected at full column width, logic as T or F, and a number with its column's
        // decimals and no blanks around it: 12.5 with two decimals becomes 12.50.
        const std::string want =
            value.isText()    ? runtime::PadR(value.text(), c.desc.columns[c.desc.ColumnPos(column) - 1].width)
            : value.isLogic() ? std::string(value.logic() ? "T" : "F")
                              : runtime::AllTrim(runtime::Str(value.number(), 12,
                                                              c.desc.columns[c.desc.ColumnPos(column) - 1].decimals));
        EXPECT_EQ(got, want) << column;
      }
    }

    // Perl: the same tags (it lists them by name, as the tag directory keeps
    // them), each walked in the order our engine walks it.
    const std::string cdx = glass_testing::CdxBeside(dbf);
    // Looked up from the table's path, so the differing spellings of the index names in the
    // descriptions do not matter here.
    ASSERT_FALSE(cdx.empty());
    std::vector<std::string> peerTags = OutputLines(glass_testing::CdxDump(cdx));
    std::vector<std::string> ours;
    for (const peldll::OrderDesc& o : c.desc.indexes[0].orders) ours.push_back(runtime::Upper(o.tag));
    // Copies are sorted for the comparison, which leaves the walks below in the description's
    // order.
    std::vector<std::string> peerSorted = peerTags, oursSorted = ours;
    std::sort(peerSorted.begin(), peerSorted.end());
    std::sort(oursSorted.begin(), oursSorted.end());
    EXPECT_EQ(peerSorted, oursSorted);
    for (const std::string& tag : ours) {
      const bool numeric = std::find(c.numericTags.begin(), c.numericTags.end(), tag) != c.numericTags.end();
      std::vector<std::string> peerWalk;
      for (const std::string& line : OutputLines(glass_testing::CdxDump(cdx, tag + (numeric ? " N" : " C")))) {
        // The record number is the part of the line before the first tab, and recNo() is turned
        // into text to be compared with it.
        peerWalk.push_back(line.substr(0, line.find('\t')));
      }
      std::vector<std::string> ourWalk;
      ASSERT_TRUE(t->setOrder(tag));
      for (t->goTop(); !t->eof(); t->skip()) ourWalk.push_back(std::to_string(t->recNo()));
      EXPECT_EQ(peerWalk, ourWalk) << "tag " << tag;
      // Two empty walks would compare equal, so every tag must reach at least one row.
      EXPECT_FALSE(ourWalk.empty()) << "tag " << tag;
    }
  }
}

}  // namespace peer_test
}  // namespace didodevo
