// Every window the bars open, on a 1366 x 768 screen (and on the same screen
// at twice the pixels): its frame stays on the screen and inside the shell,
// it is not squashed below what its layout needs, no label is cut short,
// every button shows whole, every edit holds a line of text, and the focus
// is in a field of the window. The windows are the bars' own lines. The
// shell's status bar shows each of its panes whole.
//
// The screen is the offscreen platform's, set when the application starts:
// the WindowFit cases run this program again on that screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "didodevo/app/glass_shell_window.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/orders/windows/order_details.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/start_up.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/reports/report_centre.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "platform/report/preview_window.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/fit_screen.h"
#include "tests/didodevo/app/bar_walk_fixture.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using fitscreen::FitCheck;
using fitscreen::kScreenWidth;
using fitscreen::OnFitScreen;
using shelltest::BarWalk;
using shelltest::ModalCloser;

// Checks every modal window but a message box that comes to the front
// while the closer lives (the faults under the line and the window's
// title), then closes it as a user would.
std::function<void(QWidget*)> FitOfModals(std::map<std::string, std::vector<std::string>>& faults,
                                          const std::string& line) {
  return [&faults, line](QWidget* modal) {
    if (qobject_cast<QMessageBox*>(modal) != nullptr) return;
    for (std::string& f : FitCheck(modal, modal).Faults())
      faults[line + " [" + modal->windowTitle().toStdString() + "]"].push_back(f);
  };
}

// A report window's buttons as high as their style asks: lower, the
// caption's letters are cut at the top and the bottom.
std::vector<std::string> ButtonHeightFaults(QWidget* report) {
  std::vector<std::string> faults;
  for (QPushButton* b : report->findChildren<QPushButton*>()) {
    if (!b->isVisible() || b->text().isEmpty() || b->height() >= b->sizeHint().height()) continue;
    faults.push_back("button \"" + b->text().toStdString() + "\" " + std::to_string(b->height()) +
                     " high, its caption needs " + std::to_string(b->sizeHint().height()));
  }
  return faults;
}

class WindowFitOnScreen : public BarWalk {
 protected:
  void SetUp() override {
    if (!OnFitScreen()) GTEST_SKIP() << "runs on the 1366 x 768 screen of the WindowFit cases";
  }
  bool StartEdition(uint32_t edition) {
    ChooseEdition(edition);
    if (!Start(0)) return false;  // as the program sizes its shell on this screen
    shelltest::Settle(3);
    if (const std::string fault = fitscreen::ScreenFault(Shell().screen()); !fault.empty()) {
      ADD_FAILURE() << fault;
      return false;
    }
    return true;
  }

  // The status bar's panes whole in every module, as opened and maximised;
  // with GLASS_SCREENSHOT_DIR each state pictured under its name.
  void CheckStatusBarInEveryModule(const char* opened, const char* maximised);

  // The shell over the whole screen; a bare X display has no window
  // manager to do it, so the shell is put there as one would.
  void Maximise() {
    Shell().showMaximized();
    shelltest::Settle(3);
    if (QGuiApplication::platformName() == "xcb" && Shell().frameGeometry().width() < kScreenWidth - 8) {
      Shell().setGeometry(Shell().screen()->availableGeometry());
      shelltest::Settle(3);
    }
    // The keys go to the active window (offscreen a shown window is active).
    Shell().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  }

