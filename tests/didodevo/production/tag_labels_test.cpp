// The labels of a tag-out on a fixture folder: a piece booked out at a
// toughening station prints its tag-out label, an assembly whose available
// count a tag changed prints its assembly label, nothing prints for a tag
// not booked, and a layout named outside the layouts folder is refused.
#include "didodevo/production/windows/tag_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/windows/batch_tagging.h"
#include "didodevo/production/station_tagging.h"
#include "didodevo/data/production/prodbat.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using runtime::Value;
using testing::AddTo;

// Printing runs through two replaced services. The label service notes the item and calls back to
// print, and the printer service notes the layout, so labelled_ and printed_ together show which
// item went out on which layout.
class TagLabels : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&GLASS::Description(), &GCP::Description(), &CLIENT::Description(),
                                       &STOCK::Description(), &SLOTS::Description(), &RACKSLOT::Description()})
      folder_.Create(*d);
    GLASS g;
    AddTo(g, {{"LABELMAX", 0.0}});
    GCP c;
    AddTo(c, {{"DELREF", 1.0}});
    report_ = folder_.path() + "rep/";
    layouts_ = folder_.path() + "layouts/";
    std::filesystem::create_directories(report_);
    std::filesystem::create_directories(layouts_);
    // The content is a dummy, as the printer below only records the layout's name and never reads
    // the file.
    std::ofstream(layouts_ + "tough.rpt") << "x";
    pel3dll::SetRepPath(report_);
    pel3dll::SetRptPath(layouts_);
    printer_.emplace(kLabelRunPrinter, [this](const std::string& layout) { printed_.push_back(layout); });
    // The documents write the item's label rows and hand them to the print.
    label_.emplace(didodevo::orders::kPrintTaggedLabel,
                   [this](int64_t delref, int mode, int count, const std::function<void(int)>& print) {
                     labelled_.push_back(static_cast<double>(delref));
                     EXPECT_EQ(mode, 2) << "printed, not previewed";
                     EXPECT_EQ(count, 1);
                     // Calling back is what leads to the printer service; without it printed_
                     // would stay empty even for a label that was asked for.
                     print(mode);
                     return true;
                   });
    Station(30, {{"LABELFILEO", "tough.rpt"}});
    STATION s;
    AddTo(s, {{"STATIONREF", 50.0},
              {"DESCRIPT", "Assembly"},
              {"STATTYPE", "5"},
              {"STATSEQ", 5.0},
              {"LMOVEMENT", true},
              {"LMONOUT", true}});
  }
  // The service callbacks hold this fixture's address and write to its vectors, so they are
  // dropped here while those members still exist.
  void TearDown() override {
    label_.reset();
    printer_.reset();
    pel3dll::SetRepPath("");
    ProductionFolder::TearDown();
  }
  // Changes settings of a station already in the table. The record is locked before the writes and
  // released after the commit. An ASSERT that fails here leaves only this helper, so the calling
  // test runs on with the old settings.
  static void Station(double station, std::initializer_list<testing::Cell> cells) {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(Value(station)) && s.table().lockRecord());
    for (const testing::Cell& c : cells) ASSERT_TRUE(s.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(s.table().commit().ok() && s.table().unlock());
  }
  std::string report_, layouts_;
  std::vector<std::string> printed_;
  std::optional<gui::ScopedService<void(const std::string&)>> printer_;
  std::optional<gui::ScopedService<bool(int64_t, int, int, const std::function<void(int)>&)>> label_;
  std::vector<double> labelled_;  // the items whose label was asked for
};

TEST_F(TagLabels, ALayoutIsTakenOnlyFromTheLayoutsFolder) {
  // A bare name comes back trimmed but otherwise as stored, while a full path comes back resolved.
  // The expected path is therefore resolved too, or a temporary folder reached through a link
  // would not compare equal.
  const std::string inside = std::filesystem::weakly_canonical(layouts_ + "tough.rpt").string();
  const struct {
    std::string stored, layout;
  } cases[] = {
      {"tough.rpt", "tough.rpt"},
      {"  tough.rpt ", "tough.rpt"},
      {layouts_ + "tough.rpt", inside},
      {layouts_ + "sub/../tough.rpt", inside},
      {layouts_ + "../evil.rpt", ""},
      {folder_.path() + "evil.rpt", ""},
      {"/etc/passwd", ""},
      {"..", ""},
      {"", ""},
  };
  // A path that wanders but ends inside the folder is accepted, as sub/../tough.rpt shows. One
  // that ends outside gives an empty layout, whether it is relative to the folder or absolute.
  for (const auto& c : cases) EXPECT_EQ(StationLabelLayout(c.stored), c.layout) << c.stored;
}

