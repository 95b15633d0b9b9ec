// The forms as a user meets them, opened from their menu lines in the real
// shell: the focus on the first field, Enter pressing the default button
// whatever control has the focus, Escape closing (asking first when
// something was changed), and a key or required field left empty refused
// with a message that names it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <map>
#include <string>

#include "didodevo/data/settings/users.h"
#include "didodevo/pricing/windows/service_details.h"
#include "didodevo/pricing/windows/services_list.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/pel_toolbar.h"
#include "peldll/reports/report_layout_dialog.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/grid_table_view.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

using shelltest::ProgramShell;

class Forms : public ProgramShell {
 protected:
  // The window a line (and, when given, the list's Add) opens.
  QWidget* Open(const char* symbol, const char* then = nullptr) {
    const gui::Answered how = Shell().runCommand(symbol);
    if (how != gui::Answered::kCreated && how != gui::Answered::kShell) return nullptr;
    if (then != nullptr && Shell().runCommand(then) != gui::Answered::kWindow) return nullptr;
    QApplication::processEvents();
    return Shell().activeChildWindow();
  }
  int Frames() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return static_cast<int>(Shell().mdiArea()->subWindowList().size());
  }
  static void Key(QWidget* at, Qt::Key key) { QTest::keyClick(at, key); }
};

// A form that opens for typing has the focus on its first field, so what is
// typed first is not lost.
TEST_F(Forms, NewRecordFormsOpenWithTheFocusOnTheirFirstField) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  struct Case {
    const char* name;
    const char* symbol;
    const char* then;
  };
  const Case cases[] = {
      {"Team Member", "USERLIST", "ADDRECORD"},
      {"Service Add", "SERVICEDETAILS", nullptr},
      {"Post Code", "WPOSTCODE", "ADDRECORD"},
      {"Code Table", "TABLELIST", "ADDRECORD"},
  };
  Shell().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* form = Open(c.symbol, c.then);
    ASSERT_NE(form, nullptr);
    // What typing reaches: the application's focus, not a remembered child.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no field has the focus";
    EXPECT_TRUE(form->isAncestorOf(focus));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(focus), nullptr) << "the focus is on a button";
    EXPECT_EQ(qobject_cast<QTabBar*>(focus), nullptr) << "the focus is on the tabs";
    EXPECT_TRUE(focus->isVisible() && focus->isEnabled());
    Shell().CloseAllWindows();
    Frames();
  }
}

// A record opened by a double click on its list's row is the active window
// and holds the focus: the keys typed next (Ctrl+A) reach it, not the list
// behind it.
TEST_F(Forms, ARecordOpenedByADoubleClickTakesTheFocus) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  Shell().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  // A client to open, entered through its list.
  QWidget* form = Open("CLIENTLIST", "ADDRECORD");
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "Harbour Glaziers");
  auto* details = qobject_cast<peldll::TabDataWindow*>(form);
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  Shell().CloseAllWindows();
  Frames();

  // The shell active when the double click comes, and the shell activated
  // by that click (the window system tells it after the click).
  for (const bool activeBefore : {true, false}) {
    SCOPED_TRACE(activeBefore ? "active before" : "activated by the click");
    QWidget* list = Open("CLIENTLIST");
    ASSERT_NE(list, nullptr);
    auto* grid = list->findChild<grid::GlassGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->refresh();
    QApplication::processEvents();
    QWidget elsewhere;
    if (!activeBefore) {
      elsewhere.show();
      elsewhere.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    }
    QTableView* view = grid->tableView();
    const int column = view->model()->columnCount() - 1;
    const QPoint cell = view->visualRect(view->model()->index(0, column)).center();
    // As the window system delivers it: press, release, press (the double
    // click) and the release after it.
    QWindow* screen = Shell().windowHandle();
    ASSERT_NE(screen, nullptr);
    const QPoint at = view->viewport()->mapTo(&Shell(), cell);
    QTest::mouseDClick(screen, Qt::LeftButton, {}, at);
    if (!activeBefore) {
      Shell().activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
    }
    QApplication::processEvents();
    Frames();
    QWidget* opened = Shell().activeChildWindow();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, list) << "the list stayed the active window";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(opened->isAncestorOf(focus)) << "the focus stayed on " << focus->metaObject()->className();
    const int frames = Frames();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Frames(), frames) << "Ctrl+A opened a new record from the list behind";
    Shell().CloseAllWindows();
    Frames();
  }
}