  // Opens every window line of the installed bar once and checks it.
  void WalkInstalledBar(const std::string& bar) {
    peldll::CorvanMenu* menu = Shell().Menu();
    ASSERT_NE(menu, nullptr) << bar;
    const std::vector<peldll::CorvanMenu::MethodRow> rows = menu->METHODIDS;
    const std::map<int, bool> enabled = EnabledLines(*menu, rows);
    for (const peldll::CorvanMenu::MethodRow& row : rows) {
      if (row.group != 0 || !enabled.at(row.id) || !walked_.insert(row.symbol).second) continue;
      const QString symbol = QString::fromStdString(row.symbol);
      if (!gui::Commands::shell().isWindow(symbol) || didodevo::ModuleByEvent(row.symbol) != nullptr) continue;
      const std::string line = bar + " > " + row.caption + " (" + row.symbol + ")";
      before_ = VisibleTopLevels();
      Shell().activateWindow();
      QApplication::processEvents();
      {
        ModalCloser checker(FitOfModals(faults_, line));
        Shell().runCommand(symbol);
        shelltest::Settle(2);
      }
      ++opened_;
      std::vector<QWidget*> onTop;
      for (QWidget* w : VisibleTopLevels()) {
        if (before_.count(w) == 0 && qobject_cast<QMessageBox*>(w) == nullptr) onTop.push_back(w);
      }
      if (QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow(); frame != nullptr && frame->widget() != nullptr) {
        for (std::string& f : FitCheck(frame->widget(), frame, !onTop.empty()).Faults()) faults_[line].push_back(f);
        if (qobject_cast<peldll::ReportCentre*>(frame->widget()) != nullptr) {
          ++reports_;
          for (std::string& f : ButtonHeightFaults(frame->widget())) faults_[line].push_back(f);
        }
      }
      for (QWidget* w : onTop) {
        // The game is played with its peg buttons: the first of them has the focus.
        for (std::string& f : FitCheck(w, w, row.symbol == "PLAYMASTERMIND").Faults())
          faults_[line + " [" + w->windowTitle().toStdString() + "]"].push_back(f);
      }
      // A list's Add: the new record's window it opens over the list.
      if (onTop.empty() && Shell().activeChildWindow() != nullptr) AddFrom(line);
      CloseEverything();
    }
  }

  void AddFrom(const std::string& line) {
    QWidget* list = Shell().activeChildWindow();
    if (!Answers(list, "ADDRECORD")) return;
    const std::set<QWidget*> tops = VisibleTopLevels();
    const int frames = static_cast<int>(Shell().mdiArea()->subWindowList().size());
    {
      ModalCloser checker(FitOfModals(faults_, line + " > Add"));
      Shell().runCommand("ADDRECORD");
      shelltest::Settle(2);
    }
    QWidget* added = Shell().activeChildWindow();
    if (static_cast<int>(Shell().mdiArea()->subWindowList().size()) > frames && added != nullptr && added != list) {
      ++added_;
      for (std::string& f : FitCheck(added, added->parentWidget()).Faults())
        faults_[line + " > Add [" + added->windowTitle().toStdString() + "]"].push_back(f);
    }
    for (QWidget* w : VisibleTopLevels()) {
      if (tops.count(w) != 0 || qobject_cast<QMessageBox*>(w) != nullptr) continue;
      ++added_;
      for (std::string& f : FitCheck(w, w).Faults())
        faults_[line + " > Add [" + w->windowTitle().toStdString() + "]"].push_back(f);
    }
  }
  // The window (or its command page) has the command, without running it.
  static bool Answers(QWidget* w, const char* symbol) {
    if (gui::AnswersCommand(w, symbol)) return true;
    auto* forwarder = dynamic_cast<gui::CommandForwarder*>(w);
    return forwarder != nullptr && forwarder->commandPage() != nullptr &&
           gui::AnswersCommand(forwarder->commandPage(), symbol);
  }

  void ReportFaults() {
    std::string all;
    for (const auto& [line, list] : faults_) {
      all += line + ":\n";
      for (const std::string& f : list) all += "    " + f + "\n";
    }
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " of " << opened_ << " windows do not fit:\n" << all;
  }

  std::set<std::string> walked_;
  std::map<std::string, std::vector<std::string>> faults_;
  int opened_ = 0;
  int added_ = 0;    // record windows opened by a list's Add
  int reports_ = 0;  // report windows among the lines' windows
};

TEST_F(WindowFitOnScreen, EveryWindowOfTheFullEditionFits) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  sink_.answer = false;
  WalkInstalledBar("Modules");
  for (const didodevo::Module& m : didodevo::Modules()) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(Shell().runCommand(m.event), gui::Answered::kShell);
    WalkInstalledBar(m.name);
    Shell().runCommand("MODULECLOSE");
  }
  EXPECT_GT(opened_, 100) << "the bars were not walked";
  EXPECT_GT(added_, 20) << "no list's Add was tried";
  EXPECT_GT(reports_, 20) << "the report windows were not reached";
  ReportFaults();
}

