// The program starts on data folders the tests make: the data-path dialog
// when the paths file or the settings files are missing, no logon while
// security is off, the logon's refusals and acceptance with it on, and the
// shell with its menu and status bar. Everything goes through the real
// windows, under the offscreen platform.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "didodevo/app/data_file_catalogue.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/app/glass_shell_window.h"
#include "didodevo/app/logon.h"
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menus.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/clients/branch.h"
#include "peldll/app/shell_paint.h"
#include "peldll/windows/reindex_window.h"
#include "platform/os/file_spec.h"
#include "didodevo/data/settings/gcp.h"
#include "tests/didodevo/app/menu_symbols.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/data_path_dialog.h"
#include "peldll/app/framework_menus.h"
#include "peldll/app/help.h"
#include "peldll/app/memory_window.h"
#include "peldll/app/start_up.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/reports.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/table.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "peldll/app/decision.h"
#include "platform/gui/commands.h"
#include "tools/setup/data_folder_setup.h"

namespace {

namespace fs = std::filesystem;
using guitest::GuiScript;

// Starts the real application on data folders made for each case and checks what a user would
// meet, from the data-path dialog and the logon to the menus. The Program fixture makes the folder
// and the paths file, tests change settings or users by writing the tables, and Start then moves
// to the start folder and runs START. Dialogs and boxes come up inside that call, so the GuiScript
// that answers them has to be set up first. FullEdition adds a logon with a chosen rights word and
// checks the module bars. The last tests need no start-up and use a bare CorvanAppBase.
constexpr uint32_t kVitrasel = 2048;

// The order of the members matters. qt_ is declared first, so it is built before any window and
// destroyed after the application, and start_ is initialised from folder_, which must therefore
// stand above it. The working folder is remembered at construction because both Start and the
// program itself change it for the whole process.
class Program : public ::testing::Test {
 protected:
  Program() : original_(fs::current_path()) {}
  // The application is destroyed while its data folder still exists, and the process then leaves
  // the temporary folder before folder_ itself is destroyed. Turned round, the windows would close
  // on tables that are gone.
  ~Program() override {
    app_.reset();
    fs::current_path(original_);
  }

  // A data folder made as the setup tool makes it, with the paths file in
  // the folder the program starts in.
  void MakeDataFolder(bool pathsFile = true) {
    // data_ ends in a separator, and the tests rely on that when they append file names to it
    // directly. The path is the same on each call, so a test that loops over cases has to remove
    // the folder before calling this again.
    data_ = setup::FolderPath(folder_.sub("data"));
    ASSERT_TRUE(setup::MakeDataFolder(data_).ok());
    if (pathsFile) {
      ASSERT_TRUE(setup::WritePathsFile(start_ + "glass.ini", data_).ok());
    }
  }
  // Needs MakeDataFolder first and has to run before Start, since the program reads the setting
  // while starting. The data path is process-wide and is set here so that GLASS opens this test's
  // table. The record is unlocked again at the end, as the program will want it next.
  void Security(bool on) {
    pel3dll::SetDataPath(data_);
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.table().lockRecord());
    ASSERT_TRUE(glass.fieldPut("SECURITY", on));
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
  }
  // Adds a user who can log on. The rights word goes into SECMODULE, and payNo comes back later as
  // the shell's nUser. The password is stored through SetPassword, not as a plain field write. The
  // name is fixed for each user added, which is why a logon as ANNE shows "Anne Smith", put
  // together from CNAMES and SURNAME.
  void AddUser(const char* id, const char* password, double rights, int payNo) {
    pel3dll::SetDataPath(data_);
    didodevo::USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", id));
    ASSERT_TRUE(users.fieldPut("SURNAME", "SMITH"));
    ASSERT_TRUE(users.fieldPut("CNAMES", "ANNE"));
    ASSERT_TRUE(users.fieldPut("SECMODULE", rights));
    ASSERT_TRUE(users.fieldPut("PAY_NO", payNo));
    ASSERT_TRUE(users.fieldPut("EMAIL", "anne@glass.example"));
    ASSERT_TRUE(didodevo::SetPassword(users, password));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
  }
  bool Start(const char* product = "Vitrasel", uint32_t id = kVitrasel, uint32_t mask = kVitrasel) {
    // The current module is process-wide: a module an earlier case chose
    // would choose this start's bar.
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
    // The paths file glass.ini lies in the start folder and the program looks for it where it is
    // started, so this has to come before START. START then makes the report folder current, so a
    // second start in the same test depends on this line again.
    fs::current_path(start_);
    // Assigning builds the new application before the old one is destroyed, so tests that start
    // twice reset app_ first. app_ stays set when START returns false, and a test can still look
    // at the shell of a refused start.
    app_ = std::make_unique<didodevo::CORVANAPP>();
    return app_->START(id, product, mask, "ICON");
  }
  // Types into the logon dialog and presses Logon.
  static void LogOn(didodevo::LOGON* d, const char* id, const char* password) {
    d->userIdEdit()->setText(id);
    d->passwordEdit()->setText(password);
    // click() does nothing on a disabled button, so the button is enabled by hand whatever state
    // the dialog left it in after the fields were filled.
    d->logonButton()->setEnabled(true);
    d->logonButton()->click();
  }
  QStringList MenuTitles() const {
    QStringList titles;
    for (QAction* a : app_->oGWin->menuBar()->actions()) titles << a->text();
    return titles;
  }
  QString Pane(const char* name) const { return app_->oGWin->StatusPane(name)->text(); }

  guitest::AppGuard qt_;
  fs::path original_;
  apptest::TempFolder folder_;
  std::string start_ = folder_.sub("start");
  std::string data_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(Program, StartsWithoutLogonWhileSecurityIsOff) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  EXPECT_TRUE(shell->isVisible());
  EXPECT_EQ(shell->windowTitle(), " V1.0 B17 - 01/01/2024    [128mbD]");
  EXPECT_EQ(shell->cCorvan, "Corvan Software");
  EXPECT_EQ(shell->cApplication, " ");
  EXPECT_EQ(shell->cModule, "Vitrasel");
  EXPECT_EQ(shell->cOffice, " ");
  ASSERT_NE(shell->HelpDisplay(), nullptr);
  EXPECT_EQ(shell->HelpDisplay()->file(), "1288.chm");
  EXPECT_EQ(peldll::SetSecurity(), 2147483647u) << "no logon needed: every right";
  EXPECT_EQ(pel3dll::SetPayno(), -1) << "no user number without a logon";
  EXPECT_EQ(MenuTitles(), (QStringList{"&Didodevo", "&Window"})) << "the edition's one bar";
  EXPECT_NE(shell->Menu()->GetIDByMethod("FILEEXIT"), 0);
  EXPECT_NE(shell->Menu()->toolBar(), nullptr);
  // Each window the README calls built has a line on the Utilities bar that opens it.
  ASSERT_EQ(shell->runCommand("MODULEU"), gui::Answered::kShell);
  for (const char* symbol : {"WPOSTCODE", "TABLELIST", "REPORTLAYOUT", "LETTERLIST", "FILEREINDEX"}) {
    EXPECT_NE(shell->Menu()->GetIDByMethod(symbol), 0) << symbol;
    EXPECT_EQ(shell->runCommand(symbol), gui::Answered::kCreated) << symbol;
  }
  EXPECT_EQ(Pane("CORVAN").isEmpty(), false);
  // The data path whole in the pane's tip; in the pane whole, or shortened
  // in its middle where the bar has no room for it beside the key warning.
  EXPECT_EQ(app_->oGWin->StatusPane("USER")->toolTip().toStdString(), "Data Path: " + data_);
  const std::string userPane = Pane("USER").toStdString();
  EXPECT_TRUE(userPane == "Data Path: " + data_ ||
              (userPane.rfind("Data P", 0) == 0 && userPane.find("\u2026") != std::string::npos))
      << userPane;
  EXPECT_TRUE(Pane("COLOUR").startsWith("Colour Scheme : "));
  // aModules counts from 0, so Order Entry stands at index 1, while its ModuleRowID is 2 in the
  // module tests below.
  EXPECT_EQ(app_->aModules[1], "Order Entry");
  EXPECT_EQ(fs::current_path().string() + "/", data_ + "reports/") << "the report data folder is current";
  EXPECT_EQ(pel3dll::SetDataPath(), data_);
}

TEST_F(Program, AMissingPathsFileBringsTheDataPathDialog) {
  MakeDataFolder(false);
  // The script has to exist before Start, because Start does not return until the dialog it brings
  // up has been answered. Done() afterwards shows that the expected dialog really came; without it
  // a start that never asked would pass unnoticed.
  GuiScript script;
  script.On<peldll::DataPath>([&](peldll::DataPath* d) {
    EXPECT_EQ(d->windowTitle(), "Data Paths");
    d->edit("FP")->setText(QString::fromStdString(data_));
    // The report folder is typed without its closing separator here and with one in the next test.
    // Both forms have to lead to a working start.
    d->edit("RP")->setText(QString::fromStdString(data_ + "reports"));
    guitest::ClickButton(d, "SAVEBUTTON");
  });
  ASSERT_TRUE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
  // Saving the dialog must leave a paths file behind, or the next start would ask again.
  EXPECT_TRUE(fs::exists(start_ + "glass.ini"));
  EXPECT_EQ(pel3dll::SetDataPath(), data_);
  EXPECT_EQ(MenuTitles(), (QStringList{"&Didodevo", "&Window"})) << "the edition's one bar";
}

TEST_F(Program, MissingSettingsFilesBringTheWarningAndTheDialog) {
  MakeDataFolder(false);
  std::string empty = folder_.sub("empty");
  // The folders named by the paths file exist, so the paths themselves are in order and the
  // missing tables are what the start has to notice.
  for (const char* sub : {"reports", "layouts", "temp", "attachments"}) fs::create_directories(empty + sub);
  ASSERT_TRUE(setup::WritePathsFile(start_ + "glass.ini", empty).ok());
  GuiScript script;
  script.Ok("Vitrasel : Cannot Locate Data Files....gcp.*");
  script.On<peldll::DataPath>([&](peldll::DataPath* d) {
    EXPECT_EQ(d->edit("FP")->text().toStdString(), empty) << "the dialog shows the paths file";
    d->edit("FP")->setText(QString::fromStdString(data_));
    d->edit("RP")->setText(QString::fromStdString(data_ + "reports/"));
    guitest::ClickButton(d, "SAVEBUTTON");
  });
  ASSERT_TRUE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(pel3dll::SetDataPath(), data_);
}

