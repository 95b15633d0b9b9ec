// Every window class the program registers, opened in the shell as a menu
// symbol opens it: its frame gives it at least the size it asked for and
// stays inside the shell, no label is cut off, the record form its Add
// opens fits too, and closing through Save or Cancel leaves no frame
// behind. Also run on a real X display (Xvfb) when one can be started.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "peldll/app/help.h"
#include "peldll/codetables/table_elements.h"
#include "peldll/reports/report_centre.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/codetables/table_list.h"
#include "peldll/tables/tables.h"
#include "platform/gui/window_registry.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ProgramShell;

// The size a window asks for before it goes into a frame.
QSize Intended(const QWidget* w) {
  // WA_Resized tells that the window was given a size explicitly; without it size() is only Qt's
  // default and the size hint is what the window wants. Call this before the window is framed,
  // because the frame then sets the size.
  QSize size = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
  // The larger of each side is taken: 100x50 with a minimum hint of 120x40 asks for 120x50.
  return size.expandedTo(w->minimumSizeHint());
}

// Labels whose text is wider than the label in its own font.
QStringList ClippedLabels(const QWidget* window) {
  QStringList clipped;
  for (const QLabel* l : window->findChildren<QLabel*>()) {
    // Wrapped and rich text do not take the width of one plain line, so the measure below would be
    // wrong for them. isVisibleTo asks whether the label would show with its window, which works
    // before the window itself is shown.
    if (!l->isVisibleTo(window) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    QString text = l->text();
    // Only with a buddy does a label treat & as the mark of a shortcut and not draw it; without
    // one the sign is drawn and takes room.
    if (l->buddy() != nullptr) text.remove('&');
    // The margin lies on both sides of the text, so it is taken off twice.
    const int room = l->contentsRect().width() - 2 * l->margin();
    const int need = QFontMetrics(l->font()).horizontalAdvance(text);
    if (need > room) clipped << QString("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room);
  }
  return clipped;
}

// Controls of the window that reach beyond it.
QStringList Outside(const QWidget* window) {
  QStringList out;
  // Direct children only, since a geometry is given in the parent's coordinates: a deeper
  // control's would be compared with the wrong rectangle.
  for (const QWidget* c : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A child that is a window of its own is placed on the screen, not in this window, so its
    // position says nothing here.
    if (c->isWindow() || !c->isVisibleTo(window) || window->rect().contains(c->geometry())) continue;
    out << QString("%1 %2 at %3,%4 %5x%6 in %7x%8")
               .arg(c->metaObject()->className(), c->objectName())
               .arg(c->x())
               .arg(c->y())
               .arg(c->width())
               .arg(c->height())
               .arg(window->width())
               .arg(window->height());
  }
  return out;
}

// Controls that take the focus by Tab but that Tab never reaches, going
// round the window's focus chain from its first control.
QStringList Unreachable(QWidget* window) {
  QList<QWidget*> wanted;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    // The policy is a set of bits, so a control that also takes the focus by click passes too. One
    // with a proxy hands its focus on and is not waited for itself.
    if (c->isVisibleTo(window) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy()) {
      wanted << c;
    }
  }
  // A window without such controls has nothing to reach, and first() may not be called on an empty
  // list.
  if (wanted.isEmpty()) return {};
  QWidget* start = wanted.first();
  QWidget* at = start;
  // The chain is a ring, so the walk normally ends on coming back to start; the limit keeps a
  // damaged chain from looping for good.
  for (int steps = 0; steps < 10000; ++steps) {
    // Every widget passed is struck off, whether it was wanted or not, so what is left at the end
    // was never met.
    wanted.removeAll(at);
    at = at->nextInFocusChain();
    if (at == start) break;
  }
  QStringList out;
  for (QWidget* c : wanted) out << QString("%1 %2").arg(c->metaObject()->className(), c->objectName());
  return out;
}

// The fixture does not start the program by itself: each test calls Start, as some need a shell of
// another size.
class ChildWindows : public ProgramShell {
 protected:
  // Frames are children of the viewport, so their geometry can be compared with this rectangle
  // directly.
  QRect Area() { return Shell().mdiArea()->viewport()->rect(); }
  // Closed windows may be deleted later, and processEvents alone does not carry out such deletions
  // when no event loop is running. They are sent here by hand, else a frame already closed would
  // still be counted.
  int Frames() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(Shell().mdiArea()->subWindowList().size());
  }
  void ExpectFrameFits(QMdiSubWindow* frame, QSize intended, const QString& name) {
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_NE(frame, nullptr) << name.toStdString();
    QWidget* w = frame->widget();
    // Larger than asked is accepted; only a smaller window fails. The intended size has to be
    // measured before framing, as the width read here is already the frame's doing.
    EXPECT_GE(w->width(), intended.width()) << name.toStdString() << ": narrower than it asked";
    EXPECT_GE(w->height(), intended.height()) << name.toStdString() << ": lower than it asked";
    EXPECT_TRUE(Area().contains(frame->geometry()))
        << name.toStdString() << ": frame outside the shell at " << frame->x() << "," << frame->y() << " "
        << frame->width() << "x" << frame->height();
    // The lists are joined and compared with an empty text so that a failure prints every
    // offending control, not just a count.
    EXPECT_EQ(Outside(w).join("; ").toStdString(), "") << name.toStdString() << ": controls outside the window";
    EXPECT_EQ(ClippedLabels(w).join("; ").toStdString(), "") << name.toStdString();
    EXPECT_EQ(Unreachable(w).join("; ").toStdString(), "") << name.toStdString() << ": not reached by Tab";
    // A window with a Save button takes Enter for it.
    bool saves = false, byDefault = false;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      saves = saves || qobject_cast<peldll::ButtonSave*>(b) || qobject_cast<peldll::ButtonSaveExit*>(b);
      byDefault = byDefault || b->isDefault();
    }
    if (saves) {
      EXPECT_TRUE(byDefault) << name.toStdString() << ": no default button";
    }
  }
  // Cancel when the window has it, else the window's own close.
  static void CancelOrClose(QWidget* w) {
    // The mnemonic sign is removed before comparing, so "&Cancel" is found. A disabled button is
    // passed over because clicking it does nothing.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->isVisibleTo(w) && b->isEnabled() && b->text().remove('&') == "Cancel") {
        b->click();
        // Leaves at once: the click may have deleted the window along with the buttons the loop
        // would go on to.
        return;
      }
    }
    w->close();
  }
};

