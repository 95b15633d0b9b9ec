#pragma once
// The application object for the tests of the shell's small pieces, and a
// place to keep their pictures for a look (GLASS_SHOT_DIR, when set).
#include <QApplication>
#include <QImage>
#include <QString>
#include <cstdlib>

namespace app_parts_testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "app_parts_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

inline void KeepShot(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("GLASS_SHOT_DIR")) image.save(QString(dir) + "/" + name + ".png");
}

}  // namespace app_parts_testing