// Start-up says what is wrong with the settings tables and what to do,
// and does not run on blank settings (GLASS also says who must log on).
TEST_F(Program, AnUnusableSettingsTableShowsItsCauseAndEndsTheStart) {
  // The expected message is a function of the data path because two of the texts contain it, and
  // the path is known only once MakeDataFolder has run inside the loop.
  struct Case {
    const char* rule;
    std::function<void(const std::string& data)> damage;
    std::function<std::string(const std::string& data)> message;  // contained in the box
  };
  // Four kinds of damage that must each end the start. A zapped table still has its header but no
  // record, a truncated file has not even a header, and a file 4 bytes short breaks off in its
  // last record, here record 1. The read-only case leaves the tables whole and takes away the
  // right to write them.
  const Case cases[] = {
      {"no record",
       [](const std::string& data) {
         xbase::Table t;
         // The table is opened exclusively because zap empties the whole file and may not run
         // beside other users of it.
         ASSERT_TRUE(t.open(data + "GCP.dbf", {.shared = false}).ok());
         ASSERT_TRUE(t.zap().ok());
       },
       [](const std::string& data) {
         return "GCP.dbf Holds No Settings Record - Run \"glass-setup --repair " + data + "\"";
       }},
      {"empty file", [](const std::string& data) { std::ofstream(data + "GCP.dbf", std::ios::trunc); },
       [](const std::string& data) { return std::string("GCP.dbf Cannot Be Opened ("); }},
      {"record cut short",
       [](const std::string& data) { fs::resize_file(data + "GLASS.dbf", fs::file_size(data + "GLASS.dbf") - 4); },
       [](const std::string& data) { return std::string("GLASS.dbf Has Its Record 1 Cut Short ("); }},
      {"read-only data folder",
       [](const std::string& data) {
         // Only the files lose their write permission. The folder keeps its own, so it can still
         // be emptied and removed at the end of the round.
         for (const auto& e : fs::directory_iterator(data)) {
           if (e.is_regular_file()) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read);
         }
       },
       [](const std::string& data) { return "This User Must Be Able To Read And Write The Data Folder " + data; }},
  };
  for (const Case& c : cases) {
    if (c.rule == std::string("read-only data folder") && ::geteuid() == 0) continue;  // root writes anyway
    MakeDataFolder();
    c.damage(data_);
    GuiScript script;
    std::string box;
    script.OnBox("", [&](QMessageBox* m) {
      // The text is copied before the click, since the box may be gone once it is closed. It is
      // checked after Start returns, where a failure can name the case and show the whole text.
      box = m->text().toStdString();
      guitest::ClickOk(m);
    });
    EXPECT_FALSE(Start()) << c.rule;
    EXPECT_TRUE(script.Done()) << c.rule << ": " << script.failure();
    EXPECT_NE(box.find(c.message(data_)), std::string::npos) << c.rule << ": " << box;
    // The general wording must not appear when a specific cause is known; the user should get one
    // message that says what to mend.
    EXPECT_EQ(box.find("System Is Unstable"), std::string::npos) << c.rule;
    app_.reset();
    // Undoes the read-only case before the folder is removed. It runs after every case and changes
    // nothing that matters for the others, as their folder is deleted right after.
    for (const auto& e : fs::directory_iterator(data_)) {
      if (e.is_regular_file()) fs::permissions(e.path(), fs::perms::owner_all);
    }
    fs::remove_all(data_);
  }
}

// The settings still read, but something is wrong: said, and the program runs on.
TEST_F(Program, ReadableDamageIsSaidAndTheProgramRunsOn) {
  struct Case {
    const char* rule;
    std::function<void(const std::string& data)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"a header counting records the file lacks",
       [](const std::string& data) {
         std::fstream f(data + "GCP.dbf", std::ios::in | std::ios::out | std::ios::binary);
         // Bytes 4 to 7 of a DBF header hold the record count, lowest byte first. E8 03 00 00 is
         // 0x03E8, or 1000, while the file still holds its one record; the message has to give
         // both numbers.
         f.seekp(4);
         const char count[4] = {static_cast<char>(0xE8), 0x03, 0, 0};  // 1,000
         f.write(count, 4);
       },
       "GCP.dbf Is Damaged: Its Header Counts 1000 Records But The File Holds 1"},
      {"a damaged display settings index",
       [](const std::string& data) {
         // The name is looked up as it is spelt on disk. On a case-sensitive file system a
         // different spelling would create a second file beside the index and leave the real one
         // undamaged.
         std::ofstream(os::FindFileNoCase(data + "GLOBSET.CDX"), std::ios::trunc) << std::string(600, 'x');
       },
       "System Is Unstable - GlobSet"},
  };
  for (const Case& c : cases) {
    MakeDataFolder();
    c.damage(data_);
    GuiScript script;
    std::string box;
    script.OnBox("", [&](QMessageBox* m) {
      box = m->text().toStdString();
      guitest::ClickOk(m);
    });
    // Unlike the test before, START must return true here: the box is a warning, and once it is
    // closed the program goes on.
    EXPECT_TRUE(Start()) << c.rule;
    EXPECT_TRUE(script.Done()) << c.rule << ": " << script.failure();
    EXPECT_NE(box.find(c.message), std::string::npos) << c.rule << ": " << box;
    app_.reset();
    fs::remove_all(data_);
  }
}

// A settings table another workstation holds exclusively (a Re-index or a
// Pack holds each in turn) is in use, not unsound: the start waits while
// the user asks, going on with every setting read once it is free, or ends
// saying why; it never runs on settings it did not read.
TEST_F(Program, ASettingsTableHeldElsewhereIsWaitedForOrTheStartEnds) {
  struct Case {
    const char* rule;
    bool tryAgain;  // the other workstation is done before the user answers
  };
  for (const Case& c : {Case{"the user quits", false}, Case{"the user tries again once it is free", true}}) {
    SCOPED_TRACE(c.rule);
    MakeDataFolder();
    const std::string file = os::FindFileNoCase(data_ + "GLOBSET.DBF");
    ASSERT_FALSE(file.empty());
    // Held through a pointer so that the dialog's handler can let go of the table in the middle of
    // the start, as another workstation would.
    auto other = std::make_unique<glass_testing::HeldElsewhere>(file);
    ASSERT_TRUE(other->held());
    GuiScript script;
    std::string question;
    script.On<peldll::Decision>([&](peldll::Decision* d) {
      question = d->explanation()->text().toStdString();
      // The table is released before the dialog is answered, because the start tries again as soon
      // as it has the answer 1. With the answer 0 the table stays held and the start has to give
      // up.
      if (c.tryAgain) other.reset();
      d->done(c.tryAgain ? 1 : 0);
    });
    std::string box;
    // The closing box is scripted only for the user who quits. In the other case the step would
    // never be used, and Done() would report it as left over.
    if (!c.tryAgain) {
      script.OnBox("", [&](QMessageBox* m) {
        box = m->text().toStdString();
        guitest::ClickOk(m);
      });
    }
    const bool started = Start();
    EXPECT_TRUE(script.Done()) << script.failure();
    EXPECT_NE(question.find("File : GLOBSET Is In Use On Another Workstation"), std::string::npos) << question;
    // The start succeeds exactly when the user tried again on a freed table; tryAgain therefore
    // serves as the expected result as well.
    EXPECT_EQ(started, c.tryAgain);
    if (c.tryAgain) {
      EXPECT_TRUE(app_->sound()) << "every setting read";
      EXPECT_EQ(app_->aGrids[0].name, "Clients");
    } else {
      EXPECT_NE(box.find("The Program Ends - Its Settings Could Not Be Read"), std::string::npos) << box;
      EXPECT_EQ(box.find("System Is Unstable"), std::string::npos) << box;
    }
    app_.reset();
    // In the quitting case the table is still held at this point. It is let go before the folder
    // under it is removed; after trying again the pointer is already null and the reset does
    // nothing.
    other.reset();
    fs::remove_all(data_);
  }
}

