/*
 * Declares the three rows of the head office settings on LinkDialog and then calls finish, leaving
 * the loading, testing and saving to that base class.
 */
#include "didodevo/headoffice/windows/head_office_link.h"

#include "didodevo/headoffice/windows/head_office_add.h"

namespace didodevo::headoffice {

HEADOFFICEIP::HEADOFFICEIP(QObject* owner) : LinkDialog(owner, "HEADOFFICEIP", "Head Office IP ", kHeadOfficeProgram) {
  HEADOFFICEBOX = addFlag("HEADOFFICEBOX", "Use Head Office Stock : ", "HEADOFFICE");
  MHOIPADDR = addAddress("MHOIPADDR", "Head Office IP Address :", "HOIPADDR");
  MHOIPPORT = addNumber("MHOIPPORT", "Head Office Port :", "HOIPPORT", 6);
  finish();
}

}  // namespace didodevo::headoffice
