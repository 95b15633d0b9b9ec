#include "didodevo/stock/windows/conversion_window.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/windows/standard_buttons.h"

namespace didodevo::stock {

namespace {

std::vector<peldll::ReIndexTable> Rows(const std::vector<ConversionFile>& files) {
  std::vector<peldll::ReIndexTable> rows;
  for (const ConversionFile& f : files) rows.push_back({f.title, f.path, nullptr});
  return rows;
}

}  // namespace

GREINDEX::GREINDEX(QObject* owner) : GREINDEX(owner, ConversionFiles(pel3dll::SetDataPath())) {}

GREINDEX::GREINDEX(QObject* owner, std::vector<ConversionFile> files)
    : ReIndexWindow(owner, Rows(files)), files_(std::move(files)) {
  setObjectName("GREINDEX");
  setWindowTitle("Universal Stock Conversion");
  for (const char* name : {"ReIndexButton", "PackButton", "StructureButton", "EditButton"}) {
    if (auto* b = findChild<QPushButton*>(name)) b->hide();
  }
  auto* convert = new peldll::ButtonBase(this, "Convert");
  convert->setObjectName("ConvertButton");
  if (auto* reIndex = findChild<QPushButton*>("ReIndexButton")) {
    if (auto* box = qobject_cast<QVBoxLayout*>(reIndex->parentWidget()->layout()->itemAt(1)->layout()))
      box->insertWidget(0, convert);
  }
  connect(convert, &QPushButton::clicked, this, [this] { (void)CONVERTBUTTON(); });
}

ConversionOutcome GREINDEX::CONVERTBUTTON() {
  QListWidget* list = DataFileBox();
  std::vector<bool> chosen(files_.size(), false);
  int count = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    const int n = item->data(Qt::UserRole).toInt();
    if (item->isSelected() && n >= 1 && n <= static_cast<int>(files_.size())) {
      chosen[static_cast<size_t>(n - 1)] = true;
      ++count;
    }
  }
  // It rewrites the whole data folder: a supervisor's right (Allow Update Of
  // Employee Details) beside the Utilities module that opens the window, and
  // a question naming what it will rewrite.
  if (!didodevo::CHECKSECURITY(didodevo::rights::kUtilities, true) ||
      !didodevo::CHECKSECURITY(didodevo::rights::kUpdateEmployeeDetails, true))
    return {};
  std::string names;
  int files = 0;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (!chosen[i] || files_[i].path.empty()) continue;
    names += files_[i].title + "\n";
    ++files;
  }
  const std::string question = "Convert " + std::to_string(files) +
                               " Selected Files (And The Stock, Service And Size Masters) To The Universal Codes?\n" +
                               names + "Each File Is Copied To " + kConversionBackup + " In The Data Folder First.";
  if (!pel2dll::CurrentMessageSink().AskDecision("Universal Stock Conversion", question, "Yes", "No")) return {};
  auto* bar = findChild<QProgressBar*>("BAR");
  if (bar) {
    bar->setRange(0, std::max(1, count));
    bar->setValue(0);
  }
  setEnabled(false);
  int done = 0;
  const ConversionOutcome out =
      ConvertToUniversal(pel3dll::SetDataPath(), files_, chosen, [&](const std::string& title) {
        if (bar) bar->setValue(++done);
        CURRENTFILE()->setText(QString::fromStdString("Converting : " + title));
        QApplication::processEvents();
      });
  setEnabled(true);
  CURRENTFILE()->setText(QString::fromStdString(out.status));
  CURRENTTAG()->setText(QString::fromStdString(out.status2));
  for (const std::string& w : out.warnings) pel2dll::WarningMessage(w);
  return out;
}

}  // namespace didodevo::stock
