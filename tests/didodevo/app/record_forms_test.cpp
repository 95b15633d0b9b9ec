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
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <sys/wait.h>
#include <set>
#include <string>
#include <vector>

#include "tests/support/another_workstation.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/settings/company_details.h"
#include "didodevo/app/settings/settings_window.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/loaded_row.h"
#include "peldll/app/decision.h"
#include "peldll/tables/field_fit.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_object.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/app/settings_windows_fixture.h"

namespace settingstest {
namespace record_forms_test {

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

class RecordForms : public SettingsPrograms {
 protected:
  // Each list of the shell that shows rows: its form opened on its first row
  // as a user opens it (View), handed to look with the list's symbol and
  // closed; then the list closes and after runs. Modal boxes close as they
  // come.
  static void EachListsFirstForm(gui::ShellFrame& shell,
                                 const std::function<void(const std::string& symbol, QWidget* form)>& look,
                                 const std::function<void()>& after = {}) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(20);
    for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
      SCOPED_TRACE(symbol.toStdString());
      std::unique_ptr<QWidget> w(gui::Commands::shell().window(symbol)(shell));
      const QPointer<QWidget> alive = w.get();
      auto* list = dynamic_cast<peldll::BrowseDataBase*>(w.get());
      if (!list || !list->Browser() || !list->Browser()->server()) continue;
      xbase::DataServer& rows = *list->Browser()->server();
      rows.goTop();
      if (rows.eof()) continue;
      const QList<QWidget*> open = shell.childWindows();
      w->show();
      QApplication::processEvents();
      list->ViewForm();
      QApplication::processEvents();
      for (QWidget* opened : shell.childWindows()) {
        if (open.contains(opened) || opened == w.get()) continue;
        look(symbol.toStdString(), opened);
        opened->close();
      }
      w->close();
      QApplication::processEvents();
      if (!alive) (void)w.release();  // a list that deletes itself on close
      if (after) after();
    }
  }
};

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
    if (auto* s = dynamic_cast<didodevo::SettingsWindow*>(w.get())) {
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
      if (!f->server()) continue;  // a window without a table (a document tree): no record form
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

}  // namespace record_forms_test
}  // namespace settingstest

namespace settingstest {
namespace record_forms_test {

// A settings window's setting changed here and by another workstation
// meanwhile is told, not overwritten; one changed only there stays.
TEST_F(RecordForms, ASettingChangedHereAndElsewhereIsTold) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  std::unique_ptr<QWidget> opened(gui::Commands::shell().window("SYSTEMDEFAULTS")(*shell));
  auto* w = dynamic_cast<didodevo::SettingsWindow*>(opened.get());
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
  auto* w = dynamic_cast<didodevo::COMPANYDETAILS*>(opened.get());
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

// The record forms a list opens on its first row (client, stock item,
// order, order item), each on a record of the folder.
}  // namespace record_forms_test
}  // namespace settingstest

