/*
 * Two commands create the stock form, one in add mode and one on the list's current item. Both
 * hand it a separate table and the list's grid, then show it as a child window that deletes itself
 * on closing.
 */
#include "didodevo/glassselection/windows/stock_list.h"

#include "didodevo/glassselection/windows/stock_form.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::glassselection {

CORVANSTOCKLIST::CORVANSTOCKLIST(QObject* owner) : GlassStockListBase(owner) { setObjectName("CORVANSTOCKLIST"); }

void CORVANSTOCKLIST::ADDRECORD() {
  auto* form =
      new STOCK1288FORM(peldll::MainShell(), OwnGlassStock(stock(), true), runtime::Array{runtime::Value(true)}, oGrid);
  form->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(form);
}

void CORVANSTOCKLIST::VIEWFORM() {
  // At the end of the table there is no current item to open.
  if (stock().eof()) return;
  auto* form = new STOCK1288FORM(peldll::MainShell(), OwnGlassStock(stock(), false),
                                 runtime::Array{runtime::Value(false)}, oGrid);
  form->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(form);
}

}  // namespace didodevo::glassselection
