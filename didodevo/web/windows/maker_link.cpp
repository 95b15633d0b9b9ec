/*
 * Adds the address, port and reference fields to the shared link dialog, each bound to its
 * setting, then calls finish().
 */
#include "didodevo/web/windows/maker_link.h"

namespace didodevo::web {

CORVANIP::CORVANIP(QObject* owner) : LinkDialog(owner, "CORVANIP", "Corvan IP Details", kMakerProgram) {
  MCORVANIP = addAddress("MCORVANIP", "Corvan IP Address :", "CORVANIP");
  MCORVANPORT = addNumber("MCORVANPORT", "Corvan Port :", "CORVANPORT", 6);
  MCORVANREF = addNumber("MCORVANREF", "Corvan Reference :", "CORVANREF", 8);
  finish();
}

}  // namespace didodevo::web
