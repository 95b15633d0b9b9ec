#include "didodevo/documents/windows/add_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/documents/windows/docket_dialog.h"
#include "didodevo/documents/windows/label_print_dialog.h"
#include "didodevo/documents/windows/label_run.h"
#include "didodevo/orders/document_services.h"
#include "peldll/app/app_accessors.h"
#include "didodevo/documents/windows/glazier_labels.h"
#include "didodevo/documents/windows/item_label_window.h"
#include "didodevo/documents/windows/label_bulk.h"
#include "didodevo/documents/windows/label_file_window.h"
#include "didodevo/documents/windows/optimiser_jobs.h"
#include "didodevo/documents/windows/optimising_defaults_window.h"
#include "didodevo/documents/windows/orders_to_optimise.h"
#include "didodevo/documents/windows/stock_extract_window.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::documents {

void AddCommands(gui::Commands& commands) {
  // The dockets and labels of the order, production and client windows,
  // which stand below this library.
  auto& services = gui::Services::shell();
  (void)services.offer(orders::kPrintDocket, [](QWidget* owner, int order) {
    DOCKETPRINT docket(owner, order);
    docket.exec();
  });
  (void)services.offer(orders::kPutIntoProduction, [](QWidget* owner, int order) {
    DOCKETPRINT docket(owner, order);
    docket.PRODUCTIONBUTTON();
  });
  (void)services.offer(orders::kPrintDespatchDockets, [](QWidget* owner, int order, int invoices) {
    return !PressDespatchDockets(owner, order, nullptr, invoices).refused;
  });
  (void)services.offer(orders::kOpenLabelPrint,
                       [](QWidget* owner, int order, const std::vector<uint32_t>& records, uint32_t current) {
                         auto* dialog = new LABELPRINT(owner, order, records, current);
                         dialog->setAttribute(Qt::WA_DeleteOnClose);
                         dialog->setWindowModality(Qt::ApplicationModal);
                         dialog->show();
                         return static_cast<QWidget*>(dialog);
                       });
  (void)services.offer(orders::kPrintItemLabels, [](int order, uint32_t record, int mode, bool perUnit, int count) {
    LabelPrinter printer(order, {record});
    printer.licenceName = peldll::LicenceName();
    printer.PRINTONE(mode, perUnit, count);
  });
  (void)services.offer(orders::kPrintTaggedLabel,
                       [](int64_t delref, int mode, int count, const std::function<void(int mode)>& print) {
                         return PRINTLABEL(delref, mode, count, peldll::LicenceName(), print);
                       });
  // The optimising module's "Stock File Extraction" > "Bavelloni".
  commands.addWindow<ESTOCKBAV>("ESTOCKBAV", {didodevo::rights::kOptimisingAssistant});
  // The optimising module's "System" > "Optimising Defaults".
  commands.addWindow<OPTIMISINGDEFAULTS>("OPTIMISINGDEFAULTS", {didodevo::rights::kOptimisingAssistant});
  // "Optimiser Jobs" > "Print Labels From Optimisation File".
  commands.addWindow<PRINTLABELSOPTIMISER>("PRINTLABELSOPTIMISERMETHOD", {didodevo::rights::kOptimisingAssistant});
  // "Print Item Label Using Bar Code   F5" and the production bar's "Print Item Labels   F5".
  commands.addWindow<PRINTITEMLABELS>("PRINTITEMLABELS",
                                      {didodevo::rights::kOrderEntry | didodevo::rights::kProduction});
  // "Optimiser Jobs" > "List".
  commands.addWindow<OPTIMISERJOBSLIST>("OPTIMISERJOBSLIST", {didodevo::rights::kOptimisingAssistant});
  // The optimising module's "Orders" > "List".
  commands.addWindow<ORDERLISTOA>("ORDERLISTOA", {didodevo::rights::kOptimisingAssistant});
  // Reached by its name only; no bar carries it.
  commands.addWindow<GLAZIERLABELS>("GLAZIERLABELS", {didodevo::rights::kOrderEntry | didodevo::rights::kProduction});
  // The orders bar's "Print Bulk Labels".
  commands.addWindow<LABELBULK>("LABELBULK", {didodevo::rights::kOrderEntry | didodevo::rights::kProduction});
}

}  // namespace didodevo::documents
