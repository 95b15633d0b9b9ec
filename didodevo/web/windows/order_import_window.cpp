/*
 * Shows the exchange files of a folder through a memory table and passes the names of the selected
 * rows to the importer. The constructor fills the table once, so files that arrive later are not
 * listed. The command asks, imports and reports, and in every case ends in Finish, which refreshes
 * the calling grid and closes the window.
 */
#include "didodevo/web/windows/order_import_window.h"

#include <QProgressBar>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/web_engine_request.h"
#include "platform/gui/command_timer.h"
#include "platform/gui/progress_dialog.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

ORDERIMPORT::ORDERIMPORT(QObject* owner, peldll::BBROWSERCOLOR* callerGrid)
    : BrowseData(owner, nullptr),
      files_(std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{
          {"FILENAME", 'C', 100, 0}, {"FILEDATE", 'D', 8, 0}, {"FILESIZE", 'N', 10, 0}, {"FILETIME", 'C', 10, 0}})),
      OCALLERBROWSER(callerGrid),
      folder_(pel3dll::SetTempPath()) {
  setObjectName("ORDERIMPORT");
  setWindowTitle("Order Import");
  for (const ExchangeFileEntry& e : ListExchangeFiles(folder_))
    (void)files_->appendRow(
        {runtime::Value(e.name), runtime::Value(e.date), runtime::Value(e.size), runtime::Value(e.time)});
  (void)files_->goTop();
  oGrid->use(files_.get(), {"FILENAME", "FILEDATE", "FILESIZE", "FILETIME"});
  const char* const captions[][2] = {
      {"FILENAME", "File"}, {"FILEDATE", "Date"}, {"FILESIZE", "Size"}, {"FILETIME", "Time"}};
  for (const auto& [column, caption] : captions)
    if (grid::GridColumn* c = oGrid->getColumn(column)) c->setCaption(caption);
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 0);
  if (grid::GridColumn* c = oGrid->getColumn("FILENAME")) c->setWidth(320);
  setAMenu({4, 326});
}

// The grid lets go of the table here, because files_ is destroyed before the base class part that
// holds the grid.
ORDERIMPORT::~ORDERIMPORT() { oGrid->use(nullptr); }

void ORDERIMPORT::ORDERSIMPORTADD() {
  const bool yes = pel2dll::CurrentMessageSink().AskDecision(
      "Confirm Import Selected Order(s)",
      "Orders will be created from the selected files.  The files will then be deleted.", "Continue", "Cancel");
  if (yes) {
    std::vector<std::string> names;
    for (const uint32_t rec : oGrid->selectedRecnos())
      if (files_->goTo(rec) && !files_->eof()) names.push_back(runtime::AllTrim(files_->fieldGet("FILENAME").text()));
    // With nothing selected there is no progress window and no report, and the window still
    // closes.
    if (!names.empty()) {
      gui::ProgressDialog progress(this);
      progress.setWindowTitle("Import Selected Order(s)");
      progress.bar()->setRange(0, static_cast<int>(names.size()));
      progress.start();
      report_ = ImportExchangeFiles(folder_, names, peldll::WebCipherKey(),
                                    [&progress](int done) { return progress.advance(done); });
      progress.close();
      pel2dll::InfoMessage(report_.Text());
    }
  }
  Finish();
}

void ORDERIMPORT::Finish() {
  (void)files_->goTop();
  // The QPointer turns null if the order list's grid was destroyed while this window was open.
  if (OCALLERBROWSER) OCALLERBROWSER->refresh();
  // Closed once the command has returned: the dispatch is still on this window.
  gui::Later(this, [this] { close(); });
}

}  // namespace didodevo::web
