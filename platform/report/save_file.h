#pragma once
// Puts a QSaveFile in place only when all of it was written. QSaveFile
// misses a write that fails while its buffer is flushed as it commits (a
// small file on a full disk would be put in place empty): the buffer is
// flushed first, and a failure cancels the file.
#include <QSaveFile>
#include <QString>
#include <string>

namespace report {

// Empty when the file is in place; else why not.
inline QString CommitWhole(QSaveFile& file) {
  if (!file.flush()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why.isEmpty() ? QStringLiteral("the file could not be written") : why;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

// Writes bytes to path, put in place only whole (a failure leaves the old
// file as it was). Empty when in place; else why not.
inline QString SaveWhole(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why.isEmpty() ? QStringLiteral("the file could not be written") : why;
  }
  return CommitWhole(file);
}

}  // namespace report
