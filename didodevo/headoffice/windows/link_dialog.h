#pragma once
// The settings dialog of a link to a partner's server: the rows of the
// settings record (GCP) it edits, then Test Connection, Save and Cancel.
// Save writes the fields changed here under the settings record's lock (a
// held record saves nothing, told) and closes; Cancel closes. Test
// Connection sends the link test to the address and port as typed, saved or
// not, over HTTPS with the certificate checked, and shows the reply as it
// comes.
#include <string>
#include <vector>

#include "peldll/windows/pel_dialog.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace didodevo::headoffice {

// The test request of a link: the action "0" and "G046" =
// "Connection Successful!", which the partner answers with that text.
std::string LinkTestRequest();
// Sends the test over HTTPS to program on host:port; the reply as it came.
std::string TestLink(const std::string& program, int port, const std::string& host);

class LinkDialog : public peldll::PelDialog {
  Q_OBJECT

 public:
  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  // The reply shown, for the record.
  Q_INVOKABLE std::string TESTBUTTON();

 protected:
  // program: the partner's program the link test goes to.
  LinkDialog(QObject* owner, const char* name, const char* title, const char* program);

  // The rows, top down, each bound to its settings column.
  QCheckBox* addFlag(const char* name, const char* caption, const char* column);
  // The partner's address (the link test's host).
  QLineEdit* addAddress(const char* name, const char* caption, const char* column);
  // A whole number of up to width digits; the first one added is the
  // link test's port.
  QLineEdit* addNumber(const char* name, const char* caption, const char* column, int width);
  // The buttons under the rows, and the saved values shown.
  void finish();

 private:
  enum class Kind { kFlag, kText, kNumber };
  struct Row {
    Kind kind = Kind::kText;
    const char* column = nullptr;
    QWidget* widget = nullptr;
    bool flag = false;
    std::string text;
    double number = 0;
  };
  // caption null: the widget spans the row (a check box names itself).
  void addRow(Kind kind, const char* column, QWidget* widget, const char* caption);

  const char* program_;
  QGridLayout* grid_;
  std::vector<Row> rows_;
  QLineEdit* address_ = nullptr;
  QLineEdit* port_ = nullptr;
};

}  // namespace didodevo::headoffice
