#include "platform/gui/process_wait.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

namespace {
constexpr int kEndGraceMs = 2000;
}

WaitResult RunAndWait(const QString& program, const QStringList& args, const QString& workingFolder, QWidget* owner,
                      const QString& caption) {
  WaitResult result;
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted()) {
    result.error = process.errorString();
    return result;
  }
  result.started = true;

  QDialog dialog(owner);
  dialog.setWindowTitle(caption);
  dialog.setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QObject::tr("Waiting For %1 To Finish.....").arg(program), &dialog));
  auto* cancel = new QPushButton(QObject::tr("Cancel"), &dialog);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);

  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(cancel, &QPushButton::clicked, &loop, [&] {
    result.cancelled = true;
    loop.quit();
  });
  QObject::connect(&dialog, &QDialog::rejected, &loop, [&] {
    result.cancelled = true;
    loop.quit();
  });
  dialog.show();
  if (process.state() != QProcess::NotRunning) loop.exec();
  dialog.hide();

  if (result.cancelled && process.state() != QProcess::NotRunning) {
    process.terminate();
    if (!process.waitForFinished(kEndGraceMs)) {
      process.kill();
      process.waitForFinished(kEndGraceMs);
    }
    return result;
  }
  result.cancelled = false;
  result.finished = process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  return result;
}

}  // namespace gui
