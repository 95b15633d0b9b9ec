#pragma once
// Pictures of the running shell for the screenshots a run may be asked for
// (GLASS_SCREENSHOT_DIR names their folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace shelltest {

// Lets pending events and paints run: rounds of 30 ms.
inline void Settle(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents();
    QTest::qWait(30);
  }
}

// The shell as the screen shows it: on a real display the screen's own
// pixels, so a dialog standing over the shell shows too; offscreen its grab.
inline QPixmap ShellPicture(QWidget& shell) {
  return QGuiApplication::platformName() == "xcb"
             ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, shell.frameGeometry().width(),
                                                            shell.frameGeometry().height())
             : shell.grab();
}

// Saves the settled shell as name in the screenshot folder; nothing
// without one.
inline void SavePicture(QWidget& shell, const char* name) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  Settle();
  EXPECT_TRUE(ShellPicture(shell).save(QString("%1/%2").arg(dir, name), "PNG")) << name;
}

}  // namespace shelltest
