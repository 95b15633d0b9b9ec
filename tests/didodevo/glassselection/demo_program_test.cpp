// The selection edition started on a data folder made as the setup tool
// makes it (the quick start's demo folder), the wizard opened from its menu
// symbol and walked with its real buttons: internal paths work from the
// folder as it is; external glazing says that the standard's wind data are
// missing until the installation supplies them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "didodevo/glassselection/windows/file_reindex.h"
#include "didodevo/glassselection/windows/selection_window.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/help.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/glassselection/fixture.h"

namespace demo_program_test {

using didodevo::glassselection::WIN1288;

QPushButton* RowButton(QWidget& w, int row, const QString& caption) {
  for (int c = 1; c <= 8; ++c) {
    auto* b = w.findChild<QPushButton*>(QString("ROW%1BUTTON%2").arg(row).arg(c));
    if (b && b->isVisible() && b->text() == caption) return b;
  }
  return nullptr;
}

::testing::AssertionResult ClickPath(QWidget& w, const QStringList& path) {
  for (int i = 0; i < path.size(); ++i) {
    QPushButton* b = RowButton(w, i + 1, path[i]);
    if (!b) return ::testing::AssertionFailure() << "row " << i + 1 << " shows no " << path[i].toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  return ::testing::AssertionSuccess();
}

void Keys(QWidget& w, const char* edit, const QString& digits) {
  QTest::mouseClick(w.findChild<QPushButton*>(edit), Qt::LeftButton);
  for (QChar k : digits)
    QTest::mouseClick(w.findChild<QPushButton*>(QString("NUMBUTTON%1").arg(k.digitValue())), Qt::LeftButton);
}

std::vector<WIN1288*> Wizards(peldll::PelShellWindow& shell) {
  std::vector<WIN1288*> out;
  for (QWidget* w : shell.childWindows()) {
    if (auto* wizard = qobject_cast<WIN1288*>(w)) out.push_back(wizard);
  }
  return out;
}

class DemoEdition : public shelltest::ProgramShell {};

TEST_F(DemoEdition, TheMenuOpensTheWizardAndItsPathsEndInResults) {
  ASSERT_TRUE(Start());
  Shell().runCommand("SHOWWIN1288");
  QApplication::processEvents();
  ASSERT_EQ(Wizards(Shell()).size(), 1u);
  WIN1288& w = *Wizards(Shell()).front();
  EXPECT_EQ(w.scheme().background, 330) << "the setup tool's colour settings";

  Keys(w, "HEIGHTBUTTON", "1200");
  Keys(w, "WIDTHBUTTON", "600");
  ASSERT_TRUE(ClickPath(w, {"Internal", "Balustrades", "Design Load <= 0.35 kN/m", "Structural 2 Edge Support"}));
  auto* glass = w.findChild<QTableWidget*>("BBROWSER1");
  ASSERT_TRUE(glass->isVisible());
  ASSERT_EQ(glass->rowCount(), 3);
  EXPECT_EQ(glass->item(0, 0)->text(), "8");
  EXPECT_EQ(glass->item(1, 0)->text(), "6");
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
    Shell().grab().save(QString(dir) + "/vitrasel-demo-balustrade.png");

  // The demo folder's span and wind tables are empty: the external wind
  // step says so instead of listing glass.
  ASSERT_TRUE(ClickPath(w, {"External", "Other Buildings <= 10m Average Roof Height", "Region A", "Terrain TC 2",
                            "Topography Classification T1", "Shielding Partial"}));
  EXPECT_TRUE(w.tree().resultsShown());
  EXPECT_EQ(glass->rowCount(), 0);
  EXPECT_TRUE(w.findChild<QLabel*>("BBROWSER1TITLE")->text().contains("Wind Data Missing"));

  // Once the installation supplies them, the same path goes on.
  {
    std::filesystem::remove(data_ + "Span1288.dbf");
    std::filesystem::remove(data_ + "TableA4.dbf");
    std::filesystem::remove(data_ + "TableA4.cdx");
    std::filesystem::remove(data_ + "TABLEA4.CDX");
    glassselection_testing::MakeSpanTable(data_, glassselection_testing::StandardSpans());
    glassselection_testing::MakeTableA4(data_, {{"A", "TC2", 1.0, 0.5, 2.0, 1.0}});
  }
  // (The rows written hold the topography T2 columns.)
  ASSERT_TRUE(ClickPath(w, {"External", "Other Buildings <= 10m Average Roof Height", "Region A", "Terrain TC 2",
                            "Topography Classification T2", "Shielding Partial", "Windows", "4 Edge Support"}));
  EXPECT_EQ(glass->rowCount(), 4);

  // The span table opens as a list over its rows.
  Shell().runCommand("SPAN1288LIST");
  QApplication::processEvents();
  bool spanList = false;
  for (QWidget* c : Shell().childWindows()) spanList = spanList || c->objectName() == "SPAN1288LIST";
  EXPECT_TRUE(spanList);

  // "Re Index Files" opens the edition's re-index window in the shell; on
  // the folder as the program holds it every file is done. The span list
  // holds its table open, so it is closed first.
  for (QWidget* c : Shell().childWindows()) {
    if (c->objectName() == "SPAN1288LIST") c->close();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_EQ(Shell().runCommand("FILEREINDEX1288"), gui::Answered::kCreated);
  QApplication::processEvents();
  auto* reindex = OpenedWindow<didodevo::glassselection::FILEREINDEX1288>();
  ASSERT_NE(reindex, nullptr);
  EXPECT_TRUE(reindex->isVisible());
  reindex->ReIndexButton();
  EXPECT_EQ(reindex->findChild<QLabel*>("CURRENTFILE")->text(), "Re-Indexing : Completed")
      << (sink_.texts().empty() ? std::string() : sink_.texts().front() + " / " + sink_.texts().back());
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
    Shell().grab().save(QString(dir) + "/vitrasel-reindex.png");
  reindex->CancelButton();
  QApplication::processEvents();

  // The edition's help index shows in the main window's help window.
  EXPECT_EQ(Shell().runCommand("HELPINDEX1288"), gui::Answered::kCommand);
  ASSERT_NE(Shell().HelpDisplay(), nullptr);
  EXPECT_NE(Shell().HelpDisplay()->window(), nullptr);

  // While active, the wizard's menu group is on and every other group off;
  // leaving it turns its group off too. (Lines of commands the wizard
  // answers: a line nobody answers stays off whatever its group.)
  peldll::CorvanMenu& menu = *Shell().Menu();
  ASSERT_TRUE(menu.AddItem("STOCKCANCEL", "Wizard Line", {}, 0, false, false, false, 0, false, 0, 0, false,
                           WIN1288::kMenuGroup));
  ASSERT_TRUE(menu.AddItem("IGUBUTTON", "List Line", {}, 0, false, false, false, 0, false, 0, 0, false, 4));
  const int wizardLine = menu.GetIDByMethod("STOCKCANCEL"), listLine = menu.GetIDByMethod("IGUBUTTON");
  menu.SetFront(&w);
  menu.EnableItem(listLine);
  EXPECT_TRUE(menu.IsItemEnabled(listLine));
  QEvent activate(QEvent::WindowActivate), deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&w, &activate);
  EXPECT_TRUE(menu.IsItemEnabled(wizardLine));
  EXPECT_FALSE(menu.IsItemEnabled(listLine));
  QApplication::sendEvent(&w, &deactivate);
  EXPECT_FALSE(menu.IsItemEnabled(wizardLine));

  // A further wizard takes the first colour of the list.
  Shell().runCommand("SHOWWIN1288");
  QApplication::processEvents();
  ASSERT_EQ(Wizards(Shell()).size(), 2u);
  EXPECT_EQ(Wizards(Shell()).back()->scheme().background, 95);
}

}  // namespace demo_program_test