TEST_F(WindowFitOnScreen, EveryWindowOfTheSelectionEditionFits) {
  ASSERT_TRUE(StartEdition(didodevo::kSelectionEdition));
  sink_.answer = false;
  WalkInstalledBar("Didodevo");
  EXPECT_GT(opened_, 5) << "the bar was not walked";
  ReportFaults();
}

// Each module's bar shows every one of its menus on the maximised shell,
// none pushed behind the bar's overflow button.
TEST_F(WindowFitOnScreen, EveryModuleBarShowsAllItsMenusAcrossTheScreen) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  Maximise();
  ASSERT_GE(Shell().frameGeometry().width(), kScreenWidth - 8);
  for (const didodevo::Module& m : didodevo::Modules()) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(Shell().runCommand(m.event), gui::Answered::kShell);
    shelltest::Settle(2);
    // The bar's first row, or the row under it that takes what does not fit.
    QMenuBar* bar = Shell().menuBar();
    auto* more = Shell().findChild<QMenuBar*>("MENUBARROW2");
    const auto shown = [](QMenuBar* row, QAction* a) {
      if (row == nullptr || !row->isVisible() || !row->actions().contains(a)) return false;
      const QRect at = row->actionGeometry(a);
      return at.isValid() && row->rect().contains(at) && row->visibleRegion().boundingRect().contains(at);
    };
    std::map<int, int> letters;  // how many menus each Alt key names
    for (QAction* a : bar->actions()) {
      if (const QKeySequence key = QKeySequence::mnemonic(a->text()); !key.isEmpty()) ++letters[key[0].key()];
    }
    for (QAction* a : bar->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      EXPECT_TRUE(shown(bar, a) || shown(more, a)) << "\"" << a->text().toStdString() << "\" is hidden";
      // A menu of the second row opens from its Alt key as from the first
      // row (a key two menus share steps between them: not tried here).
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      if (!shown(more, a) || a->menu() == nullptr || key.isEmpty() || letters[key[0].key()] != 1) continue;
      QTest::keyClick(&Shell(), key[0].key(), Qt::AltModifier);
      shelltest::Settle(1);
      EXPECT_EQ(QApplication::activePopupWidget(), a->menu()) << a->text().toStdString() << ": its Alt key";
      if (QWidget* popup = QApplication::activePopupWidget()) {
        EXPECT_TRUE(popup->screen()->availableGeometry().contains(popup->geometry().topLeft()))
            << a->text().toStdString() << ": its menu opens off the screen";
        popup->close();
        shelltest::Settle(1);
      }
    }
    Shell().runCommand("MODULECLOSE");
  }
}

// Not among the fit cases: a case skipped there would mark their run skipped.
class WindowPictures : public WindowFitOnScreen {};

// On the screen (GLASS_FIT_SCREEN; on a display of 1366 x 768 with
// GLASS_TEST_PLATFORM=xcb), with GLASS_SCREENSHOT_DIR set: the Production
// shell maximised with its bar in two rows. The report window's picture is
// taken by the fit case below.
TEST_F(WindowPictures, TheProductionBar) {
  if (std::getenv("GLASS_SCREENSHOT_DIR") == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  Maximise();
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  shelltest::Settle(3);
  shelltest::SavePicture(Shell(), "shell-production-1366.png");
}

// A report window of the report centre's kind as a folder with branches,
// team members and stock types shows it: four lists with their All and
// Clear, both boxes and combos, and the buttons of every run.
TEST_F(WindowFitOnScreen, AReportWindowWithItsListsAndButtonsFits) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  Maximise();
  auto* report = new peldll::ReportCentre(&Shell());
  report->setWindowTitle("Stock On Hand");
  runtime::Array items;
  for (const char* item : {"Float", "Toughened", "Laminated", "Mirror"})
    items.emplace_back(runtime::Array{runtime::Value(item), runtime::Value(static_cast<int>(items.size()) + 1)});
  report->SetListBox1("Branch", items, 0);
  report->SetListBox2("Stock Type", items, 0);
  report->SetListBox3("Sales Team Member", items, 0);
  report->SetListBox4("Industry", items, 0);
  report->SetComboBox1("Sort By", items, 1);
  report->SetComboBox2("Group By", items, 1);
  report->SetCheckBox1("Include Credits");
  report->SetCheckBox2("Include GST");
  report->SetDatesThisMOnth();
  for (const char* name :
       {"PreviewButton", "PrintButton", "ExportButton", "ExportBrowserButton", "ImportButton", "GraphButtonSuper"}) {
    if (auto* b = report->findChild<QAbstractButton*>(name)) b->show();
  }
  Shell().addChildWindow(report);
  shelltest::Settle(3);
  report->findChild<QListWidget*>("ListBox1")->setFocus();
  std::vector<std::string> faults = FitCheck(report, report->parentWidget()).Faults();
  for (std::string& f : ButtonHeightFaults(report)) faults.push_back(f);
  std::string all;
  for (const std::string& f : faults) all += "    " + f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  shelltest::SavePicture(Shell(), "shell-report-centre-1366.png");
}