// What the start-up cannot use is said in a box, not only in the log: a
// change journal the data folder's opening keeps (named, with what to
// run), and a web settings file others may read, refused as the web
// program refuses it.
TEST_F(Program, AKeptJournalAndAWebSettingsFileOthersMayReadAreSaidInABox) {
  // said lists fragments that must each be found somewhere in the one box, so the test does not
  // depend on the wording between them.
  struct Case {
    const char* rule;
    std::function<void()> make;
    std::vector<std::string> said;
  };
  const std::string webIni = start_ + "web.ini";
  const Case cases[] = {
      {"a journal cut to nothing",
       [&] {
         // data_ ends in a separator, so this is a folder named .journal inside the data folder.
         // The stream on the next line is opened and closed at once and leaves a file of zero
         // bytes.
         fs::create_directories(data_ + ".journal");
         std::ofstream(data_ + ".journal/999999-1-00000000.jnl");
       },
       {"The change journal \"999999-1-00000000.jnl\"", "damaged", "glass-setup --repair"}},
      {"web.ini readable by others",
       [&] {
         std::ofstream(webIni) << "WebStateSecret=0123456789abcdefXYZ\nWebCipherKey=Own Key Of The Branch\n";
         // The mode is set outright to read and write for the owner and read for group and others.
         // Left to the process's umask, the file might come out private, and the case would then
         // test nothing.
         fs::permissions(
             webIni, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
       },
       {"Web Settings " + webIni + " - Readable By Others"}},
  };
  for (const Case& c : cases) {
    MakeDataFolder();
    c.make();
    GuiScript script;
    std::string box;
    script.OnBox("", [&](QMessageBox* m) {
      box = m->text().toStdString();
      guitest::ClickOk(m);
    });
    EXPECT_TRUE(Start()) << c.rule;
    EXPECT_TRUE(script.Done()) << c.rule << ": " << script.failure();
    for (const std::string& said : c.said) EXPECT_NE(box.find(said), std::string::npos) << c.rule << ": " << box;
    app_.reset();
    fs::remove_all(data_);
    // web.ini lies in the start folder, which outlives the round, so removing the data folder does
    // not take it away. In the first case there is no such file, and remove then simply returns
    // false.
    fs::remove(webIni);
  }
}

// "FP=data/" in the paths file: the folder beside it, though start-up makes
// the report folder current before the tables open.
TEST_F(Program, RelativeFoldersOfThePathsFileAreTakenBesideIt) {
  MakeDataFolder(false);
  // From here on data_ names a folder that no longer exists, which is why the checks below build
  // their paths from start_.
  fs::rename(data_, start_ + "data");
  {
    std::ofstream ini(start_ + "glass.ini");
    // All five folders are given relative to the paths file. If they were resolved against the
    // current folder once the report folder is current, data/ would be looked for under
    // data/reports/data/, and no table would be found there.
    ini << "DD=FP=data/CP=RP=data/reports/RD=data/layouts/TP=data/temp/AP=data/attachments/";
  }
  GuiScript script;  // no box at all
  ASSERT_TRUE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(pel3dll::SetDataPath(), start_ + "data/");
  EXPECT_EQ(pel3dll::SetRepPath(), start_ + "data/reports/");
  peldll::GlobSet settings;
  ASSERT_TRUE(settings.isOpen()) << settings.status().message();
  EXPECT_EQ(settings.orderCount(), 1);
  EXPECT_EQ(settings.recCount(), 1u) << "one display settings record, found again at the next start";
  // The test's own table object is closed before the application ends and starts again, so the
  // second start does not share the table with it.
  settings.close();
  app_.reset();
  ASSERT_TRUE(Start());
  peldll::GlobSet again;
  // Still one record after the second start. A second one would mean that the start had not found
  // what the first one stored.
  EXPECT_EQ(again.recCount(), 1u);
}

TEST_F(Program, TheLogonRefusesAWrongPasswordAndAcceptsTheRightOne) {
  MakeDataFolder();
  Security(true);
  AddUser("ANNE", "LongPassword1", didodevo::rights::kSelectionEdition, 12);
  int attemptsAfterRefusal = -1;
  GuiScript script;
  // Three tries follow one another. "longpass" is the beginning of the password in small letters
  // and "LONGPASSWORD1" is the whole of it in capitals; both are refused, and only "LongPassword1"
  // is taken. The user id is typed in small letters each time although it is stored as ANNE, so
  // its case does not count.
  script.On<didodevo::LOGON>([](didodevo::LOGON* d) {
    EXPECT_EQ(d->windowTitle(), " V1.0 B17 - 01/01/2024    [128mbD]");
    EXPECT_EQ(d->passwordEdit()->echoMode(), QLineEdit::Password);
    // The password counts whole and case-sensitive: its first 8 letters are not it.
    LogOn(d, "anne", "longpass");
  });
  script.Ok("Invalid User Id or Password!");
  script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "anne", "LONGPASSWORD1"); });
  script.Ok("Invalid User Id or Password!");
  script.On<didodevo::LOGON>([&](didodevo::LOGON* d) {
    // Read on the third try, before anything is typed: the two refusals so far are counted, and
    // the password field must have been emptied.
    attemptsAfterRefusal = d->Attempt();
    EXPECT_TRUE(d->passwordEdit()->text().isEmpty()) << "the typed password is not kept";
    LogOn(d, "anne", "LongPassword1");
  });
  ASSERT_TRUE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(attemptsAfterRefusal, 2);
  EXPECT_EQ(peldll::SysUser(), "Anne Smith");
  EXPECT_EQ(peldll::SetSecurity(), didodevo::rights::kSelectionEdition);
  EXPECT_EQ(peldll::GetEmailAccount(), "anne@glass.example");
  // 12 is the PAY_NO given to AddUser, not a record number.
  EXPECT_EQ(app_->oGWin->nUser, 12);
  EXPECT_EQ(Pane("USER"), "User : Anne Smith");
  EXPECT_EQ(MenuTitles(), (QStringList{"&Didodevo", "&Window"})) << "the edition's own menu, whatever the rights";
}

// A user whose password an earlier version hashed on its first 8 letters,
// upper-cased: the dialog takes it by that rule once and stores it again as
// typed; from then on only the password as typed logs on.
TEST_F(Program, AnEarlierEightLetterHashLogsOnOnceByItsRule) {
  MakeDataFolder();
  Security(true);
  AddUser("ANNE", "unused", didodevo::rights::kSelectionEdition, 12);
  {
    char earlier[crypto_pwhash_argon2id_STRBYTES];
    // Hashes the 8 letters LONGPASS, which is what "LongPassword1" becomes when it is cut to 8
    // letters and put in capitals. libsodium returns 0 on success and writes a null-terminated
    // text, so the buffer can be turned into a string directly below.
    ASSERT_EQ(crypto_pwhash_argon2id_str(earlier, "LONGPASS", 8, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
              0);
    didodevo::USERS users;
    // There is no seek: the write goes to the record on which the newly opened table stands, here
    // the user added above. It replaces the hash that AddUser stored for "unused".
    ASSERT_TRUE(users.table().lockRecord());
    ASSERT_TRUE(users.fieldPut("PASSWORD", std::string(earlier)));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
  }
  // The order of the two is essential. The full password comes first, matches the old 8-letter
  // hash and is stored again as typed. "longpass" comes second: the old rule would have accepted
  // it, so its refusal shows that the old hash has really been replaced.
  for (const char* typed : {"LongPassword1", "longpass"}) {
    SCOPED_TRACE(typed);
    GuiScript script;
    script.On<didodevo::LOGON>([typed](didodevo::LOGON* d) { LogOn(d, "anne", typed); });
    const bool first = std::string(typed) == "LongPassword1";
    if (!first) {
      // Stored again as typed at the first logon: the old rule is over.
      script.Ok("Invalid User Id or Password!");
      script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "anne", "LongPassword1"); });
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(script.Done()) << script.failure();
    EXPECT_EQ(app_->oGWin->nUser, 12);
    app_.reset();
  }
  pel3dll::SetDataPath(data_);
  didodevo::USERS users;
  // Looks at the stored hash itself and no longer at the dialog's behaviour: it must not be
  // recognised as the earlier kind any more.
  EXPECT_FALSE(didodevo::HashedByAnEarlierVersion(users.fieldGet("PASSWORD").text()));
}

TEST_F(Program, ThreeRefusalsEndTheProgram) {
  MakeDataFolder();
  Security(true);
  AddUser("ANNE", "secret", didodevo::rights::kSelectionEdition, 12);
  GuiScript script;
  // Each refusal is a pair of steps, the dialog and then its box. Three pairs and the final notice
  // make the 4 boxes counted below.
  for (int i = 0; i < 3; ++i) {
    script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "ANNE", "guess"); });
    script.Ok("Invalid User Id or Password!");
  }
  script.Ok("Access Denied - Contact Your Supervisor!");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(script.boxes().size(), 4u);
  // START has returned false, but the application object is still there, so the shell can be
  // examined: it must not be left usable.
  EXPECT_FALSE(app_->oGWin->isEnabled());
}

TEST_F(Program, AUserWithoutTheEditionsRightIsRefusedAsAWrongPasswordIs) {
  MakeDataFolder();
  Security(true);
  // The password typed below is the right one. What fails is the rights word: kOrderEntry shares
  // no bit with the mask this edition is started with. The box is the same as for a wrong
  // password, and three tries end the program in the same way.
  AddUser("BOB", "pw", didodevo::rights::kOrderEntry, 14);
  GuiScript script;
  // Nothing tells that the password was right.
  for (int i = 0; i < 3; ++i) {
    script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "BOB", "pw"); });
    script.Ok("Invalid User Id or Password!");
  }
  script.Ok("Access Denied - Contact Your Supervisor!");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(Program, TheFullEditionAdmitsAUserWithModuleRights) {
  MakeDataFolder();
  Security(true);
  AddUser("BOB", "pw", didodevo::rights::kOrderEntry, 14);
  GuiScript script;
  script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "BOB", "pw"); });
  // The mask joins eight module bits. The user holds just one of them, kOrderEntry, and is
  // admitted, so one shared bit is enough and the whole mask is not required.
  constexpr uint32_t kAnyModule = didodevo::rights::kUtilities | didodevo::rights::kOrderEntry |
                                  didodevo::rights::kStock | didodevo::rights::kPurchaseOrders |
                                  didodevo::rights::kAccountsReceivable | didodevo::rights::kProduction |
                                  didodevo::rights::kOptimisingAssistant | didodevo::rights::kQuoting;
  ASSERT_TRUE(Start("Corvan Glass", 1, kAnyModule));
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(app_->oGWin->windowTitle(), "Corvan Glass V10.12 B01 19/04/2026    [128mbD]");
  EXPECT_EQ(app_->oGWin->cCorvan, "");
  EXPECT_EQ(app_->oGWin->cApplication, "Corvan Glass");
  EXPECT_EQ(app_->oGWin->HelpDisplay()->file(), "glass.chm");
  // After the logon the rights in force are the user's own word, not the mask that the word was
  // measured against.
  EXPECT_EQ(peldll::SetSecurity(), didodevo::rights::kOrderEntry);
}

TEST_F(Program, MenuCommandsReachTheShellAndItsHelp) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  // The three answers used here differ in who acted: kShell means the shell itself did, kCommand a
  // registered shell command, and kCreated, seen in other tests, that a window was opened.
  EXPECT_EQ(shell->runCommand("SETSYSTEMCOLOURS"), gui::Answered::kShell);
  ASSERT_EQ(shell->childWindows().size(), 1);
  EXPECT_EQ(shell->childWindows().front()->objectName(), "GlobalSettings");
  // The settings window does not answer HELPINDEX: the program's command
  // does, with the edition's own help.
  EXPECT_EQ(shell->runCommand("HELPINDEX"), gui::Answered::kCommand);
  ASSERT_NE(shell->HelpDisplay(), nullptr);
  EXPECT_EQ(shell->HelpDisplay()->file(), "1288.chm");
  ASSERT_NE(shell->HelpDisplay()->window(), nullptr);
  shell->HelpDisplay()->window()->close();
}

TEST_F(Program, HelpIndexOfTheFullEditionIsItsOwn) {
  MakeDataFolder();
  // The mask has bits 0 to 30 set. Security is off in this folder, so no logon dialog is scripted.
  ASSERT_TRUE(Start("Corvan Glass", 1, 0x7FFFFFFF));
  EXPECT_EQ(app_->oGWin->runCommand("HELPINDEX"), gui::Answered::kCommand);
  EXPECT_EQ(app_->oGWin->HelpDisplay()->file(), "glass.chm");
  app_->oGWin->HelpDisplay()->window()->close();
}

