#pragma once
// Help and About. The help of an edition is an HTML help folder named after
// its help file with the extension ".help" ("1288.chm" becomes the folder
// "1288.help"): one page per topic, "<topic>.html". The folder is looked
// for beside the program file and in the program's working folder. PelHelp
// shows a topic in the help window; a request without a topic opens
// nothing. PelHelpAbout is the About box: a caption, four centred lines, a
// link to the maker's web site and OK.
#include <QDialog>
#include <QPointer>
#include <string>

#include "peldll/app/app_dialog.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace peldll {

// The help folder of a help file name ("glass.chm" -> "glass.help").
std::string HelpFolderName(const std::string& helpFile);

class PelHelp {
 public:
  explicit PelHelp(std::string helpFile);
  ~PelHelp();

  const std::string& file() const { return file_; }
  // The folder found for the file; empty when there is none.
  std::string folder() const;
  // Shows the topic's page in the help window (owned by the main window);
  // a missing folder or page shows "<name> Not Found" there instead.
  // Nothing for an empty topic.
  void Show(const std::string& topic);
  // The help window, once shown.
  QDialog* window() const { return window_.data(); }

 private:
  std::string file_;
  QPointer<QDialog> window_;
  QTextBrowser* browser_ = nullptr;
};

class PelHelpAbout : public AppDialog {
  Q_OBJECT

 public:
  explicit PelHelpAbout(QWidget* owner);

  // The caption as given; each line trimmed.
  void SetText(const std::string& caption, const std::string& line1, const std::string& line2, const std::string& line3,
               const std::string& line4);
  QLabel* line(int n) const;  // 1 to 4
  QLabel* link() const { return link_; }

 public slots:
  void PushButton1() { accept(); }

 private:
  QLabel* lines_[4];
  QLabel* link_;
};

}  // namespace peldll