namespace settingstest {
namespace record_forms_test {

// The record a form's control writes: its table and record number.
struct Place {
  xbase::Table* table = nullptr;
  uint32_t recno = 0;
};

xbase::Table* TableOf(xbase::DataServer* server) {
  if (auto* object = dynamic_cast<peldll::TableObject*>(server)) return &object->table();
  return dynamic_cast<xbase::Table*>(server);
}

// A value of field's type that differs from now (empty when none is made).
runtime::Value Different(const xbase::FieldSpec& f, const runtime::Value& now) {
  // One more than now: an ascending run of columns (thickness bands) stays valid.
  if (f.type == 'N' || f.type == 'F') return runtime::Value((now.isNumber() ? now.number() : 0) + 1);
  if (f.type == 'C' && f.length >= 2)
    return runtime::Value(std::string(now.isText() && runtime::Trim(now.text()) == "QZ" ? "ZQ" : "QZ"));
  return {};
}

std::string Text(const runtime::Value& v) {
  if (v.isText()) return "\"" + v.text() + "\"";
  if (v.isNumber()) return runtime::NTrim(v.number());
  if (v.isLogic()) return v.logic() ? ".T." : ".F.";
  if (v.isDate()) return v.date().isBlank() ? "(blank date)" : "(a date)";
  return "nil";
}

bool Same(const runtime::Value& a, const runtime::Value& b) {
  if (a.isText() && b.isText()) return runtime::Trim(a.text()) == runtime::Trim(b.text());
  return runtime::ExactEqual(a, b);
}

// Every record form standing on a record, with two of its columns: the user
// changes one while another workstation changes the other. The save keeps
// the other workstation's value and writes no column but the user's. The
// record forms of the lists (client, stock item, order, order item) are
// opened on a record of their own from the list, as a user opens them.
class SaveBeside : public RecordForms {
 protected:
  using Cells = std::vector<std::pair<std::string, runtime::Value>>;
  // A row added to table, committed and let go.
  template <typename Table>
  static void Row(Table&& table, const Cells& cells) {
    ASSERT_TRUE(table.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(table.fieldPut(c, v)) << c;
    ASSERT_TRUE(table.table().commit().ok());
    table.table().unlock();
  }
  // The order item window's folder: client 7, the orders given, the sheet
  // its items take; the program started, its shell returned (null when
  // not), and every modal dialog closed as it opens.
  gui::ShellFrame* OrderItemProgram(const std::vector<Cells>& orders) {
    MakeFolder();
    Row(didodevo::CLIENT(), {{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}, {"LIMIT", 90000.0}});
    for (const Cells& order : orders) Row(didodevo::INVOICE(), order);
    Row(didodevo::STOCK(), {{"PRODUCTREF", 11.0},
                            {"TYPE", 1.0},
                            {"PRODTYPE", 1.0},
                            {"PRODUCT", std::string("Clear Float")},
                            {"THICK", 6.0}});
    if (!StartPlain()) return nullptr;
    QObject::connect(&closer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer_.start(20);
    return dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  }
  static std::string ItemsPath() {
    didodevo::DELIVERYLIST items;
    return items.table().path();
  }
  QTimer closer_;
  // The form's outcome: tested, or why not (no record, nothing to change).
  std::string CheckOne(QWidget* w) {
    // Pages load their record when shown.
    w->show();
    QApplication::processEvents();
    Target target;
    Place place;
    std::vector<std::string> shownColumns;
    std::function<bool()> save;
    if (auto* s = dynamic_cast<didodevo::SettingsWindow*>(w)) {
      std::vector<peldll::ControlBinding> bound;
      for (const auto& setting : s->settings()) bound.push_back({setting.control, setting.column});
      target = FirstControl(bound);
      for (const auto& setting : s->settings()) {
        if (setting.column != target.field) continue;
        place.table = TableOf(&s->server(setting.record));
        for (const auto& other : s->settings())
          if (other.record == setting.record) shownColumns.push_back(other.column);
        break;
      }
      save = [s] { return s->Save(); };
    } else {
      peldll::PelDataWindow* form = nullptr;
      if (auto* t = dynamic_cast<peldll::TabDataWindow*>(w)) {
        form = t->currentPage();
        save = [t] { return t->ApplyButton(); };
      } else if ((form = dynamic_cast<peldll::PelDataWindow*>(w))) {
        save = [form] { return form->SaveRecord(); };
      }
      if (!form) return "not a record form";
      target = FirstControl(form->bindings().bindings());
      place.table = TableOf(form->server());
      for (const auto& b : form->bindings().bindings()) shownColumns.push_back(b.field);
    }
    if (!target.control) return "no control to change";
    if (!place.table) return "no table";
    if (place.table->eof()) return "no record to change";
    place.recno = place.table->recNo();
    const std::string path = place.table->path();
    // Another workstation changes a column the form shows, other than the user's.
    xbase::Table other;
    if (!other.open(path).ok() || !other.goTo(place.recno)) return "cannot open " + path;
    std::string theirs;
    runtime::Value theirValue;
    for (const std::string& column : shownColumns) {
      const int pos = other.fieldPos(column);
      if (column == target.field || pos <= 0) continue;
      theirValue = Different(other.field(pos), other.fieldGet(pos));
      if (!theirValue.isNil()) {
        theirs = column;
        break;
      }
    }
    if (theirs.empty()) return "no second column";
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(other.lockRecord(place.recno) && other.goTo(place.recno) && other.fieldPut(theirs, theirValue) &&
                other.unlock())
        << theirs;
    // The record as the user's save finds it.
    std::vector<runtime::Value> before;
    EXPECT_TRUE(other.goTo(place.recno));
    for (int i = 1; i <= other.fieldCount(); ++i) before.push_back(other.fieldGet(i));
    Change(target.control);
    sink_.boxes.clear();
    EXPECT_TRUE(save()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    xbase::Table after;
    EXPECT_TRUE(after.open(path).ok() && after.goTo(place.recno));
    EXPECT_TRUE(Same(after.fieldGet(theirs), theirValue)) << theirs << " changed elsewhere survives";
    for (int i = 1; i <= after.fieldCount(); ++i) {
      const std::string name = after.field(i).name;
      // What a save writes of its own: UPDATED, the date of the last save;
      // a code table's MAXELEM (a stored 0 is saved as the 99 it shows) and
      // ELEMENTS (the count of its elements).
      if (name == target.field || name == "UPDATED" || name == "MAXELEM" || name == "ELEMENTS") continue;
      EXPECT_TRUE(Same(after.fieldGet(i), before[static_cast<size_t>(i - 1)]))
          << name << " written by a save of " << target.field;
    }
    return {};
  }
  // A window of pages is checked on each page in turn; the outcome names
  // the pages tested, or why none was.
  std::string Check(QWidget* w) {
    auto* t = dynamic_cast<peldll::TabDataWindow*>(w);
    if (!t || !t->oTabControl) return CheckOne(w);
    w->show();
    QApplication::processEvents();
    std::string why;
    int tested = 0;
    for (int i = 0; i < t->oTabControl->count(); ++i) {
      if (!t->oTabControl->isTabEnabled(i) || !t->oTabControl->isTabVisible(i)) continue;
      t->oTabControl->setCurrentIndex(i);
      QApplication::processEvents();
      SCOPED_TRACE("page " + t->oTabControl->tabText(i).toStdString());
      const std::string one = CheckOne(w);
      if (one.empty()) {
        ++tested;
      } else if (why.empty()) {
        why = one;
      }
    }
    return tested > 0 ? std::string() : why;
  }
};

TEST_F(SaveBeside, ASaveWritesOnlyWhatTheUserChangedAndKeepsAnotherWorkstationsChange) {
  MakeFolder();
  {
    // The thickness bands as an installation holds them.
    didodevo::GLASS glass;
    pel2dll::RecordEdit bands(glass, pel2dll::EditMode::kLock);
    const double limits[] = {7, 13, 19, 25, 31};
    for (int b = 1; b <= 5; ++b) bands.put("SWID" + std::to_string(b), limits[b - 1]);
    ASSERT_TRUE(bands.commit());
  }
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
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
    if (!w || dynamic_cast<peldll::BrowseDataBase*>(w.get())) continue;
    if (Check(w.get()).empty()) tested.push_back(symbol.toStdString());
    w->close();
  }
  EXPECT_GE(tested.size(), 10u) << ::testing::PrintToString(tested);
  std::cout << "forms saved beside another workstation's change: " << ::testing::PrintToString(tested) << "\n";
}

// The record forms a list opens on its first row (client, stock item,
// order, order item), each on a record of the folder.
TEST_F(SaveBeside, AFormOpenedFromItsListKeepsAnotherWorkstationsChange) {
  MakeFolder();
  {
    didodevo::CLIENT clients;
    pel2dll::RecordEdit client(clients, pel2dll::EditMode::kAppend);
    client.put("CLIENTREF", 1.0);
    client.put("SEARCHNAME", std::string("Harbour Glass"));
    client.put("STREET1", std::string("1 Quay St"));
    ASSERT_TRUE(client.commit());
    didodevo::STOCK stock;
    pel2dll::RecordEdit item(stock, pel2dll::EditMode::kAppend);
    item.put("PRODUCTREF", 1.0);
    item.put("PRODUCT", std::string("Clear Float"));
    item.put("THICK", 6.0);
    item.put("TYPE", 1.0);
    ASSERT_TRUE(item.commit());
    didodevo::INVOICE orders;
    pel2dll::RecordEdit order(orders, pel2dll::EditMode::kAppend);
    order.put("ORDER", 1.0);
    order.put("CLIENTREF", 1.0);
    order.put("CUSTORDNO", std::string("PO-1"));
    ASSERT_TRUE(order.commit());
  }
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  std::map<std::string, std::string> outcome;
  EachListsFirstForm(*shell, [&](const std::string& symbol, QWidget* form) { outcome[symbol] = Check(form); });
  std::vector<std::string> tested;
  for (const auto& [symbol, why] : outcome)
    if (why.empty()) tested.push_back(symbol);
  std::cout << "forms opened from their lists: " << ::testing::PrintToString(outcome) << "\n";
  EXPECT_FALSE(tested.empty()) << ::testing::PrintToString(outcome);
}

// The order item window, opened on an item of an order as its list opens
// it: another workstation changes a column the window shows (or one it does
// not show), the user changes another, and the save keeps theirs and writes
// nothing but what the user's change moves. A stored code the stamp
// position or the size choice does not offer is kept.
TEST_F(SaveBeside, TheOrderItemWindowKeepsAnotherWorkstationsChange) {
  gui::ShellFrame* shell = OrderItemProgram({{{"ORDER", 4471.0},
                                              {"CLIENTREF", 7.0},
                                              {"PRIORITY", 1.0},
                                              {"INVDATE", runtime::Date::Today()},
                                              {"TOBEDEL", runtime::Date::Today().addDays(3)}}});
  ASSERT_NE(shell, nullptr);
  const std::string path = ItemsPath();
  const auto row = [](auto&& table, const Cells& cells) { Row(table, cells); };
  // The item as each case starts from: the stamp position and size code are
  // codes the window's choices do not offer.
  const std::vector<std::pair<std::string, runtime::Value>> start = {{"ORDER", 4471.0},
                                                                     {"DELREF", 90001.0},
                                                                     {"PRODUCTREF", 11.0},
                                                                     {"NTYPE", 1.0},
                                                                     {"NSOLD", 1.0},
                                                                     {"PIECES", 4.0},
                                                                     {"DELIVERED", 0.0},
                                                                     {"LENGTH", 1200.0},
                                                                     {"WIDTH", 800.0},
                                                                     {"METRES", 3.84},
                                                                     {"COST", 48.5},
                                                                     {"NETT", 186.24},
                                                                     {"SERVICES", 0.0},
                                                                     {"DEBIT", 186.24},
                                                                     {"PRIORITY", 1.0},
                                                                     {"WASHSTAT", 0.0},
                                                                     {"PSCUTREF", 0.0},
                                                                     {"PSTOUGHREF", 0.0},
                                                                     {"STAMPPOS", 97.0},
                                                                     {"ITEMCODE", 0.0},
                                                                     {"DESCRIPT", std::string("KITCHEN SPLASHBACK")},
                                                                     {"DEPARTMT", std::string("K1")},
                                                                     {"SHAPEFILE", std::string("")},
                                                                     {"BLOCKRATE", false}};
  const auto type = [](QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    e->insert(text);
    emit e->textEdited(e->text());
  };
  struct Case {
    const char* name;
    std::function<void(didodevo::orders::ORDERITEMFORM&)> user;
    std::vector<std::string> userWrites;  // the columns the user's change moves
    std::vector<std::pair<std::string, runtime::Value>> theirs;
    std::string told{};  // the refusal of a column changed on both sides; empty: saved
  };
  const auto description = [&](didodevo::orders::ORDERITEMFORM& f) { type(f.MDESCRIPT, "BATHROOM MIRROR"); };
  const std::vector<std::string> descriptionOnly = {"DESCRIPT"};
  const Case cases[] = {
      {"their delivered count", description, descriptionOnly, {{"DELIVERED", 2.0}}},
      {"their length", description, descriptionOnly, {{"LENGTH", 1100.0}}},
      {"their department", description, descriptionOnly, {{"DEPARTMT", std::string("QZ")}}},
      {"their shape file", description, descriptionOnly, {{"SHAPEFILE", std::string("S1.DXF")}}},
      {"their notes", description, descriptionOnly, {{"NOTES", std::string("Ring before delivery")}}},
      {"their block rate", description, descriptionOnly, {{"BLOCKRATE", true}}},
      {"their stamp position", description, descriptionOnly, {{"STAMPPOS", 98.0}}},
      {"their priority", description, descriptionOnly, {{"PRIORITY", 5.0}}},
      {"their washing station and streams",
       description,
       descriptionOnly,
       {{"WASHSTAT", 40.0}, {"PSCUTREF", 3.0}, {"PSTOUGHREF", 4.0}}},
      {"their description beside the user's department",
       [&](didodevo::orders::ORDERITEMFORM& f) { type(f.MDEPARTMT, "K2"); },
       {"DEPARTMT"},
       {{"DESCRIPT", std::string("SHOWER SCREEN")}}},
      {"their description beside the user's pieces",
       [&](didodevo::orders::ORDERITEMFORM& f) {
         type(f.MPIECES, "5");
         f.MPIECES->clearFocus();
         QApplication::processEvents();
       },
       {"PIECES", "METRES", "NETT", "DEBIT", "COST", "DISCOUNT"},
       {{"DESCRIPT", std::string("SHOWER SCREEN")}}},
      {"their mark glass beside the user's",
       description,
       descriptionOnly,
       {{"DESCRIPT", std::string("SHOWER SCREEN")}},
       pel3dll::ChangedElsewhereText("Mark Glass (Label)")},
  };
  // The item's schedules as a first save from the window sets them (they
  // follow the order's delivery date).
  row(didodevo::DELIVERYBASE(), start);
  {
    auto* w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(
        didodevo::orders::OpenOrderItem(shell, 4471, 90001, false, didodevo::orders::kItemDetailsPage));
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> alive = w;
    QApplication::processEvents();
    ASSERT_TRUE(w->ApplyButton());
    if (alive) w->close();
    QApplication::processEvents();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The item afresh, over what the last case left.
      didodevo::DELIVERYLIST items;
      ASSERT_TRUE(items.table().goTop() && !items.table().eof());
      ASSERT_TRUE(items.table().lockRecord());
      for (const auto& [column, value] : start) ASSERT_TRUE(items.fieldPut(column, value)) << column;
      ASSERT_TRUE(items.fieldPut("NOTES", std::string()));
      ASSERT_TRUE(items.table().commit().ok());
      items.table().unlock();
    }
    QWidget* opened = didodevo::orders::OpenOrderItem(shell, 4471, 90001, false, didodevo::orders::kItemDetailsPage);
    auto* w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(opened);
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> alive = w;
    QApplication::processEvents();
    ASSERT_NE(w->form(), nullptr);
    // Another workstation, while the window is open.
    xbase::Table other;
    ASSERT_TRUE(other.open(path).ok());
    ASSERT_TRUE(other.goTop() && !other.eof());
    const uint32_t rec = other.recNo();
    ASSERT_TRUE(other.lockRecord(rec));
    for (const auto& [column, value] : c.theirs) ASSERT_TRUE(other.fieldPut(column, value)) << column;
    ASSERT_TRUE(other.commit().ok());
    other.unlock();
    std::vector<runtime::Value> before;
    ASSERT_TRUE(other.goTo(rec));
    for (int i = 1; i <= other.fieldCount(); ++i) before.push_back(other.fieldGet(i));
    c.user(*w->form());
    sink_.boxes.clear();
    if (!c.told.empty()) {
      // Changed on both sides: told, nothing written, the typing kept; a
      // second Apply writes the user's.
      const QString typed = w->form()->MDESCRIPT->text();
      EXPECT_FALSE(w->ApplyButton());
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.front().text, c.told);
      xbase::Table after;
      ASSERT_TRUE(after.open(path).ok() && after.goTo(rec));
      for (int i = 1; i <= after.fieldCount(); ++i)
        EXPECT_TRUE(Same(after.fieldGet(i), before[static_cast<size_t>(i - 1)])) << after.field(i).name;
      EXPECT_EQ(w->form()->MDESCRIPT->text(), typed) << "the typing kept";
      sink_.boxes.clear();
      EXPECT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
      ASSERT_TRUE(after.goTo(rec));
      EXPECT_EQ(runtime::Trim(after.fieldGet("DESCRIPT").text()), typed.toStdString()) << "saved again: the user's";
      if (alive) w->close();
      QApplication::processEvents();
      continue;
    }
    EXPECT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    xbase::Table after;
    ASSERT_TRUE(after.open(path).ok() && after.goTo(rec));
    for (const auto& [column, value] : c.theirs)
      EXPECT_TRUE(Same(after.fieldGet(column), value)) << column << " changed elsewhere survives";
    EXPECT_FALSE(Same(after.fieldGet(c.userWrites.front()),
                      before[static_cast<size_t>(after.fieldPos(c.userWrites.front()) - 1)]))
        << "the user's " << c.userWrites.front() << " is saved";
    for (int i = 1; i <= after.fieldCount(); ++i) {
      const std::string name = after.field(i).name;
      if (std::find(c.userWrites.begin(), c.userWrites.end(), name) != c.userWrites.end()) continue;
      EXPECT_TRUE(Same(after.fieldGet(i), before[static_cast<size_t>(i - 1)]))
          << name << " written by the save: " << Text(before[static_cast<size_t>(i - 1)]) << " -> "
          << Text(after.fieldGet(i));
    }
    if (alive) w->close();
    QApplication::processEvents();
  }
}

// The order item window refilled while the user types its Mark Glass,
// because another workstation changed another field of the item, the same
// field, or another item: the typing stays; the next Apply stores it beside
// their change, or refuses the field changed on both sides in words with
// the typing kept (a second Apply writes the user's).
TEST_F(SaveBeside, TheOrderItemWindowKeepsTheTypingOverARefill) {
  gui::ShellFrame* shell =
      OrderItemProgram({{{"ORDER", 4471.0}, {"CLIENTREF", 7.0}, {"INVDATE", runtime::Date::Today()}},
                        {{"ORDER", 4472.0}, {"CLIENTREF", 7.0}, {"INVDATE", runtime::Date::Today()}}});
  ASSERT_NE(shell, nullptr);
  const std::string path = ItemsPath();
  struct Case {
    const char* name;
    double delref;  // the item the other changes
    std::pair<std::string, runtime::Value> theirs;
    std::string told;  // empty: saved beside theirs
  };
  const Case cases[] = {
      {"another field of the item", 1, {"DEPARTMT", std::string("QZ")}, ""},
      {"the same field",
       1,
       {"DESCRIPT", std::string("SHOWER SCREEN")},
       pel3dll::ChangedElsewhereText("Mark Glass (Label)")},
      {"an item of another order", 2, {"DEPARTMT", std::string("QZ")}, ""},
  };
  double base = 90000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base += 10;
    uint32_t recs[3] = {0, 0, 0};
    for (int i : {1, 2}) {
      didodevo::DELIVERYBASE items;
      Row(items, {{"ORDER", i == 1 ? 4471.0 : 4472.0},
                  {"DELREF", base + i},
                  {"PRODUCTREF", 11.0},
                  {"NTYPE", 1.0},
                  {"NSOLD", 1.0},
                  {"LENGTH", 1200.0},
                  {"WIDTH", 800.0},
                  {"PIECES", 1.0},
                  {"DESCRIPT", std::string("KITCHEN SPLASHBACK")},
                  {"DEPARTMT", std::string("K1")}});
      recs[i] = items.table().recCount();
    }
    auto* w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(
        didodevo::orders::OpenOrderItem(shell, 4471, base + 1, false, didodevo::orders::kItemDetailsPage));
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> alive = w;
    QApplication::processEvents();
    ASSERT_NE(w->form(), nullptr);
    QLineEdit* mark = w->form()->MDESCRIPT;
    mark->setFocus();
    mark->selectAll();
    QTest::keyClicks(mark, "BATHROOM MIRROR");
    ASSERT_TRUE(glass_testing::InAnotherProcess(path, recs[static_cast<int>(c.delref)], [&c](xbase::Table& t) {
      return t.fieldPut(c.theirs.first, c.theirs.second);
    }));
    // What the list's reload of the items tells the window.
    w->Notify(xbase::kNotifyRecordChange);
    EXPECT_EQ(mark->text(), "BATHROOM MIRROR") << "the typing stays";
    sink_.boxes.clear();
    xbase::Table after;
    ASSERT_TRUE(after.open(path).ok());
    if (!c.told.empty()) {
      EXPECT_FALSE(w->ApplyButton());
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.front().text, c.told);
      EXPECT_EQ(mark->text(), "BATHROOM MIRROR") << "the typing kept";
      ASSERT_TRUE(after.goTo(recs[1]));
      EXPECT_EQ(runtime::Trim(after.fieldGet("DESCRIPT").text()), "SHOWER SCREEN") << "theirs as they left it";
      sink_.boxes.clear();
    }
    EXPECT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    ASSERT_TRUE(after.goTo(recs[1]));
    EXPECT_EQ(runtime::Trim(after.fieldGet("DESCRIPT").text()), "BATHROOM MIRROR") << "the next Apply stores it";
    if (c.delref == 1 && c.told.empty()) {
      EXPECT_EQ(runtime::Trim(after.fieldGet("DEPARTMT").text()), "QZ") << "beside theirs";
    }
    if (alive) w->close();
    QApplication::processEvents();
  }
}

