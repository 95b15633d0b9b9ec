// A message box stands on its screen whatever the length of its text, and
// Escape or Enter closes it.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "platform/gui/message_box.h"
#include "tests/platform/gui/gui_script.h"

namespace {

QString Lines(int n) {
  QString text = "Failed To Email Statement(s) To " + QString::number(n) + " Client(s):";
  for (int i = 0; i < n; ++i)
    text += "\r\nCLIENT" + QString::number(i) + " (c" + QString::number(i) + "@example.com) - Connection refused";
  return text;
}

QString OneParagraph(int n) {
  QString text = "Credit Owed To Client - Not Deleted :";
  for (int i = 0; i < n; ++i) text += (i == 0 ? " Order " : ", Order ") + QString::number(10000 + i) + " ($-0.50)";
  return text;
}

struct BoxCase {
  const char* name;
  QString text;
  bool whole;  // shown whole, with no details
  Qt::Key key;
};

class MessageBoxFit : public ::testing::TestWithParam<BoxCase> {
 protected:
  void SetUp() override { owner_.show(); }
  guitest::AppGuard app_;
  QMainWindow owner_;
};

TEST_P(MessageBoxFit, StandsOnTheScreenAndItsKeyClosesIt) {
  const BoxCase& c = GetParam();
  QString shown, details;
  QRect frame, screen, opened;
  guitest::GuiScript script;
  script.OnBox("", [&](QMessageBox* box) {
    shown = box->text();
    details = box->detailedText();
    frame = box->frameGeometry();
    screen = box->screen()->availableGeometry();
    for (QAbstractButton* b : box->buttons()) {
      if (box->buttonRole(b) != QMessageBox::ActionRole) continue;
      b->click();  // Show Details: the box grows and stays on the screen
      QApplication::processEvents();
      opened = box->frameGeometry();
    }
    QTest::keyClick(box, c.key);
  });
  EXPECT_EQ(gui::ShowMessageBox(&owner_, gui::BoxIcon::kWarning, "Warning", c.text, false), 1);
  ASSERT_TRUE(script.Done()) << script.failure();
  EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on a screen of " << screen.width() << "x" << screen.height();
  if (c.whole) {
    EXPECT_EQ(shown, c.text);
    EXPECT_TRUE(details.isEmpty());
  } else {
    EXPECT_TRUE(screen.contains(opened)) << "with its details: " << opened.y() << " " << opened.height() << " high";
    EXPECT_GT(opened.height(), frame.height());
    EXPECT_EQ(details.toStdString(), QString(c.text).remove(QChar('\r')).toStdString())
        << "the whole text under the details";
    ASSERT_TRUE(shown.endsWith(" ...")) << shown.right(40).toStdString();
    const QString start = shown.chopped(4);
    EXPECT_TRUE(c.text.startsWith(start)) << start.toStdString();
    EXPECT_TRUE(c.text.at(start.size()).isSpace()) << "cut between words: " << start.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageBoxFit,
                         ::testing::Values(BoxCase{"OneLine", "Invoice Printed - Items And Services Cannot Be Altered",
                                                   true, Qt::Key_Escape},
                                           BoxCase{"AFewLines", Lines(3), true, Qt::Key_Return},
                                           BoxCase{"ManyLinesByEscape", Lines(120), false, Qt::Key_Escape},
                                           BoxCase{"ManyLinesByEnter", Lines(120), false, Qt::Key_Return},
                                           BoxCase{"OneLongParagraph", OneParagraph(300), false, Qt::Key_Escape}),
                         [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

}  // namespace
