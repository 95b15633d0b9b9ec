// The optimising defaults: who may change the shared folders and the shape
// generator, and what they must be; the save writing only what changed,
// keeping another workstation's change and naming one made in both places;
// and the window from its controls to the settings record.
#include "didodevo/documents/optimising_defaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/documents/windows/optimising_defaults_window.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents {
namespace {

using didodevo::testing::AddTo;

TEST(OptimisingDefaultsRules, FoldersAndTheShapeGenerator) {
  didodevo::testing::DataFolder folder;
  const std::string plain = folder.path() + "notes.txt";
  std::ofstream(plain) << "not a program";
  // The file exists under a whole path but carries no execute permission, which sets its row apart
  // from the one naming a program that is missing altogether.
  std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Aggregate initialisation follows the order in which the struct declares its members, so
  // inserting a member ahead of these four would shift their values. Members left out of the
  // braces take their defaults.
  const OptimisingDefaults before{"/srv/opt/", "/srv/shapes/", "", 3};
  // Copies the starting settings and applies one change, so a row differs from them in a single
  // field and its refusal can come from that field alone.
  auto with = [&](auto change) {
    OptimisingDefaults d = before;
    change(d);
    return d;
  };
  const std::uint32_t user = didodevo::rights::kOptimisingAssistant;
  // The rights are bits joined with OR: this user may do what the first one may, and holds the
  // utilities right that a changed folder asks for.
  const std::uint32_t settings = didodevo::rights::kOptimisingAssistant | didodevo::rights::kUtilities;
  struct Case {
    OptimisingDefaults after;
    std::uint32_t rights;
    const char* refusal;  // a part of it; empty: allowed
    const char* rule;
  } cases[] = {
      {with([](auto& d) { d.opDelref = true; }), user, "", "a flag needs no further right"},
      {with([](auto& d) { d.optimiser = 5; }), user, "", "the optimiser needs no further right"},
      {with([](auto& d) { d.optimise = "/srv/other/"; }), user, "Utilities Right", "a folder needs the right"},
      {with([](auto& d) { d.optimise = "/srv/other/"; }), settings, "", "with the right"},
      {with([](auto& d) { d.optimise = "opt/"; }), settings, "Whole Path", "a relative folder"},
      {with([](auto& d) { d.shapeFolder = "/srv/../etc/"; }), settings, "Whole Path", "a folder with .."},
      {with([](auto& d) { d.optimise = ""; }), settings, "", "no folder"},
      {with([](auto& d) { d.shapeExe = "/bin/true"; }), settings, "Administrator",
       "the program needs an administrator"},
      {with([](auto& d) { d.shapeExe = "/bin/true"; }), didodevo::rights::kAllRights, "",
       "an administrator, a program"},
      {with([](auto& d) { d.shapeExe = "true"; }), didodevo::rights::kAllRights, "Whole Path To A Program",
       "not a whole path"},
      {with([&](auto& d) { d.shapeExe = plain; }), didodevo::rights::kAllRights, "Whole Path To A Program",
       "not a program"},
      {with([](auto& d) { d.shapeExe = "/no/such/program"; }), didodevo::rights::kAllRights, "Whole Path To A Program",
       "missing"},
  };
  for (const Case& c : cases) {
    const std::string why = OptimisingDefaultsRefusal(before, c.after, c.rights);
    // An allowed row needs an exact comparison. Searching for an empty text succeeds at position 0
    // of whatever string comes back, so a find here would pass even on a refusal.
    if (*c.refusal == 0)
      EXPECT_EQ(why, "") << c.rule;
    else
      EXPECT_NE(why.find(c.refusal), std::string::npos) << c.rule << ": " << why;
  }
}

class OptimisingDefaultsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so these are static and
    // outlast SetUp.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process and widgets need it first. It is not deleted
    // here, so later cases find it through instance().
    if (!QApplication::instance()) new QApplication(argc, argv);
    pel2dll::SetMessageSink(&sink_);
    pel3dll::SetLockPause([](int) {});
    folder_.Create(GLASS::Description());
    // The settings start as one record with a folder, optimiser 3 and one flag set; both cases
    // below compare against these values.
    GLASS glass;
    AddTo(glass, {{"OPTIMISE", "/srv/opt/"}, {"OPTIMISER", 3.0}, {"OPTOUGHT", true}});
  }
  void TearDown() override {
    // The sink is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture goes.
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
  }
  // Stands for another workstation: a table object of its own locks the settings record, writes
  // one field and releases it. A failed ASSERT leaves this helper but not the calling case, which
  // would then go on with the old value.
  static void ChangeElsewhere(const char* field, const runtime::Value& v) {
    GLASS other;
    other.goTop();
    ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(other.fieldPut(field, v));
    ASSERT_TRUE(pel3dll::ReleaseTable(other, 0).ok);
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
};