// Every window the registry opens puts the focus on a control of its own.
TEST_F(Forms, EveryRegisteredWindowOpensWithAFocusedControl) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
    SCOPED_TRACE(symbol.toStdString());
    if (Shell().runCommand(symbol) != gui::Answered::kCreated) continue;
    QApplication::processEvents();
    QWidget* w = Shell().activeChildWindow();
    if (w == nullptr) {  // a dialog of its own
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &Shell() && top->property(gui::kCommandSymbolProperty) == symbol) top->close();
      }
      continue;
    }
    QWidget* focus = w->focusWidget();
    EXPECT_TRUE(focus != nullptr && focus != w && w->isAncestorOf(focus)) << "nothing has the focus";
    Shell().CloseAllWindows();
    Frames();
  }
}

// Every window's frame is wide enough for its whole title ("Visible Price
// List", not "Visible Price Li...").
TEST_F(Forms, EveryRegisteredWindowShowsItsWholeTitle) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
  for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
    SCOPED_TRACE(symbol.toStdString());
    if (Shell().runCommand(symbol) != gui::Answered::kCreated) continue;
    QApplication::processEvents();
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    if (frame == nullptr || frame->widget() == nullptr) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &Shell() && top->property(gui::kCommandSymbolProperty) == symbol) top->close();
      }
      continue;
    }
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.text = frame->windowTitle();
    // Qt draws the title inside the frame's borders.
    option.rect = QRect(0, 0, frame->width() - 8, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
    EXPECT_GE(label.width(), std::max(metrics.horizontalAdvance(frame->windowTitle()),
                                      QFontMetrics(frame->font()).horizontalAdvance(frame->windowTitle())))
        << "\"" << frame->windowTitle().toStdString() << "\" in a frame " << frame->width() << " wide";
    Shell().CloseAllWindows();
    Frames();
  }
}

// Each column of a list is as wide as its caption on one line, also in the
// bold the search column is drawn in: the services, post code and glass
// stock lists.
TEST_F(Forms, EveryColumnCaptionFitsItsColumn) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  for (const char* symbol : {"SERVICELISTFUNC", "WPOSTCODE", "CORVANSTOCKLIST", "REPORTLAYOUT", "LetterList"}) {
    SCOPED_TRACE(symbol);
    QWidget* w = Open(symbol);
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<grid::GlassGrid*>();
    ASSERT_NE(grid, nullptr);
    auto* header = grid->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    QFont bold = header->font();
    bold.setBold(true);
    for (int pos = 1; pos <= grid->openColumnCount(); ++pos) {
      const grid::GridColumn* c = grid->getOpenColumn(pos);
      EXPECT_GE(c->width(), QFontMetrics(bold).horizontalAdvance(c->caption()) + 6) << c->caption().toStdString();
    }
    Shell().CloseAllWindows();
    Frames();
  }
}

// Enter presses the default button, also from a check box; the glass stock
// form saves by it.
TEST_F(Forms, EnterPressesTheDefaultButtonFromAnyControl) {
  ASSERT_TRUE(Start());
  QWidget* form = Open("CORVANSTOCKLIST", "ADDRECORD");
  ASSERT_NE(form, nullptr);
  QPushButton* save = nullptr;
  for (QPushButton* b : form->findChildren<QPushButton*>()) {
    if (b->isDefault()) save = b;
  }
  ASSERT_NE(save, nullptr) << "the glass stock form has no default button";
  int pressed = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++pressed; });
  auto* box = form->findChild<QCheckBox*>("CBANNEALED");
  ASSERT_NE(box, nullptr);
  box->setFocus();
  Key(box, Qt::Key_Return);
  EXPECT_EQ(pressed, 1) << "Enter on a check box";
  auto* thick = form->findChild<QLineEdit*>("MTHICK");
  ASSERT_NE(thick, nullptr);
  thick->setFocus();
  Key(thick, Qt::Key_Enter);
  EXPECT_EQ(pressed, 2) << "Enter on an edit";
}