TEST_F(TagLabels, APieceBookedOutAtTheFurnacePrintsItsTagOutLabel) {
  AddItem(500, 1001, 2);
  StationTagging cutting(10, true), furnace(30, true);
  // Cutting has to go first, since its tag-out hands the pieces on that the furnace then books
  // out.
  ASSERT_TRUE(cutting.TagOut(1001, 2).booked);
  EXPECT_EQ(TagOutLabels(cutting, 1001), 0) << "cutting names no tag-out label";
  ASSERT_TRUE(furnace.TagOut(1001, 1).booked);
  EXPECT_EQ(TagOutLabels(furnace, 1001), 1);
  EXPECT_EQ(printed_, std::vector<std::string>{"tough.rpt"});
  StationTagging whole(30, false);
  EXPECT_EQ(TagOutLabels(whole, 1001), 0) << "only by piece";
  // A path that climbs out of the layouts folder; short, so it fits the column from any folder.
  Station(30, {{"LABELFILEO", "../evil.rpt"}});
  // Earlier messages are cleared so that the count of one below belongs to the refused layout
  // alone.
  sink_.shown.clear();
  EXPECT_EQ(TagOutLabels(furnace, 1001), 0);
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_NE(sink_.shown[0].find("Not In The Layouts Folder - Label Not Printed"), std::string::npos);
  // Still the one label from before, so the refused layout never reached the printer.
  EXPECT_EQ(printed_.size(), 1u);
}

TEST_F(TagLabels, AnAssemblyMadeAvailablePrintsItsLabelOnlyWhenBooked) {
  // The layout comes from the station that tags the piece out, here cutting, and not from assembly
  // station 50 where the assembly is made.
  Station(10, {{"LASLABEL", true}, {"LABELFILE", "assem.rpt"}});
  {
    INVOICE inv;
    AddTo(inv, {{"ORDER", 900.0}});
    DELIVERY d;
    AddTo(d, {{"ORDER", 900.0},
              {"DELREF", 9000.0},
              {"TRANTYPE", 3.0},  // order goods: only those get labels
              {"PIECES", 2.0},
              {"ASSEMSTAT", 50.0},
              {"ASREQ", 2.0}});
    // The two components of assembly 9000. 9002 already has 2 pieces available at assembly and
    // 9001 has none, so 9001 holds the assembly back, and one piece of it leaving cutting is
    // enough to change the assembly's count.
    for (double c : {9001.0, 9002.0}) {
      AddTo(d, {{"ORDER", 900.0},
                {"DELREF", c},
                {"DELREFA", 9000.0},
                {"ITEMFLAG", true},
                {"PIECES", 2.0},
                {"CUTSTAT", 10.0},
                {"ASSEMSTAT", 50.0},
                {"CSAVAIL", 2.0},
                {"ASREQ", 2.0},
                {"ASAVAIL", c == 9002 ? 2.0 : 0.0},
                {"STATCURR", 10.0}});
    }
  }  // the fixture's records are let go
  StationTagging cutting(10, true);
  ASSERT_TRUE(cutting.TagOut(9001, 1).booked) << (sink_.shown.empty() ? "" : sink_.shown.back());
  EXPECT_EQ(cutting.assembliesChanged(), std::vector<double>{9000});
  EXPECT_EQ(TagOutLabels(cutting, 9001), 1);
  EXPECT_EQ(printed_, std::vector<std::string>{"assem.rpt"});
  EXPECT_EQ(labelled_, std::vector<double>{9000}) << "the assembly's own label";
  // 9001 started with 2 pieces at cutting and one has gone, so 5 is more than the 1 left.
  EXPECT_FALSE(cutting.TagOut(9001, 5).booked) << "more than available";
  // The list belongs to the latest tag and does not add up over tags: 9000 from the booking before
  // is gone.
  EXPECT_TRUE(cutting.assembliesChanged().empty()) << "a refused tag changes no assembly";
}

// A furnace batch tagged completed prints each booked row's tag-out label
// under the row's own reference.
TEST_F(TagLabels, ABatchTaggedCompletedPrintsEachRowsLabel) {
  folder_.Create(PRODBAT::Description());
  {
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 901.0}, {"STATIONREF", 30.0}});
  }
  for (double ref : {1001.0, 1002.0}) {
    AddItem(500 + ref, ref, 2);
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(ref)) && d.table().lockRecord());
    // PRODBATCHT ties the item to batch 901, and TSAVAIL makes its 2 pieces available at the
    // furnace directly, so no cutting tag-out is needed first.
    ASSERT_TRUE(d.fieldPut("PRODBATCHT", 901.0) && d.fieldPut("TSAVAIL", 2.0) && d.table().commit().ok());
    ASSERT_TRUE(d.table().unlock());
  }
  PRODBAT b;
  ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(901.0)));
  const BatchTagResult r = TAGBATCH(b, false);
  // The count is of rows, not pieces: two items of 2 pieces each give 2, not 4.
  EXPECT_EQ(r.booked, 2);
  EXPECT_EQ(printed_.size(), 2u) << "one label a row booked";
  EXPECT_EQ(labelled_, (std::vector<double>{1001, 1002})) << "each under its row's own reference";
  // This message would mean that a label was looked up under a reference that is no item's.
  EXPECT_TRUE(std::find(sink_.shown.begin(), sink_.shown.end(), "Label Not Printed - Item Seek Failed") ==
              sink_.shown.end());
}

}  // namespace
}  // namespace didodevo::production