TEST_F(ChildWindows, EveryRegisteredClassFitsItsFrameAndLeavesNoFrameWhenClosed) {
  ASSERT_TRUE(Start());
  const QStringList names = gui::WindowClassNames();
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QWidget* window = gui::WindowClassFactory(name)(Shell());
    if (window == nullptr) continue;  // a dialog that has shown itself
    if (qobject_cast<QDialog*>(window) != nullptr) {
      // The shell shows a dialog as a window of its own, never in a frame.
      window->show();
      QApplication::processEvents();
      EXPECT_TRUE(window->isWindow());
      CancelOrClose(window);
      // No frame at all is expected, neither left behind nor made for the dialog in the first
      // place.
      EXPECT_EQ(Frames(), 0);
      continue;
    }
    // Taken here because addChildWindow below may resize the window, and the wish would be lost.
    const QSize intended = Intended(window);
    QMdiSubWindow* frame = Shell().addChildWindow(window);
    QApplication::processEvents();
    ExpectFrameFits(frame, intended, name);

    // The record form its Add opens (Ctrl+A) fits as well, and its Cancel
    // takes its frame with it.
    if (Shell().runCommand("ADDRECORD") == gui::Answered::kWindow && Frames() == 2) {
      // The form just opened is the active window; the checks below make sure it is not the list's
      // own frame.
      QMdiSubWindow* form = Shell().mdiArea()->activeSubWindow();
      ASSERT_NE(form, nullptr);
      ASSERT_NE(form, frame);
      QApplication::processEvents();
      ExpectFrameFits(form, Intended(form->widget()), name + " > Add");
      CancelOrClose(form->widget());
      // One frame stays, the list's: closing the form must not take the window that opened it.
      EXPECT_EQ(Frames(), 1) << "Cancel left its frame behind";
    }
    CancelOrClose(window);
    EXPECT_EQ(Frames(), 0) << "closing left its frame behind";
  }
}