// The settings are loaded from their columns at start-up and read through
// the getters.
TEST_F(Program, StartUpLoadsTheSettings) {
  MakeDataFolder();
  pel3dll::SetDataPath(data_);
  {
    didodevo::GCP gcp;
    ASSERT_TRUE(gcp.table().lockRecord());
    // This value shows in the window title: with DYNMEMORY at 8 the title below ends in [256mbD],
    // where the starts on an unchanged folder show [128mbD].
    ASSERT_TRUE(gcp.fieldPut("DYNMEMORY", 8));
    ASSERT_TRUE(gcp.fieldPut("DELIVPC", 7.5));
    ASSERT_TRUE(gcp.fieldPut("DELCHGTYPE", 4));
    ASSERT_TRUE(gcp.fieldPut("SCANFREQ", 45));
    ASSERT_TRUE(gcp.table().commit().ok());
    gcp.table().unlock();
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.table().lockRecord());
    // ITEMDEL and OEITEMDEL are two settings with similar names and different types, a text and a
    // logical value. Each has a getter of its own, and both are checked below.
    ASSERT_TRUE(glass.fieldPut("ITEMDEL", "3"));
    ASSERT_TRUE(glass.fieldPut("OEITEMDEL", true));
    ASSERT_TRUE(glass.fieldPut("STAX1", 10.0));
    ASSERT_TRUE(glass.fieldPut("BRANCH", 2));
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
  }
  GuiScript script;  // no box at all
  ASSERT_TRUE(Start("Corvan Glass", 1, 0x7FFFFFFF));
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_TRUE(app_->sound());
  EXPECT_EQ(app_->oGWin->windowTitle(), "Corvan Glass V10.12 B01 19/04/2026    [256mbD]");
  EXPECT_DOUBLE_EQ(didodevo::GETDELCHGPC(), 7.5);
  EXPECT_EQ(didodevo::GETDELCHGTYPE(), 4);
  EXPECT_EQ(didodevo::SCANFREQ(), 45);
  EXPECT_EQ(didodevo::GETITEMDELETE(), "3");
  EXPECT_TRUE(didodevo::GETOEITEMDELETE());
  EXPECT_DOUBLE_EQ(didodevo::GSTRATE(), 10.0);
  EXPECT_EQ(app_->oGWin->nBranch, 2);
  // With security off nobody logs on, and the rights word has bits 0 to 30 set.
  EXPECT_EQ(didodevo::GETSECURITY(), 0x7FFFFFFFu);
  EXPECT_EQ(didodevo::THICKBANDCACHE().size(), 5u);
}

// The company's bank accounts come from their table at start-up, in name
// order, a row for each record (a deleted one leaves a blank row at the
// end); an empty table keeps the accounts held before.
TEST_F(Program, StartUpLoadsTheBankAccounts) {
  MakeDataFolder();
  pel3dll::SetDataPath(data_);
  {
    didodevo::BANKACCOUNT bank;
    ASSERT_TRUE(bank.isOpen()) << bank.status().message();
    // The rows go in by reference 1, 2, 3, so that the order of the table differs from the order
    // by name. Expected after loading are ANZ (3), Westpac (1) and, for the deleted Old, a blank
    // row with reference 0 at the end.
    struct {
      double ref;
      const char *name, *bsb, *number;
      bool isDefault;
    } rows[] = {{1, "Westpac", "032-000", "111 222", false},
                {2, "Old", "999-999", "0", false},
                {3, "ANZ", "012-003", "333 444", true}};
    for (const auto& r : rows) {
      ASSERT_TRUE(bank.table().append());
      ASSERT_TRUE(bank.fieldPut("ACCREF", r.ref) && bank.fieldPut("ACCNAME", r.name) && bank.fieldPut("BSB", r.bsb) &&
                  bank.fieldPut("ACCNUMBER", r.number) && bank.fieldPut("ISDEFAULT", r.isDefault));
      if (r.ref == 2) {
        // Deleting marks the record and does not take it out of the table, which is why the list
        // below still has 3 rows and not 2.
        ASSERT_TRUE(bank.table().deleteRecord());
      }
      ASSERT_TRUE(bank.table().commit().ok());
      bank.table().unlock();
    }
  }
  GuiScript script;
  ASSERT_TRUE(Start("Corvan Glass", 1, 0x7FFFFFFF));
  EXPECT_TRUE(script.Done()) << script.failure();
  const std::vector<didodevo::BankAccount>& list = didodevo::BANKLISTARRAY();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].accRef, 3);
  EXPECT_EQ(list[0].bsb, "012-003");
  EXPECT_EQ(list[0].accNumber, "333 444");
  EXPECT_TRUE(list[0].isDefault);
  EXPECT_EQ(list[1].accRef, 1);
  EXPECT_FALSE(list[1].isDefault);
  EXPECT_EQ(list[2].accRef, 0);
  EXPECT_EQ(list[2].bsb, "");
  // Without an argument the default account is given, here ANZ, whose row has ISDEFAULT set. The
  // next line asks for 1 and gets Westpac, whose ACCREF is 1.
  EXPECT_EQ(didodevo::BANKDETAILS(), std::make_pair(std::string("012-003"), std::string("333 444")));
  EXPECT_EQ(didodevo::BANKDETAILS(1), std::make_pair(std::string("032-000"), std::string("111 222")));

  {
    didodevo::BANKACCOUNT bank;
    // Zap empties the whole table, so the file is locked and not just one record.
    ASSERT_TRUE(bank.table().lockFile());
    ASSERT_TRUE(bank.table().zap().ok());
    bank.table().unlock();
  }
  // Loads the settings again in the running program, without a new start. The bank table is empty
  // by now, so the 3 rows found below can only be those loaded before.
  ASSERT_TRUE(app_->SETVARIABLESREMOTE());
  EXPECT_EQ(didodevo::BANKLISTARRAY().size(), 3u);
  EXPECT_EQ(didodevo::BANKDETAILS(), std::make_pair(std::string("012-003"), std::string("333 444")));
}

// A settings table missing a described column: the settings stay unloaded,
// the menu is the Utilities bar, and the warning names the column.
TEST_F(Program, ASettingsTableMissingAColumnLeavesTheUtilitiesBarOrTheEditionsBar) {
  for (uint32_t edition : {1u, kVitrasel}) {
    MakeDataFolder();
    xbase::TableSpec older = didodevo::GLASS::Description().Spec();
    // Takes one column out of the current description and keeps the rest, so the table made from
    // it differs from a sound one in that column alone.
    std::erase_if(older.fields, [](const xbase::FieldSpec& f) { return f.name == "OEITEMDEL"; });
    // The existing file is removed under its spelling on disk; otherwise a case-sensitive file
    // system could end up with two GLASS tables, and which of them is opened would be open.
    fs::remove(os::FindFileNoCase(data_ + "GLASS.DBF"));
    ASSERT_TRUE(xbase::Table::Create(data_ + older.file, older).ok());
    {
      xbase::Table t;
      ASSERT_TRUE(t.open(data_ + older.file).ok());
      // The table gets a record, so that the start meets the missing column. A table without
      // records belongs to the earlier test, where the start is refused and does not go on.
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("COMPANY", "Harbour Glass"));
      ASSERT_TRUE(t.commit().ok());
      t.unlock();
    }
    GuiScript script;
    std::string box;
    script.OnBox("", [&](QMessageBox* m) {
      box = m->text().toStdString();
      guitest::ClickOk(m);
    });
    ASSERT_TRUE(edition == 1 ? Start("Corvan Glass", 1, 0x7FFFFFFF) : Start()) << edition;
    EXPECT_TRUE(script.Done()) << script.failure();
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(box.rfind("System Is Unstable - ", 0), 0u) << box;
    EXPECT_NE(box.find("OEITEMDEL"), std::string::npos) << "the cause is named: " << box;
    EXPECT_FALSE(app_->sound());
    // The full edition falls back on the Utilities bar, whose data
    // maintenance mends the tables; the selection edition keeps its one bar.
    const QStringList bar = edition == 1 ? QStringList{"&System",         "&Clients", "C&reditors", "&Production",
                                                       "&Lock Out Dates", "L&etters", "&Window"}
                                         : QStringList{"&Didodevo", "&Window"};
    EXPECT_EQ(MenuTitles(), bar) << edition;
    EXPECT_EQ(app_->cLicenceName, "") << "no setting is loaded";
    EXPECT_EQ(app_->aModules[1], "Order Entry") << "but the module names are";
    EXPECT_TRUE(app_->oGWin->isVisible());
    app_.reset();
    fs::remove_all(data_);
  }
}

// Every standard layout is in the register once the Report Editor's list
// has opened, and opening it again adds nothing.
TEST_F(Program, TheReportEditorListRegistersTheStandardLayouts) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  ASSERT_EQ(app_->oGWin->runCommand("REPORTLAYOUT"), gui::Answered::kCreated);
  // Opens the register anew for each count and closes it before returning, so a count sees what is
  // in the table at that moment and does not hold it while the list window works.
  auto count = [] {
    peldll::Reports reports;
    const auto n = reports.recCount();
    reports.close();
    return n;
  };
  const auto first = count();
  EXPECT_GE(first, 82u);
  // With the first list closed, the command has to open a new one. That runs the registration a
  // second time, and the unchanged count shows that known layouts are not added twice.
  app_->oGWin->CloseAllWindows();
  ASSERT_EQ(app_->oGWin->runCommand("REPORTLAYOUT"), gui::Answered::kCreated);
  EXPECT_EQ(count(), first);
  peldll::Reports reports;
  // The order by title has to be chosen before the seek, because seek looks its value up in the
  // current order.
  ASSERT_TRUE(reports.setOrder("TITLE"));
  EXPECT_TRUE(reports.seek(runtime::Value("CREDIT NOTE")));
}

// The screenshot of the shell for the documentation: written to the file
// GLASS_SHELL_SCREENSHOT names, when set.
TEST_F(Program, ShellPicture) {
  MakeDataFolder();
  {
    pel3dll::SetDataPath(data_);
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.table().lockRecord());
    ASSERT_TRUE(glass.fieldPut("COMPANY", "Harbour Glass Pty Ltd"));
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
    // The display settings of a workstation that has started before.
    peldll::GlobSet settings;
    // The record for user 0 is made before the start, so the program finds display settings
    // instead of making its own. It has to exist before it can be locked and its three switches
    // set.
    ASSERT_TRUE(settings.AddUser(0, 25));
    ASSERT_TRUE(settings.table().lockRecord());
    for (const char* on : {"USESHADOW", "MENUSYSCOL", "SHOWTIME"}) ASSERT_TRUE(settings.fieldPut(on, true));
    ASSERT_TRUE(settings.table().commit().ok());
    settings.table().unlock();
  }
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  shell->resize(1280, 800);
  shell->cMessage = "AS 1288 Glass Selection";
  shell->cCorvan = app_->cLicenceName;
  EXPECT_FALSE(shell->lNoGraphics);
  // Size, message and names were changed after the start, so the shell is painted anew, and
  // pending events are handled before the picture is taken; otherwise it could show the earlier
  // state.
  shell->PaintNew();
  QApplication::processEvents();
  QImage picture = shell->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const std::string out = std::getenv("GLASS_SHELL_SCREENSHOT") ? std::getenv("GLASS_SHELL_SCREENSHOT")
                                                                : folder_.path() + "shell-window.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(out), "PNG"));
  // Rules out an empty or broken file without comparing the picture itself, which would depend on
  // the fonts of the machine.
  EXPECT_GT(fs::file_size(out), 1000u);
}

