// The descriptions of the service and price tables: files, labels, tags in
// order with their keys and conditions, the column formats, and what a
// table opened from its description selects and where it stands.
#include <gtest/gtest.h>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/cservice.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/table_subsystems.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace didodevo {
namespace layout_test {

using testing::AddRow;
using testing::DataFolder;

// One expected tag. Key and condition are index expressions held as text, so their spacing and
// letter case are part of what is compared.
struct TagRow {
  const char* tag;
  const char* key;
  const char* condition;
};
struct TableCase {
  const peldll::TableDesc& desc;
  const char* label;
  const char* dbf;
  size_t columns;
  // Compared letter for letter; some tables name their index with an extension and some without.
  const char* indexFile;
  // Listed in the description's order, because the first tag is the one a table opens on.
  std::vector<TagRow> tags;
};

std::vector<TableCase> Cases() {
  return {
      {SERVICE::Description(),
       "Service",
       "SERVICE.dbf",
       213,
       "SERVICE.CDX",
       {{"SERVICE", "upper(TYPE)", ""},
        {"SERVREF", "SERVICEREF", ""},
        {"STATIONREF", "str(stationref,6) + upper(type)", ".not. empty(stationref)"},
        {"CORVANREF", "corvanref", ".not. empty(corvanref)"}}},
      {SPECIALSERVICE::Description(),
       "SpecialService",
       "CLISERV.dbf",
       20,
       "CLISERV.CDX",
       {{"CLISERV", "STR(CLIENTREF,6)+str(serviceref,4)", ""},
        {"serviceref", "serviceref", ""},
        {"clialpha", "str(clientref,6) + upper(type)", ""}}},
      {CLISERVP::Description(),
       "CLISERVP",
       "CLISERVP.dbf",
       20,
       "CLISERVP",
       {{"CLISERVS", "STR(CLIENTREF,6)+TYPE", ""}, {"CLISERVR", "STR(CLIENTREF,6)+STR(SERVICEREF,4)", ""}}},
      {SPECIALPRICE::Description(),
       "SpecialPrice",
       "PRICES.dbf",
       61,
       "prices.CDX",
       {{"PRCLIREF", "CLIENTREF", ""},
        {"PRPROREF", "STR(CLIENTREF,6)+PRODUCT+STR(THICK,5.2)", ""},
        {"PRPRODUC", "STR(PRODUCTREF,4) + STR(CLIENTREF,6)", ""},
        {"PREF", "productref", ""}}},
      {PRICEPEN::Description(),
       "pricepen",
       "pricepen.dbf",
       61,
       "PRICEPEN",
       {{"PRCLIREF", "CLIENTREF", ""},
        {"PRPROREF", "STR(CLIENTREF,6)+PRODUCT+STR(THICK,5.2)", ""},
        {"PRPRODUC", "STR(PRODUCTREF,4) + STR(CLIENTREF,6)", ""},
        {"PREF", "productref", ""}}},
      {CLIENTSERVICE::Description(),
       "ClientService",
       "CService.dbf",
       4,
       "CService",
       {{"clientref", "str(clientref,6) + upper(servicenam)", ""},
        {"reference", "str(clientref,6) + upper(reference)", ""}}},
  };
}

TEST(ServiceTables, FilesLabelsAndTagsInOrder) {
  for (const TableCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.desc.label().caption, c.label);
    EXPECT_EQ(c.desc.label().helpContext, c.label);
    EXPECT_EQ(c.desc.Spec().file, c.dbf);
    EXPECT_EQ(c.desc.columns.size(), c.columns);
    EXPECT_TRUE(c.desc.shared);
    // Order 1 is the first tag; the opening tests further down see it as the active order of a
    // newly opened table.
    EXPECT_EQ(c.desc.order, 1);
    ASSERT_EQ(c.desc.indexes.size(), 1u);
    EXPECT_EQ(c.desc.indexes[0].file, c.indexFile);
    EXPECT_EQ(c.desc.indexes[0].folder, "");
    // The counts must agree before the loop pairs tag i of the description with row i of the case.
    ASSERT_EQ(c.desc.indexes[0].orders.size(), c.tags.size());
    for (size_t i = 0; i < c.tags.size(); ++i) {
      const peldll::OrderDesc& o = c.desc.indexes[0].orders[i];
      EXPECT_EQ(o.tag, c.tags[i].tag);
      EXPECT_EQ(o.key, c.tags[i].key);
      EXPECT_EQ(o.condition, c.tags[i].condition);
      EXPECT_TRUE(o.ascending);
    }
    // Tables are found by label, not by file name: the table kept in CLISERV.dbf is looked up as
    // SpecialService.
    EXPECT_NE(ProgramTables().Find(c.label), nullptr) << "registered";
  }
}

