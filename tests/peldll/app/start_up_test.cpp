// The start-up functions: identifiers and footer, the data-folder search
// with its dialog, the logon's outcomes, the memory window and the exit
// question, driven through the real dialogs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <fstream>

#include "helpers/pel3dll/paths_file.h"
#include "peldll/app/app_state.h"
#include "peldll/app/data_path_dialog.h"
#include "peldll/app/decision.h"
#include "peldll/app/logon_window.h"
#include "peldll/app/memory_window.h"
#include "peldll/app/start_up.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/date.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using guitest::GuiScript;

// A settings table of the shape the start-up reads (GCP.DYNMEMORY and
// GLASS.SECURITY), one record.
inline constexpr peldll::ColumnFormat kSecurity = peldll::OwnFormat("SECURITY", "Security", "T_SECURITY", 'L', 1);

// Gives the start-up functions a real table with just the two columns they read, so no full
// settings table is needed.
class Settings : public peldll::dbServerData {
 public:
  static const peldll::TableDesc& Description() {
    // Built on first use and kept until the program ends, so the reference passed to the base
    // class stays valid for each table object.
    static const peldll::TableDesc desc{
        "Settings", "gcp", peldll::Folder::Data,
        true,       0,     {peldll::Col("DYNMEMORY", peldll::Numeric2), peldll::Col("SECURITY", kSecurity)},
        {}};
    return desc;
  }
  Settings() : dbServerData(Description()) { Init(); }
};

class StartUp : public apptest::AppTest {
 protected:
  void MakeSettings(double memory, bool security) {
    // The table must exist on disk before the Settings object is made, since the object is
    // expected to be open straight after construction.
    Create(Settings::Description());
    table_ = std::make_unique<Settings>();
    ASSERT_TRUE(table_->isOpen());
    ASSERT_TRUE(table_->table().append());
    ASSERT_TRUE(table_->fieldPut("DYNMEMORY", memory));
    ASSERT_TRUE(table_->fieldPut("SECURITY", security));
    ASSERT_TRUE(table_->table().commit().ok());
    // The record is committed and then released, so that the code under test can change it later,
    // as the memory window does.
    table_->table().unlock();
  }
  // Null until MakeSettings has run; a test that needs the table has to call that first.
  std::unique_ptr<Settings> table_;
};

TEST_F(StartUp, IdentifiersAndFooterKeepTheirFirstValue) {
  EXPECT_EQ(peldll::ApplicationID(0), peldll::ApplicationID());
  // A value other than zero replaces the identifier, 2048 first and then 7, while zero or no
  // argument only reads it. The footer works the other way round: once set, it stays.
  peldll::ApplicationID(2048);
  EXPECT_EQ(peldll::ApplicationID(0), 2048u);
  peldll::ApplicationID(7);
  EXPECT_EQ(peldll::ApplicationID(), 7u);
  peldll::ProductID(9);
  EXPECT_EQ(peldll::ProductID(0), 9u);
  // An earlier test in the same process may have set the footer already, so the returned text is
  // the reference and not the text passed in.
  const std::string first = peldll::SetPelFooter("Created by Test");
  EXPECT_EQ(peldll::SetPelFooter("Something Else"), first);
  EXPECT_EQ(peldll::SetPelFooter("   "), first);
}

TEST_F(StartUp, DynamicMemoryIsTheValueTimesSixteenMebibytes) {
  peldll::SetDynamicMemory(0);
  // Zero does not mean no memory: it gives 64 MiB. Other values are multiplied by 16, so 10 gives
  // 160 MiB.
  EXPECT_EQ(peldll::DynamicMemoryLimit(), 64ull << 20);
  peldll::SetDynamicMemory(10);
  EXPECT_EQ(peldll::DynamicMemoryLimit(), 160ull << 20);
  auto pool = peldll::aMemoryPool();
  ASSERT_EQ(pool.size(), 10u);
  // Each entry pairs the text shown with the value stored. The text is not the value times 16: in
  // the memory window "256" goes with 10, whose limit is 160 MiB.
  EXPECT_EQ(pool[0], std::make_pair(std::string("64"), 1));
  EXPECT_EQ(pool[3], std::make_pair(std::string("110"), 4));
}

