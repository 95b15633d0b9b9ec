// The shell and its child windows as a user meets them, in the running
// program on a data folder made as the setup tool makes it: the colour
// change from the open Window menu, every registered window's frame, labels,
// keys and closing, and the record forms the lists open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "didodevo/app/corvan_app.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/shell_window.h"
#include "platform/gui/window_registry.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ProgramShell;

QMenu* MenuOf(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions()) {
    if (a->menu() != nullptr && a->text().remove('&') == title) return a->menu();
  }
  return nullptr;
}

QAction* ItemOf(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions()) {
    if (a->text().remove('&') == caption) return a;
  }
  return nullptr;
}

// Chooses Window > Change Colour Scheme with the keyboard in the open
// drop-down, as a user does.
class ColourChange : public ProgramShell {};

TEST_F(ColourChange, FromTheOpenWindowMenuTheOldMenuOutlivesItsHandler) {
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  for (int run = 0; run < 5; ++run) {
    QMenu* window = MenuOf(shell->menuBar(), "Window");
    ASSERT_NE(window, nullptr) << "run " << run;
    QAction* change = ItemOf(window, "Change Colour Scheme");
    ASSERT_NE(change, nullptr);
    const int before = shell->nSysColour;
    QPointer<QMenu> old = window;
    QPointer<QMenuBar> oldBar = shell->menuBar();
    window->popup(shell->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->setActiveAction(change);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(old.isNull()) << "the menu whose key handler ran was deleted inside it";
    EXPECT_EQ(shell->nSysColour, before % 79 + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the replaced menu is dropped once the handler is done";
    EXPECT_TRUE(oldBar.isNull());
    ASSERT_NE(MenuOf(shell->menuBar(), "Window"), nullptr) << "the rebuilt menu has its Window menu";
  }
}

TEST_F(ColourChange, FromTheToolbarButtonToo) {
  ASSERT_TRUE(Start());
  peldll::PelShellWindow* shell = app_->oGWin;
  ASSERT_NE(shell->Menu(), nullptr);
  peldll::PelToolbar* toolbar = shell->Menu()->toolBar();
  ASSERT_NE(toolbar, nullptr);
  QAction* button = nullptr;
  for (QAction* a : toolbar->actions()) {
    if (a->toolTip() == "Change Colour Scheme") button = a;
  }
  ASSERT_NE(button, nullptr);
  QPointer<peldll::PelToolbar> old = toolbar;
  const int before = shell->nSysColour;
  button->trigger();
  EXPECT_FALSE(old.isNull());
  EXPECT_EQ(shell->nSysColour, before % 79 + 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  EXPECT_NE(shell->Menu()->toolBar(), nullptr);
}

}  // namespace
