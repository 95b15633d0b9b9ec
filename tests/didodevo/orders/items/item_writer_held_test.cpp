// An item save while another workstation holds one of its tables
// exclusively (a Re-index or a Pack holds each table so in turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "didodevo/data/orders/construc.h"
#include "didodevo/orders/item_writer.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/damaged_index.h"
#include "tests/support/foreign_change.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/support/refused_table.h"
#include "platform/os/file_spec.h"

namespace items_testing {
namespace {

namespace items = didodevo::orders::items;

class HeldTable : public ItemsFolder {
 protected:
  // Two toughened items with edging and holes on order 100, the way the
  // item form saves them, through writer.
  items::ItemWriteResult SaveWith(items::ItemWriter& writer) {
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    didodevo::CLIENTPARENT client;
    (void)(header.setOrder("IORDER") && header.seek(runtime::Value(100.0)));
    (void)(client.setOrder("CLREF") && client.seek(runtime::Value(7.0)));
    items::ItemWriteRequest request;
    items::ServiceRow edging;
    edging.SERVICEREF = 20;
    edging.EDGES = 4;
    items::ServiceRow holes;
    holes.SERVICEREF = 21;
    holes.UNITS = 2;
    request.services = {edging, holes};
    request.rates = kRates;
    request.today = runtime::Date::FromYmd(2027, 1, 4);
    return writer.ITEMSAVETEMPLATE(lines, services, header, &client,
                                   {Row(2, 5, 2, 1200, 800, 90), Row(1, 1, 1, 900, 600, 60)}, request);
  }
};

// Each table the save reads or writes, held in turn: the save is refused
// whole before anything is written, naming the table; once it is free the
// same writer saves, its tables opened again.
TEST_F(HeldTable, ASaveBesideATableHeldExclusivelyIsRefusedWholeNamingItAndSavesOnceItIsFree) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  const peldll::TableDesc* held[] = {&didodevo::INVOICE::Description(),
                                     &didodevo::DELIVERYBASE::Description(),
                                     &didodevo::DELSERV::Description(),
                                     &didodevo::CLIENT::Description(),
                                     &didodevo::GCP::Description(),
                                     &didodevo::GLASS::Description(),
                                     &didodevo::STOCK::Description(),
                                     &didodevo::SERVICE::Description(),
                                     &didodevo::SPECIALSERVICE::Description(),
                                     &didodevo::SPECIALPRICE::Description(),
                                     &didodevo::DELSERVSTOCK::Description(),
                                     &didodevo::PSTREAM::Description(),
                                     &didodevo::STATION::Description()};
  // What a save makes with every table free.
  {
    items::ItemWriter writer;
    ASSERT_TRUE(SaveWith(writer).ok);
  }
  const int items = Count<didodevo::DELIVERY>(), lines = Count<didodevo::DELSERV>();
  ASSERT_EQ(items, 2);
  ASSERT_GE(lines, 4) << "each item with its edging and holes";
  int saves = 1;
  for (const peldll::TableDesc* d : held) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    const double counter = Counter();
    glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
    ASSERT_TRUE(other.held());
    items::ItemWriter writer;  // opened while the table is held
    const items::ItemWriteResult refused = SaveWith(writer);
    EXPECT_FALSE(refused.ok) << "saved beside a held " << name;
    EXPECT_NE(refused.message.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
        << refused.message;
    EXPECT_TRUE(refused.delrefs.empty());
    other.release();
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{})
        << "a refused save wrote";
    EXPECT_EQ(Counter(), counter);

    const items::ItemWriteResult again = SaveWith(writer);
    ASSERT_TRUE(again.ok) << again.message;
    ++saves;
    EXPECT_EQ(Count<didodevo::DELIVERY>(), saves * items);
    EXPECT_EQ(Count<didodevo::DELSERV>(), saves * lines);
    FreshTotals(100);
  }
}

// Each table the save reads or writes moved out of the folder in turn
// (deleted by hand, left out of a restore): the save is refused whole,
// naming it as missing, and nothing is written; an item is never saved
// without its services or its tax for want of a table.
TEST_F(HeldTable, ASaveBesideATableMissingFromTheFolderIsRefusedNamingIt) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  const peldll::TableDesc* missing[] = {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
                                        &didodevo::DELSERV::Description(), &didodevo::CLIENT::Description(),
                                        &didodevo::GCP::Description(),     &didodevo::GLASS::Description(),
                                        &didodevo::SERVICE::Description(), &didodevo::STATION::Description()};
  for (const peldll::TableDesc* d : missing) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    const glass_testing::MissingTable gone(folder_.path(), d->Spec().file);
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    items::ItemWriter writer;
    const items::ItemWriteResult refused = SaveWith(writer);
    EXPECT_FALSE(refused.ok) << "saved without " << name;
    EXPECT_NE(refused.message.find("File : " + name + " Is Missing From The Data Folder - Run glass-setup --check"),
              std::string::npos)
        << refused.message;
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{})
        << "a refused save wrote";
  }
  items::ItemWriter writer;
  EXPECT_TRUE(SaveWith(writer).ok) << "every table back";
}

