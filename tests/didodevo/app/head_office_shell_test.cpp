// Stock > List > Add in the running program with stock from a head office:
// the head office's add dialog opens instead of the details of a new item,
// on its first field; Escape closes it with nothing opened, and Enter saves
// (here refused for the empty name).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/stock/windows/stock_list.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace {

// Drives the head office add dialogs through the shell's own commands: a list is opened, ADDRECORD
// is run on it, and a script works the dialog that comes up. The settings are changed after
// Start(), because app_ and the shell are used from then on, and before the list is opened. Each
// script is registered before the command that opens its dialog. Afterwards the active child
// window and the texts in sink_ show whether anything was opened or reported.
class HeadOfficeShell : public shelltest::ProgramShell {};

TEST_F(HeadOfficeShell, AddInTheSheetsListOpensTheHeadOfficeDialog) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  Shell().move(0, 0);
  app_->settings.LHEADOFFICE = true;
  app_->settings.AHEADOFFICE = didodevo::ServerAddress{"", 0};
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  QWidget* list = Shell().activeChildWindow();
  ASSERT_NE(qobject_cast<didodevo::stock::STOCKLISTS*>(list), nullptr);
  {
    // The script lives in a block of its own, so it is gone before the second one for the same
    // dialog class is made.
    guitest::GuiScript script;
    script.On<didodevo::headoffice::STOCKHEADOFFICE>([this](didodevo::headoffice::STOCKHEADOFFICE* d) {
      EXPECT_EQ(d->windowTitle(), "Stock - Head Office Stock Item Add");
      EXPECT_EQ(d->focusWidget(), d->mTHICK) << "the first field has the focus";
      QTest::keyClicks(d->mTHICK, "4");
      QTest::keyClicks(d->mPRODUCT, "Clear Low E");
      QTest::keyClicks(d->mTOUGHNAME, "Toughened Clear Low E");
      d->mTYPE->setCurrentIndex(0);
      d->mTHICK->setFocus();
      if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
        for (int i = 0; i < 10; ++i) QTest::qWait(30);
        const QRect shell = Shell().frameGeometry();
        // On xcb the picture is cut from the screen's top left corner, which is why the shell was
        // moved to (0, 0); elsewhere the dialog draws itself.
        QPixmap p = QGuiApplication::platformName() == "xcb"
                        ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, shell.width(), shell.height())
                        : d->grab();
        EXPECT_TRUE(p.save(QString("%1/stock-head-office-add.png").arg(dir), "PNG"));
      }
      QTest::keyClick(d, Qt::Key_Escape);
    });
    Shell().runCommand("ADDRECORD");
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  EXPECT_EQ(Shell().activeChildWindow(), list) << "Escape opens nothing";
  {
    guitest::GuiScript script;
    // No field is filled in this time, so Enter reaches the save with an empty stock name.
    script.On<didodevo::headoffice::STOCKHEADOFFICE>(
        [](didodevo::headoffice::STOCKHEADOFFICE* d) { QTest::keyClick(d->mTHICK, Qt::Key_Return); });
    Shell().runCommand("ADDRECORD");
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  // The list must match exactly, so this also shows that the Escape round before it reported
  // nothing.
  EXPECT_EQ(sink_.texts(), (std::vector<std::string>{"Stock Name Empty - Cannot Submit"}));
  EXPECT_EQ(Shell().activeChildWindow(), list);
}

// The services list's Add the same way.
TEST_F(HeadOfficeShell, AddInTheServicesListOpensTheHeadOfficeDialog) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  Shell().move(0, 0);
  app_->settings.LHEADOFFICE = true;
  app_->settings.AHEADOFFICE = didodevo::ServerAddress{"", 0};
  ASSERT_EQ(Shell().runCommand("SERVICELISTFUNC"), gui::Answered::kCreated);
  QWidget* list = Shell().activeChildWindow();
  guitest::GuiScript script;
  script.On<didodevo::headoffice::SERVICEHEADOFFICE>([](didodevo::headoffice::SERVICEHEADOFFICE* d) {
    EXPECT_EQ(d->windowTitle(), "Service - Head Office Service Add");
    EXPECT_EQ(d->focusWidget(), d->mTYPE) << "the first field has the focus";
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      EXPECT_TRUE(d->grab().save(QString("%1/service-head-office-add.png").arg(dir), "PNG"));
    }
    QTest::keyClick(d, Qt::Key_Escape);
  });
  Shell().runCommand("ADDRECORD");
  EXPECT_TRUE(script.Done()) << script.failure();
  // Compared with the list taken before the command: a service window opened by mistake would be
  // the active child instead.
  EXPECT_EQ(Shell().activeChildWindow(), list) << "Escape opens nothing";
  EXPECT_TRUE(sink_.texts().empty());
}

}  // namespace