TEST_F(OptimisingDefaultsSave, OnlyWhatChangedIsWrittenAndAChangeOnBothSidesIsNamed) {
  const OptimisingDefaults before = ReadOptimisingDefaults();
  EXPECT_EQ(before.optimise, "/srv/opt/");
  EXPECT_EQ(before.optimiser, 3);
  OptimisingDefaults mine = before;
  mine.opDelref = true;
  // The other change lands between the read and the save. Both before and mine still hold
  // optimiser 3, so the save sees no wish to change it and the 5 stays, while opDelref goes from
  // false to true.
  ChangeElsewhere("OPTIMISER", runtime::Value(5.0));
  ASSERT_TRUE(SaveOptimisingDefaults(before, mine));
  OptimisingDefaults now = ReadOptimisingDefaults();
  EXPECT_TRUE(now.opDelref);
  EXPECT_EQ(now.optimiser, 5) << "another workstation's change stays";

  OptimisingDefaults again = now;
  again.optimiser = 1;
  // Now the same field has three values: 5 when read, 1 wanted and 4 in the table. The save can't
  // tell which should win, so it returns false, names the field and leaves the 4.
  ChangeElsewhere("OPTIMISER", runtime::Value(4.0));
  EXPECT_FALSE(SaveOptimisingDefaults(now, again));
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_NE(sink_.shown.back().find("Optimiser Software:"), std::string::npos) << sink_.shown.back();
  EXPECT_EQ(ReadOptimisingDefaults().optimiser, 4) << "nothing saved";
}

TEST_F(OptimisingDefaultsSave, TheWindowShowsAndSavesTheSettings) {
  OPTIMISINGDEFAULTS w;
  EXPECT_EQ(w.windowTitle(), "Optimiser Defaults");
  EXPECT_EQ(w.MOPTIMISE->text(), "/srv/opt/");
  // The stored number 3 shows as a text; the choice made below by its text comes back from the
  // table as 5.
  EXPECT_EQ(w.MOPTIMISER->currentText(), "Optima Version 4");
  EXPECT_TRUE(w.MOPTOUGHT->isChecked());
  // Looking the row up by its text keeps the case independent of the list's order.
  w.MOPTIMISER->setCurrentIndex(w.MOPTIMISER->findText("FastCUT"));
  w.MAUTO->setChecked(true);
  EXPECT_TRUE(w.SAVEBUTTON());
  const OptimisingDefaults saved = ReadOptimisingDefaults();
  EXPECT_EQ(saved.optimiser, 5);
  EXPECT_TRUE(saved.autoOp);
  EXPECT_TRUE(sink_.shown.empty());

  // The save above went through without further rights because an optimiser and a flag need none.
  // This second window changes the folder, which does, and the table keeps the old path.
  OPTIMISINGDEFAULTS refused;
  refused.MOPTIMISE->setText("/tmp/elsewhere/");
  EXPECT_FALSE(refused.SAVEBUTTON()) << "no rights: the folder stays";
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_NE(sink_.shown[0].find("Access Denied"), std::string::npos);
  EXPECT_EQ(ReadOptimisingDefaults().optimise, "/srv/opt/");
}

}  // namespace
}  // namespace didodevo::documents