// Escape closes a window; one whose fields were changed asks first, and
// keeps the edits when the user stays.
TEST_F(Forms, EscapeClosesAndAsksWhenSomethingChanged) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  for (const char* symbol : {"SETSYSTEMCOLOURS", "SERVICEDETAILS"}) {
    SCOPED_TRACE(symbol);
    Shell().runCommand(symbol);
    QApplication::processEvents();
    QPointer<QWidget> w = Shell().activeChildWindow();
    ASSERT_FALSE(w.isNull());
    QWidget* at = w->focusWidget() != nullptr ? w->focusWidget() : w.data();
    sink_.boxes.clear();
    Key(at, Qt::Key_Escape);
    EXPECT_TRUE(sink_.boxes.empty()) << "asked with nothing changed: " << sink_.boxes.front().text;
    EXPECT_EQ(Frames(), 0) << "Escape left the window open (focus on " << at->metaObject()->className() << ")";
  }

  QPointer<QWidget> form = Open("TABLELIST", "ADDRECORD");
  ASSERT_FALSE(form.isNull());
  auto* edit = qobject_cast<QLineEdit*>(form->focusWidget());
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "ZZ");
  sink_.boxes.clear();
  sink_.answer = false;  // stay
  Key(edit, Qt::Key_Escape);
  ASSERT_EQ(sink_.boxes.size(), 1u) << "closed without asking";
  EXPECT_FALSE(form.isNull());
  EXPECT_EQ(edit->text(), "ZZ") << "the edits stay";
  sink_.answer = true;  // close
  Key(edit, Qt::Key_Escape);
  Frames();
  EXPECT_TRUE(form.isNull() || !form->isVisible());
}

// A form refuses a record without its key or a required field, naming it;
// a number edit refuses letters as they are typed.
TEST_F(Forms, AnEmptyKeyOrRequiredFieldIsRefusedByName) {
  ASSERT_TRUE(Start());
  QWidget* form = Open("WPOSTCODE", "ADDRECORD");
  ASSERT_NE(form, nullptr);
  auto edits = form->findChildren<QLineEdit*>();
  ASSERT_GE(edits.size(), 2);
  QTest::keyClicks(edits[1], "Harbourside");
  sink_.boxes.clear();
  Key(edits[1], Qt::Key_Return);
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes.back().text, "Postcode Must Be Entered");
  EXPECT_EQ(Frames(), 2) << "the form stays open with what was typed";
  {
    peldll::Post_Code codes;
    int rows = 0;
    for (codes.goTop(); !codes.eof(); codes.skip(1)) ++rows;
    EXPECT_EQ(rows, 0) << "nothing was written";
  }
  Shell().CloseAllWindows();
  Frames();

  form = Open("CORVANSTOCKLIST", "ADDRECORD");
  ASSERT_NE(form, nullptr);
  auto* thick = form->findChild<QLineEdit*>("MTHICK");
  auto* name = form->findChild<QLineEdit*>("MPRODUCT");
  ASSERT_NE(thick, nullptr);
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(thick, "6x.5a0");
  EXPECT_EQ(thick->text(), "6.50") << "letters are refused as they are typed";
  thick->clear();
  QTest::keyClicks(name, "Clear Float");
  sink_.boxes.clear();
  Key(name, Qt::Key_Return);
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes.back().text, "Thickness Must Be Entered");
  QTest::keyClicks(thick, "0");
  Key(name, Qt::Key_Return);
  EXPECT_EQ(sink_.boxes.back().text, "Thickness Must Be Entered") << "0 mm is no thickness";
  thick->clear();
  QTest::keyClicks(thick, "6");
  Key(name, Qt::Key_Return);
  EXPECT_EQ(sink_.boxes.back().text, "Glass Type Must Be Entered");
  EXPECT_EQ(Frames(), 2);
  form->findChild<QCheckBox*>("CBANNEALED")->setChecked(true);
  Key(name, Qt::Key_Return);
  EXPECT_EQ(Frames(), 1) << "saved and closed";
}

