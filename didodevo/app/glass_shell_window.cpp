#include "didodevo/app/glass_shell_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "didodevo/data/settings/gcp.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/start_up.h"

namespace didodevo {

GLASSSHELLWINDOW::GLASSSHELLWINDOW(QWidget* owner) : PelShellWindow(owner) {
  setObjectName("GLASSSHELLWINDOW");
  // A window belongs to the module current when it opens (it is activated
  // as it opens), so a module switch can show its own windows again.
  connect(mdiArea(), &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* frame) {
    if (frame == nullptr || frame->widget() == nullptr) return;
    QWidget* window = frame->widget();
    if (!window->property("nModule").isValid() && peldll::ModuleID() != 0) {
      window->setProperty("nModule", peldll::ModuleID());
    }
  });
}

void GLASSSHELLWINDOW::InstallMenu(MenuPtr menu, const Module* chosen) {
  SetShellMenu(menu);
  DisableUnanswered(*menu, this);
  menu->ReSetMainMenu();
  // A rebuilt bar shows the current module chosen, as its selection left it;
  // a module being switched to is the current one already (never the one left).
  if (const Module* current = chosen != nullptr ? chosen : ModuleByIdentifier(peldll::ModuleID());
      menuContext.modulesMenu && current != nullptr && menu->IsItem(current->event)) {
    menu->CheckItem(current->event);
    menu->DisableItemSymbol(current->event);
  }
  // The active window's lines and buttons come back on the new bar, as
  // they do when it is activated.
  if (QWidget* active = activeChildWindow()) {
    menu->SetFront(active);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(active, &activate);
  }
}

void GLASSSHELLWINDOW::SelectModule(std::string_view event) {
  const Module* module = ModuleByEvent(event);
  if (module == nullptr) return;
  menuContext.modulesMenu = true;
  // The bar is the module's own: its lines that depend on the current
  // module (the Team Members lines) are those of the module switched to.
  peldll::ModuleID(module->identifier);
  InstallMenu(BuildModuleBar(*module, menuContext, true, true), module);
  MODULESET(module->identifier, module->event, module->row);
}

void GLASSSHELLWINDOW::MODULEAR() { SelectModule("MODULEAR"); }
void GLASSSHELLWINDOW::MODULEOE() { SelectModule("MODULEOE"); }
void GLASSSHELLWINDOW::MODULEPROD() { SelectModule("MODULEPROD"); }
void GLASSSHELLWINDOW::MODULEPO() { SelectModule("MODULEPO"); }
void GLASSSHELLWINDOW::MODULEQ() { SelectModule("MODULEQ"); }
void GLASSSHELLWINDOW::MODULEOA() { SelectModule("MODULEOA"); }
void GLASSSHELLWINDOW::MODULESTOCK() { SelectModule("MODULESTOCK"); }
void GLASSSHELLWINDOW::MODULEU() { SelectModule("MODULEU"); }

void GLASSSHELLWINDOW::MODULESET(int identifier, std::string_view event, int row) {
  if (!event.empty() && Menu() != nullptr) {
    Menu()->CheckItem(event);
    Menu()->DisableItemSymbol(event);
  }
  std::string name;
  if (row >= 1) {
    if (const peldll::CorvanAppBase* app = peldll::CurrentApp();
        app != nullptr && static_cast<size_t>(row) <= app->aModules.size()) {
      name = app->aModules[static_cast<size_t>(row) - 1];
    }
    // Names not loaded yet: the module table's own.
    if (name.empty()) {
      for (const Module& m : Modules()) {
        if (m.row == row) name = m.rowName;
      }
    }
  }
  SetScreenText(cCorvan, row >= 1 ? name : "Corvan Glass", row >= 1 ? name : "", "", cMessage, "", cVersion);
  setWindowTitle(QString::fromStdString(row >= 1 ? name : "Corvan Glass"));
  if (identifier > 0) peldll::ModuleID(identifier);
  if (row != 0) peldll::ModuleRowID(row);
  peldll::SysSetModule(row);
  SetStatusBar();
  SETGLASSMODULEWINDOWFOCUS(row);
}

void GLASSSHELLWINDOW::SETGLASSMODULEWINDOWFOCUS(int row) {
  // The window active when a module is left is remembered under the module
  // identifier it was stamped with, so entering that module again focuses it.
  if (QWidget* active = activeChildWindow()) {
    const int stamped = active->property("nModule").toInt();
    if (stamped > 0) SetModuleWindowUnFocus(static_cast<unsigned>(stamped), active);
  }
  if (row != 0) peldll::ModuleRowID(row);
  // The open windows come along to the module switched to: they stay
  // usable on its bar (a user's walk crosses modules with them open).
  if (const int now = peldll::ModuleID(); now > 0) {
    for (QWidget* window : childWindows()) window->setProperty("nModule", now);
  }
  SetModuleWindowFocus();
}

void GLASSSHELLWINDOW::MODULECLOSE() {
  if (menuContext.applicationId == kSelectionEdition) return;
  if (peldll::ModuleID() != 0) CloseAllWindows();
  MODULESET(0, {}, -1);
  menuContext.modulesMenu = false;
  InstallMenu(GLASSMODULESMENU(menuContext, true, 1));
}

}  // namespace didodevo