TEST(ServiceTables, OwnFormatsFollowTheLabelRule) {
  struct Prefix {
    // Held by reference so that the loop below can recognise the service table by its address; a
    // copy would lose the "Station" exception.
    const peldll::TableDesc& desc;
    const char* help;
  } prefixes[] = {
      {SERVICE::Description(), "Service_"},   {SPECIALSERVICE::Description(), "SpecialService_"},
      {CLISERVP::Description(), "CLISERVP_"}, {SPECIALPRICE::Description(), "SpecialPrice_"},
      {PRICEPEN::Description(), "pricepen_"}, {CLIENTSERVICE::Description(), "ClientService_"},
  };
  for (const Prefix& p : prefixes) {
    for (const peldll::ColumnDesc& c : p.desc.columns) {
      const peldll::ColumnFormat& f = c.format;
      const std::string name(c.name);
      // A format carries its own type, width and decimals beside the column's, so a change made to
      // only one of them fails here.
      EXPECT_EQ(f.type, c.type) << name;
      EXPECT_EQ(f.width, c.width) << name;
      EXPECT_EQ(f.decimals, c.decimals) << name;
      // Every column keeps its own label, on a shared format too; the
      // service's station alone is captioned "Station".
      const bool station = &p.desc == &SERVICE::Description() && name == "STATIONREF";
      EXPECT_EQ(f.label.name, c.name) << name;
      // The caption keeps the first letter and lowers the rest, so ALLOWS1 becomes Allows1.
      EXPECT_EQ(f.label.caption, station ? "Station" : name.substr(0, 1) + runtime::Lower(name.substr(1))) << name;
      // The help context joins the table's prefix to the column name in its own case, as in
      // Service_ALLOWS1.
      EXPECT_EQ(f.label.helpContext, p.help + name) << name;
      // A picture comes from a family only.
      if (!f.picture.empty()) {
        // This accepts any of the four families for any column; which column belongs to which
        // family is checked for SERVICE in the next test.
        EXPECT_TRUE(f.picture == peldll::Numeric2.picture || f.picture == peldll::Numeric4.picture ||
                    f.picture == peldll::Numeric6.picture || f.picture == peldll::Percent72.picture)
            << name << " " << f.picture;
      }
    }
  }
}