// A tabbed window is wide enough for every tab's caption (its tab bar does
// not scroll): Service Details of a new service once Apply has given it its
// other tabs, and of a saved service opened from the list, each time.
TEST_F(Forms, ATabbedWindowOpensWideEnoughForItsTabs) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  QWidget* add = Open("SERVICELISTFUNC", "ADDRECORD");
  ASSERT_NE(add, nullptr);
  auto* name = add->findChild<QLineEdit*>("MTYPE");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "Arris");
  // Apply: the saved service's other tabs join in the same window.
  QPushButton* apply = nullptr;
  for (QPushButton* b : add->findChildren<QPushButton*>()) {
    if (b->text().remove('&') == "Apply") apply = b;
  }
  ASSERT_NE(apply, nullptr);
  apply->click();
  QApplication::processEvents();
  auto holdsItsTabs = [](QWidget* w) {
    auto* bar = w->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 9);
    const QRect inside = w->rect();
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab(bar->mapTo(w, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
      EXPECT_TRUE(inside.contains(tab)) << bar->tabText(i).toStdString() << " ends at " << tab.right()
                                        << " in a window " << w->width() << " wide";
    }
  };
  {
    SCOPED_TRACE("after Apply");
    holdsItsTabs(add);
  }
  add->close();
  ASSERT_EQ(Frames(), 1);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    auto* list = dynamic_cast<didodevo::pricing::SERVICESLIST*>(Shell().mdiArea()->subWindowList().front()->widget());
    ASSERT_NE(list, nullptr);
    list->ViewForm();
    QApplication::processEvents();
    QWidget* w = Shell().activeChildWindow();
    ASSERT_NE(w, nullptr);
    holdsItsTabs(w);
    w->close();
    Frames();
  }
}

// A list offers each of its buttons once: the post code list has one Add.
TEST_F(Forms, AListShowsEachOfItsButtonsOnce) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Open("WPOSTCODE"), nullptr);
  peldll::CorvanMenu* menu = Shell().Menu();
  ASSERT_NE(menu->toolBar(), nullptr);
  std::map<QString, int> shown;
  for (const auto& [id, image] : menu->toolBar()->Buttons()) {
    QAction* button = menu->toolBar()->buttonAction(id);
    if (button != nullptr && button->isVisible()) ++shown[button->toolTip()];
  }
  EXPECT_EQ(shown["Add"], 1);
  for (const auto& [tip, count] : shown) EXPECT_EQ(count, 1) << tip.toStdString() << " shown " << count << " times";
}

}  // namespace

namespace {

// The windows of the shell's faults, each opened from its line as the user
// opens it, pictured in the shell at the display's scale (run once at
// QT_SCALE_FACTOR 1 and once at 2): GLASS_SCREENSHOT_DIR=docs/guide/pictures on Xvfb.
struct Shot {
  const char* symbol;
  const char* then;
  const char* name;
};

class Pictures : public Forms {
 protected:
  void Take(uint32_t edition, std::initializer_list<Shot> shots) {
    const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    edition_ = edition;
    ASSERT_TRUE(Start());
    for (const Shot& s : shots) {
      SCOPED_TRACE(s.name);
      QWidget* w = Open(s.symbol, s.then);
      // A dialog opens as a window of its own: it is pictured by itself.
      QWidget* dialog = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &Shell() && top->property(gui::kCommandSymbolProperty) == s.symbol) dialog = top;
      }
      ASSERT_TRUE(w != nullptr || dialog != nullptr);
      QTest::qWait(200);
      const QString file = QString("%1/window-%2-x%3.png").arg(dir, s.name, scale);
      EXPECT_TRUE((dialog != nullptr ? dialog->grab() : Shell().grab()).save(file, "PNG")) << file.toStdString();
      if (dialog != nullptr) dialog->close();
      Shell().CloseAllWindows();
      Frames();
    }
  }
};