// Windows a user opens that no bar line opens itself: Team Member Details
// from the Team Member List's Add (on the shell as the program opens it,
// whose status bar takes its room), and the preview of a printed document.
TEST_F(WindowFitOnScreen, TeamMemberDetailsAndThePreviewFit) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  Shell().show();
  Shell().activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  shelltest::Settle(3);
  ASSERT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("USERLIST"), gui::Answered::kCreated);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  shelltest::Settle(3);
  QWidget* details = Shell().activeChildWindow();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->windowTitle(), "Team Member Details");
  std::string all;
  for (const std::string& f : FitCheck(details, details->parentWidget()).Faults()) all += "    " + f + "\n";
  EXPECT_TRUE(all.empty()) << "Team Member Details:\n" << all;
  shelltest::SavePicture(Shell(), "window-team-member-1366.png");
  Shell().CloseAllWindows();
  shelltest::Settle(3);

  report::Document doc;
  doc.title = "Docket";
  report::PreviewWindow preview(doc, report::PrinterSetup(), &Shell());
  preview.show();
  shelltest::Settle(3);
  all.clear();
  for (const std::string& f : FitCheck(&preview, &preview).Faults()) all += "    " + f + "\n";
  EXPECT_TRUE(all.empty()) << "the preview:\n" << all;
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(preview.grab().save(QString("%1/window-preview-1366.png").arg(dir), "PNG"));
  }
}

// A new order from its client's Orders page, on the shell as the program
// opens it: the header's captions ("To Be Delivered By:", "Customer Order
// No:") show whole beside their fields.
TEST_F(WindowFitOnScreen, TheOrderDetailsShowTheirLabelsWhole) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  {
    didodevo::CLIENT clients;
    ASSERT_TRUE(clients.table().append());
    ASSERT_TRUE(clients.fieldPut("CLIENTREF", runtime::Value(1.0)));
    ASSERT_TRUE(clients.fieldPut("SEARCHNAME", runtime::Value(std::string("Harbour Glaziers"))));
    ASSERT_TRUE(clients.fieldPut("LIMIT", runtime::Value(5000.0)));
    ASSERT_TRUE(clients.table().commit().ok());
    clients.table().unlock();
  }
  Shell().show();
  Shell().activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  shelltest::Settle(3);
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  Shell().runCommand("CLIENTLIST");
  shelltest::Settle(2);
  auto* list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->clients().goTo(1));
  Shell().runCommand("CLIENTSORDERS");
  shelltest::Settle(2);
  QPointer<didodevo::clients::CLIENTDETAILS> client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* orders = qobject_cast<didodevo::clients::CLIENTORDERBASE*>(client->pageOfId(didodevo::clients::kTabOrders));
  ASSERT_NE(orders, nullptr);
  Shell().runCommand("ADDRECORD");
  shelltest::Settle(3);
  QPointer<didodevo::orders::ORDERDETAILS> order = orders->lastDetails();
  ASSERT_TRUE(order) << (sink_.boxes.empty() ? "no order window" : sink_.boxes.back().text);
  std::string all;
  for (const std::string& f : FitCheck(order, order->parentWidget()).Faults()) all += "    " + f + "\n";
  shelltest::SavePicture(Shell(), "window-order-details-1366.png");
  // Narrowed as far as its frame lets a user: still whole.
  QWidget* frame = order->parentWidget();
  frame->resize(std::max(frame->minimumSizeHint().width(), frame->minimumWidth()), frame->height());
  shelltest::Settle(2);
  int captions = 0;
  for (QLabel* label : order->findChildren<QLabel*>()) {
    if (!label->isVisible() || !label->text().endsWith(':')) continue;
    ++captions;
    if (label->width() < label->sizeHint().width())
      all += "    \"" + label->text().toStdString() + "\" " + std::to_string(label->width()) + " of " +
             std::to_string(label->sizeHint().width()) + "\n";
  }
  EXPECT_GE(captions, 10) << "the header's captions are shown";
  EXPECT_TRUE(all.empty()) << "Order Details:\n" << all;
  shelltest::SavePicture(Shell(), "window-order-details-narrowed-1366.png");
}

