#include "didodevo/documents/windows/add_commands.h"

#include "didodevo/data/settings/security_word.h"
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
  // The optimising module's "Stock File Extraction" > "Bavelloni".
  commands.addWindow<ESTOCKBAV>("ESTOCKBAV", {rights::kOptimisingAssistant});
  // The optimising module's "System" > "Optimising Defaults".
  commands.addWindow<OPTIMISINGDEFAULTS>("OPTIMISINGDEFAULTS", {rights::kOptimisingAssistant});
  // "Optimiser Jobs" > "Print Labels From Optimisation File".
  commands.addWindow<PRINTLABELSOPTIMISER>("PRINTLABELSOPTIMISERMETHOD", {rights::kOptimisingAssistant});
  // "Print Item Label Using Bar Code   F5" and the production bar's "Print Item Labels   F5".
  commands.addWindow<PRINTITEMLABELS>("PRINTITEMLABELS", {rights::kOrderEntry | rights::kProduction});
  // "Optimiser Jobs" > "List".
  commands.addWindow<OPTIMISERJOBSLIST>("OPTIMISERJOBSLIST", {rights::kOptimisingAssistant});
  // The optimising module's "Orders" > "List".
  commands.addWindow<ORDERLISTOA>("ORDERLISTOA", {rights::kOptimisingAssistant});
  // Reached by its name only; no bar carries it.
  commands.addWindow<GLAZIERLABELS>("GLAZIERLABELS", {rights::kOrderEntry | rights::kProduction});
  // The orders bar's "Print Bulk Labels".
  commands.addWindow<LABELBULK>("LABELBULK", {rights::kOrderEntry | rights::kProduction});
}

}  // namespace didodevo::documents
