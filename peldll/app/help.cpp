#include "peldll/app/help.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "peldll/app/app_state.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "platform/runtime/strfuncs.h"

#ifndef GLASS_MAKER_WEB_ADDRESS
#define GLASS_MAKER_WEB_ADDRESS ""
#endif

namespace peldll {

namespace {
constexpr char kPlaceholderTitle[] = "Corvan Glass";
QString Q(const std::string& s) { return QString::fromStdString(s); }
QWidget* MainWindow() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}
}  // namespace

std::string HelpFolderName(const std::string& helpFile) {
  std::string name = runtime::AllTrim(helpFile);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".help";
}

PelHelp::PelHelp(std::string helpFile) : file_(std::move(helpFile)) {}

PelHelp::~PelHelp() {
  if (!window_.isNull()) delete window_.data();
}

std::string PelHelp::folder() const {
  const std::string name = HelpFolderName(file_);
  for (const QString& base : {QCoreApplication::applicationDirPath() + "/", Q(ProgramFolder())}) {
    QFileInfo info(base + Q(name));
    if (info.isDir()) return info.absoluteFilePath().toStdString() + "/";
  }
  return {};
}

void PelHelp::Show(const std::string& topic) {
  if (runtime::AllTrim(topic).empty()) return;
  if (window_.isNull()) {
    window_ = new QDialog(MainWindow());
    window_->setWindowTitle(QObject::tr("Help"));
    window_->resize(640, 480);
    auto* layout = new QVBoxLayout(window_);
    browser_ = new QTextBrowser(window_);
    browser_->setObjectName("HelpPage");
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
  }
  const std::string dir = folder();
  const QString page = Q(dir + runtime::AllTrim(topic) + ".html");
  if (!dir.empty() && QFileInfo::exists(page)) {
    browser_->setSearchPaths({Q(dir)});
    browser_->setSource(QUrl::fromLocalFile(page));
  } else {
    browser_->setPlainText(
        Q((dir.empty() ? HelpFolderName(file_) : dir + runtime::AllTrim(topic) + ".html") + " Not Found"));
  }
  window_->show();
  window_->raise();
}

PelHelpAbout::PelHelpAbout(QWidget* owner) : AppDialog(owner) {
  setObjectName("PelHelpAbout");
  SizeInUnits(262, 111);
  const int ys[4] = {4, 23, 41, 57};
  for (int i = 0; i < 4; ++i) {
    lines_[i] = new QLabel(kPlaceholderTitle, this);
    lines_[i]->setObjectName(i == 0 ? QString("AboutText") : QString("AboutText%1").arg(i));
    lines_[i]->setAlignment(Qt::AlignCenter);
    Place(lines_[i], 31, ys[i], 200, 13);
  }
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("PushButton1");
  ok->setDefault(true);
  ok->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  ok->setToolTip(kCancelTip);
  Place(ok, 104, 94, 54, 14);
  connect(ok, &QPushButton::clicked, this, &PelHelpAbout::PushButton1);
  link_ = new QLabel(this);
  link_->setObjectName("WebLink");
  link_->setText(QString("<a href=\"%1\">%2</a>").arg(GLASS_MAKER_WEB_ADDRESS, tr("Corvan Software Web Site")));
  link_->setOpenExternalLinks(true);
  link_->setAlignment(Qt::AlignCenter);
  Place(link_, 31, 74, 200, 12);
  setWindowTitle("Q.O.R.T.A.");
}

void PelHelpAbout::SetText(const std::string& caption, const std::string& line1, const std::string& line2,
                           const std::string& line3, const std::string& line4) {
  setWindowTitle(Q(caption));
  const std::string* lines[4] = {&line1, &line2, &line3, &line4};
  for (int i = 0; i < 4; ++i) lines_[i]->setText(Q(runtime::AllTrim(*lines[i])));
}

QLabel* PelHelpAbout::line(int n) const { return n >= 1 && n <= 4 ? lines_[n - 1] : nullptr; }

}  // namespace peldll
