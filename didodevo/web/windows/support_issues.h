#pragma once
// The support issues kept by the maker's issue-tracking program, reached
// over HTTPS (certificate checked) at the maker's server with the port
// 6060 and this company's reference (Corvan IP Details).
//
// ISSUELIST ("List Of Issues") fetches the company's issues as it opens
// and says under its grid how many came, or why none could be asked for;
// ISSUELISTO ("List Outstanding") shows those not resolved (no resolved
// date), ISSUELISTR ("List Resolved") those resolved. Its Add opens
// ISSUEWINDOW ("Issue Details") with its one page ISSUEFORM, whose save
// sends a new issue. A save refused (no title, no description, no link) or
// not delivered keeps the window and what was typed; only a delivered issue
// closes it on Save and Exit. Issues are neither changed nor deleted here.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "peldll/windows/browse_data.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace xbase {
class MemTable;
}

namespace didodevo::web {

// The program as the issues name it.
inline constexpr char kIssueVersion[] = "10.12";
inline constexpr char kIssueBuild[] = "B01 19/04/2026";

struct IssueRow {
  double issueref = 0;
  std::string subject, status, descript, application, version, build, contact, company, raised, datefix, timefix,
      versionfix, buildfix;
};
// Resolved: the maker gave it a resolved date.
bool IssueResolved(const IssueRow& row);

// The listing request ("G000" 9, "G006" the reference).
std::string IssueListRequest(int reference);
// The issues of a reply: one per line (ended by CR LF) holding "<GItem>";
// header lines and text after the last CR LF are passed over.
std::vector<IssueRow> ExtractIssues(const std::string& reply);

struct NewIssue {
  std::string title, description;
  int kind = 0;  // the issue kind's code; 0 none chosen
};
// The request of a new issue ("G000" 8) from the user, for reference.
std::string NewIssueRequest(const NewIssue& issue, int reference, const std::string& user);

// Sends a request to the maker's issue program over HTTPS; empty text and
// told when the link or the reference is not set.
struct IssueReply {
  bool asked = false;   // a request went out
  bool failed = false;  // the link answered with a failure text
  std::string text;
};
IssueReply AskMaker(const std::string& request);

enum class IssueFilter { kAll, kOutstanding, kResolved };

class ISSUELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  ISSUELIST(QObject* owner, IssueFilter filter);
  ~ISSUELIST() override;

  xbase::MemTable& issues() { return *issues_; }
  // Fetches the issues again into the list.
  void GETISSUELIST();
  Q_INVOKABLE void ADDRECORD();
  // Nothing to see, no history, no files: issues are the maker's.
  Q_INVOKABLE void VIEWFORM() {}
  Q_INVOKABLE void DELETERECORD() {}
  QWidget* lastWindow() const { return last_; }
  // What the last fetch came to: the number of issues, or why there are none.
  QString status() const;

 private:
  IssueFilter filter_;
  QLabel* status_ = nullptr;
  std::unique_ptr<xbase::MemTable> issues_;
  QPointer<QWidget> last_;
};

class ISSUEFORM : public QWidget {
  Q_OBJECT

 public:
  explicit ISSUEFORM(QWidget* parent);

  QLineEdit* MBRIEF = nullptr;
  QComboBox* MCLASSIFY = nullptr;
  QPlainTextEdit* MDESCRIPT = nullptr;
  QPlainTextEdit* MEXPLAN = nullptr;
  QLabel* MCOMPANY = nullptr;
  QLabel* MCONTACT = nullptr;
  QLabel* MPRODUCT = nullptr;
  QLabel* MVERSION = nullptr;
  QLabel* MBUILDREF = nullptr;

  void GETDATA();
  // Checks and sends the issue; true once the maker has it.
  bool SAVEDATA();
};

class ISSUEWINDOW : public QWidget {
  Q_OBJECT

 public:
  explicit ISSUEWINDOW(QWidget* parent);

  ISSUEFORM* form() const { return form_; }
  bool ACTION = true;  // a new issue

  // Sends the page; true when it went (the issue is then no longer new).
  Q_INVOKABLE bool APPLYBUTTON();
  // Sends and closes; a save that did not go keeps the window as typed.
  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  QTabWidget* tabs_ = nullptr;
  ISSUEFORM* form_ = nullptr;
};

}  // namespace didodevo::web
