#pragma once
// Small windows that answer commands, for the dispatch tests.
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/gui/command_dispatch.h"
#include "platform/gui/shell_frame.h"

namespace guitest {

class ListWindow : public QWidget {
  Q_OBJECT

 public:
  ListWindow() { new QVBoxLayout(this); }
  std::vector<std::string> calls;

  Q_INVOKABLE void AddRecord() { calls.push_back("AddRecord"); }
  Q_INVOKABLE void SetFilter(int) { calls.push_back("SetFilter"); }
};

class TabbedWindow : public QWidget, public gui::CommandForwarder {
  Q_OBJECT

 public:
  TabbedWindow() : tabs(new QTabWidget(this)), first(new ListWindow), second(new ListWindow) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    tabs->addTab(first, "First");
    tabs->addTab(second, "Second");
  }
  QObject* commandPage() const override { return tabs->currentWidget(); }
  std::vector<std::string> calls;

  Q_INVOKABLE void SaveAll() { calls.push_back("SaveAll"); }

  QTabWidget* tabs;
  ListWindow* first;
  ListWindow* second;
};

class TestShell : public gui::ShellFrame {
  Q_OBJECT

 public:
  std::vector<std::string> calls;
  Q_INVOKABLE void WindowCascade() { calls.push_back("WindowCascade"); }
};

}  // namespace guitest