// A record form whose record another workstation (a process of its own)
// changes while it is open: a field the user changed that the other saved
// too is refused in words with the typing kept and the row as the other
// left it (a second save writes the user's), another field the other saved
// stays beside the user's, and a save over the record deleted is refused in
// words, the form keeping what the user typed and the deleted row's bytes as
// the delete left them. Each save runs as a press of the window's save
// button, so one that goes around the row the window loaded fails.
class DeletedElsewhere : public RecordForms {
 protected:
  // Another workstation deletes record recno of the table at path.
  static bool DeleteInAnotherProcess(const std::string& path, uint32_t recno) {
    return glass_testing::InAnotherProcess(path, recno, [](xbase::Table& t) { return t.deleteRecord(); });
  }
  // A value of the field's type that differs from now and from what the
  // user typed (nil when none is made).
  static runtime::Value Theirs(const xbase::FieldSpec& f, const runtime::Value& now) {
    if (f.type == 'N' || f.type == 'F') {
      const runtime::Value v((now.isNumber() ? now.number() : 0) + 7);
      return peldll::FitProblem(v, f).empty() ? v : runtime::Value();
    }
    return Different(f, now);
  }
  // The save marked as a press of the window's save button does it, so a
  // save that goes around the loaded row fails the test.
  static bool Pressed(const std::function<bool()>& save, const std::string& path, uint32_t recno) {
    pel3dll::MarkWindowSave(path, recno);
    const bool saved = save();
    pel3dll::UnmarkWindowSave(path, recno);
    return saved;
  }
  // The user has typed into the window's field; another workstation saves
  // the same field meanwhile: the save is refused in words with the typing
  // kept and the row's bytes as the other left them, and a second save
  // writes the user's. Then the user types again while the other saves
  // another field: the save writes the user's and keeps theirs. False when
  // the form has no field to try either with.
  bool ExpectChangedElsewhere(const std::function<bool()>& save, xbase::Table& table, const Target& target,
                              const std::vector<Target>& others) {
    const std::string path = table.path();
    const uint32_t recno = table.recNo();
    const int pos = table.fieldPos(target.field);
    if (pos <= 0) return false;
    const xbase::FieldSpec spec = table.field(pos);
    Change(target.control);
    const QString typed = Shown(target.control);
    const runtime::Value theirs = Theirs(spec, table.fieldGet(pos));
    if (theirs.isNil()) return false;
    EXPECT_TRUE(glass_testing::InAnotherProcess(path, recno, [&](xbase::Table& t) { return t.fieldPut(pos, theirs); }))
        << path;
    const std::string before = glass_testing::FileBytes(path);
    sink_.boxes.clear();
    EXPECT_FALSE(Pressed(save, path, recno)) << target.field << " changed on both sides is not written over";
    EXPECT_TRUE(Said("Changed By Another Workstation While You Edited It"))
        << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
    EXPECT_EQ(glass_testing::FileBytes(path), before) << "the row as the other left it";
    EXPECT_EQ(Shown(target.control), typed) << "with what the user typed";
    sink_.boxes.clear();
    EXPECT_TRUE(Pressed(save, path, recno))
        << "saved again: the user's " << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    // Another field saved elsewhere stays beside the user's.
    for (const Target& other : others) {
      const int at = table.fieldPos(other.field);
      if (at <= 0 || other.field == target.field) continue;
      xbase::Table reader;
      if (!reader.open(path).ok() || !reader.goTo(recno)) continue;
      const runtime::Value mine = reader.fieldGet(pos);
      const runtime::Value their = Theirs(table.field(at), reader.fieldGet(at));
      if (their.isNil()) continue;
      Change(target.control);
      EXPECT_TRUE(glass_testing::InAnotherProcess(path, recno, [&](xbase::Table& t) { return t.fieldPut(at, their); }))
          << path;
      sink_.boxes.clear();
      EXPECT_TRUE(Pressed(save, path, recno)) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
      EXPECT_TRUE(reader.goTo(recno)) << path;
      EXPECT_TRUE(Same(reader.fieldGet(at), their)) << other.field << " saved elsewhere stays";
      EXPECT_FALSE(Same(reader.fieldGet(pos), mine)) << "beside the user's " << target.field;
      break;
    }
    return true;
  }
  // The window's first page that edits its record, tried; the table's file
  // name when tested, else empty.
  std::string Check(QWidget* w) {
    w->show();
    QApplication::processEvents();
    auto* tabs = dynamic_cast<peldll::TabDataWindow*>(w);
    const int pages = tabs != nullptr && tabs->oTabControl ? tabs->oTabControl->count() : 1;
    for (int i = 0; i < pages; ++i) {
      peldll::PelDataWindow* form = nullptr;
      std::function<bool()> save;
      if (tabs != nullptr) {
        if (tabs->oTabControl) {
          if (!tabs->oTabControl->isTabEnabled(i) || !tabs->oTabControl->isTabVisible(i)) continue;
          tabs->oTabControl->setCurrentIndex(i);
          QApplication::processEvents();
        }
        form = tabs->currentPage();
        save = [tabs] { return tabs->ApplyButton(); };
      } else if ((form = dynamic_cast<peldll::PelDataWindow*>(w))) {
        save = [form] { return form->SaveRecord(); };
      }
      if (form == nullptr) continue;
      const Target target = FirstControl(form->bindings().bindings());
      xbase::Table* table = TableOf(form->server());
      if (!target.control || !table || table->eof()) continue;
      const std::string path = table->path();
      std::vector<Target> others;
      for (const auto& b : form->bindings().bindings())
        if (b.control && b.field != target.field) others.push_back({b.control.data(), b.field});
      if (ExpectChangedElsewhere(save, *table, target, others))
        changedTried_.insert(fs::path(path).filename().string());
      Change(target.control);
      ExpectRefused(w, save, path, table->recNo(), [&target] { return Shown(target.control); });
      return fs::path(path).filename().string();
    }
    return {};
  }
  // The user has typed into the window; another workstation deletes the
  // record, and the save is refused with the typing kept and nothing written.
  void ExpectRefused(QWidget* w, const std::function<bool()>& save, const std::string& path, uint32_t recno,
                     const std::function<QString()>& shown) {
    const QString typed = shown();
    EXPECT_TRUE(DeleteInAnotherProcess(path, recno)) << path;
    const std::string deleted = glass_testing::FileBytes(path);
    sink_.boxes.clear();
    EXPECT_FALSE(Pressed(save, path, recno));
    EXPECT_TRUE(Said("Deleted By Another Workstation"))
        << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
    EXPECT_TRUE(w->isVisible()) << "the window stays";
    EXPECT_EQ(shown(), typed) << "with what the user typed";
    EXPECT_EQ(glass_testing::FileBytes(path), deleted) << "the deleted row written";
  }
  std::set<std::string> changedTried_;  // the tables a change on both sides was tried on
};

