// The list of services through the real window: its columns, the page
// commands opening the details window, and deletion refused while any
// table names the service, stream links going only after the service.
#include "didodevo/pricing/windows/services_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/pricing/windows/service_details.h"
#include "peldll/app/decision.h"
#include "platform/os/path_resolve.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/didodevo/pricing/pricing_fixture.h"
#include "tests/support/missing_table.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Deletes with the confirmation answered (Delete, or Cancel).
void DeleteAnswering(SERVICESLIST& w, bool yes) {
  // The answer is set up before the call because the question comes up while DeleteRecord is still
  // running.
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes](peldll::Decision* d) { d->done(yes ? 1 : 0); });
  w.DeleteRecord();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// Two services, one at a known station and one naming station 9, which has no row, with the stream
// links of both.
class ServicesList : public ::testing::Test {
 protected:
  void SetUp() override {
    didodevo::testing::CreateStations(data_.folder());
    {
      // The block closes the stations table before any window opens it.
      xbase::Table st;
      didodevo::testing::OpenData(st, data_.folder(), "Station.dbf");
      AddRow(st, {{"STATIONREF", 4.0}, {"DESCRIPT", std::string("Edger")}});
    }
    data_.AddService({{"SERVICEREF", 1.0},
                      {"TYPE", std::string("Arris")},
                      {"PRICING", 3.0},
                      {"STATIONREF", 4.0},
                      {"PLEXCLUDE", true}});
    data_.AddService({{"SERVICEREF", 2.0}, {"TYPE", std::string("Holes")}, {"PRICING", 0.0}, {"STATIONREF", 9.0}});
    // A stream-link table with links of both services.
    data_.folder().Create(xbase::TableSpec{"PSSSLINK.DBF", {{"SERVICEREF", 'N', 4, 0}, {"STREAM", 'N', 4, 0}}, {}});
    xbase::Table links;
    didodevo::testing::OpenData(links, data_.folder(), "PSSSLINK.DBF");
    // Service 1's link stands between those of service 2, so a delete that stopped at the first
    // foreign row would leave one behind.
    for (double ref : {2.0, 2.0, 1.0, 2.0}) AddRow(links, {{"SERVICEREF", ref}, {"STREAM", 1.0}});
  }
  // Counts through its own table, passing over rows marked deleted, so it sees what a delete wrote
  // to the file.
  int Links(double ref) {
    xbase::Table links;
    didodevo::testing::OpenData(links, data_.folder(), "PSSSLINK.DBF");
    int n = 0;
    for (bool more = links.goTop(); more && !links.eof(); more = links.skip(1)) {
      if (!links.deleted() && Num(links, "SERVICEREF") == ref) ++n;
    }
    return n;
  }
  // Moves the window's own table, as the window's commands act on the row it stands on. With no
  // match it is left at the end of the file.
  void Select(SERVICESLIST& w, double ref) {
    auto* s = w.services();
    for (bool more = s->goTop(); more && !s->eof(); more = s->skip(1)) {
      if (Num(*s, "SERVICEREF") == ref) return;
    }
  }

  PricingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(ServicesList, ColumnsInOrder) {
  SERVICESLIST w(nullptr);
  QStringList captions;
  // Grid columns count from 1, so the loop runs up to and including the count.
  for (int i = 1; i <= w.oGrid->openColumnCount(); ++i) captions << w.oGrid->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Service", "Unit Charge", "Allowance", "Export", "Station", "P List", "No Label",
                                   "O/E S/Cut", "Ref.", "Corvan Ref."}));
  EXPECT_EQ(w.windowTitle(), "List of Services");
}

TEST_F(ServicesList, PageCommandsOpenTheDetailsOnTheirPage) {
  SERVICESLIST w(nullptr);
  Select(w, 1);
  // Opens the details of the selected row, here service 1, on the toughened page.
  w.SERVICELISTTOU();
  ASSERT_NE(w.lastDetails(), nullptr);
  EXPECT_EQ(w.lastDetails()->SETTAB, kToughenedPage);
  EXPECT_EQ(w.lastDetails()->mTYPE->text(), "Arris");
  w.lastDetails()->close();
  w.AddRecord();
  ASSERT_NE(w.lastDetails(), nullptr);
  // A new service has no row yet; its window opens as an addition with a single page.
  EXPECT_TRUE(w.lastDetails()->ACTION);
  EXPECT_EQ(w.lastDetails()->oTabControl->count(), 1);
  w.lastDetails()->close();
}

