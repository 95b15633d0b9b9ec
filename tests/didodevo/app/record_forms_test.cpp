// Every record form the shell registers, opened from its symbol on a data
// folder made as the setup tool makes it, while another table object holds
// every table of the folder: Save is refused and told once, the window
// stays open with the value the user typed, and no file of the folder
// changes; once the tables are free, the same Save writes.
// The forms are found from the command registration, so a new one is
// tested without a line here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "didodevo/app/settings/company_details.h"
#include "didodevo/app/settings/settings_window.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/xbase/table.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/app/settings_windows_fixture.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;

// Every file of the folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[e.path().filename().string()] = bytes.str();
  }
  return out;
}

// A text the edit takes that differs from what it shows.
QString OtherValue(QLineEdit* edit) {
  char type = 'C';
  if (auto* q = dynamic_cast<quil::quillet*>(edit)) type = q->type();
  if (type == 'D' || type == 'L') return {};
  const QString now = edit->text().trimmed();
  if (type == 'N') return now == "1" || now == "1.00" ? "2" : "1";
  return now == "Q" ? "R" : "Q";
}

// The first bound edit the user may type into (else a check box, else a
// list), with its field.
struct Target {
  QWidget* control = nullptr;
  std::string field;
};
bool Typable(QWidget* w) {
  auto* e = qobject_cast<QLineEdit*>(w);
  return e && e->isEnabled() && !e->isReadOnly() && !OtherValue(e).isEmpty();
}
template <class Bindings>
Target FirstControl(const Bindings& bindings) {
  for (const auto& b : bindings) {
    if (Typable(b.control.data())) return {b.control.data(), b.field};
  }
  for (const auto& b : bindings) {
    auto* c = qobject_cast<QCheckBox*>(b.control.data());
    if (c && c->isEnabled()) return {c, b.field};
  }
  for (const auto& b : bindings) {
    auto* c = qobject_cast<QComboBox*>(b.control.data());
    if (c && c->isEnabled() && c->count() > 1) return {c, b.field};
  }
  return {};
}
// What the user does to the control, and what it shows after.
void Change(QWidget* w) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->click();
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(c->currentIndex() == 1 ? 0 : 1);
    emit c->activated(c->currentIndex());
    return;
  }
  auto* e = static_cast<QLineEdit*>(w);
  const QString typed = OtherValue(e);
  e->setFocus();
  e->selectAll();
  e->insert(typed);
  emit e->textEdited(e->text());
}
QString Shown(QWidget* w) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? "ticked" : "clear";
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return static_cast<QLineEdit*>(w)->text();
}

class RecordForms : public SettingsPrograms {};

TEST_F(RecordForms, ALockHeldElsewhereKeepsEveryFormOpenAndWritesNothing) {
  MakeFolder();
  {
    // Two services, so that the forms choosing one have a choice.
    didodevo::SERVICE services;
    for (const auto& [ref, name] : {std::pair{1.0, "Arris"}, std::pair{2.0, "Polish"}}) {
      pel2dll::RecordEdit add(services, pel2dll::EditMode::kAppend);
      add.put("SERVICEREF", ref);
      add.put("TYPE", std::string(name));
      ASSERT_TRUE(add.commit());
    }
    // The thickness bands as an installation holds them.
    didodevo::GLASS glass;
    pel2dll::RecordEdit bands(glass, pel2dll::EditMode::kLock);
    const double limits[] = {7, 13, 19, 25, 25};
    for (int b = 1; b <= 5; ++b) bands.put("SWID" + std::to_string(b), limits[b - 1]);
    ASSERT_TRUE(bands.commit());
  }
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  // A window that is a dialog shows itself modally: it is closed at once,
  // it is no record form.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(20);

  std::vector<std::string> tested;
  for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
    SCOPED_TRACE(symbol.toStdString());
    sink_.boxes.clear();
    std::unique_ptr<QWidget> w(gui::Commands::shell().window(symbol)(*shell));
    if (!w) continue;
    Target target;
    std::function<bool()> save;
    if (auto* s = dynamic_cast<didodevo::settings::SettingsWindow*>(w.get())) {
      std::vector<peldll::ControlBinding> bound;
      for (const auto& setting : s->settings()) bound.push_back({setting.control, setting.column});
      target = FirstControl(bound);
      save = [s] { return s->Save(); };
    } else if (auto* t = dynamic_cast<peldll::TabDataWindow*>(w.get())) {
      if (auto* page = dynamic_cast<peldll::PelDataWindow*>(t->currentPage()))
        target = FirstControl(page->bindings().bindings());
      save = [t] { return t->ApplyButton(); };
    } else if (dynamic_cast<peldll::BrowseDataBase*>(w.get())) {
      continue;  // a list
    } else if (auto* f = dynamic_cast<peldll::PelDataWindow*>(w.get())) {
      target = FirstControl(f->bindings().bindings());
      save = [f] { return f->SaveRecord(); };
    } else {
      continue;  // not a record form
    }
    if (!target.control) {
      // A form that writes its controls itself (bits of one column).
      std::vector<peldll::ControlBinding> children;
      for (QWidget* c : w->findChildren<QWidget*>()) children.push_back({c, "its own"});
      target = FirstControl(children);
    }
    ASSERT_NE(target.control, nullptr) << "a record form with no control to change";
    w->show();
    QApplication::processEvents();
    Change(target.control);
    const QString shown = Shown(target.control);

    // Another table object holds every table of the folder.
    const std::map<std::string, std::string> before = Files(data_);
    std::vector<std::unique_ptr<xbase::Table>> held;
    for (const auto& [name, bytes] : before) {
      if (fs::path(name).extension() != ".dbf" && fs::path(name).extension() != ".DBF") continue;
      auto t = std::make_unique<xbase::Table>();
      if (!t->open((fs::path(data_) / name).string()).ok()) continue;
      ASSERT_TRUE(t->lockFile()) << name;
      held.push_back(std::move(t));
    }
    sink_.boxes.clear();
    EXPECT_FALSE(save()) << target.field;
    EXPECT_TRUE(Said("Unable to")) << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
    EXPECT_TRUE(w->isVisible()) << "the window stays";
    EXPECT_EQ(Shown(target.control), shown) << "with what the user typed in " << target.field;
    EXPECT_EQ(sink_.boxes.size(), 1u) << "told once";
    for (auto& t : held) t->unlock();
    held.clear();
    EXPECT_TRUE(Files(data_) == before) << "a file of the folder changed";
    // Released: the user tries again, and what was typed is saved.
    sink_.boxes.clear();
    EXPECT_TRUE(save()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    EXPECT_FALSE(Files(data_) == before) << "nothing was saved";
    tested.push_back(symbol.toStdString());
    w->close();
  }
  // The registration holds the settings windows, the charge settings, the
  // stock defaults and the service details at least.
  EXPECT_GE(tested.size(), 10u) << ::testing::PrintToString(tested);
  for (const char* symbol : {"SYSTEMDEFAULTS", "MINIMUMSTOCKCHARGE", "OVERSIZESTOCKCHARGE", "SERVICEDETAILS"}) {
    EXPECT_NE(std::find(tested.begin(), tested.end(), symbol), tested.end()) << symbol;
  }
}

}  // namespace
}  // namespace settingstest