// The tables of item numbers without a tag, which the item number's take
// opens by their paths (purchase order lines, a made-up product's parts):
// one missing from a folder whose own list names it refuses the save naming
// it, nothing written, for a number it holds could be given again; a folder
// without a list reads it as empty, as it always has.
TEST_F(HeldTable, ASaveBesideATableOfItemNumbersMissingFromTheFolderIsRefusedNamingIt) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  folder_.Create(didodevo::CONSTRUC::Description());
  folder_.Create(xbase::TableSpec{"items.DBF", {{"DELREF", 'N', 8, 0}}, {}});
  for (const auto& [file, name] : {std::pair{"CONSTRUC.DBF", "CONSTRUC"}, std::pair{"items.DBF", "ITEMS"}}) {
    SCOPED_TRACE(name);
    const glass_testing::MissingTable gone(folder_.path(), file);
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    items::ItemWriter writer;
    const items::ItemWriteResult refused = SaveWith(writer);
    EXPECT_FALSE(refused.ok) << "saved without " << name;
    EXPECT_NE(refused.message.find(std::string("File : ") + name +
                                   " Is Missing From The Data Folder - Run glass-setup --check"),
              std::string::npos)
        << refused.message;
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{})
        << "a refused save wrote";
  }
  const glass_testing::MissingTable gone(folder_.path(), "CONSTRUC.DBF", glass_testing::MissingTable::kUnlisted);
  items::ItemWriter writer;
  EXPECT_TRUE(SaveWith(writer).ok) << "a folder without its list";
}

// Rows the services file holds past its header's count (another program
// stopped between its rows and its count): the save is refused with that
// reason, naming the file, not as a file in use elsewhere, and nothing of
// it is written.
TEST_F(HeldTable, RowsPastTheServicesCountAreToldAsThatAndNothingIsSaved) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  {
    items::ItemWriter writer;
    ASSERT_TRUE(SaveWith(writer).ok);
  }
  const std::string dbf = os::FindFileNoCase(folder_.path() + didodevo::DELSERV::Description().Spec().file);
  ASSERT_FALSE(dbf.empty());
  {
    // The header counts one row fewer than the file holds.
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    char count[4];
    f.seekg(4);
    f.read(count, 4);
    count[0] = static_cast<char>(count[0] - 1);
    f.seekp(4);
    f.write(count, 4);
  }
  const int items = Count<didodevo::DELIVERY>();
  const std::string services =
      glass_testing::FolderTableFiles(folder_.path()).at(std::filesystem::path(dbf).filename());
  items::ItemWriter writer;
  const items::ItemWriteResult refused = SaveWith(writer);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message.find("Already in Use"), std::string::npos) << refused.message;
  EXPECT_NE(refused.message.find("DELSERV"), std::string::npos) << refused.message;
  EXPECT_NE(refused.message.find("records past the"), std::string::npos) << refused.message;
  EXPECT_EQ(Count<didodevo::DELIVERY>(), items) << "an item saved without its services";
  EXPECT_EQ(glass_testing::FolderTableFiles(folder_.path()).at(std::filesystem::path(dbf).filename()), services)
      << "written over the rows past the count";
}

// The counter's record cannot be written (a full disk): the refusal says
// which file and why, and nothing of the save is written.
TEST_F(HeldTable, ACounterThatCannotBeWrittenIsToldWithItsFile) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
  items::ItemWriteResult res;
  {
    const glass_testing::RefusedTable full("GCP.DBF");
    items::ItemWriter writer;
    res = SaveWith(writer);
  }
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.message, "Item Did Not Save - The Item Number Counter Could Not Be Written - File : GCP : Disk Full");
  EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{});
}