// Windows the shell's own commands open, and the report centre a report
// window is built on: the same rules as the registered classes.
TEST_F(ChildWindows, ShellCommandWindowsAndTheReportCentreFitToo) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("SETSYSTEMCOLOURS"), gui::Answered::kShell);
  QMdiSubWindow* settings = Shell().mdiArea()->activeSubWindow();
  ASSERT_NE(settings, nullptr);
  // The command has already framed this window, so the size it asked for can no longer be read;
  // its fixed minimum is used instead.
  ExpectFrameFits(settings, settings->widget()->minimumSize(), "System Appearance");
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    settings->widget()->grab().save(QString("%1/settings-window.png").arg(dir), "PNG");
  }
  CancelOrClose(settings->widget());
  EXPECT_EQ(Frames(), 0);

  auto* report = new peldll::ReportCentre(&Shell());
  // Each choice is an array of its own, the text shown and then its number.
  runtime::Array types{runtime::Array{runtime::Value("Float"), runtime::Value(1)}};
  report->SetListBox1("Stock Type", types, 0);
  report->SetDatesThisMOnth();
  // Measured after the list and the dates are filled in, so that the size asked for includes them.
  const QSize intended = Intended(report);
  ExpectFrameFits(Shell().addChildWindow(report), intended, "Report Centre");
  CancelOrClose(report);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(ChildWindows, TheShellOpensOverMostOfTheScreen) {
  ASSERT_TRUE(Start(0));
  const QRect room = Shell().screen()->availableGeometry();
  // Multiplied before dividing, as 8 / 10 in whole numbers would be 0: a room 1920 wide asks for
  // at least 1536.
  EXPECT_GE(Shell().width(), room.width() * 8 / 10);
  EXPECT_GE(Shell().height(), room.height() * 8 / 10);
  EXPECT_TRUE(room.contains(Shell().geometry()));
}

TEST_F(ChildWindows, ListsKeepTheirSizeAndPlaceAndFormsCascadeInsideTheShell) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("WPOSTCODE"), gui::Answered::kCreated);
  QMdiSubWindow* list = Shell().mdiArea()->activeSubWindow();
  ASSERT_NE(list, nullptr);
  // The shell's active window must be the list itself, for ADDRECORD below goes to whatever window
  // is active.
  ASSERT_EQ(Shell().activeChildWindow(), list->widget());
  // The list sets its place before it has a frame.
  EXPECT_GT(list->x(), 0);
  EXPECT_GT(list->y(), 0);
  std::vector<QPoint> places;
  for (int i = 0; i < 3; ++i) {
    // After the first round a form is active, so the list is brought back each time or ADDRECORD
    // would go to the form.
    Shell().mdiArea()->setActiveSubWindow(list);
    ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
    QMdiSubWindow* form = Shell().mdiArea()->activeSubWindow();
    ASSERT_NE(form, list);
    places.push_back(form->pos());
    EXPECT_TRUE(Area().contains(form->geometry()));
  }
  EXPECT_NE(places[0], places[1]) << "forms open on top of each other";
  EXPECT_NE(places[1], places[2]);
}

TEST_F(ChildWindows, SaveClosesTheFormAndItsFrame) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("TABLELIST"), gui::Answered::kCreated);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  auto* form = qobject_cast<peldll::TableElements*>(Shell().activeChildWindow());
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->mTITLE, "GLASS COLOURS");
  form->elements[0]->setText("Clear");
  // The list and the form; the count shows that Save then removes exactly one of them.
  ASSERT_EQ(Frames(), 2);
  form->saveButton->click();
  EXPECT_EQ(Frames(), 1) << "Save left an empty frame in the shell";
  QStringList titles;
  // With one frame left, the titles show that it is the list that stayed and not the form.
  for (QMdiSubWindow* f : Shell().mdiArea()->subWindowList()) titles << f->windowTitle();
  EXPECT_FALSE(titles.contains("A Table's Elements"));
}

TEST_F(ChildWindows, RecordFormKeysEnterSavesEscapeCancelsTabReadsInOrder) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("TABLELIST"), gui::Answered::kCreated);
  QMdiSubWindow* list = Shell().mdiArea()->activeSubWindow();
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  auto* form = qobject_cast<peldll::TableElements*>(Shell().activeChildWindow());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->saveButton->isDefault()) << "Save is the form's default button";

  // Tab: the name, the maximum, then the elements before Save and Cancel.
  EXPECT_EQ(form->mTITLE->nextInFocusChain(), form->mMaxELEM);
  QWidget* w = form->mMaxELEM;
  for (int i = 0; i < peldll::kTableElementCount; ++i) {
    w = w->nextInFocusChain();
    ASSERT_EQ(w, form->elements[static_cast<size_t>(i)]) << "element " << i + 1;
  }
  EXPECT_EQ(w->nextInFocusChain(), form->saveButton);
  EXPECT_EQ(form->saveButton->nextInFocusChain(), form->cancelButton);

  // Escape cancels after asking, as something was typed: the form and its
  // frame go, nothing is written.
  QTest::keyClicks(form->mTITLE, "DISCARDED");
  // Emptied first, so that the one box counted below is the question Escape raised. The answer is
  // set before the key because the question is answered while the key is being handled.
  sink_.boxes.clear();
  sink_.answer = true;
  QTest::keyClick(form->mTITLE, Qt::Key_Escape);
  EXPECT_EQ(sink_.boxes.size(), 1u) << "the typed edits went without a question";
  EXPECT_EQ(Frames(), 1) << "Escape left the form open";

  // Enter presses Save.
  Shell().mdiArea()->setActiveSubWindow(list);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  form = qobject_cast<peldll::TableElements*>(Shell().activeChildWindow());
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->mTITLE, "FINISHES");
  QTest::keyClicks(form->elements[0], "Satin");
  // Pressed in a text field and not on the button, so saving depends on Save being the form's
  // default.
  QTest::keyClick(form->elements[0], Qt::Key_Return);
  EXPECT_EQ(Frames(), 1) << "Enter did not save and close the form";
  peldll::Tables tables;
  bool saved = false, discarded = false;
  for (tables.goTop(); !tables.eof(); tables.skip(1)) {
    const std::string title = tables.fieldGet("TITLE").text();
    // Only the start is compared, as a stored title may be padded with blanks to the width of its
    // field.
    saved = saved || title.rfind("FINISHES", 0) == 0;
    discarded = discarded || title.rfind("DISCARDED", 0) == 0;
  }
  EXPECT_TRUE(saved);
  EXPECT_FALSE(discarded);
}

