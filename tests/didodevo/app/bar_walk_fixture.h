#pragma once
// The running program walked bar by bar as a user walks it: the module
// chosen afresh for each test and edition, the modal windows a line brings
// to the front closed as a user closes them, and every window a line left
// open closed again before the next line.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "peldll/app/corvan_menu.h"
#include "peldll/app/start_up.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace shelltest {

// Closes every modal window that comes to the front while it lives, and
// counts them; check, when given, sees each one first.
class ModalCloser {
 public:
  explicit ModalCloser(std::function<void(QWidget*)> check = {}) : check_(std::move(check)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      ++seen;
      titles << modal->windowTitle();
      if (check_) check_(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) {
        d->reject();
      } else {
        modal->close();
      }
    });
    timer_.start();
  }
  int seen = 0;
  QStringList titles;

 private:
  std::function<void(QWidget*)> check_;
  QTimer timer_;
};

class BarWalk : public ProgramShell {
 protected:
  // The current module is process-wide: the next test starts with none.
  void TearDown() override { ResetModule(); }
  static void ResetModule() {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // The edition the next Start starts, with no module chosen.
  void ChooseEdition(uint32_t edition) {
    ResetModule();
    edition_ = edition;
  }

  // Closes every window opened since before_ was taken, and the shell's
  // child windows.
  void CloseEverything() {
    ModalCloser closer;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &Shell() && w->isVisible() && before_.count(w) == 0) w->close();
    }
    Shell().mdiArea()->closeAllSubWindows();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  static std::set<QWidget*> VisibleTopLevels() {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) out.insert(w);
    }
    return out;
  }
  // Whether each line of the bar is enabled, read before any is chosen (a
  // line may rebuild the bar).
  static std::map<int, bool> EnabledLines(peldll::CorvanMenu& menu,
                                          const std::vector<peldll::CorvanMenu::MethodRow>& rows) {
    std::map<int, bool> enabled;
    for (const auto& row : rows) enabled[row.id] = menu.IsItemEnabled(row.id);
    return enabled;
  }

  std::set<QWidget*> before_;
};

}  // namespace shelltest