TEST_F(ServicesList, ServiceInUseAnywhereIsKept) {
  // A client's special price names service 2.
  data_.folder().Create(didodevo::SPECIALSERVICE::Description());
  {
    // In a block of its own, so the special price is written and its table closed before the list
    // looks for it.
    didodevo::SPECIALSERVICE specials;
    AddRow(specials, {{"CLIENTREF", 5.0}, {"SERVICEREF", 2.0}});
  }
  SERVICESLIST w(nullptr);
  Select(w, 2);
  // The result is the file that names the service, or an empty text when none does.
  EXPECT_EQ(ServiceInUse(2), "CLISERV.DBF");
  DeleteAnswering(w, true);
  EXPECT_TRUE(sink_.saw("Service In Use - Cannot Delete"));
  EXPECT_EQ(Links(2), 3) << "stream links stay with the service";
  didodevo::SERVICE check;
  // A deleted row still counts in the file, so the count alone proves nothing about deletion; the
  // mark is read below.
  EXPECT_EQ(check.recCount(), 2u);
  check.goTo(2);
  EXPECT_FALSE(check.deleted());
}

// Every table and setting that names a service keeps it: one row per
// place, each the only one naming service 2 while its case runs.
TEST_F(ServicesList, EveryPlaceNamingTheServiceKeepsIt) {
  const struct {
    const char* file;
    const char* column;
  } places[] = {
      {"DELSERV.DBF", "SERVICEREF"},  {"DELSERVQ.DBF", "SERVICEREF"}, {"DELSERVS.DBF", "SERVICEREF"},
      {"DELSERVP.DBF", "SERVICEREF"}, {"DELSERVJ.DBF", "SERVICEREF"}, {"CLISERV.DBF", "SERVICEREF"},
      {"CLISERVP.DBF", "SERVICEREF"}, {"CService.dbf", "SERVICEREF"}, {"STATSERV.DBF", "SERVICEREF"},
      {"CONSTRUC.DBF", "SERVGPO"},    {"CONSTRUC.DBF", "SERVSCO"},    {"CONSTRUC.DBF", "SERVHOLE"},
      {"CONSTRUC.DBF", "SERVRCS"},    {"CONSTRUC.DBF", "SERVCOUT"},   {"GCP.DBF", "RAREF"},
      {"GCP.DBF", "RAREF1"},          {"GCP.DBF", "RAREF2"},          {"GCP.DBF", "RAREF3"},
      {"GCP.DBF", "RAREF4"},          {"GLASS.DBF", "EDISHSERV"},
  };
  // Most of the tables listed do not exist yet, and a table that is not there must read as not
  // naming the service.
  ASSERT_EQ(ServiceInUse(2), "") << "nothing names it yet";
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.file) + " " + p.column);
    // These two already have a row that is changed in place; the other tables are made for their
    // case and removed after it.
    const bool settings = std::string(p.file) == "GCP.DBF" || std::string(p.file) == "GLASS.DBF";
    // A failed ASSERT in here leaves only the lambda, and the case goes on to its own checks.
    auto put = [&](double ref) {
      xbase::Table t;
      ASSERT_TRUE(t.open(os::ResolvePath(data_.folder().path() + p.file)).ok());
      if (settings) {
        ASSERT_TRUE(t.goTop() && t.lockRecord());
      } else {
        ASSERT_TRUE(t.append());
      }
      ASSERT_TRUE(t.fieldPut(p.column, runtime::Value(ref)));
      ASSERT_TRUE(t.commit().ok());
      ASSERT_TRUE(t.unlock());
    };
    if (!settings) {
      // Holds just the column under test, so a hit cannot come from another. CONSTRUC.DBF is made
      // afresh for each of its columns.
      data_.folder().Create(xbase::TableSpec{p.file, {{"CLIENTREF", 'N', 6, 0}, {p.column, 'N', 6, 0}}, {}});
    }
    put(2);
    EXPECT_EQ(ServiceInUse(2), p.file);
    EXPECT_EQ(ServiceInUse(1), "") << "another service is free";
    // Otherwise the message from the case before would satisfy the check below.
    sink_.boxes.clear();
    SERVICESLIST w(nullptr);
    Select(w, 2);
    DeleteAnswering(w, true);
    EXPECT_TRUE(sink_.saw("Service In Use - Cannot Delete"));
    didodevo::SERVICE check;
    check.goTo(2);
    EXPECT_FALSE(check.deleted());
    EXPECT_EQ(Links(2), 3) << "stream links stay with the service";
    // Takes the reference away again, by a 0 in the settings row or by removing the file, so that
    // the next place is the only one naming service 2.
    if (settings) {
      put(0);
    } else {
      std::filesystem::remove(os::ResolvePath(data_.folder().path() + p.file));
    }
  }
  EXPECT_EQ(ServiceInUse(2), "");
}

