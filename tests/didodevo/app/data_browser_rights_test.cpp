// The data file browser on the real users table, opened from the re-index
// facility of the running program: a Utilities clerk sees it read only,
// without its hash columns, and every change is refused with the reason;
// the administrator of users may change it, never its hash columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "didodevo/app/module_menus.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/rights_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/datatools/data_file_command.h"
#include "peldll/datatools/data_list.h"
#include "peldll/datatools/table_commands.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/reindex_window.h"
#include "platform/gui/commands.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

using r = didodevo::rights;

class UsersInTheBrowser : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;  // its catalogue lists the users table
    ASSERT_TRUE(Start(0));
    AddUser("BOSS", "Boss-Pass-1", r::kAllRights, 1);
    AddUser("CLERK", "Clerk-Pass-2", r::kUtilities, 2);
    sink_.answer = true;  // every question answered yes
  }
  static void AddUser(const char* id, const char* password, double rights, int payNo) {
    didodevo::USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", id));
    ASSERT_TRUE(users.fieldPut("SECMODULE", rights));
    ASSERT_TRUE(users.fieldPut("PAY_NO", payNo));
    ASSERT_TRUE(didodevo::SetPassword(users, password));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
  }
  // The users table opened in the browser from "Re Index Files".
  peldll::DataList* OpenUsers() {
    EXPECT_EQ(Shell().runCommand("FILEREINDEX"), gui::Answered::kCreated);
    auto* w = qobject_cast<peldll::ReIndexWindow*>(Shell().activeChildWindow());
    if (w == nullptr) return nullptr;
    w->ClearButton();
    const QList<QListWidgetItem*> found = w->DataFileBox()->findItems("Users", Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    if (found.size() != 1) return nullptr;
    found.front()->setSelected(true);
    w->EditButton();
    QApplication::processEvents();
    // The one just opened: a browser closed before stays until deleted.
    for (QWidget* top : QApplication::allWidgets())
      if (auto* d = qobject_cast<peldll::DataList*>(top); d != nullptr && d->isVisible()) return d;
    return nullptr;
  }
  // A column of user id's record, read through the browser's own table
  // (it holds the file exclusively).
  static runtime::Value Column(xbase::Table& t, const char* id, const char* column) {
    t.setDeletedHidden(false);
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && runtime::AllTrim(t.fieldGet(t.fieldPos("USERID")).text()) == id)
        return t.fieldGet(t.fieldPos(column));
    return {};
  }
  static double Rights(xbase::Table& t, const char* id) { return Column(t, id, "SECMODULE").number(); }
  static std::string Hash(xbase::Table& t, const char* id) { return Column(t, id, "PASSWORD").text(); }
  static void Pick(QComboBox* box, const QString& text) {
    ASSERT_GE(box->findText(text), 0) << text.toStdString();
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
  }
  // Whether a box told a text holding part.
  bool Told(const std::string& part) const {
    for (const std::string& t : sink_.texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // The word a log-on of user id gives; -1 when refused.
  static double LogOnWord(const char* id, const char* password) {
    didodevo::USERS users;
    const didodevo::LogonResult r = didodevo::VerifyLogon(users, id, password);
    return r.accepted ? static_cast<double>(r.word) : -1;
  }
  static uint32_t RecOf(xbase::Table& t, const char* id) {
    t.setDeletedHidden(false);
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && runtime::AllTrim(t.fieldGet(t.fieldPos("USERID")).text()) == id) return r;
    return 0;
  }
  // The browser's grid standing on user id's row, it alone selected.
  static void StandOn(peldll::DataList* list, const char* id) {
    const uint32_t rec = RecOf(list->table(), id);
    ASSERT_NE(rec, 0u) << id;
    list->grid()->reload();
    for (uint32_t selected : list->grid()->selectedRecnos()) list->grid()->selectRecord(selected, false);
    ASSERT_TRUE(list->table().goTo(rec));
    list->grid()->followServer();
    ASSERT_EQ(list->grid()->currentRecno(), rec);
  }
  bool Saw(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // Composes "Replace All SECMODULE With 2147483647 For USERID Is Equal To
  // CLERK" in the composer and executes it.
  void ReplaceClerksRights(peldll::DataList* list) {
    QTest::mouseClick(list->findChild<QPushButton*>("CompileButton"), Qt::LeftButton);
    auto* c = list->findChild<peldll::DataFileCommand*>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Command Composition");
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      QApplication::processEvents();
      (void)c->grab().save(QString::fromStdString(std::string(dir) + "/data-file-command.png"), "PNG");
    }
    Pick(c->CommandBox(), "Replace All <Field> with ?? for <Field> = ??");
    Pick(c->FieldBox(), "SECMODULE");
    c->ValueEdit()->setText("2147483647");
    Pick(c->ConditionBox(), "USERID");
    Pick(c->OperandBox(), "Is Equal To");
    c->SecondValueEdit()->setText("CLERK");
    QTest::mouseClick(c->findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(list->mCommand()->text(), "Replace All SECMODULE With 2147483647 For USERID Is Equal To CLERK");
    QTest::mouseClick(list->findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
  }
};

TEST_F(UsersInTheBrowser, AClerkSeesThemReadOnlyWithoutTheHashesAndIsToldWhy) {
  app_->cUserName = "CLERK";
  app_->nSecurity = static_cast<int32_t>(r::kUtilities);
  peldll::DataList* list = OpenUsers();
  ASSERT_NE(list, nullptr);
  const std::string why =
      "Access Denied - " + list->table().name() + " Is Read Only Without The Right To Update Employee Details";
  EXPECT_EQ(list->RefusalText(), why);
  for (const char* sealed : {"PASSWORD", "AUTHCODE"}) {
    EXPECT_EQ(list->grid()->getColumn(sealed), nullptr) << sealed << " never shown";
    EXPECT_EQ(list->ColumnBox()->findText("Password"), -1);
  }
  ASSERT_NE(list->grid()->getColumn("SECMODULE"), nullptr);
  EXPECT_FALSE(list->grid()->getColumn("SECMODULE")->editable());
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    list->resize(1000, 560);
    QApplication::processEvents();
    (void)list->grab().save(QString::fromStdString(std::string(dir) + "/data-browser-users.png"), "PNG");
  }

  const std::string bossHash = Hash(list->table(), "BOSS");
  ASSERT_FALSE(runtime::AllTrim(bossHash).empty());
  ReplaceClerksRights(list);
  EXPECT_TRUE(Saw(why));
  EXPECT_DOUBLE_EQ(Rights(list->table(), "CLERK"), r::kUtilities) << "a clerk cannot give themselves every right";
  for (const char* button : {"AddButton", "DeleteButton", "RecallButton", "PackButton", "EmptyButton"}) {
    sink_.boxes.clear();
    QTest::mouseClick(list->findChild<QPushButton*>(button), Qt::LeftButton);
    EXPECT_TRUE(std::any_of(sink_.boxes.begin(), sink_.boxes.end(), [&](const auto& b) {
      return b.text.find(why) != std::string::npos;
    })) << button;
  }
  // The SDF export would write the hashes out.
  sink_.boxes.clear();
  list->mfile()->setText(QString::fromStdString(folder_.sub("out") + "users.txt"));
  QTest::mouseClick(list->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
  EXPECT_TRUE(Saw("Not Able To Export - " + list->table().name() + " Holds Protected Columns"));
  EXPECT_EQ(Hash(list->table(), "BOSS"), bossHash);
  list->close();
  QApplication::processEvents();
}

TEST_F(UsersInTheBrowser, TheAdministratorOfUsersChangesThemButNeverTheHashes) {
  app_->cUserName = "BOSS";
  app_->nSecurity = static_cast<int32_t>(r::kAllRights);  // he gives every right: he holds it
  peldll::DataList* list = OpenUsers();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->grid()->getColumn("PASSWORD"), nullptr);
  EXPECT_TRUE(list->grid()->getColumn("SECMODULE")->editable());
  ReplaceClerksRights(list);
  EXPECT_TRUE(Saw("The Command Has Been Completed - 1 Record(s) Changed")) << ::testing::PrintToString(sink_.texts());
  EXPECT_DOUBLE_EQ(Rights(list->table(), "CLERK"), 2147483647);
  // A hash copied over another's is refused, whatever the right.
  const std::string clerkHash = Hash(list->table(), "CLERK");
  sink_.boxes.clear();
  list->CommandParameters({peldll::kReplaceWithField, {"PASSWORD", "AUTHCODE"}});
  QTest::mouseClick(list->findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
  EXPECT_TRUE(Saw("PASSWORD Is Protected - It Cannot Be Read Or Written Here"));
  EXPECT_EQ(Hash(list->table(), "CLERK"), clerkHash);
  list->close();
  QApplication::processEvents();
}

// A lesser administrator of users (Utilities and the employee right) on
// every road of the browser: a change stands only within what he may give,
// never over a user holding more, and the log-ons after it say so.
TEST_F(UsersInTheBrowser, ALesserAdministratorChangesOnlyWhatHeMayGiveOnEveryRoad) {
  constexpr double kEditor = r::kUtilities | r::kUpdateEmployeeDetails;
  AddUser("EDITOR", "Editor-Pass-3", kEditor, 3);
  AddUser("OLDBOSS", "Old-Pass-4", r::kAllRights, 4);
  {
    didodevo::USERS users;  // a second administrator, deleted long ago
    ASSERT_TRUE(users.setOrder("PAY_NO") && users.seek(4.0));
    ASSERT_TRUE(users.table().lockRecord() && users.table().deleteRecord());
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
  }
  app_->cUserName = "EDITOR";
  app_->nSecurity = static_cast<int32_t>(kEditor);
  peldll::DataList* list = OpenUsers();
  ASSERT_NE(list, nullptr);
  const std::string eq = std::to_string(peldll::kIsEqual);
  struct Case {
    const char* name;
    peldll::TableCommand command;
    const char* told;  // empty: the command stands
  };
  const Case commands[] = {
      {"every right for himself",
       {peldll::kReplaceValueFor, {"SECMODULE", "2147483647", "USERID", eq, "EDITOR"}},
       didodevo::kNotYoursToGiveText},
      {"every right for another",
       {peldll::kReplaceValueFor, {"SECMODULE", "2147483647", "USERID", eq, "CLERK"}},
       didodevo::kNotYoursToGiveText},
      {"the administrator inactive",
       {peldll::kReplaceValueFor, {"INACTIVE", "T", "USERID", eq, "BOSS"}},
       didodevo::kHoldsMoreText},
      {"the administrator's word",
       {peldll::kReplaceValueFor, {"SECMODULE", "0", "USERID", eq, "BOSS"}},
       didodevo::kHoldsMoreText},
      {"the administrator's log-on id",
       {peldll::kReplaceValueFor, {"USERID", "GONE", "USERID", eq, "BOSS"}},
       didodevo::kHoldsMoreText},
      {"the administrator deleted", {peldll::kDeleteFor, {"USERID", eq, "BOSS"}}, didodevo::kHoldsMoreText},
      {"a deleted administrator recalled", {peldll::kRecallAll, {}}, didodevo::kHoldsMoreText},
      {"the table emptied", {peldll::kZap, {}}, didodevo::kHoldsMoreText},
      {"a right he holds, given", {peldll::kReplaceValueFor, {"SECMODULE", "131584", "USERID", eq, "CLERK"}}, ""},
  };
  list->DeletedButton();  // deleted rows shown, so that Recall All reaches them
  for (const Case& c : commands) {
    sink_.boxes.clear();
    if (c.command.code == peldll::kZap) {
      QTest::mouseClick(list->findChild<QPushButton*>("EmptyButton"), Qt::LeftButton);
    } else {
      list->CommandParameters(c.command);
      QTest::mouseClick(list->findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
    }
    EXPECT_TRUE(Told(*c.told ? c.told : "The Command Has Been Completed - 1 Record(s) Changed"))
        << c.name << ": " << ::testing::PrintToString(sink_.texts());
  }
  EXPECT_EQ(list->table().recCount(), 4u) << "nothing emptied";
  // The browser's own Delete and Recall buttons, on the row highlighted.
  sink_.boxes.clear();
  StandOn(list, "BOSS");
  QTest::mouseClick(list->findChild<QPushButton*>("DeleteButton"), Qt::LeftButton);
  EXPECT_TRUE(Told(didodevo::kHoldsMoreText)) << "Delete";
  ASSERT_TRUE(list->table().goTo(RecOf(list->table(), "BOSS")));
  EXPECT_FALSE(list->table().deleted());
  sink_.boxes.clear();
  StandOn(list, "OLDBOSS");
  QTest::mouseClick(list->findChild<QPushButton*>("RecallButton"), Qt::LeftButton);
  EXPECT_TRUE(Told(didodevo::kHoldsMoreText)) << "Recall";
  ASSERT_TRUE(list->table().goTo(RecOf(list->table(), "OLDBOSS")));
  EXPECT_TRUE(list->table().deleted());
  list->close();
  QApplication::processEvents();
  delete list;

  EXPECT_DOUBLE_EQ(LogOnWord("EDITOR", "Editor-Pass-3"), kEditor);
  EXPECT_DOUBLE_EQ(LogOnWord("BOSS", "Boss-Pass-1"), r::kAllRights);
  EXPECT_DOUBLE_EQ(LogOnWord("CLERK", "Clerk-Pass-2"), kEditor) << "what he holds he gives";
  EXPECT_DOUBLE_EQ(LogOnWord("OLDBOSS", "Old-Pass-4"), -1) << "still deleted";
}

// Nobody, however many rights, leaves the folder without a user of every
// right who can log on.
TEST_F(UsersInTheBrowser, TheLastAdministratorStaysAbleToLogOn) {
  app_->cUserName = "BOSS";
  app_->nSecurity = static_cast<int32_t>(r::kAllRights);
  peldll::DataList* list = OpenUsers();
  ASSERT_NE(list, nullptr);
  const std::string eq = std::to_string(peldll::kIsEqual);
  for (const peldll::TableCommand& c :
       {peldll::TableCommand{peldll::kReplaceValueFor, {"INACTIVE", "T", "USERID", eq, "BOSS"}},
        peldll::TableCommand{peldll::kReplaceValue, {"SECMODULE", "512"}},
        peldll::TableCommand{peldll::kDeleteFor, {"USERID", eq, "BOSS"}}}) {
    sink_.boxes.clear();
    list->CommandParameters(c);
    QTest::mouseClick(list->findChild<QPushButton*>("ExecuteButton"), Qt::LeftButton);
    EXPECT_TRUE(Told(didodevo::kLastAdministratorText)) << peldll::CommandText(c);
  }
  list->close();
  QApplication::processEvents();
  delete list;
  EXPECT_DOUBLE_EQ(LogOnWord("BOSS", "Boss-Pass-1"), r::kAllRights);
  EXPECT_DOUBLE_EQ(LogOnWord("CLERK", "Clerk-Pass-2"), r::kUtilities);
}

// Switching security off gives every session every right: only a user who
// holds them all may, from the window or the browser.
TEST_F(UsersInTheBrowser, OnlyAUserOfEveryRightSwitchesSystemSecurityOff) {
  const auto stored = [] {
    didodevo::GLASS glass;
    return glass.goTop() && glass.fieldGet("SECURITY").logic();
  };
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.goTop() && glass.table().lockRecord());
    ASSERT_TRUE(glass.fieldPut("SECURITY", true));
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
  }
  struct Case {
    double word;
    bool off;
  };
  for (const Case& c : {Case{r::kUtilities | r::kUpdateEmployeeDetails, false}, Case{r::kAllRights, true}}) {
    app_->nSecurity = static_cast<int32_t>(c.word);
    sink_.boxes.clear();
    {
      // Utilities > System > Security > System.
      EXPECT_EQ(Shell().runCommand("SYSTEMSECURITY"), gui::Answered::kCreated);
      QWidget* w = Shell().activeChildWindow();
      ASSERT_NE(w, nullptr);
      auto* box = w->findChild<QCheckBox*>("MSECURITY");
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->isChecked());
      box->setChecked(false);
      QPushButton* save = nullptr;
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text().remove('&') == "Save") save = b;
      ASSERT_NE(save, nullptr);
      QTest::mouseClick(save, Qt::LeftButton);
      QApplication::processEvents();
      w->close();
      QApplication::processEvents();
    }
    EXPECT_EQ(stored(), !c.off) << c.word;
    EXPECT_EQ(Told(didodevo::kSecurityOffText), !c.off) << c.word;
    if (c.off) continue;
    // The browser's Replace meets the same rule (the table the running
    // program holds open, run as the browser runs its commands).
    didodevo::GLASS glass;
    peldll::CommandContext context;
    context.mayChange = true;
    const peldll::CommandResult replaced =
        peldll::RunTableCommand(glass.table(), {peldll::kReplaceValue, {"SECURITY", "F"}}, context);
    EXPECT_FALSE(replaced.ok);
    EXPECT_NE(replaced.message.find(didodevo::kSecurityOffText), std::string::npos) << replaced.message;
    EXPECT_TRUE(stored());
  }
}

}  // namespace