TEST_F(ChildWindows, TheWindowMenuReachesEveryItemByKey) {
  ASSERT_TRUE(Start());
  QMenu* window = nullptr;
  QStringList titles;
  for (QAction* a : Shell().menuBar()->actions()) {
    titles << a->text();
    if (a->text().remove('&') == "Window") window = a->menu();
  }
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(titles.contains("&Window")) << titles.join(", ").toStdString();
  std::vector<QMenu*> menus{window};
  // Walked by index because submenus are added to the vector while it is being read, which would
  // invalidate an iterator. Submenus of submenus are reached in the same way.
  for (size_t m = 0; m < menus.size(); ++m) {
    QStringList letters;
    for (QAction* a : menus[m]->actions()) {
      if (a->isSeparator()) continue;
      const QString text = a->text();
      const qsizetype amp = text.indexOf('&');
      ASSERT_GE(amp, 0) << "no mnemonic: " << text.toStdString();
      // The letter after the sign is the key: "&Window" gives W. Upper case makes e and E the same
      // key, as they are to the user.
      const QString letter = text.mid(amp + 1, 1).toUpper();
      // Unique while letters last (a long menu may share some).
      if (m == 0) {
        EXPECT_FALSE(letters.contains(letter))
            << "mnemonic " << letter.toStdString() << " twice, at " << text.toStdString();
      }
      letters << letter;
      if (a->menu() != nullptr) menus.push_back(a->menu());
    }
  }
  // A mnemonic opens its item as a user types it in the open menu.
  QAction* change = nullptr;
  for (QAction* a : window->actions()) {
    if (a->text().remove('&') == "Set System Appearance") change = a;
  }
  ASSERT_NE(change, nullptr);
  // popup returns at once, where exec would wait inside the menu and the key below would never be
  // sent.
  window->popup(Shell().mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QString text = change->text();
  QTest::keyClick(window, text.at(text.indexOf('&') + 1).toLower().toLatin1());
  EXPECT_EQ(Frames(), 1) << "the mnemonic did not open the settings window";
}

TEST_F(ChildWindows, CaptionKeysAndF1Work) {
  ASSERT_TRUE(Start());
  {
    // The block ends the use of the table before the list opens it.
    peldll::Tables tables;
    for (const char* title : {"COLOURS", "FINISHES", "THICKNESS"}) {
      ASSERT_TRUE(tables.table().append());
      ASSERT_TRUE(tables.fieldPut("TITLE", title));
      ASSERT_TRUE(tables.table().commit().ok());
      tables.table().unlock();
    }
  }
  ASSERT_EQ(Shell().runCommand("TABLELIST"), gui::Answered::kCreated);
  QWidget* list = Shell().activeChildWindow();
  ASSERT_NE(list, nullptr);
  list->activateWindow();
  list->setFocus();
  QApplication::processEvents();
  auto* grid = list->findChild<QAbstractItemView*>();
  ASSERT_NE(grid, nullptr);
  // With a single row the top and the bottom would be the same, and the two key checks would prove
  // nothing.
  ASSERT_GT(grid->model()->rowCount(), 1);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1) << "Ctrl PgDn goes to the bottom";
  QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex().row(), 0) << "Ctrl PgUp goes to the top";
  // May be null when no help has been opened, so the result is compared both with this and with
  // null.
  const peldll::PelHelp* before = Shell().HelpDisplay();
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_NE(Shell().HelpDisplay(), before) << "F1 opens the help";
  EXPECT_NE(Shell().HelpDisplay(), nullptr);
}

