#include "didodevo/app/settings/scanned_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <utility>

#include "didodevo/business/app_getters.h"
#include "didodevo/app/settings/scan_folder.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/document_store.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// The column of the record a table stands on; 0 without one.
double RefOf(xbase::DataServer* t, const char* column) {
  if (t == nullptr || !t->isOpen() || t->eof() || t->bof()) return 0;
  return t->fieldGet(column).number();
}

}  // namespace

SCANNEDFORM::SCANNEDFORM(QObject* owner, std::unique_ptr<SCANNED> scanned, bool newRecord, const ScannedOwners& owners,
                         std::function<void()> refresh)
    : PelDataWindow(owner, scanned ? std::move(scanned) : std::make_unique<SCANNED>(), {newRecord}),
      refs_{{"CLIENTREF", RefOf(owners.client, "CLIENTREF")}, {"ORDER", RefOf(owners.order, "ORDER")},
            {"QORDER", RefOf(owners.quote, "QORDER")},        {"PREFNUM", RefOf(owners.purchase, "PREFNUM")},
            {"JOBREF", RefOf(owners.contract, "JOBREF")},     {"DELREF", RefOf(owners.item, "DELREF")}},
      refresh_(std::move(refresh)) {
  setWindowTitle("Scanned Document Details");
  auto* form = new QFormLayout(this);
  MFILENAME = new quil::pbFileSLE(this);
  MFILENAME->setObjectName("MFILENAME");
  // The whole name is taken: a path cut to the column would name another
  // file, so a longer one is refused at the save, in words.
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(SCANNED_DESCRIPT.width);
  // 242 dialog units of "MS Shell Dlg" 8.
  MFILENAME->setMinimumWidth(MFILENAME->fontMetrics().averageCharWidth() * 242 / 4);
  saveButton = new peldll::ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new peldll::ButtonCancel(this);
  form->addRow("Document Name:", MFILENAME);
  form->addRow("Description:", MDESCRIPT);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  form->addRow(buttons);
  Bind(MFILENAME, "FILENAME");
  Bind(MDESCRIPT, "DESCRIPT");
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);

  std::string search;
  if (refs_[0].second != 0) search = owners.client->fieldGet("SEARCHNAME").text();
  // Under the attached-files folder as the document store reaches it.
  folder_ = MakeClientScanFolder(peldll::AttachedFilesFolder(), refs_[0].second, search, CREATECLIENTFOLDER());
  // A new record's name starts in the client's folder, where the file
  // dialog then opens.
  if (lAction) MFILENAME->setText(QString::fromStdString(folder_.string()));
  PostInit({saveButton});
}

bool SCANNEDFORM::CheckData() {
  const std::string refusal = ScannedPathRefusal(runtime::Trim(MFILENAME->text().toStdString()));
  if (!refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    MFILENAME->setFocus();
    return false;
  }
  return PelDataWindow::CheckData();
}

bool SCANNEDFORM::SaveData(xbase::DataServer& server) {
  if (!PelDataWindow::SaveData(server)) return false;
  if (!lAction) return true;  // a changed document keeps its references
  for (const auto& [column, value] : refs_) {
    if (!server.fieldPut(column, runtime::Value(value))) return false;
  }
  return true;
}

void SCANNEDFORM::Saved() {
  if (refresh_) refresh_();
}

}  // namespace didodevo