// A table that may name the service moved out of the folder: on the
// folder's own list, the delete is refused naming it, and the service and
// its links stay; a folder without a list reads it as empty, as it always
// has, and the service goes with its links.
TEST_F(ServicesList, ADeleteBesideATableMissingFromTheFolderIsRefusedNamingIt) {
  // All three exist and are empty, so nothing names the service and only the missing table can
  // stop the delete.
  for (const char* file : {"DELSERV.DBF", "CLISERV.DBF", "STATSERV.DBF"})
    data_.folder().Create(xbase::TableSpec{file, {{"CLIENTREF", 'N', 6, 0}, {"SERVICEREF", 'N', 6, 0}}, {}});
  const std::pair<const char*, const char*> missing[] = {
      {"DELSERV.DBF", "DELSERV"}, {"CLISERV.DBF", "CLISERV"}, {"STATSERV.DBF", "STATSERV"}};
  for (const auto& [file, name] : missing) {
    SCOPED_TRACE(file);
    // Made before the window, so the table is already gone when the delete looks for it, and kept
    // for one pass of the loop.
    const glass_testing::MissingTable gone(data_.folder().path(), file);
    sink_.boxes.clear();
    SERVICESLIST w(nullptr);
    Select(w, 2);
    DeleteAnswering(w, true);
    EXPECT_TRUE(
        sink_.saw(std::string("File : ") + name + " Is Missing From The Data Folder - Run glass-setup --check"));
    didodevo::SERVICE check;
    check.goTo(2);
    EXPECT_FALSE(check.deleted()) << "deleted without " << name;
    EXPECT_EQ(Links(2), 3) << "stream links stay with the service";
  }
  const glass_testing::MissingTable gone(data_.folder().path(), "DELSERV.DBF", glass_testing::MissingTable::kUnlisted);
  SERVICESLIST w(nullptr);
  Select(w, 2);
  DeleteAnswering(w, true);
  // The service table is opened again after the delete, to read the mark from the file.
  didodevo::SERVICE check;
  check.goTo(2);
  EXPECT_TRUE(check.deleted()) << "a folder without its list";
  EXPECT_EQ(Links(2), 0);
}

// The service's own row goes first and its links after it. If the row cannot be locked the links
// must not be touched, or a service that stays would lose its streams.
TEST_F(ServicesList, UnusedServiceGoesWithItsLinks) {
  SERVICESLIST w(nullptr);
  Select(w, 2);
  // Held elsewhere: nothing is deleted, the links stay.
  {
    didodevo::SERVICE other;
    other.goTo(2);
    // Held through a separate table, as another user would hold it; the delete is confirmed and
    // still changes nothing.
    ASSERT_TRUE(peldll::LockRow(other.table()));
    DeleteAnswering(w, true);
    EXPECT_EQ(Links(2), 3);
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  didodevo::SERVICE check;
  check.goTo(2);
  EXPECT_FALSE(check.deleted());
  Select(w, 2);
  DeleteAnswering(w, true);
  // Moves to the row again, so the mark is read anew and not taken from the look before the second
  // delete.
  check.goTo(2);
  EXPECT_TRUE(check.deleted());
  EXPECT_EQ(Links(2), 0);
  EXPECT_EQ(Links(1), 1) << "another service's link stays";
  // Declined: nothing happens.
  Select(w, 1);
  // Nothing names service 1 and nobody holds it, so the answer alone keeps it.
  DeleteAnswering(w, false);
  check.goTo(1);
  EXPECT_FALSE(check.deleted());
}

}  // namespace
}  // namespace didodevo::pricing