namespace settingstest {
namespace {

// A settings window's setting changed here and by another workstation
// meanwhile is told, not overwritten; one changed only there stays.
TEST_F(RecordForms, ASettingChangedHereAndElsewhereIsTold) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  std::unique_ptr<QWidget> opened(gui::Commands::shell().window("SYSTEMDEFAULTS")(*shell));
  auto* w = dynamic_cast<didodevo::settings::SettingsWindow*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  auto* racks = qobject_cast<QLineEdit*>(w->controlOf("RACKS"));
  ASSERT_NE(racks, nullptr);
  racks->setText("45");
  auto stored = [](const char* column) {
    didodevo::GCP gcp;
    return gcp.fieldGet(column);
  };
  {
    didodevo::GCP other;
    pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
    edit.put("RACKS", 30.0);
    ASSERT_TRUE(edit.commit());
  }
  sink_.boxes.clear();
  EXPECT_FALSE(w->Save());
  EXPECT_TRUE(Said("RACKS")) << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(stored("RACKS").number(), 30) << "the other workstation's value stays";
  EXPECT_TRUE(w->Save()) << "told once: saving again writes the user's value";
  EXPECT_EQ(stored("RACKS").number(), 45);
}

// The outgoing mail port takes no minus, and a mail password longer than
// the window takes is refused, not cut.
TEST_F(RecordForms, TheMailPortAndPasswordTakeOnlyWhatFits) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  std::unique_ptr<QWidget> opened(gui::Commands::shell().window("COMPANYDETAILS")(*shell));
  auto* w = dynamic_cast<didodevo::settings::COMPANYDETAILS*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  auto* port = dynamic_cast<quil::quillet*>(w->controlOf("REMPORT"));
  ASSERT_NE(port, nullptr);
  port->setFocus();
  port->selectAll();
  QTest::keyClicks(port, "-25");
  EXPECT_EQ(port->refusalText(), "Holds 0 To 99999999") << "the minus is refused with what fits";
  EXPECT_DOUBLE_EQ(port->value().number(), 25);
  w->MREMPASS->setText(QString(70, 'p'));
  sink_.boxes.clear();
  EXPECT_FALSE(w->Save());
  EXPECT_TRUE(Said("The Remote Email Password Holds Up To 50 Characters - Nothing Saved"));
  EXPECT_EQ(w->MREMPASS->text().size(), 70) << "nothing cut";
  {
    didodevo::GLASS glass;
    EXPECT_EQ(glass.fieldGet("REMPORT").number(), 0) << "nothing of the refused save";
  }
  w->MREMPASS->setText(QString(50, 'p'));
  EXPECT_TRUE(w->Save()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::GLASS glass;
  EXPECT_EQ(glass.fieldGet("REMPORT").number(), 25);
}

// The charge settings opened from their menu line in the shell, for a look
// at the form (GLASS_SCREENSHOT_DIR names the folder; skipped without it):
// the first field has the focus, Escape closes.
TEST_F(RecordForms, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  for (const auto& [symbol, first] :
       {std::pair{"MINIMUMSTOCKCHARGE", "MLMINMAX"}, std::pair{"OVERSIZESTOCKCHARGE", "MTGOVERLEN"}}) {
    ASSERT_NE(shell->runCommand(symbol), gui::Answered::kNone) << symbol;
    QWidget* form = shell->activeChildWindow();
    ASSERT_NE(form, nullptr);
    shell->activateWindow();  // no window manager gives it the focus
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QTest::qWait(30);
    }
    QPixmap picture = QGuiApplication::platformName() == "xcb"
                          ? QGuiApplication::primaryScreen()->grabWindow(
                                0, shell->frameGeometry().x(), shell->frameGeometry().y(),
                                shell->frameGeometry().width(), shell->frameGeometry().height())
                          : shell->grab();
    EXPECT_TRUE(picture.save(QString("%1/%2.png").arg(dir, symbol), "PNG"));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), first) << "the first field has the focus";
    EXPECT_TRUE(form->isAncestorOf(focus)) << "the focus is in the form";
    QTest::keyClick(focus ? focus : form, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << symbol << ": Escape closes";
  }
}

}  // namespace
}  // namespace settingstest
