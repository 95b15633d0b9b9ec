#pragma once
// A child window that answers the framework's list-window commands and
// records them.
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

namespace apptest {

class CommandWindow : public QWidget {
  Q_OBJECT

 public:
  CommandWindow() {
    new QVBoxLayout(this);
    setFocusPolicy(Qt::StrongFocus);
  }
  std::vector<std::string> calls;

  Q_INVOKABLE void AddRecord() { calls.push_back("AddRecord"); }
  Q_INVOKABLE void DeleteRecord() { calls.push_back("DeleteRecord"); }
  Q_INVOKABLE void Locate() { calls.push_back("Locate"); }
  Q_INVOKABLE void LocatePlus() { calls.push_back("LocatePlus"); }
  Q_INVOKABLE void KeyCtrlPlus() { calls.push_back("KeyCtrlPlus"); }
  Q_INVOKABLE void KeyCtrlMinus() { calls.push_back("KeyCtrlMinus"); }
  Q_INVOKABLE void KeyCtrlPeriod() { calls.push_back("KeyCtrlPeriod"); }
  Q_INVOKABLE void KeyCtrlZero() { calls.push_back("KeyCtrlZero"); }
  Q_INVOKABLE void KeyCtrlQuestion() { calls.push_back("KeyCtrlQuestion"); }
};

}  // namespace apptest
