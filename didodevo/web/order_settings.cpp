/*
 * Fills the settings once, in the constructor: nothing is loaded when the current application
 * object is itself a settings holder, and otherwise either held_ is set or unread_ tells why not.
 */
#include "didodevo/web/order_settings.h"

#include "didodevo/business/app_settings.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/structure_check.h"
#include "peldll/app/corvan_app_base.h"

namespace didodevo::web {

OrderSettings::OrderSettings() {
  if (dynamic_cast<AppSettingsHolder*>(peldll::CurrentApp()) != nullptr) return;
  GCP gcp;
  GLASS glass;
  // The fields are checked before either table is positioned or loaded from.
  const xbase::Status sound = CheckSettingsFields(&gcp, &glass);
  if (!sound.ok()) {
    unread_ = sound.message();
  } else if (!gcp.goTop() || gcp.eof()) {
    unread_ = gcp.cName + " Holds No Settings Record";
  } else if (!glass.goTop() || glass.eof()) {
    unread_ = glass.cName + " Holds No Settings Record";
  } else {
    held_.emplace(LoadAppSettings(TableSource(gcp), TableSource(glass)));
  }
  gcp.close();
  glass.close();
}

}  // namespace didodevo::web