TEST(ServiceTables, SharedFormatsWhereTheFamiliesSayAndNowhereElse) {
  // The family shows in the picture it gives; the label stays the column's.
  std::vector<std::string> percent, other;
  // Names are collected in column order, so the comparisons below check the sequence as well as
  // the membership.
  for (const peldll::ColumnDesc& c : SERVICE::Description().columns) {
    if (c.format.picture == peldll::Percent72.picture)
      percent.push_back(std::string(c.name));
    else if (!c.format.picture.empty())
      other.push_back(std::string(c.name) + ":" + std::string(c.format.picture));
  }
  // The family stops partway through level 2 of the AN cells: AN24 is the last one in it and AN25
  // is already outside.
  std::vector<std::string> expected = {"AN11", "AN12", "AN13", "AN14", "AN15", "AN21", "AN22", "AN23", "AN24"};
  for (const char* k : {"SUPANN", "SUPLAM", "SUPTOUGH"}) {
    for (int b = 1; b <= 5; ++b) expected.push_back(k + std::to_string(b));
  }
  // Nine AN cells, fifteen SUP cells and twelve MINPRICE cells make 36 names.
  for (int n = 1; n <= 12; ++n) expected.push_back("MINPRICE" + std::to_string(n));
  EXPECT_EQ(percent, expected);
  // Every other SERVICE column with a picture, written as name:picture. Giving a further column a
  // picture means adding it here or to the list above.
  EXPECT_EQ(other, (std::vector<std::string>{"SERVICEREF:9999", "ALLOWS1:99", "ALLOWS2:99", "ALLOWS3:99", "ALLOWS4:99",
                                             "ALLOWS5:99", "PRICING:99", "STATIONREF:999,999", "STATIONT:999,999"}));
  EXPECT_EQ(SERVICE_AN24.picture, "9,999.99");
  EXPECT_EQ(SERVICE_AN25.picture, "");
  EXPECT_EQ(SERVICE_ALLOWS1.label.caption, "Allows1");
  EXPECT_EQ(SERVICE_ALLOWS1.label.helpContext, "Service_ALLOWS1");
  EXPECT_EQ(SERVICE_STATIONREF.label.caption, "Station");
  // A column on the shared Character50 format takes its width from there but keeps its own caption
  // and help context.
  EXPECT_EQ(SPECIALPRICE_PRODUCT.label.caption, "Product");
  EXPECT_EQ(SPECIALPRICE_PRODUCT.width, peldll::Character50.width);
  EXPECT_EQ(PRICEPEN_PRODUCT.label.helpContext, "pricepen_PRODUCT");
}

// The families' positions in SERVICE, as the table's formulas give them.
TEST(ServiceTables, MatrixCellsStandWhereTheFormulasPutThem) {
  const peldll::TableDesc& d = SERVICE::Description();
  // Positions count from 1, and each block is laid out level by level with five bands to a level.
  // AN32 stands at 7 + 5*2 + 1 = 18, LAM22 at 59 + 5 + 1 = 65 and TOUGH95 at 113 + 40 + 4 = 157.
  for (int l = 1; l <= 9; ++l) {
    for (int b = 1; b <= 5; ++b) {
      const std::string lb = std::to_string(l) + std::to_string(b);
      EXPECT_EQ(d.ColumnPos("AN" + lb), 7 + 5 * (l - 1) + (b - 1));
      EXPECT_EQ(d.ColumnPos("LAM" + lb), 59 + 5 * (l - 1) + (b - 1));
      EXPECT_EQ(d.ColumnPos("TOUGH" + lb), 113 + 5 * (l - 1) + (b - 1));
    }
  }
  // The single runs of five stand around the blocks: ALLOWS1 to ALLOWS5 take 2 to 6, just before
  // AN11 at 7, and ANM10 to ANM50 take 52 to 56, just after AN95 at 51.
  for (int b = 1; b <= 5; ++b) {
    EXPECT_EQ(d.ColumnPos("ALLOWS" + std::to_string(b)), 1 + b);
    EXPECT_EQ(d.ColumnPos("ANM" + std::to_string(b) + "0"), 51 + b);
    EXPECT_EQ(d.ColumnPos("TOUGHM" + std::to_string(b) + "0"), 157 + b);
    EXPECT_EQ(d.ColumnPos("MACREFT" + std::to_string(b)), 171 + b);
    EXPECT_EQ(d.ColumnPos("SUPTOUGH" + std::to_string(b)), 196 + b);
  }
  // MINPRICE12 lands on 213, the last of the table's 213 columns.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(d.ColumnPos("MINPRICE" + std::to_string(n)), 201 + n);
}