TEST_F(DeletedElsewhere, ASaveOverARecordDeletedElsewhereIsRefusedAndWritesNothing) {
  MakeFolder();
  const auto row = [](auto&& table, const std::vector<std::pair<std::string, runtime::Value>>& cells) {
    ASSERT_TRUE(table.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(table.fieldPut(c, v)) << c;
    ASSERT_TRUE(table.table().commit().ok());
    table.table().unlock();
  };
  row(didodevo::CLIENT(), {{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}, {"LIMIT", 90000.0}});
  row(didodevo::STOCK(), {{"PRODUCTREF", 11.0},
                          {"TYPE", 1.0},
                          {"PRODTYPE", 1.0},
                          {"PRODUCT", std::string("Clear Float")},
                          {"THICK", 6.0}});
  row(didodevo::SERVICE(), {{"SERVICEREF", 1.0}, {"TYPE", std::string("Arris")}});
  row(peldll::Supplier(), {{"SREFNUM", 3.0}, {"SUPPNAME", std::string("Bay Glass")}});
  row(didodevo::PURCHASEORDER(), {{"PREFNUM", 1.0}, {"SREFNUM", 3.0}, {"REQUEST", std::string("REQ-1")}});
  row(didodevo::INVOICE(), {{"ORDER", 4471.0},
                            {"CLIENTREF", 7.0},
                            {"CUSTORDNO", std::string("PO-1")},
                            {"INVDATE", runtime::Date::Today()},
                            {"TOBEDEL", runtime::Date::Today().addDays(3)}});
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  std::set<std::string> tested;
  // Each list's form, opened on its first row as a user opens it; the next
  // list finds its rows whole again.
  const auto recallAll = [this] {
    for (const auto& e : fs::directory_iterator(data_)) {
      const std::string file = runtime::Upper(e.path().filename().string());
      if (file != "CLIENT.DBF" && file != "STOCK.DBF" && file != "SERVICE.DBF" && file != "SUPPLIER.DBF" &&
          file != "PURCHASE.DBF" && file != "INVOICE.DBF")
        continue;
      xbase::Table t;
      if (!t.open(e.path().string()).ok()) continue;
      t.setDeletedHidden(false);
      for (t.goTop(); !t.eof(); t.skip())
        if (t.deleted()) {
          EXPECT_TRUE(t.lockRecord() && t.recall() && t.commit().ok() && t.unlock()) << file;
        }
    }
  };
  EachListsFirstForm(
      *shell,
      [&](const std::string&, QWidget* form) {
        if (const std::string file = Check(form); !file.empty()) tested.insert(runtime::Upper(file));
      },
      recallAll);
  // The order's item, opened as its list opens it.
  row(didodevo::DELIVERYBASE(), {{"ORDER", 4471.0},
                                 {"DELREF", 90001.0},
                                 {"PRODUCTREF", 11.0},
                                 {"NTYPE", 1.0},
                                 {"NSOLD", 1.0},
                                 {"PIECES", 4.0},
                                 {"LENGTH", 1200.0},
                                 {"WIDTH", 800.0},
                                 {"METRES", 3.84},
                                 {"COST", 48.5},
                                 {"DESCRIPT", std::string("KITCHEN SPLASHBACK")}});
  QWidget* item = didodevo::orders::OpenOrderItem(shell, 4471, 90001, false, didodevo::orders::kItemDetailsPage);
  auto* details = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(item);
  ASSERT_TRUE(details != nullptr && details->form() != nullptr);
  {
    SCOPED_TRACE("the order's item");
    QApplication::processEvents();
    QLineEdit* description = details->form()->MDESCRIPT;
    description->setFocus();
    description->selectAll();
    description->insert("BATHROOM MIRROR");
    emit description->textEdited(description->text());
    didodevo::DELIVERYLIST items;
    ASSERT_TRUE(items.table().goTop() && !items.table().eof());
    ExpectRefused(
        details, [details] { return details->ApplyButton(); }, items.table().path(), items.table().recNo(),
        [description] { return description->text(); });
    tested.insert("DELIVERY.DBF");
  }
  std::cout << "forms refused over a deleted record: " << ::testing::PrintToString(tested) << "\n";
  std::cout << "forms tried with a field changed on both sides: " << ::testing::PrintToString(changedTried_) << "\n";
  EXPECT_FALSE(changedTried_.empty());
  for (const char* file :
       {"CLIENT.DBF", "STOCK.DBF", "SERVICE.DBF", "SUPPLIER.DBF", "PURCHASE.DBF", "INVOICE.DBF", "DELIVERY.DBF"})
    EXPECT_EQ(tested.count(file), 1u) << file << " in " << ::testing::PrintToString(tested);
}

// Every list's Add (Ctrl+A) in every module opens a form that, once typed
// into, shows its save buttons enabled, and whose Escape asks before the
// typing is thrown away.
TEST_F(RecordForms, EveryListsAddFormSavesAndAsksBeforeEscapeInEveryModule) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(20);
  std::map<std::string, int> tested;  // module: forms tested
  for (const didodevo::Module& m : didodevo::Modules()) {
    if (shell->runCommand(m.event) == gui::Answered::kNone) continue;
    QApplication::processEvents();
    for (const QString& symbol : gui::Commands::shell().windowSymbols()) {
      SCOPED_TRACE(std::string(m.name) + ": " + symbol.toStdString());
      std::unique_ptr<QWidget> w(gui::Commands::shell().window(symbol)(*shell));
      const QPointer<QWidget> alive = w.get();
      auto* list = dynamic_cast<peldll::BrowseDataBase*>(w.get());
      if (list == nullptr || list->metaObject()->indexOfMethod("ADDRECORD()") < 0) {
        if (!alive) (void)w.release();
        continue;
      }
      w->show();
      QApplication::processEvents();
      const QList<QWidget*> open = shell->childWindows();
      QMetaObject::invokeMethod(list, "ADDRECORD");
      QApplication::processEvents();
      for (QWidget* opened : shell->childWindows()) {
        if (open.contains(opened) || opened == w.get()) continue;
        const QPointer<QWidget> form = opened;
        peldll::PelDataWindow* page = nullptr;
        if (auto* t = dynamic_cast<peldll::TabDataWindow*>(opened)) {
          page = t->currentPage();
        } else {
          page = dynamic_cast<peldll::PelDataWindow*>(opened);
        }
        const Target target = page != nullptr ? FirstControl(page->bindings().bindings()) : Target{};
        if (target.control == nullptr) {
          opened->close();
          continue;
        }
        SCOPED_TRACE(opened->windowTitle().toStdString() + ", " + target.field);
        opened->show();
        QApplication::processEvents();
        Change(target.control);
        QApplication::processEvents();
        std::vector<QPushButton*> saves;
        for (QPushButton* b : opened->findChildren<QPushButton*>())
          if (qobject_cast<peldll::ButtonSave*>(b) || qobject_cast<peldll::ButtonSaveExit*>(b)) saves.push_back(b);
        EXPECT_FALSE(saves.empty()) << "no save button";
        for (QPushButton* b : saves) {
          EXPECT_TRUE(b->isVisibleTo(opened) && b->isEnabled() && b->width() > 0 && b->height() > 0)
              << b->text().toStdString() << " hidden or off after typing";
        }
        sink_.boxes.clear();
        QTest::keyClick(opened, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!sink_.boxes.empty() && sink_.boxes.front().caption == peldll::kChangesNotSaved)
            << "Escape threw the typing away without asking";
        EXPECT_TRUE(form && form->isVisible()) << "closed although the user chose to resume";
        ++tested[m.name];
        if (form) {
          sink_.answer = true;  // Close, without saving
          QTest::keyClick(form, Qt::Key_Escape);
          QApplication::processEvents();
          sink_.answer = false;
          if (form) form->close();
        }
      }
      if (alive) w->close();
      QApplication::processEvents();
      if (!alive) (void)w.release();  // a list that deletes itself on close
    }
    shell->runCommand("MODULECLOSE");
    QApplication::processEvents();
  }
  std::cout << "add forms tested per module: " << ::testing::PrintToString(tested) << "\n";
  for (const char* module : {"Order Entry", "Accounts Receivable"})
    EXPECT_GT(tested[module], 0) << module << " in " << ::testing::PrintToString(tested);
}

// The record forms a list opens on its first row (client, stock item,
// order, order item), each on a record of the folder.
}  // namespace record_forms_test
}  // namespace settingstest
