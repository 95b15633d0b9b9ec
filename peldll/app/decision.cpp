#include "peldll/app/decision.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/shell_window.h"

namespace peldll {

namespace {
QWidget* MainWindow() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Decision::Decision(QWidget* owner)
    : AppDialog(owner),
      explanation_(new QLabel(tr("Fixed Text"), this)),
      continue_(new QPushButton(tr("Continue"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
  setObjectName("Decision");
  setWindowTitle(tr("Dialog Caption"));
  SizeInUnits(152, 78);
  explanation_->setObjectName("Explanation");
  explanation_->setWordWrap(true);
  explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  continue_->setObjectName("ContinueButton");
  cancel_->setObjectName("CancelButton");
  cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  cancel_->setToolTip(kCancelTip);
  continue_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  Place(explanation_, 8, 5, 133, 43);
  Place(continue_, 8, 57, 53, 13);
  Place(cancel_, 88, 57, 53, 13);
  connect(continue_, &QPushButton::clicked, this, &Decision::ContinueButton);
  connect(cancel_, &QPushButton::clicked, this, &Decision::CancelButton);
}

void Decision::SetCaption(const std::string& title) { setWindowTitle(Q(title)); }
void Decision::SetMessage(const std::string& text) { explanation_->setText(Q(text)); }

void Decision::SetButtonCaption(const std::vector<std::string>& captions) {
  if (captions.size() != 2) return;
  if (!captions[0].empty()) continue_->setText(Q(captions[0]));
  if (!captions[1].empty()) cancel_->setText(Q(captions[1]));
}

void Decision::SetButtonToolTip(const std::vector<std::string>& tips) {
  if (tips.size() != 2) return;
  cancel_->setToolTip(Q(tips[1]));
  continue_->setToolTip(Q(tips[0]));
}

void Decision::SetEnterChoosesFirst() {
  continue_->setAutoDefault(true);
  cancel_->setAutoDefault(true);
  continue_->setDefault(true);
}

void Decision::SetEnterPressesFocused() {
  continue_->setAutoDefault(true);
  cancel_->setAutoDefault(true);
  cancel_->setFocus();
}

bool IfDecisionFull(QWidget*, const std::string& title, const std::string& message,
                    const std::vector<std::string>& captions, const std::vector<std::string>& tips) {
  Decision dialog(MainWindow());
  dialog.SetCaption(title);
  dialog.SetMessage(message);
  dialog.SetButtonCaption(captions);
  dialog.SetButtonToolTip(tips);
  return dialog.exec() > 0;
}

bool IfDecisionButton(const std::string& title, const std::string& message, const std::vector<std::string>& captions,
                      const std::vector<std::string>& tips) {
  return IfDecisionFull(MainWindow(), title, message, captions, tips);
}

bool IfDecision(const std::string& title, const std::string& message) {
  return IfDecisionFull(MainWindow(), title, message, {}, {});
}

bool IfDecisionEnterFirst(const std::string& title, const std::string& message,
                          const std::vector<std::string>& captions) {
  Decision dialog(MainWindow());
  dialog.SetCaption(title);
  dialog.SetMessage(message);
  dialog.SetButtonCaption(captions);
  dialog.SetEnterChoosesFirst();
  return dialog.exec() > 0;
}

bool IfDeleteRecords(const std::string& message) { return IfDeleteRecordsAs(message, {"Delete", "Cancel"}); }

bool IfDeleteRecordsAs(const std::string& message, const std::vector<std::string>& captions) {
  Decision dialog(MainWindow());
  dialog.SetCaption(kDeleteRecordsTitle);
  dialog.SetMessage(message);
  dialog.SetButtonCaption(captions);
  dialog.SetEnterPressesFocused();
  return dialog.exec() > 0;
}

int SuccesfulMessage(const std::string& message) {
  return pel2dll::CurrentMessageSink().ShowMessage(pel2dll::MessageKind::kSuccess, "Operation Successful.....",
                                                   message);
}

}  // namespace peldll