// A save refused after its items were appended (their service lines could
// not be written, as on a full disk) leaves every record file as it was up
// to its header's count, the items' tags holding just what the records
// give, and the counter where it stood: no deleted blank item, no number
// passed over. (Past the count the file keeps the deleted blanks the next
// items take, as others read it in place; an index file's version counters
// move on with every write, so that other workstations read it afresh: its
// bytes are not compared.)
TEST_F(HeldTable, ASaveRefusedAfterItsAppendLeavesTheRecordsAndTheCounterAsTheyWere) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  {
    items::ItemWriter writer;
    ASSERT_TRUE(SaveWith(writer).ok);
  }
  const double start = Counter();
  // A table's bytes up to the end of the records its header counts.
  const auto counted = [](const std::string& bytes) {
    if (bytes.size() < 12) return bytes;
    const auto byte = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])); };
    const uint64_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const uint64_t end = (byte(8) | byte(9) << 8) + count * (byte(10) | byte(11) << 8);
    return bytes.substr(0, std::min<uint64_t>(end, bytes.size()));
  };
  const auto records = [&] {
    std::map<std::string, std::string> files = glass_testing::FolderTableFiles(folder_.path());
    std::erase_if(files, [](const auto& f) { return runtime::Upper(f.first).ends_with(".CDX"); });
    for (auto& [name, bytes] : files)
      if (runtime::Upper(name).ends_with(".DBF")) bytes = counted(bytes);
    return files;
  };
  // Refused twice running: the second on the numbers the first gave back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::map<std::string, std::string> before = records();
    const double counter = Counter();
    const int items = Count<didodevo::DELIVERY>();
    items::ItemWriter writer;
    items::ItemWriteResult res;
    {
      const glass_testing::RefusedTable lines("DELSERV.DBF");
      res = SaveWith(writer);
    }
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(records(), before) << "a refused save left rows behind";
    EXPECT_EQ(Counter(), counter);
    didodevo::DELIVERY delivery;
    for (int n = 1; n <= delivery.orderCount(); ++n) EXPECT_TRUE(delivery.table().checkOrder(n).ok()) << n;
    EXPECT_TRUE(delivery.table().checkRowsPastCount().ok()) << delivery.table().checkRowsPastCount().message();
    EXPECT_EQ(Count<didodevo::DELIVERY>(), items);
  }
  items::ItemWriter writer;
  const items::ItemWriteResult saved = SaveWith(writer);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(Counter(), start + 2) << "the next save takes the numbers given back";
}

// After a day's work, once every tag was found whole and kept so, an
// index put back in place (a damaged or older copy, `cp -p`: the same
// file, its times set back) lacking one entry of the order's items or
// their service lines, its version counters as they were: the next item
// saved into the order is refused naming the table, nothing written, or
// saved as over the same rows with the index built again, the order
// totalled from every row.
TEST_F(HeldTable, ASaveOverAnIndexPutBackLackingAnEntryWithItsCountersAndTimesAsTheyWereIsRefusedOrRight) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  {
    items::ItemWriter writer;
    ASSERT_TRUE(SaveWith(writer).ok);
  }
  const auto first = [&](const std::string& file, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(os::FindFileNoCase(folder_.path() + file), {.readOnly = true, .structuralIndex = false}).ok());
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && t.fieldGet(t.fieldPos(column)).number() != 0) return r;
    ADD_FAILURE() << "no row of " << file << " with " << column;
    return 0u;
  };
  const struct {
    const char* table;
    const char* cdx;
    const char* tag;
    const char* column;  // the first row holding one is left out
  } cases[] = {
      {"DELIVERY.DBF", "DELIVERY.CDX", "DORDER", "ORDER"},
      {"DELIVERY.DBF", "DELIVERY.CDX", "DORDERF", "ORDER"},
      {"DELSERV.DBF", "DELSERV.CDX", "DELSERV", "DELREF"},
      {"DELSERV.DBF", "DELSERV.CDX", "DELSTAT", "STATIONREF"},
  };
  glass_testing::ForeignChange other(folder_.path());
  for (const auto& c : cases) {
    const uint32_t record = first(c.table, c.column);
    other.Run(
        std::string("a save over ") + c.tag + " lacking record " + std::to_string(record), c.table,
        [&] {
          return glass_testing::TakeEntryOut(os::FindFileNoCase(folder_.path() + c.cdx), c.tag, record,
                                             glass_testing::IndexLeft::kAsItWas);
        },
        [&] {
          items::ItemWriter writer;
          const items::ItemWriteResult saved = SaveWith(writer);
          std::string delrefs;
          for (const int64_t d : saved.delrefs) delrefs += " " + std::to_string(d);
          // The damaged table is the reason given, never the item counter.
          EXPECT_EQ(saved.message.find("Counter"), std::string::npos) << saved.message;
          return glass_testing::SweepOutcome{saved.ok ? "saved" + delrefs : "not saved", saved.message};
        });
  }
}

}  // namespace
}  // namespace items_testing