// The status bar's panes show their texts whole, in every module, on the
// shell as the program opens it and maximised, the built-in web cipher
// key's warning among them; with picture names, each state is pictured.
void WindowFitOnScreen::CheckStatusBarInEveryModule(const char* opened, const char* maximised) {
  peldll::PelShellWindow& shell = Shell();
  const std::string key = peldll::WebCipherKey();
  peldll::WebCipherKey(peldll::kDefaultWebCipherKey);
  const auto check = [&shell](const std::string& where) {
    shell.SetStatusBar();
    shelltest::Settle(2);
    int shown = 0;
    for (QLabel* pane : shell.statusBar()->findChildren<QLabel*>()) {
      if (!pane->isVisibleTo(&shell) || pane->text().isEmpty()) continue;
      ++shown;
      pane->ensurePolished();
      const int need = pane->fontMetrics().horizontalAdvance(pane->text());
      EXPECT_GE(pane->contentsRect().width(), need)
          << where << ": \"" << pane->text().toStdString() << "\" cut at " << shell.width() << " wide";
      EXPECT_TRUE(shell.statusBar()->rect().contains(pane->geometry()))
          << where << ": \"" << pane->text().toStdString() << "\" off the bar";
    }
    EXPECT_GE(shown, 5) << where << ": the four panes and the warning";
    const QLabel* warning = shell.StatusPane(peldll::kCipherKeyPane);
    ASSERT_NE(warning, nullptr) << where;
    EXPECT_EQ(warning->text(), peldll::kCipherKeyPaneText) << where << ": the warning whole";
  };
  for (const char* how : {"as opened", "maximised"}) {
    if (std::string(how) == "maximised") Maximise();
    for (const didodevo::Module& m : didodevo::Modules()) {
      ASSERT_EQ(shell.runCommand(m.event), gui::Answered::kShell);
      check(std::string(how) + ", " + m.name);
    }
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      const char* name = std::string(how) == "maximised" ? maximised : opened;
      EXPECT_TRUE(shell.grab().save(QString("%1/%2").arg(dir, name), "PNG")) << name;
    }
  }
  peldll::WebCipherKey(key);
}

TEST_F(WindowFitOnScreen, TheStatusBarShowsEveryPaneWhole) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  CheckStatusBarInEveryModule("shell-status-bar-1366.png", "shell-status-bar-1366-maximised.png");
}

// A data folder whose path is much longer than a test folder's: the path is
// shortened in its pane, whole in the pane's tip, and the warning stays
// whole.
TEST_F(WindowFitOnScreen, ALongDataPathLeavesTheKeyWarningWhole) {
  dataFolder_ = "branches/north-west-regional-warehouse-and-toughening-plant/data-of-the-current-financial-year";
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  CheckStatusBarInEveryModule("shell-status-bar-long-path-1366.png", "shell-status-bar-long-path-1366-maximised.png");
  const QLabel* user = Shell().StatusPane("USER");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->toolTip().toStdString(), "Data Path: " + runtime::AllTrim(pel3dll::SetDataPath()));
  EXPECT_NE(user->text(), user->toolTip()) << "shortened in its pane";
}

