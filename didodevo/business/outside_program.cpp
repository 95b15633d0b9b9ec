/*
 * Checks that a configured path is absolute and names an executable file, then starts it detached,
 * with a separate result for each way it can fail.
 */
#include "didodevo/business/outside_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace didodevo {

StartResult StartOutsideProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const QString path = QString::fromStdString(program);
  if (path.isEmpty() || !QFileInfo(path).isAbsolute()) return StartResult::kNotConfigured;
  const QFileInfo file(path);
  if (!file.isFile() || !file.isExecutable()) return StartResult::kNotFound;
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  // kStarted says only that the process began; how it ends is not reported.
  return QProcess::startDetached(file.absoluteFilePath(), args) ? StartResult::kStarted : StartResult::kFailed;
}

}  // namespace didodevo
