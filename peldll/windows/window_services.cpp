#include "peldll/windows/window_services.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

PelShellWindow* MainShell() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}

QObject* WindowOwner(QObject* fallback) {
  PelShellWindow* shell = MainShell();
  return shell != nullptr ? static_cast<QObject*>(shell) : fallback;
}

QWidget* WindowOwner(QWidget* fallback) {
  PelShellWindow* shell = MainShell();
  return shell != nullptr ? static_cast<QWidget*>(shell) : fallback;
}

void ShowChildWindow(QWidget* window) {
  if (PelShellWindow* shell = MainShell()) {
    shell->addChildWindow(window);
  } else {
    window->show();
  }
}

CorvanMenu* ShellMenu() {
  PelShellWindow* shell = MainShell();
  return shell != nullptr ? shell->Menu() : nullptr;
}

void ShellResetMenu() {
  if (PelShellWindow* shell = MainShell()) shell->ResetMenu();
}

std::vector<int> ApplicationMenuCodes() { return SysMenu(); }

void EnableMenuOperation(std::string_view symbol, bool enable) {
  CorvanMenu* menu = ShellMenu();
  if (menu == nullptr) return;
  const int id = menu->GetIDByMethod(symbol);
  if (enable) {
    menu->EnableItem(id);
  } else {
    menu->DisableItem(id);
  }
}

std::string ShellModuleName() {
  PelShellWindow* shell = MainShell();
  return shell != nullptr ? runtime::AllTrim(shell->cModule) : std::string();
}

BrowserSettings CurrentBrowserSettings() {
  BrowserSettings s;
  s.font = SysBrowserFont();
  s.textPitch = static_cast<int>(SysBrowserTextPitch());
  s.headingPitch = static_cast<int>(SysHeadingTextPitch());
  s.titleBold = SysBrowserTitleBold();
  s.gridCaption = SysBrowserGridCaption();
  s.gridData = SysBrowserGridData();
  s.refreshSeconds = static_cast<int>(SysBrowserRefreshInterval());
  return s;
}

QFont SettingsFont(int family, int points, bool bold) {
  QFont f = QApplication::font();
  switch (family) {
    case 1:
      f.setStyleHint(QFont::Decorative);
      break;
    case 2:
      f.setStyleHint(QFont::TypeWriter);
      f.setFamily(QStringLiteral("Monospace"));
      break;
    case 3:
      f.setStyleHint(QFont::Serif);
      f.setFamily(QStringLiteral("Serif"));
      break;
    case 4:
      f.setStyleHint(QFont::SansSerif);
      f.setFamily(QStringLiteral("Sans Serif"));
      break;
    case 5:
      f.setStyleHint(QFont::Cursive);
      break;
    default:
      break;
  }
  if (points > 0) f.setPointSize(points);
  f.setBold(bold);
  return f;
}

int ShellWidth() {
  if (PelShellWindow* shell = MainShell()) return shell->width();
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().width();
  return 1024;
}

QColor PaletteColor(int index) { return G4ToColor(index); }
QColor WindowBackground(int index) { return G4ToBackground(index).color(); }
QColor TabBackground(int index) { return G4ToBackTab(index).color(); }

int InformUser(std::string_view text) { return pel2dll::InfoMessage(text); }
int WarnUser(std::string_view text) { return pel2dll::WarningMessage(text); }

bool AskDeleteRecords(std::string_view message) {
  return pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", message, "Delete", "Cancel");
}

int64_t UserRights() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->nSecurity : 2147483647;
}

}  // namespace peldll
