#pragma once
// Puts a QSaveFile in place only when all of it was written. QSaveFile
// misses a write that fails while its buffer is flushed as it commits (a
// small file on a full disk would be put in place empty): the buffer is
// flushed first, and a failure cancels the file.
#include <QSaveFile>
#include <QString>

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

}  // namespace report