TEST(WindowFit, EveryWindowFitsA1366By768Screen) { fitscreen::RunOnScreen("WindowFitOnScreen.*", 1.0); }

TEST(WindowFit, EveryWindowFitsA1366By768ScreenAtTwiceThePixels) { fitscreen::RunOnScreen("WindowFitOnScreen.*", 2.0); }

// A caption is measured as it is drawn: one line at the button's font, or
// a framework button's wrapped lines in the font it shrinks to.
TEST(FitCheckCaptions, AButtonTooNarrowForItsCaptionIsNamed) {
  guitest::App();
  const struct {
    const char* name;
    std::function<QAbstractButton*(QWidget*)> make;
    int width, height;
    bool cut;
  } cases[] = {
      {"a push button wide enough", [](QWidget* w) { return new QPushButton("Process", w); }, 120, 30, false},
      {"a push button cut short", [](QWidget* w) { return new QPushButton("Process", w); }, 40, 30, true},
      {"the Alt key's ampersand takes no room", [](QWidget* w) { return new QPushButton("&Clear", w); },
       QFontMetrics(QApplication::font()).horizontalAdvance("Clear") + 6, 30, false},
      {"a framework button cut short", [](QWidget* w) { return new peldll::ButtonBase(w, "Process"); }, 30, 24, true},
      {"a framework button's caption wraps",
       [](QWidget* w) { return new peldll::ButtonBase(w, "Save And Add Another"); }, 100, 48, false},
      {"a check box's two lines", [](QWidget* w) { return new QCheckBox("Auto Tag Orders\nWhen Placed", w); }, 200, 44,
       false},
      {"a check box cut short", [](QWidget* w) { return new QCheckBox("Total Non Selected Rows", w); }, 60, 24, true},
      {"a tool button of an icon alone",
       [](QWidget* w) {
         auto* b = new QToolButton(w);
         b->setText("Calendar");
         b->setIcon(w->style()->standardIcon(QStyle::SP_FileIcon));
         b->setToolButtonStyle(Qt::ToolButtonIconOnly);
         return b;
       },
       24, 24, false},
      {"a tool button's text cut short",
       [](QWidget* w) {
         auto* b = new QToolButton(w);
         b->setText("Calendar");
         return b;
       },
       24, 24, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(400, 200);
    QAbstractButton* button = c.make(&window);
    button->setGeometry(10, 10, c.width, c.height);
    window.show();
    QApplication::processEvents();
    bool cut = false;
    for (const std::string& f : FitCheck(&window, &window, true).Faults()) {
      if (f.find("caption cut") == std::string::npos) continue;
      cut = true;
      EXPECT_NE(f.find(QString(button->text()).toStdString()), std::string::npos) << "names the caption: " << f;
    }
    EXPECT_EQ(cut, c.cut);
  }
}

}  // namespace

namespace {

// A list with no rows yet (a new folder's Clients > Full List): its grid
// has the focus, takes it back from a click on its empty space, Add opens
// a new record over it, and Escape closes it.
class EmptyList : public shelltest::BarWalk {};

TEST_F(EmptyList, AnEmptyGridTakesTheFocusAndTheKeys) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  sink_.answer = true;
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  QPointer<QWidget> list = Shell().activeChildWindow();
  ASSERT_TRUE(list);
  auto* view = list->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 0) << "no client yet";
  Shell().activateWindow();
  shelltest::Settle(2);
  EXPECT_EQ(QApplication::focusWidget(), view) << "the empty grid has the focus";
  view->clearFocus();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(QApplication::focusWidget(), view) << "a click on its empty space gives it the focus";
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow) << "Add answers on the empty list";
  QWidget* added = Shell().activeChildWindow();
  ASSERT_NE(added, list.data()) << "a new record's window over the list";
  added->close();
  shelltest::Settle(2);
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Return);  // nothing to open: nothing happens
  EXPECT_TRUE(list && list->isVisible());
  QTest::keyClick(view, Qt::Key_Escape);
  shelltest::Settle(2);
  EXPECT_FALSE(list && list->isVisible()) << "Escape on the empty grid closes the list";
}

}  // namespace
