#pragma once
// CORVANAPP: a deliberately small stand-in for the program's application
// object. It runs the start-up sequence, logs the user on and shows the
// shell window with an empty main menu (only the framework's Window menu).
// The full application object, with every setting, the module menus and the
// module commands, replaces this class.
#include <cstdint>
#include <string>

#include "peldll/app/corvan_app_base.h"

namespace didodevo {

class GLASSSHELLWINDOW;

class CORVANAPP : public peldll::CorvanAppBase {
 public:
  CORVANAPP();
  ~CORVANAPP() override;

  // The start-up sequence: paths file, data folder, report data folder,
  // settings tables, dynamic memory, logon, settings, help, main menu.
  // False when the logon was refused, or when a settings table gives no
  // record to read (its reason and what to do shown): the program then
  // ends. True when the event loop should run.
  bool START(uint32_t applicationId, const std::string& product, uint32_t logonMask, const std::string& icon);

  // The settings the framework reads, from GLASS (the settings tables must
  // be open); reports whether every described settings column exists.
  bool SETVARIABLES();
  bool SETVARIABLESREMOTE() override;
  bool MenuSet(bool rebuild) override;

  GLASSSHELLWINDOW* shell() const;

 private:
  uint32_t applicationId_ = 0;
};

}  // namespace didodevo