// A workstation's first start (no display settings of its user yet) paints
// the background and the logo as every later start does.
TEST_F(Program, AFirstStartPaintsTheBackgroundAndTheLogo) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  EXPECT_FALSE(shell->lNoGraphics);
  {
    // The record is looked up under the shell's own nUser, the number this start ran with, and the
    // table object is gone again before the painting begins.
    peldll::GlobSet settings;
    EXPECT_TRUE(settings.SeekUser(shell->nUser)) << "the user's record is made";
  }
  shell->resize(1280, 800);
  shell->PaintNew();
  QApplication::processEvents();
  const QImage area = shell->mdiArea()->viewport()->grab().toImage();
  // The plan is worked out for the size of the picture just taken, so its logo rectangle can be
  // used directly as pixel coordinates in that picture.
  const peldll::ShellPaintPlan plan = peldll::PlanShellPaint(area.width(), area.height(), {}, false);
  ASSERT_FALSE(plan.logo.isEmpty());
  // The logo's middle is drawn over the canvas: not the canvas colour around it.
  const QColor middle = area.pixelColor(plan.logo.center());
  // A point 4 pixels left of the logo at half its height. If nothing had been drawn, both points
  // would have the canvas colour and the comparison below would fail.
  const QColor beside = area.pixelColor(plan.logo.left() - 4, plan.logo.center().y());
  EXPECT_NE(middle, beside);
}

// Every line of every bar, in each edition and for each rights word, names
// a symbol of the menu tables (a misspelt one fails here) or one that
// somebody answers; installed as the main menu, a line of no window kind
// that nobody answers is disabled and one that is answered is enabled.
TEST_F(Program, EveryMenuSymbolIsKnownAndTheUnansweredAreDisabled) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  auto* shell = static_cast<didodevo::GLASSSHELLWINDOW*>(app_->oGWin);
  // The commands of the windows the registry opens.
  std::vector<QWidget*> opened;
  for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
    ASSERT_EQ(shell->runCommand(symbol), gui::Answered::kCreated) << symbol.toStdString();
    opened.push_back(shell->activeChildWindow());
  }
  // A window answers a symbol itself or, when it forwards commands, through the page that is
  // current at the moment. The other pages of a tabbed window are not asked.
  auto windowAnswers = [&](const QString& symbol) {
    for (QWidget* w : opened) {
      if (gui::AnswersCommand(w, symbol)) return true;
      if (auto* tabbed = dynamic_cast<gui::CommandForwarder*>(w);
          tabbed && gui::AnswersCommand(tabbed->commandPage(), symbol)) {
        return true;
      }
    }
    return false;
  };
  // The framework's menus (the Window menu that ends every bar, its
  // Utilities menu) are checked with the framework.
  std::set<std::string> windowMenu;
  // Finishing an empty bar leaves just the rows that FinishBar adds. Their symbols, together with
  // those of the framework's Utilities menu, form the set that the check below skips.
  peldll::CorvanMenu empty;
  didodevo::FinishBar(empty);
  for (const auto& row : empty.METHODIDS) windowMenu.insert(row.symbol);
  const std::shared_ptr<peldll::CorvanMenu> utilities = peldll::MenuUtilities();
  for (const auto& row : utilities->METHODIDS) windowMenu.insert(row.symbol);
  using rights = didodevo::rights;
  int lines = 0;
  int disabled = 0;
  // Installs a bar and goes through its rows. A symbol passes if it is in the menu tables, if the
  // shell answers it, or if one of the opened windows does. Installing comes first because it
  // settles which lines are enabled. The name given in what appears in the failure text, since
  // many bars pass through here.
  const auto check = [&](const std::shared_ptr<peldll::CorvanMenu>& bar, const std::string& what) {
    shell->InstallMenu(bar);
    for (const peldll::CorvanMenu::MethodRow& row : bar->METHODIDS) {
      ++lines;
      const QString symbol = QString::fromStdString(row.symbol);
      // Skipped rows have already been counted, so lines covers every row of every bar, while
      // disabled counts checked rows without an answer.
      if (windowMenu.count(row.symbol) == 1) continue;
      const bool answered = didodevo::ShellAnswers(shell, row.symbol);
      EXPECT_TRUE(didodevo::testing::MenuTableSymbols().count(row.symbol) == 1 || answered || windowAnswers(symbol))
          << what << " - " << row.caption << " (" << row.symbol << ") is named by no menu table and answered by nobody";
      // Group 0 marks lines that belong to no window kind, so their state depends on the shell
      // alone and can be compared directly. The other lines also depend on which window is active
      // and are left out here.
      if (row.group == 0) {
        EXPECT_EQ(bar->IsItemEnabled(row.id), answered) << what << " - " << row.caption << " (" << row.symbol << ")";
        if (!answered) ++disabled;
      }
    }
  };
  // Two editions, five rights words and sound or unsound settings make 20 main menus. The rights
  // are written straight into the application, so no new logon is needed for each.
  for (uint32_t edition : {didodevo::kFullEdition, didodevo::kSelectionEdition}) {
    shell->menuContext.applicationId = edition;
    for (uint32_t rightsWord :
         {0u, rights::kUtilities, rights::kStock | rights::kOrderEntry, rights::kProduction, rights::kAllRights}) {
      app_->nSecurity = static_cast<int32_t>(rightsWord);
      for (bool sound : {true, false}) {
        check(didodevo::ChooseMainMenu(shell->menuContext, sound), "main menu");
      }
    }
  }
  // The module bars are built with all rights and for the full edition, so that no line is left
  // out for want of a right. Both values were changed by the loops above and have to be set again.
  app_->nSecurity = static_cast<int32_t>(rights::kAllRights);
  shell->menuContext.applicationId = didodevo::kFullEdition;
  for (const didodevo::Module& module : didodevo::Modules()) {
    check(didodevo::BuildModuleBar(module, shell->menuContext, true, true), module.name);
  }
  EXPECT_GT(lines, 0) << "no menu was built";
  // Without a single disabled line the comparison above would never have seen the unanswered case,
  // and the test would pass without testing half of its rule.
  EXPECT_GT(disabled, 0) << "every line answered: the rule was not exercised";
  // The running program's Utilities lines: the not-built ones disabled.
  shell->InstallMenu(didodevo::BuildModuleBar(*didodevo::ModuleByIdentifier(2), shell->menuContext, true, false));
  for (const char* symbol : {"TABLESMODIFY"}) {
    const int id = shell->Menu()->GetIDByMethod(symbol);
    ASSERT_NE(id, 0) << symbol;
    EXPECT_FALSE(shell->Menu()->IsItemEnabled(id)) << symbol;
  }
  EXPECT_TRUE(shell->Menu()->IsItemEnabled(shell->Menu()->GetIDByMethod("TABLELIST")));
  EXPECT_TRUE(shell->Menu()->IsItemEnabled(shell->Menu()->GetIDByMethod("SYSTEMSETUP")));
  EXPECT_TRUE(shell->Menu()->IsItemEnabled(shell->Menu()->GetIDByMethod("PURGE")));
  EXPECT_TRUE(shell->Menu()->IsItemEnabled(shell->Menu()->GetIDByMethod("TEMPFILEREMOVAL")));
}

// "Re Index Files" opens the re-index facility on the edition's catalogue;
// a table another workstation holds open is told and left whole, and once
// it is closed the run makes its lost index again.
TEST_F(Program, ReIndexFilesOpensTheFacilityOnTheCatalogue) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  // Stands in for the message boxes: it keeps each text and answers at once, so nothing waits for
  // a click while the re-index reports its failure.
  struct Sink : pel2dll::MessageSink {
    std::vector<std::string> shown;
    int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
      shown.emplace_back(text);
      return 1;
    }
    bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return false; }
  } sink;
  pel2dll::SetMessageSink(&sink);
  ASSERT_EQ(app_->oGWin->runCommand("FILEREINDEX"), gui::Answered::kCreated);
  auto* w = qobject_cast<peldll::ReIndexWindow*>(app_->oGWin->activeChildWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Re Index Facility");
  // One line for each file of the edition's catalogue, so a file added to FILESARRAY has to turn
  // up here as well.
  ASSERT_EQ(w->DataFileBox()->count(), static_cast<int>(didodevo::FILESARRAY().size()));
  EXPECT_EQ(w->DataFileBox()->selectedItems().size(), w->DataFileBox()->count()) << "all chosen on opening";
  // The window opens with everything chosen. The choice is cleared so that the two runs below
  // touch the Suppliers table alone.
  w->ClearButton();
  const QList<QListWidgetItem*> found = w->DataFileBox()->findItems("Suppliers", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  found.front()->setSelected(true);
  const std::string supplier = os::FindFileNoCase(data_ + "supplier.dbf");
  const std::string cdx = os::FindFileNoCase(data_ + "supplier.cdx");
  ASSERT_FALSE(cdx.empty());
  {
    // This second opening plays the other workstation. It lasts until the end of the block, so the
    // first run meets a table in use and the run after the block meets a free one.
    xbase::Table other;
    ASSERT_TRUE(other.open(supplier).ok());
    w->ReIndexButton();
    EXPECT_EQ(w->CURRENTFILE()->text(), "Re-Indexing : Failed");
    // The existing index must survive a failed run: removing it before the table could be had
    // would leave the other workstation without it.
    EXPECT_TRUE(fs::exists(cdx)) << "the index of a table in use stays";
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(
        sink.shown.front(),
        "Cannot Open Selected File - Suppliers Is Open On Another Workstation Or In Another Window; Close It There "
        "And Try Again");
  }
  // With the index deleted, the file found below can only have been made by the second run.
  fs::remove(cdx);
  w->ReIndexButton();
  EXPECT_EQ(w->CURRENTFILE()->text(), "Re-Indexing : Completed");
  EXPECT_EQ(w->CURRENTTAG()->text(), "System Ready For Use");
  EXPECT_FALSE(os::FindFileNoCase(data_ + "supplier.cdx").empty());
  // The sink is a local object, so the program must stop pointing to it before the function
  // returns.
  pel2dll::SetMessageSink(nullptr);
}

// "Re Index Files" chosen from the Utilities bar's Data Maintenance menu:
// the facility opens framed in the shell, focus in its list, every table
// chosen, Escape closes it. With GLASS_SCREENSHOT_DIR set the shell is
// photographed there ("shell-reindex.png").
TEST_F(Program, ReIndexPicture) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  ASSERT_EQ(shell->runCommand("MODULEU"), gui::Answered::kShell);
  // Searches the menus at any depth and gives the first action with this caption, or null. It is a
  // std::function because a lambda held in an auto variable could not call itself by name.
  std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
    for (QAction* a : menu->actions()) {
      if (a->menu() != nullptr) {
        if (QAction* inner = find(a->menu())) return inner;
      } else if (a->text().remove('&') == "Re Index Files") {
        return a;
      }
    }
    return nullptr;
  };
  QAction* line = nullptr;
  for (QAction* a : shell->menuBar()->actions()) {
    // The assignment inside the condition is intended: the loop stops at the first menu that
    // contains the line and leaves line set to it.
    if (a->menu() != nullptr && (line = find(a->menu())) != nullptr) break;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->isEnabled());
  shell->activateWindow();
  QApplication::setActiveWindow(shell);
  (void)QTest::qWaitForWindowActive(shell, 1000);
  // Triggers the menu's own action, as a click would, where the test before ran the command by its
  // symbol. This also covers the connection between the line and the command.
  line->trigger();
  QApplication::processEvents();
  auto* w = qobject_cast<peldll::ReIndexWindow*>(shell->activeChildWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Re Index Facility");
  EXPECT_EQ(QApplication::focusWidget(), w->DataFileBox()) << "the focus on the list";
  EXPECT_EQ(w->DataFileBox()->selectedItems().size(), w->DataFileBox()->count());
  shell->resize(1280, 800);
  QApplication::processEvents();
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  const std::string out = (dir != nullptr ? std::string(dir) + "/" : folder_.path()) + "shell-reindex.png";
  ASSERT_TRUE(shell->grab().toImage().save(QString::fromStdString(out), "PNG"));
  QPointer<QWidget> alive(w);
  QTest::keyClick(w->DataFileBox(), Qt::Key_Escape);
  QApplication::processEvents();
  // processEvents does not carry out deletions asked for with deleteLater at this level, so they
  // are sent explicitly before the guard is looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "Escape closes it";
}

