#pragma once
// The colour windows: a child window of its owner that shows the 411
// palette colours as numbered cells; a left click on a colour other than
// the current one picks it. PelColour is the palette the global settings
// window opens beside itself; PelGraphColour paints a given control in the
// colour picked and then closes itself.
#include <QPointer>
#include <QWidget>

namespace peldll {

class GlobalSettings;

class ColourWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ColourWindow(QWidget* owner);

  // Opens the window as a child window of its owner (in the main window
  // when that is the owner).
  void Show();
  int current() const { return current_; }
  // The colour number of the cell at a point of the window; 0 for none.
  int colourAt(const QPoint& at) const;
  // Picks colour n as a click on its cell does.
  void Pick(int n);

 protected:
  // A colour other than the current one was picked.
  virtual void ColorChanged(int n) = 0;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QWidget* owner_;
  int current_ = 0;
};

class PelColour : public ColourWindow {
  Q_OBJECT

 public:
  PelColour(QWidget* owner, GlobalSettings* settings);

 protected:
  void ColorChanged(int n) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<GlobalSettings> settings_;
};

class PelGraphColour : public ColourWindow {
  Q_OBJECT

 public:
  PelGraphColour(QWidget* owner, QWidget* target);

 protected:
  void ColorChanged(int n) override;

 private:
  QPointer<QWidget> target_;
};

}  // namespace peldll