TEST_F(Pictures, Screenshots) {
  Take(didodevo::kFullEdition, {
                                   {"SYSTEMSETUP", nullptr, "setup"},
                                   {"SYSTEMCOUNTERS", nullptr, "system-counters"},
                                   {"SYSTEMSECURITY", nullptr, "security-system"},
                                   {"CUTTINGDOCKETS", nullptr, "order-entry-defaults"},
                                   {"SYSTEMDEFAULTS", nullptr, "system-wide-settings"},
                                   {"DOCUMENTSTORAGE", nullptr, "document-storage"},
                                   {"STOCKLEADTIME", nullptr, "stock-lead-times"},
                                   {"SERVICEDETAILS", nullptr, "service-details"},
                                   {"USERLIST", "ADDRECORD", "team-member"},
                                   {"WPOSTCODE", nullptr, "post-codes"},
                                   {"SETSTOCKDEPARTMENTS", nullptr, "visible-price-list"},
                                   {"SETSYSTEMCOLOURS", nullptr, "system-appearance"},
                                   {"REPORTLAYOUT", nullptr, "report-layouts"},
                                   {"EXPORTSTOCK", nullptr, "export-stock"},
                                   {"NCRLIST", nullptr, "ncr-list"},
                                   {"STATIONCUTTING", nullptr, "cutting-stations"},
                                   {"PRODBATLIST", nullptr, "production-batches"},
                                   {"BRANCHLIST", nullptr, "branches"},
                               });
}

// The printer choice of a layout, its list dropped: "PDF file" beside the printers.
TEST_F(Pictures, ThePrinterChoiceOffersAPdfFile) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  ASSERT_NE(Open("REPORTLAYOUT", "REPORTSELECTPRINTER"), nullptr);
  peldll::ReportAddPrinter* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<peldll::ReportAddPrinter*>(top); d != nullptr && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_GE(dialog->PrinterBox->findText("PDF file"), 0);
  dialog->PrinterBox->showPopup();
  QTest::qWait(300);
  const QString file = QString("%1/window-report-printer-x1.png").arg(dir);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG")) << file.toStdString();
  dialog->PrinterBox->hidePopup();
  dialog->close();
  Shell().CloseAllWindows();
  Frames();
}

// A client added from Order Entry's list, typed into: its Save and Exit and
// Apply in view; and Set Company Details with the focus on its Branch list.
TEST_F(Pictures, ScreenshotsOfTheOrderEntryClientAddAndTheCompanyDetails) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  QWidget* client = Open("CLIENTLIST", "ADDRECORD");
  ASSERT_NE(client, nullptr);
  QTest::qWait(200);
  // Typed where the form puts the focus, its Name.
  QWidget* name = client->findChild<QLineEdit*>("MNAME");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "Harbour Glass");
  QTest::qWait(200);
  const QString added = QString("%1/window-order-entry-client-add-x%2.png").arg(dir, scale);
  EXPECT_TRUE(Shell().grab().save(added, "PNG")) << added.toStdString();
  Shell().CloseAllWindows();
  Frames();
  QWidget* details = Open("COMPANYDETAILS");
  QWidget* window = details;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top != &Shell() && top->property(gui::kCommandSymbolProperty) == "COMPANYDETAILS")
      window = top;
  ASSERT_NE(window, nullptr);
  if (auto* branch = window->findChild<QComboBox*>("MBRANCH")) {
    branch->setFocus();
    QTest::keyClick(branch, Qt::Key_Return);
  }
  QTest::qWait(200);
  const QString company = QString("%1/window-company-details-branch-enter-x%2.png").arg(dir, scale);
  EXPECT_TRUE((window != details ? window->grab() : Shell().grab()).save(company, "PNG")) << company.toStdString();
  EXPECT_TRUE(window->isVisible()) << "Enter on the Branch list closed the window";
  window->close();
  Shell().CloseAllWindows();
  Frames();
}

TEST_F(Pictures, ScreenshotsOfTheSelectionEdition) {
  Take(didodevo::kSelectionEdition, {
                                        {"COMPANYDETAILS", nullptr, "vitrasel-system-details"},
                                        {"CORVANSTOCKLIST", "ADDRECORD", "vitrasel-glass-stock"},
                                    });
}

}  // namespace