// The program registers its windows and shell commands once, by symbol:
// the Utilities menu's windows open, ADJUSTMEMORY runs as a shell command.
TEST_F(Program, TheSubsystemsRegisterTheirWindowsAndCommands) {
  MakeDataFolder();
  ASSERT_TRUE(Start());
  for (const char* symbol : {"TABLELIST", "WPOSTCODE", "REPORTLAYOUT", "LETTERLIST"}) {
    EXPECT_TRUE(gui::Commands::shell().isWindow(symbol)) << symbol;
  }
  EXPECT_TRUE(gui::Commands::shell().command("ADJUSTMEMORY")) << "a shell command, not a window";
  GuiScript script;
  // The memory window is turned away without a change. The step is set up before the command
  // because runCommand brings the window up and returns after it has been closed.
  script.On<peldll::MemoryWindow>([&](peldll::MemoryWindow* d) { d->reject(); });
  EXPECT_EQ(app_->oGWin->runCommand("ADJUSTMEMORY"), gui::Answered::kCommand);
  EXPECT_TRUE(script.Done()) << script.failure();
}

}  // namespace

namespace {

constexpr uint32_t kFullEdition = didodevo::kFullEdition;

// The full edition's start for a user of these rights (security on).
class FullEdition : public Program {
 protected:
  // Makes the folder, runs beforeStart, switches security on, adds the user and logs on.
  // beforeStart comes at that place because it needs the tables to exist and because the settings
  // it writes are read once, during START. The logon step lives in this function and is used up
  // when it returns. The result says whether the program started.
  bool StartAs(uint32_t rights, const std::function<void()>& beforeStart = {}) {
    // The current module is process-wide: each run starts with none.
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
    MakeDataFolder();
    if (beforeStart) beforeStart();
    Security(true);
    AddUser("ANNE", "LongPassword1", rights, 12);
    GuiScript script;
    script.On<didodevo::LOGON>([](didodevo::LOGON* d) { LogOn(d, "anne", "LongPassword1"); });
    // This mask lets any rights word in, also one without a module bit, so the tests can see the
    // menu that such a user gets.
    const bool started = Start("Corvan Glass", kFullEdition, didodevo::rights::kAdmitEveryUser);
    EXPECT_TRUE(script.Done()) << script.failure();
    return started;
  }
  QStringList Titles() const {
    QStringList titles = MenuTitles();
    for (QString& t : titles) t.remove('&');
    return titles;
  }
  didodevo::GLASSSHELLWINDOW* Shell() const { return static_cast<didodevo::GLASSSHELLWINDOW*>(app_->oGWin); }
  // The captions of a menu-bar menu's items, "&" removed.
  QStringList Items(const QString& title) const {
    QStringList items;
    for (QAction* a : app_->oGWin->menuBar()->actions()) {
      if (a->text().remove('&') != title || a->menu() == nullptr) continue;
      // text() returns a copy, so taking out the "&" does not change the menu itself.
      for (QAction* i : a->menu()->actions()) items << (i->isSeparator() ? "-" : i->text().remove('&'));
    }
    return items;
  }
};

TEST_F(FullEdition, AUserWithOneModuleLandsOnItsBarWithoutTheModulesMenu) {
  // Two bits, but just one of them is a module; the pricing restriction must not count as a second
  // one and bring up the Modules menu.
  ASSERT_TRUE(StartAs(didodevo::rights::kProduction | didodevo::rights::kDisableOrderPricing));
  const QStringList titles = Titles();
  EXPECT_FALSE(titles.contains("Modules")) << titles.join(",").toStdString();
  EXPECT_EQ(titles.first(), "Clients");
  EXPECT_TRUE(titles.contains("Cutting Stations"));
  EXPECT_TRUE(titles.contains("Tagging"));
  EXPECT_EQ(titles.last(), "Window");
  EXPECT_EQ(app_->nModule, 16) << "the Production module's identifier, not its row or rights bit";
  // An id of 0 means that the bar has no such line: with a single module there is nothing to
  // return to by closing it.
  EXPECT_EQ(Shell()->Menu()->GetIDByMethod("MODULECLOSE"), 0);
}

// The bars follow the loaded settings: a workshop without washing or paint
// stations has no menus for them.
TEST_F(FullEdition, TheBarsFollowTheLoadedSettings) {
  ASSERT_TRUE(StartAs(didodevo::rights::kProduction, [&] {
    pel3dll::SetDataPath(data_);
    didodevo::GCP gcp;
    ASSERT_TRUE(gcp.table().lockRecord());
    // The two switches are negative: true means that the workshop has no such stations. Toughening
    // Stations is left alone and must still appear, which shows that the other two went because of
    // their own switches.
    ASSERT_TRUE(gcp.fieldPut("NOSWASH", true));
    ASSERT_TRUE(gcp.fieldPut("NOSPAINT", true));
    ASSERT_TRUE(gcp.table().commit().ok());
    gcp.table().unlock();
  }));
  const QStringList titles = Titles();
  EXPECT_FALSE(titles.contains("Washing Stations")) << titles.join(",").toStdString();
  EXPECT_FALSE(titles.contains("Paint Stations")) << titles.join(",").toStdString();
  EXPECT_TRUE(titles.contains("Toughening Stations")) << titles.join(",").toStdString();
}

TEST_F(FullEdition, AUserWithSeveralModulesGetsTheModulesMenu) {
  ASSERT_TRUE(StartAs(didodevo::rights::kAccountsReceivable | didodevo::rights::kOrderEntry));
  EXPECT_EQ(Titles(), (QStringList{"Modules", "Window"}));
  EXPECT_EQ(Items("Modules"),
            (QStringList{"Accounts Receivable", "Order Entry", "-", "Close Module", "-", "Exit Application"}));
  // No module has been chosen yet, so the identifier is 0. In the one-module test above it was set
  // to 16 by the start itself.
  EXPECT_EQ(app_->nModule, 0);
  // Their toolbar buttons (images 100 and 102) are there.
  ASSERT_NE(Shell()->Menu()->toolBar(), nullptr);
  std::vector<int> images;
  for (const auto& row : Shell()->Menu()->IMAGEIDS) images.push_back(row.image);
  EXPECT_NE(std::find(images.begin(), images.end(), 100), images.end());
  EXPECT_NE(std::find(images.begin(), images.end(), 102), images.end());
}

TEST_F(FullEdition, ChoosingAModuleRetitlesTheShellAndCloseModuleReturns) {
  ASSERT_TRUE(StartAs(didodevo::rights::kAllRights & ~didodevo::rights::kSelectionEdition));
  // Eight modules and four more entries: a separator, Close Module, another separator and Exit
  // Application, since Items counts separators too.
  EXPECT_EQ(Items("Modules").size(), 8 + 4) << "every module, Close Module and Exit Application";
  // Rows, identifiers and the rights bits are three numberings.
  ASSERT_EQ(Shell()->runCommand("MODULEOE"), gui::Answered::kShell);
  EXPECT_EQ(Shell()->windowTitle(), "Order Entry");
  EXPECT_EQ(Shell()->cModule, "Order Entry");
  // Order Entry is row 2 with identifier 256, and Quoting further down is row 8 with identifier
  // 1024. Neither number can be worked out from the other by position, so code that takes one for
  // the other picks a wrong module.
  EXPECT_EQ(peldll::ModuleRowID(), 2);
  EXPECT_EQ(peldll::ModuleID(), 256);
  // Fetched after the command, because choosing a module puts a new menu in the shell; a pointer
  // taken earlier would not describe the bar now shown.
  peldll::CorvanMenu* bar = Shell()->Menu();
  EXPECT_EQ(Titles().first(), "Modules");
  EXPECT_TRUE(bar->IsItemChecked("MODULEOE"));
  EXPECT_FALSE(bar->IsItemEnabled(bar->GetIDByMethod("MODULEOE"))) << "the current module cannot be chosen again";
  EXPECT_TRUE(bar->IsItemEnabled(bar->GetIDByMethod("MODULEAR")));
  ASSERT_EQ(Shell()->runCommand("MODULEQ"), gui::Answered::kShell);
  EXPECT_EQ(Shell()->windowTitle(), "Quoting") << "the row's name, not the menu caption";
  EXPECT_EQ(peldll::ModuleRowID(), 8);
  EXPECT_EQ(peldll::ModuleID(), 1024);
  ASSERT_EQ(Shell()->runCommand("MODULECLOSE"), gui::Answered::kShell);
  EXPECT_EQ(Shell()->windowTitle(), "Corvan Glass");
  EXPECT_EQ(peldll::ModuleRowID(), 0);
  EXPECT_EQ(Titles(), (QStringList{"Modules", "Window"}));
}

// Every switch offers every module but the one chosen: the module left is
// offered again (it stayed disabled after a switch).
TEST_F(FullEdition, EverySwitchOffersEveryModuleButTheCurrentOne) {
  ASSERT_TRUE(StartAs(didodevo::rights::kAllRights & ~didodevo::rights::kSelectionEdition));
  // MODULEOE stands first and last, so a module that was left is also entered again, the step that
  // fails if leaving a module does not make its line available.
  const char* switches[] = {"MODULEOE", "MODULEAR", "MODULEPROD", "MODULESTOCK",
                            "MODULEQ",  "MODULEPO", "MODULEU",    "MODULEOE"};
  for (const char* chosen : switches) {
    ASSERT_EQ(Shell()->runCommand(chosen), gui::Answered::kShell) << chosen;
    peldll::CorvanMenu* bar = Shell()->Menu();
    for (const didodevo::Module& m : didodevo::Modules()) {
      const int id = bar->GetIDByMethod(m.event);
      ASSERT_NE(id, 0) << chosen << ": " << m.event;
      // After each switch every module is checked, not just the old and the new one: exactly the
      // chosen line must be disabled and ticked, and each of the others enabled and without a
      // tick.
      EXPECT_EQ(bar->IsItemEnabled(id), std::string(m.event) != chosen) << "after " << chosen << ": " << m.event;
      EXPECT_EQ(bar->IsItemChecked(m.event), std::string(m.event) == chosen) << "after " << chosen << ": " << m.event;
    }
  }
}

// Unsound settings give the Utilities bar whatever the rights; a word with
// no module bit gives an empty Modules menu.
TEST_F(FullEdition, UnsoundSettingsGiveTheUtilitiesBarAndNoModuleAnEmptyModulesMenu) {
  ASSERT_TRUE(StartAs(didodevo::rights::kInternetLogOn));
  EXPECT_EQ(Titles(), (QStringList{"Modules", "Window"}));
  EXPECT_TRUE(Items("Modules").isEmpty());
  // Asks for the menu of unsound settings directly, so no table has to be damaged. The user still
  // has no module right, yet the Utilities bar appears.
  app_->MenuSet(false);
  EXPECT_NE(Shell()->Menu()->GetIDByMethod("TABLELIST"), 0) << Titles().join(",").toStdString();
  EXPECT_FALSE(Titles().contains("Modules"));
}

// A window opened in one module comes along to another: it stays usable
// there and back, with the focus.
TEST_F(FullEdition, AWindowStaysUsableAcrossModules) {
  ASSERT_TRUE(StartAs(didodevo::rights::kOrderEntry | didodevo::rights::kAccountsReceivable));
  ASSERT_EQ(Shell()->runCommand("MODULEOE"), gui::Answered::kShell);
  // A window of the module's own bar (the table list needs Utilities).
  ASSERT_EQ(Shell()->runCommand("CLIENTPRICELIST"), gui::Answered::kCreated);
  // Held in a guard because Close Module at the end may delete the window, and the last check has
  // to be able to tell.
  QPointer<QWidget> list = Shell()->activeChildWindow();
  ASSERT_NE(list, nullptr);
  // 256 is the identifier of Order Entry, under which the window was opened. The window keeps its
  // place as the active child when the user goes to Accounts Receivable and back.
  EXPECT_EQ(list->property("nModule").toInt(), 256) << "stamped with the module's identifier";
  ASSERT_EQ(Shell()->runCommand("MODULEAR"), gui::Answered::kShell);
  EXPECT_TRUE(list->isEnabled()) << "the window came along";
  EXPECT_EQ(Shell()->activeChildWindow(), list.data());
  ASSERT_EQ(Shell()->runCommand("MODULEOE"), gui::Answered::kShell);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_EQ(Shell()->activeChildWindow(), list.data());
  ASSERT_EQ(Shell()->runCommand("MODULECLOSE"), gui::Answered::kShell);
  QApplication::processEvents();
  // Two outcomes pass: the window has been deleted, or the shell has no child windows left
  // although the object still exists.
  EXPECT_TRUE(list.isNull() || Shell()->childWindows().empty()) << "Close Module closes every window";
}

// The shell with the Order Entry module open: its bar and toolbar.
TEST_F(FullEdition, OrderEntryPicture) {
  ASSERT_TRUE(StartAs(didodevo::rights::kOrderEntry | didodevo::rights::kStock));
  ASSERT_EQ(Shell()->runCommand("MODULEOE"), gui::Answered::kShell);
  Shell()->resize(1280, 800);
  QApplication::processEvents();
  const QImage picture = Shell()->grab().toImage();
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // The picture goes to the folder named by the environment variable, with the separator added, or
  // else to the test's temporary folder, whose path already ends in one.
  const std::string out = (dir != nullptr ? std::string(dir) + "/" : folder_.path()) + "shell-order-entry.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(out), "PNG"));
  EXPECT_EQ(Titles(),
            (QStringList{"Modules", "Clients", "Quotes", "Orders", "Contracts", "NCRs", "Lock Out Dates", "Window"}));
}

// The branches of the branch table, read once at start-up, give the lines
// of Clients > Branchs; a deleted branch gives none.
TEST_F(FullEdition, TheClientMenuListsTheBranchesReadAtStartUp) {
  ASSERT_TRUE(StartAs(didodevo::rights::kOrderEntry, [&] {
    pel3dll::SetDataPath(data_);
    didodevo::BRANCH b;
    ASSERT_TRUE(b.isOpen());
    // The first name has blanks on both sides and must come out as "North Clients". The references
    // 1, 2 and 7 leave a gap, so that a reference cannot be mistaken for a position in the list.
    const std::pair<const char*, double> rows[] = {{"  North  ", 1}, {"Closed", 2}, {"Harbour", 7}};
    for (const auto& [name, ref] : rows) {
      ASSERT_TRUE(b.table().append());
      ASSERT_TRUE(b.fieldPut("BRANCHNAME", std::string(name)));
      ASSERT_TRUE(b.fieldPut("BRANCHREF", ref));
      ASSERT_TRUE(b.table().commit().ok());
      // The record is complete and committed before it is deleted, so the branch is left out for
      // its deletion and not for missing values.
      if (ref == 2) {
        ASSERT_TRUE(b.table().deleteRecord());
      }
      ASSERT_TRUE(b.table().unlock());
    }
  }));
  EXPECT_EQ(didodevo::GETBRANCHDATA().GETBRANCHCOUNT(), 2);
  // The name is asked for by the reference 7, not by position. The pointer checked next is 2,
  // Harbour's place among the two branches kept. The order of these lines matters, since the
  // following lookup, of the deleted reference 2, may move the pointer.
  EXPECT_EQ(didodevo::GETBRANCHDATA().GETBRANCHNAME(7), "Harbour");
  EXPECT_EQ(didodevo::GETBRANCHDATA().GETPOINTER(), 2);
  EXPECT_EQ(didodevo::GETBRANCHDATA().GETBRANCHNAME(2), "") << "deleted";
  ASSERT_EQ(Shell()->runCommand("MODULEOE"), gui::Answered::kShell);
  QStringList lines;
  for (QAction* a : app_->oGWin->menuBar()->actions()) {
    // Goes down two levels, from Clients to Branchs to its lines, and passes over whatever has
    // another caption or no sub-menu. If either level were missing, lines would stay empty and the
    // comparison would show it.
    if (a->text().remove('&') != "Clients" || a->menu() == nullptr) continue;
    for (QAction* i : a->menu()->actions()) {
      if (i->text().remove('&') != "Branchs" || i->menu() == nullptr) continue;
      for (QAction* line : i->menu()->actions()) lines << line->text().remove('&');
    }
  }
  EXPECT_EQ(lines, (QStringList{"North Clients", "Harbour Clients"}));
}

// One key, two lines of one bar: each window kind gets its own line.
TEST_F(FullEdition, ASharedAcceleratorRunsTheLineOfTheActiveWindowsKind) {
  ASSERT_TRUE(StartAs(didodevo::rights::kProduction));
  std::vector<std::string> ran;
  // The registry is shared by the whole process, so the four recording commands added here are
  // removed again at the end; otherwise later tests would find these symbols answered.
  auto& registry = gui::Commands::shell();
  for (const char* symbol : {"TAGITEM", "TAGITEMNCR", "TAGINTOSTATION", "ORDERTABITEM"}) {
    // symbol is captured by value because it changes with each round of the loop, ran by reference
    // so that the commands fill the list of this test.
    ASSERT_TRUE(registry.addCommand(symbol, [&ran, symbol](gui::ShellFrame&) { ran.push_back(symbol); }));
  }
  // Fires each enabled shortcut that has this key, without going through keyboard events. If the
  // lines of both window kinds were enabled at once, both would run and ran would hold two
  // symbols, which the comparison with a single one catches.
  auto press = [&](QKeyCombination keys) {
    for (QShortcut* s : Shell()->findChildren<QShortcut*>()) {
      if (s->key() == QKeySequence(keys) && s->isEnabled()) emit s->activated();
    }
  };
  struct Case {
    int kind;
    QKeyCombination keys;
    const char* runs;
  };
  for (const Case& c :
       {Case{20, Qt::ALT | Qt::Key_T, "TAGITEM"}, Case{14, Qt::ALT | Qt::Key_T, "TAGITEMNCR"},
        Case{305, Qt::ALT | Qt::Key_I, "TAGINTOSTATION"}, Case{12, Qt::ALT | Qt::Key_I, "ORDERTABITEM"}}) {
    ran.clear();
    // Tells the menu which window kind is active, so no real window of that kind is needed. Alt T,
    // for example, must run TAGITEM for kind 20 and TAGITEMNCR for kind 14.
    Shell()->Menu()->SetMenu({c.kind});
    QApplication::processEvents();
    press(c.keys);
    EXPECT_EQ(ran, std::vector<std::string>{c.runs}) << "kind " << c.kind;
  }
  for (const char* symbol : {"TAGITEM", "TAGITEMNCR", "TAGINTOSTATION", "ORDERTABITEM"}) registry.remove(symbol);
}

// The bars for a few rights words and both editions: which lines are
// built, which are enabled, what each dispatches.
TEST_F(FullEdition, TheBarsShowEnableAndDispatchTheirLines) {
  using rights = didodevo::rights;
  ASSERT_TRUE(StartAs(rights::kAllRights));
  didodevo::GLASSSHELLWINDOW* shell = Shell();
  struct Case {
    const char* name;
    uint32_t rights;
    uint32_t edition;
    const char* builder;  // a bar builder, or "" for the main menu
    const char* caption;  // a line, by its caption
    const char* symbol;   // what it dispatches; "" when the line is not built
    bool enabled;
  };
  // The cases come partly in pairs that differ in one thing. With right 0x1 Set Invoice Date is
  // built, without it it is not; the same caption "Print   Alt P" stands for PRINTINVOICE on the
  // accounts bar and for PRINTCUTTINGTICKET on the orders bar. A line can be built and still be
  // disabled, which is why the two are stated separately.
  const Case cases[] = {
      {"the AR System sub-menu needs right 0x1", rights::kAlterInvoicePostPrinting, kFullEdition, "GLASSARMODULEMENU",
       "Set Invoice Date", "SETINVOICEDATE", true},
      {"and the stock movement date beside it", rights::kAccountsReceivable | rights::kAlterInvoicePostPrinting,
       kFullEdition, "GLASSARMODULEMENU", "Set Stock Movement Date", "SETSTOCKMOVEMENTDATE", true},
      {"without it there is none", rights::kAccountsReceivable, kFullEdition, "GLASSARMODULEMENU", "Set Invoice Date",
       "", false},
      {"Stop Credit needs the total credit override", rights::kBypassTotalCreditLimit, kFullEdition,
       "GLASSARMODULEMENU", "Stop Credit", "STOPCREDIT", false},
      {"and is left out without it", rights::kAccountsReceivable, kFullEdition, "GLASSARMODULEMENU", "Stop Credit", "",
       false},
      {"Print on the invoices bar prints the invoice", rights::kAllRights, kFullEdition, "GLASSARMODULEMENU",
       "Print   Alt P", "PRINTINVOICE", false},
      {"Print on the orders bar prints the cutting ticket", rights::kAllRights, kFullEdition, "GLASSORDERMODULEMENU",
       "Print   Alt P", "PRINTCUTTINGTICKET", false},
      {"the accounts variant's tab reads Invoices", rights::kAllRights, kFullEdition, "GLASSARMODULEMENU",
       "Invoices   Alt O", "CLIENTSORDERS", false},
      {"Close Module is a shell command", rights::kOrderEntry | rights::kStock, kFullEdition, "", "Close Module",
       "MODULECLOSE", true},
      {"a module line selects it", rights::kOrderEntry | rights::kStock, kFullEdition, "", "Order Entry", "MODULEOE",
       true},
      {"a module not held is not listed", rights::kOrderEntry | rights::kStock, kFullEdition, "", "Production", "",
       false},
      {"a registered window's line enables: the client list", rights::kAllRights, kFullEdition, "GLASSORDERMODULEMENU",
       "Full List", "CLIENTLIST", true},
      {"a subsystem's window enables its line once it registers", rights::kAllRights, kFullEdition,
       "GLASSPRODUCTIONMODULEMENU", "List All Orders", "ORDERLIST", true},
      {"the selection edition has no Modules menu", rights::kAllRights, didodevo::kSelectionEdition, "", "Close Module",
       "", false},
      {"nor does a one-module user", rights::kProduction, kFullEdition, "", "Close Module", "", false},
      {"Deliver is the order list's, once it answers it", rights::kAllRights, kFullEdition, "GLASSARMODULEMENU",
       "Deliver Selected Order(s)", "ORDERSDELIVER", false},
      {"assembly labels", rights::kAllRights, kFullEdition, "GLASSPRODUCTIONMODULEMENU", "Labels", "", false},
      {"cancel item", rights::kAllRights, kFullEdition, "GLASSPRODUCTIONMODULEMENU",
       "Cancel Item - Not To Be Delivered", "", false},
      {"untag", rights::kAllRights, kFullEdition, "GLASSPRODUCTIONMODULEMENU", "Untag - Tagged In Error  Alt U", "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rights and edition are changed in the running program, and the bar is built afresh from them
    // for each case; the one logon at the top serves them all.
    app_->nSecurity = static_cast<int32_t>(c.rights);
    shell->menuContext.applicationId = c.edition;
    // The current module is process-wide, and ChooseMainMenu could follow a module left from
    // before instead of the rights of this case.
    peldll::ModuleID(-1);
    didodevo::MenuPtr bar = *c.builder == '\0' ? didodevo::ChooseMainMenu(shell->menuContext, true)
                                               : didodevo::FindBuilder(c.builder)(shell->menuContext, true, false);
    // Has to come before the check of IsItemEnabled, because lines that nobody answers are
    // disabled when the bar is installed, not when it is built.
    shell->InstallMenu(bar);
    const int id = bar->GetIDByName(c.caption);
    // An empty symbol means that the line must be absent, which shows as id 0. The enabled flag of
    // such a case has no meaning, so the round ends here.
    if (*c.symbol == '\0') {
      EXPECT_EQ(id, 0) << c.caption << " is built";
      continue;
    }
    ASSERT_NE(id, 0) << c.caption << " is not built";
    EXPECT_EQ(bar->symbolOf(id), c.symbol);
    EXPECT_EQ(bar->IsItemEnabled(id), c.enabled);
  }
}

}  // namespace

namespace {

// Keeps each message as caption and text joined by one blank, the form in which the rights test
// compares them. A message is answered with 1 and a question with no, so a check never waits for a
// user.
struct RecordingSink : pel2dll::MessageSink {
  std::vector<std::string> shown;
  int ShowMessage(pel2dll::MessageKind, std::string_view caption, std::string_view text) override {
    shown.push_back(std::string(caption) + " " + std::string(text));
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return false; }
};

// The one rights check: any shared bit grants, all 32 bits take part, the
// all-rights value asked for is granted to everybody, and the all-rights
// word lifts every restriction.
TEST(RightsCheck, GrantsAndRestrictions) {
  // The rights functions below take no application as an argument, yet they judge by
  // app.nSecurity. The object has to exist for the whole test; no data folder or shell is needed.
  peldll::CorvanAppBase app;
  RecordingSink sink;
  pel2dll::SetMessageSink(&sink);
  struct Case {
    const char* name;
    uint32_t word;
    uint32_t right;
    bool warn;
    bool granted;       // CHECKSECURITY
    bool unrestricted;  // CHECKSECURITYACCESS
  };
  // A right is granted when it shares a bit with the word: 0x1000 and 0x1001 share 0x1000, while
  // 0x7FFFFFFF and 0 share nothing. Asking for 0x7FFFFFFF is granted even to a word of 0.
  // CHECKSECURITYACCESS reads a bit the other way round, as a restriction: 0x20000020 holds
  // 0x20000000 and is restricted, 0x20 does not and is free, and the word 0x7FFFFFFF is free of
  // them all.
  const Case cases[] = {
      {"all rights asked for: granted to a word of 0, silently", 0, 0x7FFFFFFF, true, true, true},
      {"the all-rights word holds bits 0 to 30", 0x7FFFFFFF, 0x40000000, false, true, true},
      {"0 shares no bit with anything: refused, and warned", 0x7FFFFFFF, 0, true, false, true},
      {"two bits: either grants", 0x1000, 0x1001, false, true, false},
      {"a word with pricing disabled is restricted", 0x20000020, 0x20000000, false, true, false},
      {"a word without it is not", 0x20, 0x20000000, true, false, true},
      {"bit 31 counts as a shared bit", 0x80000000, 0x80000000, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.shown.clear();
    // nSecurity is signed, so the word 0x80000000 becomes a negative number. A check that asked
    // whether the shared bits are greater than 0 would lose this right, which is the reason for
    // the last case.
    app.nSecurity = static_cast<int32_t>(c.word);
    EXPECT_EQ(didodevo::CHECKSECURITY(c.right, c.warn), c.granted);
    // A message is expected only when one was asked for and the right was refused. The first case
    // asks for a warning but is granted, so its list must stay empty.
    EXPECT_EQ(sink.shown, c.warn && !c.granted ? std::vector<std::string>{"Warning..... Access Denied"}
                                               : std::vector<std::string>{});
    EXPECT_EQ(didodevo::CHECKSECURITYACCESS(c.right), c.unrestricted);
  }
  // The sink is local to this test and must be taken out before it goes out of scope.
  pel2dll::SetMessageSink(nullptr);
}

}  // namespace

namespace {

// Gives the captions in the order in which the menu holds its rows, so a comparison with a list
// checks order and completeness together.
std::vector<std::string> Captions(const peldll::CorvanMenu& menu) {
  std::vector<std::string> captions;
  for (const auto& row : menu.METHODIDS) captions.push_back(row.caption);
  return captions;
}

// The client sub-menu's variants and settings.
TEST(ClientMenu, BranchesDocumentsAndVariants) {
  guitest::AppGuard qt;
  peldll::CorvanAppBase app;
  app.nSecurity = 0;
  didodevo::MenuContext context;
  // Five branches against four branch symbols: the lines are numbered by position, from
  // CLIENTLISTBRANCH1 for North to CLIENTLISTBRANCH4 for West, and Harbour gets none.
  context.branches = {"North", "South", "East", "West", "Harbour"};
  didodevo::MenuPtr lists = didodevo::GLASSCLIENTMENU(context, true, false, false, true);
  std::vector<std::string> branchEvents;
  for (const auto& row : lists->METHODIDS) {
    if (row.symbol.rfind("CLIENTLISTBRANCH", 0) == 0) branchEvents.push_back(row.symbol + " " + row.caption);
  }
  EXPECT_EQ(branchEvents,
            (std::vector<std::string>{"CLIENTLISTBRANCH1 North Clients", "CLIENTLISTBRANCH2 South Clients",
                                      "CLIENTLISTBRANCH3 East Clients", "CLIENTLISTBRANCH4 West Clients"}))
      << "a fifth branch has no list window: its line is not built";
  EXPECT_EQ(lists->GetIDByMethod("STOPCREDIT"), 0) << "needs the total credit override";
  EXPECT_EQ(lists->GetIDByMethod("DOCUMENTTREEGLASS"), 0) << "the document store is off";
  // Turns the document store on and empties the branches, so the menu built next shows Documents
  // and no branch lines. The context is passed in each time, so changing it affects the menus
  // built afterwards and not the one already held in lists.
  context.docStoreOn = true;
  context.branches.clear();
  // The right is now held, so a missing STOPCREDIT in the next menu is due to the variant and no
  // longer to the rights. The last lookup, with the first flag true, finds the line under the same
  // rights.
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kBypassTotalCreditLimit);
  didodevo::MenuPtr production = didodevo::GLASSCLIENTMENU(context, false, false, false, false);
  EXPECT_NE(production->GetIDByMethod("DOCUMENTTREEGLASS"), 0);
  EXPECT_EQ(production->GetIDByMethod("STOPCREDIT"), 0) << "only the accounts and orders variants";
  EXPECT_EQ(Captions(*production), (std::vector<std::string>{"Active List", "Full List", "My Clients", "Address",
                                                             "History", "Orders   Alt O", "Documents"}));
  EXPECT_NE(didodevo::GLASSCLIENTMENU(context, true, false, false, true)->GetIDByMethod("STOPCREDIT"), 0);
  EXPECT_EQ(Captions(*didodevo::GLASSDATESMENU(context, false)), std::vector<std::string>{"Calendar"});
}

}  // namespace
