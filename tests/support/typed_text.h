#pragma once
// Text of any script typed key by key, as a keyboard of that script sends
// it: QTest::keyClicks takes Latin-1 alone.
#include <QString>
#include <QTest>
#include <QWidget>

namespace glass_testing {

inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace glass_testing