TEST_F(StartUp, DataFilesFoundReturnsAtOnce) {
  // The file name is in capitals and the pattern below in small letters, so the search has to
  // ignore case to find it.
  std::ofstream(data_.path() + "GCP.DBF") << "x";
  auto& sink = Record();
  const std::string footerBefore = peldll::SetPelFooter();
  EXPECT_TRUE(peldll::SetApplication(2048, "glass.ini", "Vitrasel", "gcp.*", "Corvan Glass.add", 2048, data_.path()));
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(peldll::ApplicationID(), 2048u);
  EXPECT_EQ(runtime::Epoch(), 1960);
  EXPECT_TRUE(xbase::DeletedHidden());
  // The footer is composed once per process.
  if (footerBefore.empty()) {
    EXPECT_EQ(peldll::SetPelFooter().rfind("Created by Vitrasel", 0), 0u);
    EXPECT_NE(peldll::SetPelFooter().find(std::to_string(runtime::Date::Today().year())), std::string::npos);
  } else {
    EXPECT_EQ(peldll::SetPelFooter(), footerBefore);
  }
}

TEST_F(StartUp, WithoutDataFilesTheDialogRepeatsUntilAFolderHasThem) {
  apptest::TempFolder program, empty, good;
  std::ofstream(good.path() + "gcp.dbf") << "x";
  const std::string temp = good.path() + "tmp";
  std::filesystem::create_directories(temp);
  // The paths file is written to the program's folder, so a temporary one keeps the test's
  // glass.ini apart from any real one.
  peldll::SetProgramFolder(program.path());
  Shell().show();
  GuiScript script;
  script.Ok("Vitrasel : Cannot Locate Data Files....gcp.*");
  script.On<peldll::DataPath>([&](peldll::DataPath* d) {
    // Saving a folder without data files must not end the search. The message and the dialog come
    // again, which is why the script holds each of them twice.
    d->edit("FP")->setText(QString::fromStdString(empty.path()));
    guitest::ClickButton(d, "SAVEBUTTON");
  });
  script.Ok("Vitrasel : Cannot Locate Data Files....gcp.*");
  script.On<peldll::DataPath>([&](peldll::DataPath* d) {
    d->edit("FP")->setText(QString::fromStdString(good.path()));
    d->edit("TP")->setText(QString::fromStdString(temp));
    guitest::ClickButton(d, "SAVEBUTTON");
  });
  EXPECT_TRUE(peldll::SetApplication(2048, "glass.ini", "Vitrasel", "gcp.*", "", 2048, empty.path()));
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(pel3dll::SetDataPath(), good.path());
  EXPECT_EQ(pel3dll::SetTempPath(), temp + "/") << "a separator is added";
  // The dialog wrote the paths file in the program's folder.
  std::ifstream in(program.path() + "glass.ini");
  // Despite its name this takes in the whole file, so the two entries are found wherever they
  // stand.
  std::string line((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(line.find("FP=" + good.path()), std::string::npos);
  EXPECT_NE(line.find("TP=" + temp + "/"), std::string::npos);
}

TEST_F(StartUp, SetPathsShowsTheDialogAgainWhileNoDataFolderIsSet) {
  apptest::TempFolder program;
  peldll::SetProgramFolder(program.path());
  (void)pel3dll::ApplyPaths({}, "");
  // Start with no data folder: the setting keeps its value, so point it at
  // nothing through a fresh paths file the dialog reads.
  GuiScript script;
  // Both steps are queued up front, but each Setdpath call shows one dialog: the first call uses
  // up the cancel and the second the save. The file must be missing after the one and filled after
  // the other.
  script.On<peldll::DataPath>([](peldll::DataPath* d) {
    EXPECT_TRUE(d->edit("FP")->text().isEmpty());
    guitest::ClickButton(d, "CANCELBUTTON");
  });
  script.On<peldll::DataPath>([&](peldll::DataPath* d) {
    d->edit("FP")->setText(QString::fromStdString(data_.path()));
    guitest::ClickButton(d, "SAVEBUTTON");
  });
  peldll::Setdpath(true, "glass.ini");
  // One cancel: nothing saved, and no empty paths file left behind.
  EXPECT_FALSE(std::filesystem::exists(program.path() + "glass.ini"));
  peldll::Setdpath(true, "glass.ini");
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_GT(std::filesystem::file_size(program.path() + "glass.ini"), 0u);
}

TEST_F(StartUp, QuitEndsTheApplication) {
  apptest::TempFolder program;
  int quits = 0;
  // The counter takes the place of the real quit, so the button can be pressed without ending the
  // test program. The handler is emptied again before the counter goes out of scope.
  peldll::SetQuitHandler([&] { ++quits; });
  GuiScript script;
  script.On<peldll::DataPath>([](peldll::DataPath* d) { guitest::ClickButton(d, "QUITBUTTON"); });
  peldll::DataPath dialog(nullptr, program.path() + "glass.ini", true);
  dialog.exec();
  peldll::SetQuitHandler({});
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(quits, 1);
}

struct LogonCase {
  const char* name;
  bool ask;
  bool security;
  bool accept;  // what the dialog reports when shown
  // 2 means that no logon was needed, 1 that it was accepted and 0 that it was refused.
  int result;
  bool shown;
};

class SystemLogonTest : public StartUp, public ::testing::WithParamInterface<LogonCase> {};

// A logon dialog that accepts or refuses as told, on its Logon button.
class FixedLogon : public peldll::Logonwindow {
 public:
  FixedLogon(QWidget* owner, bool accept) : Logonwindow(owner), accept_(accept) {}
  // Skips any check of the user and password and reports the fixed outcome, both in action and as
  // the dialog's result, so the cases need no user records.
  void LogonButton() override {
    action = accept_;
    done(accept_ ? 1 : 0);
  }
  bool accept_;
};

TEST_P(SystemLogonTest, GivesTheOutcome) {
  const LogonCase& c = GetParam();
  MakeSettings(4, c.security);
  FixedLogon logon(&Shell(), c.accept);
  bool shown = false;
  GuiScript script;
  script.On<FixedLogon>([&](FixedLogon* d) {
    shown = true;
    EXPECT_EQ(d->windowTitle(), "Vitrasel");
    EXPECT_FALSE(d->logonButton()->isEnabled());
    QTest::keyClicks(d->userIdEdit(), "ANNE");
    // Typing alone is not relied on: the focus moves to the password and events are processed
    // before the button is expected to be enabled.
    d->passwordEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->logonButton()->isEnabled());
    d->logonButton()->click();
  });
  EXPECT_EQ(peldll::SystemLogon(*table_, "Vitrasel", logon, c.ask), c.result);
  // The flag is compared instead of asking the script whether it is done, because in two of the
  // four cases the dialog must not appear and the step stays unused.
  EXPECT_EQ(shown, c.shown);
  EXPECT_TRUE(Shell().isVisible());
  EXPECT_EQ(Shell().windowTitle(), "Vitrasel");
  // Only a refused logon leaves the shell disabled. It is still visible with its title, but cannot
  // be used.
  EXPECT_EQ(Shell().isEnabled(), c.result != 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SystemLogonTest,
                         ::testing::Values(LogonCase{"NoLogonAsked", false, true, true, 2, false},
                                           LogonCase{"SecurityOff", true, false, true, 2, false},
                                           LogonCase{"Accepted", true, true, true, 1, true},
                                           LogonCase{"Refused", true, true, false, 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StartUp, MemoryWindowShowsAndStoresThePoolValue) {
  MakeSettings(4, false);
  Settings& settings = *table_;
  {
    peldll::MemoryWindow window(&Shell(), settings);
    // The stored 4 is shown through the pool list as "110". Saving goes the other way: choosing
    // "256" stores 10 and sets the limit to 160 MiB at once.
    EXPECT_EQ(window.memoryBox()->currentText(), "110");
    EXPECT_EQ(window.windowTitle(), "Set Maximum Dynamic Memory Pool Size");
    // Its label shows whole, clear of the box.
    for (QLabel* label : window.findChildren<QLabel*>()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
      EXPECT_LE(label->geometry().right(), window.memoryBox()->geometry().left());
    }
    window.memoryBox()->setCurrentIndex(window.memoryBox()->findText("256"));
    window.SaveButton();
  }
  settings.goTop();
  EXPECT_EQ(settings.fieldGet("DYNMEMORY").number(), 10);
  EXPECT_EQ(peldll::DynamicMemoryLimit(), 160ull << 20);

  GuiScript script;
  script.Ok("Memory Not Selected - Operation Ignored");
  peldll::MemoryWindow empty(&Shell(), settings);
  // An empty box matches no entry, so saving shows the message and leaves the record at the 10
  // stored before.
  empty.memoryBox()->setEditText("");
  empty.SaveButton();
  EXPECT_TRUE(script.Done()) << script.failure();
  settings.goTop();
  EXPECT_EQ(settings.fieldGet("DYNMEMORY").number(), 10);
}

TEST_F(StartUp, ExitAppAsksWithExitAndResume) {
  Shell();
  // Each round has its own script, so the button pressed and the value returned by ExitApp are
  // checked as a pair: Exit gives true, Resume false.
  for (bool exit : {true, false}) {
    GuiScript script;
    script.On<peldll::Decision>([exit](peldll::Decision* d) {
      EXPECT_EQ(d->windowTitle(), "Exit Vitrasel");
      EXPECT_EQ(d->explanation()->text(), "Confirm Exit Vitrasel");
      EXPECT_EQ(d->continueButton()->text(), "Exit");
      EXPECT_EQ(d->cancelButton()->text(), "Resume");
      (exit ? d->continueButton() : d->cancelButton())->click();
    });
    EXPECT_EQ(peldll::ExitApp("Vitrasel"), exit);
    EXPECT_TRUE(script.Done()) << script.failure();
  }
}

}  // namespace