TEST(ServiceTables, LiveAndPendingStockPricesHaveTheSameColumnsInAnotherOrder) {
  const peldll::TableDesc& live = SPECIALPRICE::Description();
  const peldll::TableDesc& pending = PRICEPEN::Description();
  ASSERT_EQ(live.columns.size(), pending.columns.size());
  // Columns are matched by name because their positions differ. With equal counts, finding every
  // live name also leaves no extra column on the pending side.
  for (const peldll::ColumnDesc& c : live.columns) {
    const int pos = pending.ColumnPos(c.name);
    // ColumnPos gives 0 for an unknown name, and pos - 1 would then index before the first column.
    ASSERT_NE(pos, 0) << c.name;
    const peldll::ColumnDesc& p = pending.columns[pos - 1];
    EXPECT_EQ(std::tie(p.type, p.width, p.decimals), std::tie(c.type, c.width, c.decimals)) << c.name;
  }
  // A row copied between the two tables by position would put values in the wrong columns: PRODUCT
  // is column 3 in one and 45 in the other. Agreement on a single column such as SHEETS proves
  // nothing about the rest.
  EXPECT_EQ(live.ColumnPos("CLIENTREF"), 1);
  EXPECT_EQ(pending.ColumnPos("CLIENTREF"), 2);
  EXPECT_EQ(live.ColumnPos("PRODUCT"), 3);
  EXPECT_EQ(pending.ColumnPos("PRODUCT"), 45);
  EXPECT_EQ(live.ColumnPos("LABEL2"), 12);
  EXPECT_EQ(pending.ColumnPos("LABEL2"), 11);
  EXPECT_EQ(live.ColumnPos("SHEETS"), pending.ColumnPos("SHEETS"));
}

class OpenedTables : public ::testing::Test {
 protected:
  DataFolder folder_;
};

TEST_F(OpenedTables, OpenOnTheirFirstTagAtTheFirstKey) {
  // The files have to exist before a SERVICE is constructed, since the constructor opens them.
  folder_.Create(SERVICE::Description());
  {
    // This handle goes out of scope before the next one opens, so the checks below see the
    // position a table has on opening, not the one left by adding rows.
    SERVICE s;
    AddRow(s, {{"SERVICEREF", 2}, {"TYPE", "polish"}});
    AddRow(s, {{"SERVICEREF", 1}, {"TYPE", "Arris"}, {"STATIONREF", 4}});
    AddRow(s, {{"SERVICEREF", 3}, {"TYPE", "BEVEL"}, {"CORVANREF", 77}});
  }
  SERVICE s;
  EXPECT_EQ(s.orderNumber(), 1);
  EXPECT_EQ(s.table().orderName(), "SERVICE");
  // The key upper(TYPE) sorts ARRIS, BEVEL, POLISH, so the row added second comes first although
  // its name is in mixed case.
  EXPECT_EQ(runtime::Trim(s.fieldGet("TYPE").text()), "Arris");
  // Only services with a station, and only those with a shared number, are in their tags.
  ASSERT_TRUE(s.setOrder("stationref"));
  EXPECT_EQ(s.keyCount(), 1u);
  // The key is six places of station number and then the upper-cased name. The text sought stops
  // before the blanks that pad the name, and still matches on its leading part.
  EXPECT_TRUE(s.seek(runtime::Value("     4ARRIS")));
  ASSERT_TRUE(s.setOrder("corvanref"));
  EXPECT_EQ(s.keyCount(), 1u);
  // The corvanref key is a bare number, so it is sought with a number instead of padded text.
  EXPECT_TRUE(s.seek(77.0));
  EXPECT_EQ(s.fieldGet("SERVICEREF").number(), 3);
}