// Pictures of the shell for the documentation, written to the folder
// GLASS_SCREENSHOT_DIR names (skipped without it): a list, a record form
// and the report centre open. On a real display the screen itself is
// taken, else the shell's own rendering.
TEST_F(ChildWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // The skip returns from the test, so dir is not null from here on.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ASSERT_TRUE(Start(1280, 960));
  {
    peldll::Tables tables;
    for (const char* title : {"COLOURS", "FINISHES", "THICKNESS", "EDGEWORK", "HARDWARE"}) {
      ASSERT_TRUE(tables.table().append());
      ASSERT_TRUE(tables.fieldPut("TITLE", title));
      ASSERT_TRUE(tables.fieldPut("ELEMENTS", 2));
      ASSERT_TRUE(tables.table().commit().ok());
      tables.table().unlock();
    }
  }
  // At the origin a shell of 1280x960 lies wholly within the 1280x1024 screen that the test on
  // Xvfb sets up.
  Shell().move(0, 0);
  const auto shoot = [&](const char* name) {
    shelltest::Settle();
    ASSERT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, name), "PNG"));
  };
  ASSERT_EQ(Shell().runCommand("TABLELIST"), gui::Answered::kCreated);
  shoot("shell-list.png");
  QMdiSubWindow* list = Shell().mdiArea()->activeSubWindow();
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  auto* form = qobject_cast<peldll::TableElements*>(Shell().activeChildWindow());
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->mTITLE, "GLASS TYPES");
  QTest::keyClicks(form->elements[0], "Float");
  QTest::keyClicks(form->elements[1], "Toughened");
  shoot("shell-record-form.png");
  form->close();
  Shell().mdiArea()->setActiveSubWindow(list);
  auto* report = new peldll::ReportCentre(&Shell());
  report->setWindowTitle("Stock On Hand");
  runtime::Array types;
  for (const char* type : {"Float", "Toughened", "Laminated"}) {
    // The number is the length before the entry is added, plus one: Float 1, Toughened 2,
    // Laminated 3.
    types.emplace_back(runtime::Array{runtime::Value(type), runtime::Value(static_cast<int>(types.size()) + 1)});
  }
  report->SetListBox1("Stock Type", types, 0);
  report->SetDatesThisMOnth();
  Shell().addChildWindow(report);
  shoot("shell-report-centre.png");
}

// Reruns the colour change and the frames on a real X display.
TEST(UnderXvfb, ColourChangeAndFramesHoldOnARealDisplay) {
  // The run started below sets this variable, so it cannot start a display and another run in its
  // turn.
  if (std::getenv("GLASS_TEST_PLATFORM") != nullptr) GTEST_SKIP() << "already on a display";
  std::string xvfb;
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
    if (fs::exists(std::string(dir) + "Xvfb")) xvfb = std::string(dir) + "Xvfb";
  }
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the real-display run is skipped";
  // A display number of our own: the first free one from 60.
  int display = 60;
  // A display in use shows by its socket or by its lock file, and either one is enough to pass the
  // number over.
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) ||
         fs::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
    ++display;
  }
  const std::string name = ":" + std::to_string(display);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    execl(xvfb.c_str(), "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    // Reached only when execl failed. _exit ends the forked copy without running the parent's exit
    // handlers or writing its buffered output a second time.
    _exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  // The server makes its socket once it is ready for clients; up to 100 waits of 50 ms give it
  // about five seconds.
  for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
  const pid_t run = fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    // Set in the child after the fork, so the parent's own environment stays as it was.
    setenv("DISPLAY", name.c_str(), 1);
    setenv("GLASS_TEST_PLATFORM", "xcb", 1);
    // The same program is started anew because Qt picks its platform when the application object
    // is made and cannot change it afterwards. The filter leaves this test out.
    execl("/proc/self/exe", "child_windows", "--gtest_filter=ColourChange.*:ChildWindows.*",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // The run has to end before the server is stopped, or its windows would lose their display.
  waitpid(run, &status, 0);
  kill(server, SIGTERM);
  // Collects the stopped server, which would otherwise stay as a zombie until this process ends.
  waitpid(server, nullptr, 0);
  // Checked first, as an exit status can be read only from a process that ended by itself and not
  // by a signal.
  ASSERT_TRUE(WIFEXITED(status)) << "the run on the display crashed (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run on the display failed";
}

}  // namespace
