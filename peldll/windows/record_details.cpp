#include "peldll/windows/record_details.h"

#include <QBoxLayout>
#include <QLabel>
#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

bool PutNextNumber(dbServerData& counters, std::string_view file, std::string_view counter, xbase::DataServer& record,
                   std::string_view field) {
  const std::string unable = "Unable to Update Counter " + std::string(counter) + " - File : " + std::string(file);
  if (!counters.isOpen() || (counters.eof() && !counters.goTop()) || counters.eof()) {
    pel2dll::WarningMessage(unable);
    return false;
  }
  pel2dll::RecordEdit edit(counters, pel2dll::EditMode::kLock);
  if (!edit) return false;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(counters, counter, &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? unable : refusal);
    return false;
  }
  edit.wrote(true);
  if (!edit.commit(0)) return false;
  return record.fieldPut(std::string(field), runtime::Value(static_cast<double>(number)));
}

NewRecordPage::NewRecordPage(PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {}

void NewRecordPage::GetData() {
  if (!adding_) PelDataWindow::GetData();
}

RecordDetails::RecordDetails(QObject* owner, WindowRecord record, const runtime::Array& extra,
                             BBROWSERCOLORBASE* caller, const QString& caption)
    : TabDataWindow(owner, std::move(record), extra, caller) {
  setWindowTitle(caption);
  SetCaption(caption);
}

QHBoxLayout* RecordDetails::AddHeader() {
  auto* header = new QHBoxLayout;
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);
  return header;
}

QLineEdit* RecordDetails::AddHeaderName(const QString& caption, std::string_view field) {
  QHBoxLayout* header = AddHeader();
  header->addWidget(new QLabel(caption, this));
  headerName_ = new QLineEdit(this);
  headerName_->setObjectName("MDESCRIPT");
  headerName_->setEnabled(false);
  header->addWidget(headerName_, 1);
  headerField_ = field;
  return headerName_;
}

void RecordDetails::GetData() {
  if (!headerName_) return;
  xbase::DataServer* s = server();
  if (ACTION || !s || !s->isOpen() || s->eof()) {
    headerName_->clear();
    return;
  }
  headerName_->setText(QString::fromStdString(runtime::Trim(s->fieldGet(headerField_).text())));
}

uint32_t RecordDetails::ShownRecord() const {
  if (ACTION) return 0;
  if (loadedRecord()) return loadedRecord();
  return !server() || server()->eof() ? 0 : server()->recNo();
}

void RecordDetails::FinishTabs(std::vector<TabEntry> tabs, QSize size) {
  SetATab(std::move(tabs), true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  resize(size);
  GetData();
}

void RecordDetails::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  gui::Later(this, [this] {
    if (auto* page = qobject_cast<NewRecordPage*>(currentPage()))
      if (QWidget* first = page->FirstField()) first->setFocus();
  });
}

bool RecordDetails::ApplyButton() {
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  if (adding) {
    if (auto* page = qobject_cast<NewRecordPage*>(pageOfId(1))) page->Added();
    AddDummies();
  }
  if (callerBrowser()) callerBrowser()->refresh();
  GetData();
  return true;
}

}  // namespace peldll