TEST_F(OpenedTables, ClientServiceCodesOrderByClientThenNameWhateverItsCase) {
  folder_.Create(CLIENTSERVICE::Description());
  {
    CLIENTSERVICE t;
    AddRow(t, {{"CLIENTREF", 100}, {"SERVICEREF", 1}, {"SERVICENAM", "polish"}, {"REFERENCE", "Z9"}});
    AddRow(t, {{"CLIENTREF", 7}, {"SERVICEREF", 2}, {"SERVICENAM", "Zed"}, {"REFERENCE", "A1"}});
    AddRow(t, {{"CLIENTREF", 100}, {"SERVICEREF", 3}, {"SERVICENAM", "Arris"}, {"REFERENCE", "b2"}});
    AddRow(t, {{"CLIENTREF", 100}, {"SERVICEREF", 4}, {"SERVICENAM", "ARRIS"}, {"REFERENCE", "B1"}});
  }
  CLIENTSERVICE t;
  // The description spells this tag in lower case; the open table reports it in upper case.
  EXPECT_EQ(t.table().orderName(), "CLIENTREF");
  std::vector<double> walked;
  for (t.goTop(); !t.eof(); t.skip()) walked.push_back(t.fieldGet("SERVICEREF").number());
  // Client 7 (padded to six) before 100; equal upper-cased names in the order added.
  EXPECT_EQ(walked, (std::vector<double>{2, 3, 4, 1}));
  ASSERT_TRUE(t.setOrder("reference"));
  walked.clear();
  for (t.goTop(); !t.eof(); t.skip()) walked.push_back(t.fieldGet("SERVICEREF").number());
  // Client 7 comes first again through its number. Within client 100 the upper-cased references
  // run B1, B2, Z9, which are services 4, 3 and 1.
  EXPECT_EQ(walked, (std::vector<double>{2, 4, 3, 1}));
}

TEST_F(OpenedTables, TypedAccessorsReadTheirKindsAndRefuseWhatDoesNotFit) {
  folder_.Create(SPECIALSERVICE::Description());
  SPECIALSERVICE t;
  // The accessors work on the current row, so one is appended before any value is written, and it
  // is released at the end.
  ASSERT_TRUE(peldll::AppendRow(t.table()));
  // Given a value, an accessor writes it and returns whether it fitted; without one it reads the
  // cell.
  EXPECT_TRUE(t.CLIENTREF(12));
  EXPECT_TRUE(t.AN12(12.5));
  EXPECT_TRUE(t.TYPE("Arris"));
  EXPECT_TRUE(t.AN13(-1.0));
  EXPECT_EQ(t.CLIENTREF(), 12L);
  EXPECT_DOUBLE_EQ(t.AN12(), 12.5);
  EXPECT_DOUBLE_EQ(t.AN13(), -1);
  // Text comes back padded with blanks to the column's fifteen characters.
  EXPECT_EQ(t.TYPE(), "Arris" + std::string(10, ' '));
  // Too wide: refused, and the cell keeps what it held.
  EXPECT_FALSE(t.AN12(10000.0));
  EXPECT_DOUBLE_EQ(t.AN12(), 12.5);
  // With two decimals, -1000.00 needs eight characters, as 10000.00 does. The widest values
  // accepted below, 9999.99 and -999.99, need seven.
  EXPECT_FALSE(t.AN14(-1000.0));
  // Seven digits do not fit a client number of six.
  EXPECT_FALSE(t.CLIENTREF(1000000));
  EXPECT_EQ(t.CLIENTREF(), 12L);
  // The accessor refuses sixteen characters instead of cutting them; shortening is left to
  // SpecialServiceType.
  EXPECT_FALSE(t.TYPE("Sixteen letters!"));
  EXPECT_EQ(t.TYPE(), "Arris" + std::string(10, ' '));
  // The form stores a longer service name cut to the column on purpose.
  EXPECT_TRUE(t.TYPE(SpecialServiceType("Arris and polish all edges")));
  EXPECT_EQ(t.TYPE(), "Arris and polis");
  // The helper also strips trailing blanks from a name that is short enough.
  EXPECT_EQ(SpecialServiceType("Arris   "), "Arris");
  EXPECT_TRUE(t.TYPE("Façade polishés"));  // fifteen characters, seventeen bytes
  EXPECT_EQ(t.TYPE(), "Façade polishés");
  // One letter more makes sixteen characters. The limit counts characters, so accented letters use
  // up no extra room.
  EXPECT_FALSE(t.TYPE("Façade polishées"));
  EXPECT_TRUE(t.AN15(9999.99));
  EXPECT_TRUE(t.AN15(-999.99));
  ASSERT_TRUE(peldll::Release(t.table()));
}

}  // namespace layout_test
}  // namespace didodevo
