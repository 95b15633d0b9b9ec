// The data file browser on the real users table, opened from the re-index
// facility of the running program: a Utilities clerk sees it read only,
// without its hash columns, and every change is refused with the reason;
// the administrator of users may change it, never its hash columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "didodevo/app/module_menus.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/datatools/data_file_command.h"
#include "peldll/datatools/data_list.h"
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
  app_->nSecurity = static_cast<int32_t>(r::kUtilities | r::kUpdateEmployeeDetails);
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

}  // namespace
